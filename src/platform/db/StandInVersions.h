#pragma once

// Every version of the stand-in the program has carried, oldest first, with the fingerprint of its files
// (db::standInFingerprint of everything under db/ that is compiled in). A file keeps the number of the one
// it was built or brought up to date with, and a program brings forward only a file of a lower number, so
// a number must never stand for two stand-ins.
//
// Any change to a file under db/ adds one line below: the next number, the new fingerprint (the test
// StandInVersions.TheLastLineIsTheStandInTheProgramCarries fails and prints it) and the lowest version whose
// program still works in a file of the new one: the line above's, unless the change takes away or alters
// something that an earlier program uses (then the new number itself).

namespace db {

struct StandInRelease {
    int version;
    const char* fingerprint;
    int needs;
};

inline constexpr StandInRelease StandInReleases[] = {
    {1, "5c3e80da9accf6b6c4b6c42b00bee5ab9d73f17f", 1},
    {2, "f65b0158ac3d9c4d2bc4c84bd3cb82420edb6ed8", 1},
    {3, "20df4c6591aea41faf81149ae52006e875aaef08", 1},
    {4, "924f2c3dd04e5b79e7c240698531f64dfba1ecb6", 1},
    {5, "f7a8efce01eb3fbfc0cf470d3c6e41e10ede78e0", 1},
    {6, "a12f3c6b28ebdafbbf1572b202c0b15a228bd8c3", 1},
    // Reversals name the lines they take back and stock lines their print lines: an earlier program, which
    // pairs them by equal fields, would reverse a line twice in such a file.
    {7, "fb38aa1293ff6e7e6a134418dc24a63d07bf3cd1", 7},
    // An item's totals on its slip kept for the cancel, and the reversals indexed by the line they name: an
    // earlier program reads and writes the lines as before, and the triggers keep the totals of what it writes.
    {8, "491b4f0d95f24a6db29c012f8d5d146ece3c181d", 7},
    // A clearing for discharge answers whether it recorded anything, and an advice that names no line answers
    // for a line whose quantity and amount it carries: an earlier program calls both as before.
    {9, "07522a10dd856494b33548e2df9ef5600bf6a417", 7},
};

} // namespace db
