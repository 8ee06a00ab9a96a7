#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <memory>

namespace Varnex_User { class clsCurrentUser; }

namespace components {

// What the two drug pick-list components have in common: a list of the medicines or supplies of a
// stock location from which the user picks one.
class DrugListComponent {
public:
    explicit DrugListComponent(const Varnex_User::clsCurrentUser& session) : session_(session) {}
    virtual ~DrugListComponent() = default;

    // Connects to the database named by the connection string (only the program's own connection);
    // true when the list can be shown.
    bool InitConnection(const QString& connectionString);
    bool connected() const { return connection_ != nullptr; }

    QString ListTitle;
    bool DrugsORCSR = false;

protected:
    const Varnex_User::clsCurrentUser& session_;
    std::shared_ptr<db::Connection> connection_;
};

} // namespace components
