#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>

// The work behind the revenue search (frmSearchRevenue): the signed-in user's active revenue codes.
namespace SearchRevenue {

// The user's revenue codes with status on (columns RevenueID, RevenueName, each pair once) whose name
// begins with the text or whose code is the text; an empty text lists them all. The text is matched as
// typed: "%" and "_" are no wildcards.
db::Recordset LoadRevenueList(db::Connection& connection, const QString& employeeCode,
                              const QString& searchText);

} // namespace SearchRevenue
