#include "platform/components/DrugListComponent.h"

#include "platform/components/clsCurrentUser.h"

namespace components {

bool DrugListComponent::InitConnection(const QString& connectionString) {
    connection_.reset();
    if (!session_.Connected() || session_.sqlconnection().ConnectionString() != connectionString) return false;
    connection_ = session_.sharedConnection();
    return true;
}

} // namespace components
