#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <functional>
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

// Which stand-in a file holds: its version, a number that only grows (a file is brought forward only by a
// program of a higher one), and the lowest version whose program still works in such a file.
struct StandInVersion {
    int number = 0;
    int needs = 0;
};

// The version of the stand-in this program carries (the last line of StandInVersions.h).
StandInVersion programStandInVersion();

// Builds the stand-in of the hospital's databases on a connection: every schema file, then every
// function, then every procedure (stored in the catalog; functions registered at once and on every
// connection that opens the file later). All in one transaction; a failing file names itself. The file
// keeps the version it was built with.
void loadStandIn(Connection& conn);
void loadStandInFrom(Connection& conn, std::vector<StandInFile> files,
                     StandInVersion version = programStandInVersion());

// Whether the stand-in has been built on this database (so the program builds it only when missing).
bool isStandInBuilt(Connection& conn);

// What a set of stand-in files holds, in a few characters: two sets give the same text exactly when their
// files and texts are the same. A file keeps that of the stand-in it was built or last brought up to date
// with.
QString standInFingerprint(const std::vector<StandInFile>& files);

// How an update goes, for whoever shows it: waiting for the database, which another workstation holds
// (most likely bringing it up to date itself), or working on a step (the table or object it is about),
// `done` of `total` units of the whole update (rows, roughly).
struct StandInProgress {
    bool waiting = false;
    QString step;
    long long done = 0;
    long long total = 0;
};
// Called on the thread that runs the update, often (every few milliseconds while it works or waits).
using StandInWatch = std::function<void(const StandInProgress&)>;

// Brings a stand-in file of an earlier version forward to the stand-in that this program carries, so that
// it keeps working: missing tables are created, missing columns added, a table whose form differs
// otherwise rebuilt in the program's form with its rows in their order, indexes, views and triggers created
// or made again where they differ, the program's procedures and functions stored in the catalog, and a
// table that triggers keep from others filled afresh (by its file under fill/) whenever it or one of its
// triggers is new. Nothing the program does not carry is dropped: a later version's or the hospital's own
// tables, columns, indexes, triggers and procedures stay, also through a rebuild.
//
// Only a file older than the program is brought forward; one of the program's version is left alone (one
// read), and so is a newer one, in which the program works as it is unless the file needs a later program
// (then db::Error says which version). A read-only file of an earlier version is refused in words a user
// understands. The work runs in one transaction under the write lock, waited for as long as another
// workstation holds it and looked at again once held, so of several workstations opening an old file at
// once one brings it up to date and the others find it done. Returns whether it changed the file; throws
// db::Error, the file left as it was, when it cannot.
bool updateStandIn(Connection& conn, const StandInWatch& watch = {});
bool updateStandInFrom(Connection& conn, const std::vector<StandInFile>& files,
                       StandInVersion version = programStandInVersion(), const StandInWatch& watch = {});

} // namespace db
