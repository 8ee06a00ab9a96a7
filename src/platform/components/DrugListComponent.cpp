/*
 * Builds the drug list's SQL from the stock location, the medicines-only switch and the derived
 * class's choice of generic or brand name, then shows the result through the pick list. ShowList
 * and the list window both get their rows from Candidates, so each text asked for runs a new
 * query. InitConnection must have succeeded first, or connection() throws.
 */
#include "platform/components/DrugListComponent.h"

#include "platform/components/PickList.h"

namespace components {

std::vector<QStringList> DrugListComponent::Candidates(const QString& text, const QString& location) const {
    const QString t = text.trimmed();
    const QString loc = location.trimmed();
    const bool generic = byGeneric();
    // With no location, OnHand is summed over all locations, giving one row per master record;
    // with one, the join leaves out items that have no inventory row there.
    QString sql = loc.isEmpty()
                      ? QStringLiteral("SELECT m.ItemID, m.DrugName, m.GenericName, m.UnitOfMeasure, "
                                       "(SELECT SUM(i.OnHand) FROM Inventory..tbinvent i WHERE i.ItemID = m.ItemID) "
                                       "AS OnHand FROM Inventory..tbInvMaster m WHERE 1 = 1")
                      : QStringLiteral("SELECT m.ItemID, m.DrugName, m.GenericName, m.UnitOfMeasure, i.OnHand "
                                       "FROM Inventory..tbInvMaster m JOIN Inventory..tbinvent i "
                                       "ON i.ItemID = m.ItemID WHERE i.LocationID = ?");
    db::Params params;
    if (!loc.isEmpty()) params.push_back(loc);
    sql += " AND coalesce(m.Status, 'A') = 'A'";
    if (DrugsORCSR) {
        sql += " AND m.RevenueID = ?";
        params.push_back(QStringLiteral("PH"));
    }
    sql += generic ? " AND (m.ItemID LIKE ? ESCAPE '\\' OR m.GenericName LIKE ? ESCAPE '\\' OR m.DrugName LIKE ? "
                     "ESCAPE '\\') ORDER BY m.GenericName, m.DrugName, m.ItemID"
                   : " AND (m.ItemID LIKE ? ESCAPE '\\' OR m.DrugName LIKE ? ESCAPE '\\') "
                     "ORDER BY m.DrugName, m.ItemID";
    // Values must be pushed in the order of the ? marks: location, department, code pattern, name
    // patterns. For "amo" the code is matched with amo% and the names with %amo%.
    params.push_back(likePattern(t, false));
    params.push_back(likePattern(t, true));
    if (generic) params.push_back(likePattern(t, true));

    db::Recordset rs = connection().open(sql, params);
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString brand = rs.Fields("DrugName").toString();
        const QString genericName = rs.Fields("GenericName").toString();
        // The name sorted by comes second, matching the headers ShowList picks with the same
        // byGeneric() test.
        rows.push_back({rs.Fields("ItemID").toString(), generic ? genericName : brand, generic ? brand : genericName,
                        rs.Fields("UnitOfMeasure").toString(), rs.Fields("OnHand").toString()});
    }
    return rows;
}

QString DrugListComponent::ShowList(const QString& entry, bool /*reserved*/, const QString& location) {
    // Without a first match the window stays closed and the result is empty.
    if (Candidates(entry, location).empty()) return {};
    PickListRequest request;
    request.title = ListTitle.isEmpty() ? defaultTitle() : ListTitle;
    request.headers = byGeneric() ? QStringList{"Code", "Generic Name", "Brand Name", "Unit", "On Hand"}
                                  : QStringList{"Code", "Description", "Generic Name", "Unit", "On Hand"};
    request.widths = {900, 3300, 2700, 900, 900};
    request.searchText = entry.trimmed();
    request.rows = [this, location](const QString& typed) { return Candidates(typed, location); };
    return pick(request).value_or(QString());
}

} // namespace components
