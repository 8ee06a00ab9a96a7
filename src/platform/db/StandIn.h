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

// What a set of stand-in files holds, in a few characters: two sets give the same text exactly when their
// files and texts are the same. A file keeps that of the stand-in it was built or last brought up to date
// with.
QString standInFingerprint(const std::vector<StandInFile>& files);

// Brings a stand-in file made by another build up to the stand-in that this program carries, so that a
// file of an earlier version keeps working: missing tables are created (a table that triggers keep from
// others is filled from them, by its file under fill/), missing columns added (a table whose columns
// cannot be added so, or whose form differs otherwise, is rebuilt in the program's form with its rows in
// their order), indexes, views and triggers created or recreated where they differ, and the catalog's
// procedures and functions replaced by the program's. Nothing is done when the file holds the program's
// fingerprint already (one read) or holds no stand-in. The work runs in one transaction under the write
// lock, looked at again once the lock is held, so of several workstations opening an old file at once one
// brings it up to date and the others find it done. Returns whether it changed the file; throws db::Error,
// the file left as it was, when it cannot.
bool updateStandIn(Connection& conn);
bool updateStandInFrom(Connection& conn, const std::vector<StandInFile>& files);

} // namespace db
