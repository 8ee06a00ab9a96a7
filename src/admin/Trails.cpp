#include "admin/Trails.h"

#include "platform/db/Recordset.h"
#include "platform/text/Format.h"

namespace Trails {

std::vector<QStringList> LoadTrails(db::Connection& connection, const QDate& start, const QDate& end,
                                    const QString& userId) {
    db::Recordset rs = connection.exec(
        "Clinical_Area..LoadUserLogs",
        {db::Value(start.startOfDay()), db::Value(end.startOfDay()), Department, userId.trimmed()});
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext())
        rows.push_back({fmt::Format(rs.Fields(QStringLiteral("TransDate")).toDateTime(),
                                    QStringLiteral("MM/DD/YYYY hh:mm:ss AM/PM")),
                        rs.Fields(QStringLiteral("remarks")).toString()});
    return rows;
}

} // namespace Trails
