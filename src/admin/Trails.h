#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// The work behind the user audit trails (frmTrails): one user's trail lines of the module.
namespace Trails {

// The module's department code in the trail.
inline const QString Department = QStringLiteral("GC");

// The user's trail lines from the first through the last day, in the order the database gives them:
// each the date and time of the action as the program writes a date-time ("MM/DD/YYYY hh:mm:ss AM/PM"),
// then the remark. The days go without time of day and the user ID trimmed.
std::vector<QStringList> LoadTrails(db::Connection& connection, const QDate& start, const QDate& end,
                                    const QString& userId);

} // namespace Trails
