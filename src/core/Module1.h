#pragma once

#include <QString>

#include <array>
#include <memory>

namespace db {
class Connection;
}
class clsGlobal;
namespace Dannovar {
class clsRegistration;
}

// Temporary until the sign-in component lands: the members of it that the patient list, the
// access-code box and the audit trail use.
namespace Varnex_User {
struct clsCurrentUser {
    std::shared_ptr<db::Connection> sqlconnection;
    QString employeecode;
};
} // namespace Varnex_User

// The shared state of the program: values that several windows set and read, and the operations that
// work on them. One global object, resettable for tests with `Module1 = {}`.
struct Module1State {
    // Temporary until start-up's shared state lands.
    std::shared_ptr<Varnex_User::clsCurrentUser> CurrentUser;
    QString DeptCode;
    std::array<bool, 2> TransactionMode{};
    QString GetPatientAccountNum(const QString& idNum);
    void LoadAllowPersonalAccountCharging();

    // The patient list, the access-code box and the audit trail.
    std::shared_ptr<clsGlobal> SharedGlobal;
    std::shared_ptr<Dannovar::clsRegistration> RegistrationComponent;
    bool RegistrationCreated = false;
    QString ValidatedUserID;
    QString ValidatedUserName;
};

extern Module1State Module1;
