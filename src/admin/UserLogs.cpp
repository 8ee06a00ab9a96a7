/*
 * Passes both days at their start to the log procedure and returns its recordset without reading a
 * row.
 */
#include "admin/UserLogs.h"

namespace UserLogs {

db::Recordset LoadUserLogs(db::Connection& connection, const QDate& start, const QDate& end,
                           const QString& userId) {
    return connection.exec("Clinical_Area..sp_Load_Generic_UserLogs",
                           {db::Value(start.startOfDay()), db::Value(end.startOfDay()), userId.trimmed()});
}

} // namespace UserLogs
