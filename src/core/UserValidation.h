#pragma once

#include <QString>

namespace db {
class Connection;
}

// The access-code check of single transactions, free of widgets. The access code is only ever
// enciphered and handed to the database; it is neither kept, logged nor shown.
namespace UserValidation {

struct Outcome {
    bool Accepted = false;
    QString UserID;   // the user code, trimmed; empty when refused
    QString UserName; // "Last, First Middle"; empty when refused
};

// Asks Clinical_Area..sp_Check_User_Department_Access whether the user, with this access code, may work
// for the department "GC". Both texts are trimmed; the access code is enciphered with the deployment's
// access-code key and start value. A failing check raises db::Error.
Outcome ValidateUser(db::Connection& conn, const QString& userCode, const QString& accessCode);

// The one refusal message, for a wrong user code and a wrong access code alike.
QString RefusalMessage(const QString& deptCode);

} // namespace UserValidation
