/*
 * Both lookups read the same revenue-code row and take one column from it. A code without a row
 * gives an empty text, not an error, so callers must allow for that.
 */
#include "charging/StockLocation.h"

namespace charging {

namespace {
db::Recordset revenueStock(db::Connection& c, const QString& revenueCode) {
    return c.open("SELECT LocationID, StockCardRevenueID FROM Build_File..tbCoRevenueCode WHERE RevenueID = ?",
                  {revenueCode.trimmed()});
}
} // namespace

QString GetRevenueLocationID(db::Connection& c, const QString& revenueCode) {
    db::Recordset rs = revenueStock(c, revenueCode);
    return rs.Eof() ? QString() : rs.Fields("LocationID").toString();
}

QString GetStockCardRevenueID(db::Connection& c, const QString& revenueCode) {
    db::Recordset rs = revenueStock(c, revenueCode);
    // Eof is tested first because without a row there is no LocationID to read.
    if (rs.Eof() || rs.Fields("LocationID").toString().isEmpty()) return {};
    return rs.Fields("StockCardRevenueID").toString();
}

} // namespace charging
