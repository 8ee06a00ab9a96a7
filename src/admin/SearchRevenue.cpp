#include "admin/SearchRevenue.h"

#include "platform/components/PickList.h"

namespace SearchRevenue {

db::Recordset LoadRevenueList(db::Connection& connection, const QString& employeeCode,
                              const QString& searchText) {
    const QString text = searchText.trimmed();
    // The code typed exactly comes first, then the names in order: Enter takes the top row, and "EY" must
    // give the endoscopy code, not "EYE CARE" of another code.
    return connection.open(
        "SELECT RevenueID, RevenueName FROM Clinical_Area..tbGenericAccess "
        "WHERE UserID = ? AND Status = 1 AND (RevenueName LIKE ? ESCAPE '\\' OR RevenueID = ?) "
        "GROUP BY RevenueID, RevenueName "
        "ORDER BY CASE WHEN RevenueID = ? THEN 0 ELSE 1 END, RevenueName, RevenueID",
        {employeeCode.trimmed(), components::likePattern(text, false), text, text});
}

} // namespace SearchRevenue
