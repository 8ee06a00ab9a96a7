/*
 * Lends components the session's own connection, shared so that it stays alive while they hold it;
 * connection() throws until connectTo succeeds.
 */
#include "platform/components/SessionComponent.h"

#include "platform/components/clsCurrentUser.h"

namespace components {

bool SessionComponent::connectTo(const QString& connectionString) {
    // Dropped first, so a failed call leaves the component unconnected.
    connection_.reset();
    if (!session_.Connected() || session_.sqlconnection().ConnectionString() != connectionString) return false;
    connection_ = session_.sharedConnection();
    return true;
}

db::Connection& SessionComponent::connection() const {
    if (!connection_) throw db::Error(91, source(), "The component is not connected to the database.");
    return *connection_;
}

} // namespace components
