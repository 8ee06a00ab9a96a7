#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <memory>

namespace Varnex_User {
class clsCurrentUser;
}

namespace components {

// A value left out of a component call (the original's optional arguments).
inline const db::Value Omitted;

// What the drug and drug-list components share: they are given a connection string and work on the
// sign-in component's connection when the string names it. Only the program's own connection can be
// named: a second connection could not join the caller's transactions.
class SessionComponent {
public:
    explicit SessionComponent(const Varnex_User::clsCurrentUser& session) : session_(session) {}
    virtual ~SessionComponent() = default;

    bool connected() const { return connection_ != nullptr; }
    // The connection the component works on; throws db::Error before it is connected.
    db::Connection& connection() const;

protected:
    // Takes the sign-in component's connection when the string names it; true when it did.
    bool connectTo(const QString& connectionString);
    // The name the component gives its errors.
    virtual QString source() const = 0;

    const Varnex_User::clsCurrentUser& session_;

private:
    std::shared_ptr<db::Connection> connection_;
};

} // namespace components
