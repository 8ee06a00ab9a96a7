#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <vector>

namespace db {

// One file of the stand-in database, by its path under db/: "schema/Clinical_Area.sql",
// "functions/Clinical_Area/fn_IsHMO.sql", "procedures/Clinical_Area/spGeneric_CancelCharges.sql".
struct StandInFile {
    QString path;
    QString text;
};

// The stand-in's files compiled into the program (resources under :/db/).
std::vector<StandInFile> standInFiles();

// Builds the stand-in of the hospital's databases on a connection: every schema file, then every
// function, then every procedure (stored in the catalog; functions registered at once and on every
// connection that opens the file later). All in one transaction; a failing file names itself.
void loadStandIn(Connection& conn);
void loadStandInFrom(Connection& conn, std::vector<StandInFile> files);

// Whether the stand-in has been built on this database (so the program builds it only when missing).
bool isStandInBuilt(Connection& conn);

} // namespace db
