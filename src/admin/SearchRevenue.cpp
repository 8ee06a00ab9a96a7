#include "admin/SearchRevenue.h"

#include "platform/components/PickList.h"

namespace SearchRevenue {

db::Recordset LoadRevenueList(db::Connection& connection, const QString& employeeCode,
                              const QString& searchText) {
    const QString text = searchText.trimmed();
    return connection.open(
        "SELECT DISTINCT RevenueID, RevenueName FROM Clinical_Area..tbGenericAccess "
        "WHERE UserID = ? AND Status = 1 AND (RevenueName LIKE ? ESCAPE '\\' OR RevenueID = ?)",
        {employeeCode.trimmed(), components::likePattern(text, false), text});
}

} // namespace SearchRevenue
