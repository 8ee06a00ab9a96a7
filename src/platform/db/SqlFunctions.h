#pragma once

#include "platform/db/Value.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace db::sqlfunctions {

// Registers on a connection the functions of the hospital's server that statements use: GETDATE, LEN,
// CONVERT, DATEDIFF, DATEADD, DATEPART, YEAR, MONTH, DAY, LEFT, RIGHT, CHARINDEX, ISNUMERIC (ISNULL is read as
// SQLite's IFNULL; LTRIM, RTRIM, UPPER and LOWER are SQLite's own).
void registerAll(sqlite3* db);

// Reads a function's argument as a value (texts stay texts; dates are read where they are used).
Value argValue(sqlite3_value* v);

// Hands a value back to SQLite as a function result (date-times as ISO text).
void setResult(sqlite3_context* ctx, const Value& v);

} // namespace db::sqlfunctions
