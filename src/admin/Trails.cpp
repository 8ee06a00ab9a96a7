#include "admin/Trails.h"

#include "platform/db/Recordset.h"

namespace Trails {

std::vector<QStringList> LoadTrails(db::Connection& connection, const QDate& start, const QDate& end,
                                    const QString& userId) {
    db::Recordset rs = connection.exec(
        "Clinical_Area..LoadUserLogs",
        {db::Value(start.startOfDay()), db::Value(end.startOfDay()), Department, userId.trimmed()});
    std::vector<QStringList> rows;
    if (rs.Eof())
        return rows;
    rs.Fields(QStringLiteral("TransDate")); // a missing column fails here, as the recordset words it
    rs.Fields(QStringLiteral("remarks"));
    const int date = rs.indexOf(QStringLiteral("TransDate")), remarks = rs.indexOf(QStringLiteral("remarks"));
    rows.reserve(static_cast<size_t>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        // Written from the date's parts: no time zone is looked up for each line.
        const db::Value& at = rs.Fields(date);
        rows.push_back({db::Value(at.datePart(), at.timePart()).toString(), rs.Fields(remarks).toString()});
    }
    return rows;
}

} // namespace Trails
