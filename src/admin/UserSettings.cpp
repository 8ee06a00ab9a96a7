/*
 * Reads and writes a user's menu rights and revenue access over a connection the caller passes in.
 * The lists come back as recordsets for the editor to show, and its choices return as one
 * UserRights, which Save sends row by row inside a single transaction. User IDs are trimmed before
 * they are sent, so blanks around them make no difference.
 */
#include "admin/UserSettings.h"

#include "platform/components/PickList.h"

namespace UserSettings {

QStringList SettingEntries(bool allowSingleRevenue) {
    if (allowSingleRevenue)
        return {SettingDefault, SettingImmediate, SettingCanAccess, SettingNoAccess};
    return {SettingCanAccess, SettingNoAccess};
}

QString SettingLetter(const QString& setting) {
    if (setting == SettingDefault)
        return QStringLiteral("D");
    if (setting == SettingCanAccess)
        return QStringLiteral("Y");
    if (setting == SettingImmediate)
        return QStringLiteral("I");
    if (setting == SettingNoAccess)
        return QStringLiteral("N");
    return {};
}

db::Recordset LoadEmployees(db::Connection& connection, const QString& searchText) {
    // Both sides of the LIKE are upper case, so the search ignores case. The doubled backslash is
    // C++ escaping: the database receives a single one as the escape character.
    return connection.open(
        "SELECT m.EmployeeID, UPPER(Patient_Data.dbo.fn_GetEmployeeName(m.EmployeeID)) AS EmployeeName "
        "FROM Password..tbPasswordMaster m "
        "WHERE EXISTS (SELECT 1 FROM Password..tbPasswordMain p WHERE p.EmployeeID = m.EmployeeID "
        "AND UPPER(p.LastName) LIKE ? ESCAPE '\\' AND p.DepartmentID IN ('00', 'GC')) "
        "ORDER BY EmployeeName, m.EmployeeID",
        {components::likePattern(searchText.trimmed().toUpper(), false)});
}

db::Recordset LoadUserMenu(db::Connection& connection, const QString& user, const QString& kind,
                           const QString& group) {
    return connection.exec("Clinical_Area..spGeneric_GetUserMenu", {user.trimmed(), kind, group});
}

db::Recordset LoadRevenueAccess(db::Connection& connection, const QString& user) {
    return connection.exec("Clinical_Area..spGeneric_GetRevenueAccess", {user.trimmed()});
}

void Save(db::Connection& connection, const QString& user, const UserRights& rights) {
    const QString id = user.trimmed();
    // The save stops at the first failing call and rolls back whole, so the calls need no savepoints.
    db::Transaction transaction(connection, db::wholeOrNothing);
    // The list holds pointers, so the three vectors are walked without being copied.
    for (const auto* list : {&rights.menu, &rights.file, &rights.reports}) {
        for (const MenuRight& r : *list) {
            connection.exec("Clinical_Area..spGeneric_SaveUserRights", {id, r.code, r.granted ? 1 : 0});
            db::ThrowIfErrors(connection);
        }
    }
    // A ticked row set to "Immediate" is sent with the letter "I" and status 1.
    for (const RevenueRight& r : rights.revenues) {
        connection.exec("Clinical_Area..spGeneric_SaveAccessRights",
                        {id, r.code, r.name, SettingLetter(r.setting), r.on ? 1 : 0});
        db::ThrowIfErrors(connection);
    }
    transaction.commit();
}

void RemoveAccess(db::Connection& connection, const QString& user, const QString& revenueCode) {
    connection.execute("DELETE FROM Clinical_Area..tbGenericAccess WHERE UserID = ? AND RevenueID = ?",
                       {user.trimmed(), revenueCode});
}

std::array<bool, 4>& SelectAllStates() {
    // Created once, all false, and handed out by reference: what a caller writes is there at the
    // next call. Index it with Tab, 0 to 3.
    static std::array<bool, 4> states{};
    return states;
}

} // namespace UserSettings
