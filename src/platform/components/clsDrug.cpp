#include "platform/components/clsDrug.h"

#include "platform/components/clsCurrentUser.h"

namespace Tolmera {

bool clsDrug::InitConnect(const QString& connectionString) {
    connection_.reset();
    if (!session_.Connected() || session_.sqlconnection().ConnectionString() != connectionString) return false;
    connection_ = session_.sharedConnection();
    return true;
}

} // namespace Tolmera
