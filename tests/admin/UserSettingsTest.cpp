// The work behind the rights editor: the module's users, the revenue codes a user is listed with, and
// the stored rows of a save.
#include "admin/AdminFixture.h"
#include "admin/UserSettings.h"
#include "support/RecordingConnection.h"
#include "support/Rows.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

using namespace admintest;
using testsupport::query;
using testsupport::Rows;

namespace {

// The search is trimmed, ignores case and matches the start of the name: " s " finds the three S
// names but not REYES or BAUTISTA, which merely contain an S. "%" and "S_" find nobody, as they
// stand for themselves; as wildcards they would list all five users and the three S names. Rows
// are compared unsorted, so the order by name is checked too: E204 comes before E100.
TEST(UserSettings, TheModulesUsersAreListedOnceEachByName) {
    auto c = coretest::hospital(UsersSql);
    struct Case {
        QString search;
        Rows users;
    } cases[] = {
        {"",
         {{"E204", "BAUTISTA, LORNA DIAZ"},
          {"E100", "REYES, ANA CRUZ"},
          {"E202", "SALAZAR, ROSA DIZON"},
          {"E200", "SANTOS, MARIA LOPEZ"},
          {"E201", "SMITH, JOHN PAUL"}}},
        {" s ", {{"E202", "SALAZAR, ROSA DIZON"}, {"E200", "SANTOS, MARIA LOPEZ"}, {"E201", "SMITH, JOHN PAUL"}}},
        {"SM", {{"E201", "SMITH, JOHN PAUL"}}},
        {"AQUINO", {}}, // department LB is not the module's
        {"MENDOZA", {}}, // no user master row
        {"%", {}},
        {"S_", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.search.toStdString());
        EXPECT_EQ(testsupport::rowsOf(UserSettings::LoadEmployees(*c, k.search)), k.users);
    }
}

// There are two groups, each by name, which is why X-RAY stands before EAR CARE for E200. LB is in
// the first group because E200 holds a row for it, though at No Access; for E201, who holds none,
// it falls among the rest. OL appears only for its holder, so a held code is listed even when it
// is not offered to others.
TEST(UserSettings, AUserIsListedWithHisRevenueCodesThenEveryOtherActiveCode) {
    auto c = coretest::hospital(UsersSql);
    struct Case {
        const char* user;
        Rows rows;
    } cases[] = {
        {"E200",
         {{"LB", "LABORATORY", "No Access", "0"},
          {"OL", "OLD WARD", "Default", "1"},
          {"XR", "X-RAY", "Can Access", "1"},
          {"HC", "EAR CARE", "No Access", "0"},
          {"PA", "PULMONARY", "No Access", "0"}}},
        {"E201",
         {{"HC", "EAR CARE", "No Access", "0"},
          {"LB", "LABORATORY", "No Access", "0"},
          {"PA", "PULMONARY", "No Access", "0"},
          {"XR", "X-RAY", "No Access", "0"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.user);
        // The added space checks that the user ID is trimmed before it is looked up.
        EXPECT_EQ(testsupport::rowsOf(UserSettings::LoadRevenueAccess(*c, QString(k.user) + " ")), k.rows);
    }
}

// The row is left out only when three things meet: the user has none, the letter is N and the
// status is 0. The HC cases change the letter or the status and a row appears. XR is already held,
// so N with 0 must overwrite it; skipping that call would leave the old access in force.
TEST(UserSettings, ACodeLeftAtNoAccessGetsNoRowUnlessTheUserHeldIt) {
    struct Case {
        const char* what;
        const char* code;
        const char* letter;
        int status;
        Rows stored; // the user's rows of the code afterwards
    } cases[] = {
        {"not held, no access", "HC", "N", 0, {}},
        {"not held, no access but on", "HC", "N", 1, {{"HC", "EAR CARE", "N", "1"}}},
        {"not held, granted off", "HC", "Y", 0, {{"HC", "EAR CARE", "Y", "0"}}},
        {"not held, immediate", "HC", "I", 1, {{"HC", "EAR CARE", "I", "1"}}},
        {"held, granted", "LB", "Y", 1, {{"LB", "LABORATORY", "Y", "1"}}},
        {"held, taken away", "XR", "N", 0, {{"XR", "X-RAY", "N", "0"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new database for each case, because HC is used four times: the row stored by the
        // second case would make the code held in the third.
        auto c = coretest::hospital(UsersSql);
        // The procedure takes the name as an argument, so it is read from the code's own record.
        // The [0][0] relies on each code in the cases being on file.
        const QString name = query(*c, "SELECT ItemName FROM Build_File..tbCoRevenueCode WHERE RevenueID = ?",
                                   {k.code})[0][0];
        c->exec("Clinical_Area..spGeneric_SaveAccessRights", {"E200", k.code, name, k.letter, k.status});
        EXPECT_EQ(query(*c,
                        "SELECT RevenueID, RevenueName, RevTransSetting, Status FROM Clinical_Area..tbGenericAccess "
                        "WHERE UserID = 'E200' AND RevenueID = ?",
                        {k.code}),
                  k.stored);
    }
}

// The match is exact, including case, and a text that is not one of the four settings gives an
// empty letter instead of falling back to N.
TEST(UserSettings, SettingsAreStoredAsTheirLetters) {
    const std::pair<QString, QString> cases[] = {
        {"Default", "D"}, {"Can Access", "Y"}, {"Immediate", "I"}, {"No Access", "N"},
        {"", ""},         {"CAN ACCESS", ""},  {"Set as Default", ""},
    };
    for (const auto& [setting, letter] : cases)
        EXPECT_EQ(UserSettings::SettingLetter(setting), letter) << setting.toStdString();
}

// Menu, file and report entries go through one procedure, in that order, and the revenue codes
// follow through another. Every entry is sent, even those switched off and the PA row that the
// database then declines to keep. The user ID is trimmed once for all of them, so " E200 " arrives
// as E200.
TEST(UserSettings, SaveStoresEveryRowOfTheFourListsInOrder) {
    auto real = coretest::hospital(UsersSql);
    // The recorder passes the calls on to the real database, so the test can check both what was
    // sent and what was stored.
    testsupport::RecordingConnection c(*real);
    UserSettings::UserRights rights;
    rights.menu = {{"1", true}, {"8", false}};
    rights.file = {{"3", false}};
    rights.reports = {{"10", true}};
    rights.revenues = {{"XR", "X-RAY", "No Access", false},
                       {"HC", "EAR CARE", "Can Access", true},
                       {"PA", "PULMONARY", "No Access", false},
                       {"OL", "OLD WARD", "Immediate", true}};
    UserSettings::Save(c, " E200 ", rights);

    const QString menu = "Clinical_Area..spGeneric_SaveUserRights";
    const QString access = "Clinical_Area..spGeneric_SaveAccessRights";
    EXPECT_EQ(c.procedures(), (QStringList{menu, menu, menu, menu, access, access, access, access}));
    const std::vector<QStringList> values = {
        c.values(menu, 0),   c.values(menu, 1),   c.values(menu, 2),   c.values(menu, 3),
        c.values(access, 0), c.values(access, 1), c.values(access, 2), c.values(access, 3)};
    EXPECT_EQ(values, (std::vector<QStringList>{{"E200", "1", "1"},
                                                {"E200", "8", "0"},
                                                {"E200", "3", "0"},
                                                {"E200", "10", "1"},
                                                {"E200", "XR", "X-RAY", "N", "0"},
                                                {"E200", "HC", "EAR CARE", "Y", "1"},
                                                {"E200", "PA", "PULMONARY", "N", "0"},
                                                {"E200", "OL", "OLD WARD", "I", "1"}}));
    // Menus 4 and 11 were not in the save and keep their rows, so a save updates what it is given
    // and does not clear the rest. The cast makes the order numeric; as text, 10 would come before
    // 3.
    EXPECT_EQ(query(*real,
                    "SELECT menuid, Status FROM Clinical_Area..tbGenericUserSetting WHERE employeeid = 'E200' "
                    "ORDER BY CAST(menuid AS INTEGER)"),
              (Rows{{"1", "1"}, {"3", "0"}, {"4", "1"}, {"8", "0"}, {"10", "1"}, {"11", "1"}}));
    // Four codes were sent, but PA has no row: it was not held and came as N with 0. LB was not
    // sent and stays as it was, while OL goes from Default to I.
    EXPECT_EQ(query(*real, "SELECT RevenueID, RevTransSetting, Status FROM Clinical_Area..tbGenericAccess "
                           "WHERE UserID = 'E200' ORDER BY RevenueID"),
              (Rows{{"HC", "Y", "1"}, {"LB", "N", "0"}, {"OL", "I", "1"}, {"XR", "N", "0"}}));
}

} // namespace
