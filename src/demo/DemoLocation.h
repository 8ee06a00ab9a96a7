#pragma once

#include <QString>

namespace demo {

// Where the program keeps its demo database unless the sign-in settings name another file:
// the user's data folder (QStandardPaths::AppDataLocation) + "/demo.db".
QString defaultDemoDatabasePath();

} // namespace demo
