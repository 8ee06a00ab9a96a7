#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The work behind the rights editor (frmUserSettings): the users of the module, a user's menu rights
// and revenue access as the editor lists them, the revenue settings and their stored letters, Remove
// Access and the save of a user's rights.
namespace UserSettings {

// The revenue settings, as the editor shows them.
inline const QString SettingDefault = QStringLiteral("Default");
inline const QString SettingCanAccess = QStringLiteral("Can Access");
inline const QString SettingImmediate = QStringLiteral("Immediate");
inline const QString SettingNoAccess = QStringLiteral("No Access");

// The entries of the setting list: all four with the module's single-revenue setting on, only "Can
// Access" and "No Access" with it off.
QStringList SettingEntries(bool allowSingleRevenue);
// The stored letter of a setting: "D", "Y", "I", "N"; "" for any other text.
QString SettingLetter(const QString& setting);

// The users of the module (departments "00" and "GC") whose upper-cased last name begins with the
// search text (trimmed; empty matches every name): employee ID and the upper-cased display name, by name.
db::Recordset LoadEmployees(db::Connection& connection, const QString& searchText);

// One list of rights offered in the editor, with the user's status "1" or "0": kind "A" group "1" (Menu),
// "A" "2" (File), "B" "2" (Reports). Code, description, status.
db::Recordset LoadUserMenu(db::Connection& connection, const QString& user, const QString& kind,
                           const QString& group);
// The user's revenue codes: code, name, setting, status "1" or "0".
db::Recordset LoadRevenueAccess(db::Connection& connection, const QString& user);

// One row of the Menu, File or Reports list as it is saved.
struct MenuRight {
    QString code;
    bool granted = false;
};
// One row of the Revenues list as it is saved.
struct RevenueRight {
    QString code;
    QString name;
    QString setting;
    bool on = false;
};
struct UserRights {
    std::vector<MenuRight> menu;
    std::vector<MenuRight> file;
    std::vector<MenuRight> reports;
    std::vector<RevenueRight> revenues;
};

// Stores every row of the four lists for the user, in the lists' order (Menu, File, Reports, then the
// revenues with their letters), all or none: the first failing call raises its error with nothing stored.
void Save(db::Connection& connection, const QString& user, const UserRights& rights);

// Takes the revenue code away from the user (deletes the user's row of it).
void RemoveAccess(db::Connection& connection, const QString& user, const QString& revenueCode);

// The tabs of the rights lists and the Select All state the editor remembers for each while the
// program runs.
enum Tab : int { tabMenuRights = 0, tabFileRights = 1, tabReportRights = 2, tabRevenues = 3 };
std::array<bool, 4>& SelectAllStates();

} // namespace UserSettings
