#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <memory>

namespace Varnex_User { class clsCurrentUser; }

namespace Tolmera {

// The drug component: medicines, supplies, stock and stock cards. It works on the program's one
// connection, which it takes from the sign-in component it was created for.
class clsDrug {
public:
    explicit clsDrug(const Varnex_User::clsCurrentUser& session) : session_(session) {}

    // Connects to the database named by the connection string; true when the component can work.
    // Only the program's own connection can be named: a second connection could not share its
    // transactions.
    bool InitConnect(const QString& connectionString);
    bool connected() const { return connection_ != nullptr; }

protected:
    const Varnex_User::clsCurrentUser& session_;
    std::shared_ptr<db::Connection> connection_;
};

} // namespace Tolmera
