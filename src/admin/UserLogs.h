#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QString>

// The work behind the user-log window (frmUserLogs): one user's log lines of the module.
namespace UserLogs {

// The user's log lines from the first through the last day, with the columns the database gives; the days
// go without time of day and the user ID trimmed.
db::Recordset LoadUserLogs(db::Connection& connection, const QDate& start, const QDate& end,
                           const QString& userId);

} // namespace UserLogs
