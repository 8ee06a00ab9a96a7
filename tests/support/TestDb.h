#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <memory>
#include <ostream>

namespace testsupport {

// A private in-memory database with the stand-in built (from db/), then the fixture's statements
// (several, separated by ';') run on it. Copied from one image built once per test program, so it is cheap.
std::unique_ptr<db::Connection> freshDb(const QString& fixtureSql = {});

// Links the stock-card lines a fixture wrote to the print lines written with them, as the save links them
// and as a file brought forward has them linked (by the pairing of the stand-in's fill of that link).
void linkStockPrintLines(db::Connection& c);

} // namespace testsupport

// Readable failure messages for the database's values.
namespace db {
inline void PrintTo(const Value& v, std::ostream* os) {
    static const char* types[] = {"Null", "Bool", "Int", "Double", "Text", "DateTime"};
    *os << types[static_cast<int>(v.type())] << "(" << v.toString().toStdString() << ")";
}
} // namespace db

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
