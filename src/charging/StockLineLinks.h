#pragma once

#include "platform/db/Connection.h"

#include <QString>

// What links a stock-card line to what belongs to it: the print line written with it and, for a reversal,
// the line it takes back. Each link is the other row's number, written with the row under the save's write
// lock, so that later steps read it instead of pairing rows by equal fields.
namespace charging {

// The number of the newest row of a table (the highest of its key; 0 for none). Read under a save's write
// lock before a write, it tells the rows that write adds by their numbers.
long long NewestRowNumber(db::Connection& conn, const QString& table, const QString& key);

// The stock-card line written since `before` (NewestRowNumber of the stock card) for the ID number, item and
// slip: the line the drug component has just written. Throws when there is not exactly one.
long long WrittenStockLine(db::Connection& conn, long long before, const QString& idNum, const QString& item,
                           const QString& slip);

// Writes the print line of the stock-card line written just before (Patient_Data..sp_ER_SaveChargePrint:
// item, amount, quantity, department, description) and stores its number with that stock line; a reversal's
// print line also names the line taken back (`reverses`, 0 for none). Returns the print line's number.
long long SaveStockPrintLine(db::Connection& conn, long long stockLine, const db::Params& printValues,
                             long long reverses = 0);

} // namespace charging
