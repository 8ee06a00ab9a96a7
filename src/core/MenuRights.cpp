/*
 * Turns a user's stored menu rights into enabled states for menus and buttons. ReadMenuRights
 * fetches the rows, MenuRightChanges maps their numbers to items, and HasMenuRight lays the result
 * over the initial states to answer for one item. The registered target is only held here, as a
 * pointer that is not owned.
 */
#include "core/MenuRights.h"

namespace {
RightsTarget* target = nullptr;
} // namespace

void setRightsTarget(RightsTarget* t) {
    target = t;
}

RightsTarget* rightsTarget() {
    return target;
}

RightsChanges InitialMenuStates() {
    return {
        {RightsItem::mnuCashAssessment, false},
        {RightsItem::cmdCash, false},
        {RightsItem::mnuPostCharge, false},
        {RightsItem::cmdPostCharge, false},
        {RightsItem::mnuModSetting, false},
        {RightsItem::mnuAssessment, false},
        {RightsItem::mnuResults, false},
        {RightsItem::mnuResultEntry, false},
    };
}

std::vector<MenuRight> ReadMenuRights(db::Connection& connection, const QString& employeeID) {
    db::Recordset rs = connection.open(
        "SELECT * FROM Clinical_Area..tbGenericUserSetting WHERE employeeid = ? "
        "ORDER BY CAST(menuid AS INTEGER)",
        {employeeID.trimmed()});
    std::vector<MenuRight> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        // Only a true bit grants; null or any other value counts as false.
        const db::Value& status = rs.Fields("Status");
        // A status that is not a Bool grants only when it equals 1, so 2 or -1 is refused. The
        // null test runs before the conversion.
        const bool granted = status.type() == db::Value::Type::Bool ? status.toBool()
                                                                    : !status.isNull() && status.toInt() == 1;
        rows.push_back({static_cast<long>(rs.Fields("menuid").toInt()), granted});
    }
    return rows;
}

RightsChanges MenuRightChanges(const std::vector<MenuRight>& rows) {
    RightsChanges changes;
    for (const MenuRight& row : rows) {
        switch (row.menuid) {
        case 1:
            // File is enabled by the mere presence of row 1; its Status is not consulted, unlike
            // in the other cases.
            changes[RightsItem::mnuFile] = true;
            break;
        case 3:
            changes[RightsItem::mnuCashAssessment] = row.Status;
            changes[RightsItem::cmdCash] = row.Status;
            break;
        case 4:
            changes[RightsItem::mnuPostCharge] = row.Status;
            changes[RightsItem::cmdPostCharge] = row.Status;
            break;
        case 5:
            changes[RightsItem::mnuUserRights] = row.Status;
            break;
        case 6:
            changes[RightsItem::mnuModSetting] = row.Status;
            break;
        case 8:
            changes[RightsItem::mnuAssessment] = row.Status;
            changes[RightsItem::mnuAssessmentStatus] = row.Status;
            break;
        case 9:
            changes[RightsItem::mnuResults] = row.Status;
            changes[RightsItem::mnuResultEntry] = row.Status;
            break;
        default:
            break; // 2, 7 and unknown identifiers govern nothing
        }
    }
    return changes;
}

bool HasMenuRight(db::Connection& connection, const QString& employeeID, RightsItem item) {
    RightsChanges states = InitialMenuStates();
    // User rows overwrite the initial states. With no rows cmdCash stays false, while a row 3 with
    // a true Status makes it true.
    for (const auto& [changed, enabled] : MenuRightChanges(ReadMenuRights(connection, employeeID)))
        states[changed] = enabled;
    const auto it = states.find(item);
    // An item in neither map counts as enabled: mnuUserRights is true without a row 5 and false
    // when that row's Status is false.
    return it == states.end() || it->second;
}
