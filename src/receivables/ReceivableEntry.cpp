/*
 * Fetches two read-only sets of display data for the entry window, the user's revenue codes and
 * the mark-up captions, and copies them into plain structs so that callers need no open recordset.
 */
#include "receivables/ReceivableEntry.h"

#include "platform/db/Connection.h"

namespace receivables {

std::vector<RevenueLegendRow> LoadRevenueLegend(db::Connection& conn, const QString& employeeCode) {
    db::Recordset rs = conn.open(QStringLiteral("SELECT RevenueID, RevenueName FROM Clinical_Area..tbGenericAccess "
                                                "WHERE userid = ? AND RevTransSetting = 'Y' AND Status = 1"),
                                 db::Params{employeeCode});
    std::vector<RevenueLegendRow> rows;
    // A user without matching rows gets an empty vector, not an error.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        rows.push_back({rs.Fields(QStringLiteral("RevenueID")).toString(),
                        rs.Fields(QStringLiteral("RevenueName")).toString()});
    return rows;
}

std::optional<MarkupRateCaptions> LoadMarkupRates(db::Connection& conn) {
    db::Recordset rs = conn.exec(QStringLiteral("clinical_area..spGeneric_ModuleSettings"));
    if (rs.empty())
        return std::nullopt;
    rs.MoveFirst();
    // The lambda reads the recordset's current row, so it may be called only after MoveFirst. A
    // rate of 20 becomes "20%".
    auto caption = [&rs](const char* field) { return rs.Fields(QString::fromLatin1(field)).toString() + "%"; };
    return MarkupRateCaptions{caption("HolidayRate"), caption("STATRATE"), caption("AfterFivePmRate"),
                              caption("WeekendRate")};
}

} // namespace receivables
