/*
 * Looks up revenue codes for the entry grids, by exact code, by count or as a list. The first
 * argument of sp_Generic_SearchRevenue selects what it returns: "1" the row of a code, "2" a count
 * in recCount. RevenuePickList calls a different procedure, spGeneric_SearchRevenue, whose name
 * differs only in the underscore.
 */
#include "charging/RevenueCodes.h"

namespace charging {

std::optional<RevenueRow> FindRevenue(db::Connection& c, const QString& code) {
    db::Recordset rs = c.exec("Clinical_Area..sp_Generic_SearchRevenue", {QStringLiteral("1"), code});
    if (rs.Eof()) return std::nullopt;
    RevenueRow r;
    r.RevenueID = rs.Fields("RevenueID").toString();
    r.Revenue = rs.Fields("Revenue").toString();
    r.WithItems = rs.Fields("WithItems").toString();
    r.SearchInventory = rs.Fields("SearchInventory").toBool();
    r.LocationID = rs.Fields("LocationID").toString();
    return r;
}

bool RevenueExists(db::Connection& c, const QString& code) {
    const QString trimmed = code.trimmed();
    // A blank code is refused without a query.
    if (trimmed.isEmpty())
        return false;
    return !c.open("SELECT RevenueID FROM Build_File..tbCoRevenueCode WHERE RevenueID = ?", {trimmed}).Eof();
}

long CountRevenues(db::Connection& c, const QString& text) {
    db::Recordset rs = c.exec("Clinical_Area..sp_Generic_SearchRevenue", {QStringLiteral("2"), text});
    return rs.Eof() ? 0 : static_cast<long>(rs.Fields("recCount").toInt());
}

db::Recordset RevenuePickList(db::Connection& c, const QString& searchText, const QString& employeeCode) {
    return c.exec("Clinical_Area..spGeneric_SearchRevenue", {QStringLiteral("0"), searchText, employeeCode});
}

} // namespace charging
