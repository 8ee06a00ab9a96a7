// The rights editor as the administrator drives it: finding and choosing a user, ticking rights,
// Select All, the setting list of the revenue codes, Remove Access and Save.
#include "admin/AdminFixture.h"
#include "admin/UserSettings.h"
#include "admin/ui/frmUserSettings.h"
#include "support/Drive.h"
#include "support/RecordingConnection.h"
#include "support/ScriptedDialogs.h"
#include "core/clsUserSetting.h"
#include "platform/ui/Keys.h"

#include <QAction>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace admintest;
using testsupport::clickCell;
using testsupport::Rows;
using testsupport::ScriptedDialogs;

namespace {

// Background of a row the search has found. The search test compares it with vbWindowBackground,
// the colour of the rows not found and of the whole list once the box is empty.
constexpr int FoundColor = 10344695;

// Fixture for one editor window at a time. A test calls open first, then chooses a user; the
// helpers work through w_, so they need an open window. Tests that loop over cases call TearDown
// at the end of each pass and open again, so each pass starts on a new hospital.
class UserSettingsWindow : public ::testing::Test {
  protected:
    // The Select All states outlive the window, as the reopening test shows, so a tick left by one
    // test would show in the next. GoogleTest runs SetUp once per test, so loops that call
    // TearDown themselves do not pass here again.
    void SetUp() override { UserSettings::SelectAllStates() = {}; }
    // Looping tests call this by hand and GoogleTest calls it once more at the end, so it has to
    // work with nothing left open. The pending deletes are flushed after the closing, so that they
    // run here and not in the middle of the next case.
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
    }

    // The editor opened by E100 on the fixture's hospital; the connection records and can fail.
    frmUserSettings& open(bool singleRevenue = true, const QString& extraSql = {}) {
        db_ = coretest::hospital(UsersSql + extraSql);
        // The window works through the recording connection, while the tests query db_ directly.
        // Their own reads therefore add nothing to the recorded calls and cannot use up an
        // injected failure.
        recording_ = std::make_shared<testsupport::RecordingConnection>(*db_);
        coretest::signInAs(recording_);
        // Set before the window is fetched. It decides the setting list: with true it offers
        // Default, Immediate, Can Access and No Access, with false only the last two.
        Module1.AllowSingleRevenue = singleRevenue;
        w_ = &frmUserSettings::get();
        return *w_;
    }
    // Chooses the user of a row of the user list with a click.
    void choose(int row) { clickCell(w_->grdUsers, row, 2); }
    // E200's rights: Santos is the fourth user of the list.
    void chooseSantos() {
        // The ASSERT below leaves only this helper when it fails; the calling test goes on, and
        // its later checks then run on the wrong user.
        choose(4);
        ASSERT_EQ(w_->UserID(), "E200");
    }

    // Each row of a grid: its cells from column 1 on, then whether its picture is ticked.
    Rows shown(ui::FlexGrid* grid) {
        Rows rows;
        // Starts below the heading, so an empty list gives an empty result, and grid row r is
        // found at index r - 1.
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
            QStringList row;
            for (int c = 1; c < grid->Cols(); ++c)
                row << grid->TextMatrix(r, c);
            // The picture is read apart from the status text, so a row whose status says 1 while
            // its picture is clear shows up as a difference.
            row << (w_->Ticked(grid, r) ? "ticked" : "empty");
            rows.push_back(row);
        }
        return rows;
    }
    // Takes the grid's row number, counted from 1, and leaves out the description. Row 2 of E200
    // gives OL, Default, 1, ticked; callers use mid(1) to compare only setting, status and
    // picture.
    QStringList revenueRow(int r) {
        const Rows rows = shown(w_->grdRevenues);
        return {rows[static_cast<size_t>(r - 1)][0], rows[static_cast<size_t>(r - 1)][2],
                rows[static_cast<size_t>(r - 1)][3], rows[static_cast<size_t>(r - 1)][4]};
    }
    QStringList listEntries() const {
        QStringList entries;
        for (int i = 0; i < w_->cmbSet->count(); ++i)
            entries << w_->cmbSet->itemText(i);
        return entries;
    }
    // The background of the user list's name cells, row by row.
    std::vector<int> userColours() {
        std::vector<int> colours;
        for (int r = 1; r < w_->grdUsers->Rows(); ++r) {
            // CellBackColor reads the current cell, so the grid's row and column are moved for
            // each reading. Afterwards the current row is the last one, which is why a test must
            // check Row before it asks for the colours.
            w_->grdUsers->setRow(r);
            w_->grdUsers->setCol(1);
            const int code = w_->grdUsers->CellBackColor();
            w_->grdUsers->setCol(2);
            // Code and name must be coloured alike; only then can one number stand for the row.
            EXPECT_EQ(w_->grdUsers->CellBackColor(), code) << "row " << r;
            colours.push_back(code);
        }
        return colours;
    }

    std::shared_ptr<db::Connection> db_;
    std::shared_ptr<testsupport::RecordingConnection> recording_;
    // Not owned. After the window is closed and opened again it must be pointed at the new one, or
    // choose and shown would use a window that is gone.
    frmUserSettings* w_ = nullptr;
};

TEST_F(UserSettingsWindow, OpensOnTheModulesUsersWithTheRightsTabShut) {
    frmUserSettings& w = open();
    EXPECT_EQ(w.windowTitle(), "Access Rights");
    EXPECT_EQ(w.sstUserSetting->currentIndex(), 0);
    EXPECT_EQ(w.sstUserSetting->tabText(0), "Users");
    EXPECT_EQ(w.sstUserSetting->tabText(1), "User Setting");
    // The rights tab stays disabled until a user is chosen, so no rights can be edited without an
    // owner.
    EXPECT_FALSE(w.sstUserSetting->tabBar()->isTabEnabled(1));
    EXPECT_EQ(w.tabMenu->currentIndex(), 0);
    // The list runs by name and not by code: E204 comes first and E100 second. The other tests
    // choose users by these row numbers, so a user added to the data can shift them.
    EXPECT_EQ(testsupport::gridRows(w.grdUsers), (Rows{{"", "Code", "Employee Name"},
                                                      {"1", "E204", "BAUTISTA, LORNA DIAZ"},
                                                      {"2", "E100", "REYES, ANA CRUZ"},
                                                      {"3", "E202", "SALAZAR, ROSA DIZON"},
                                                      {"4", "E200", "SANTOS, MARIA LOPEZ"},
                                                      {"5", "E201", "SMITH, JOHN PAUL"}}));
    const std::vector<int> widths = {w.grdUsers->ColWidth(0), w.grdUsers->ColWidth(1), w.grdUsers->ColWidth(2)};
    EXPECT_EQ(widths, (std::vector<int>{500, 1500, 5000}));
}

TEST_F(UserSettingsWindow, TheRightsTabIsReachedOnlyThroughAClickOnAUser) {
    frmUserSettings& w = open();
    // The headers are clicked with the mouse at the centre of tabRect, so the window is shown
    // first to have its tabs laid out.
    w.Show();
    QTabBar* bar = w.sstUserSetting->tabBar();
    auto clickHeader = [&](int tab) { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center()); };

    clickHeader(1);
    EXPECT_EQ(w.sstUserSetting->currentIndex(), 0);
    choose(2);
    EXPECT_EQ(w.sstUserSetting->currentIndex(), 1);
    EXPECT_EQ(w.lblName->text(), "REYES, ANA CRUZ");
    EXPECT_EQ(w.UserID(), "E100");
    // Going back to the list shuts the rights tab again: the click on its header that follows
    // leaves index 0 in front, although a user had been chosen before.
    clickHeader(0);
    EXPECT_EQ(w.sstUserSetting->currentIndex(), 0);
    clickHeader(1);
    EXPECT_EQ(w.sstUserSetting->currentIndex(), 0);

    // From the keyboard: Enter on a row of the list chooses its user.
    w.grdUsers->setRow(5);
    testsupport::pressEnter(w.grdUsers);
    EXPECT_EQ(w.sstUserSetting->currentIndex(), 1);
    EXPECT_EQ(w.lblName->text(), "SMITH, JOHN PAUL");
}

TEST_F(UserSettingsWindow, TheSearchHighlightsTheFirstNameOfEachTextUntilTheBoxIsEmptied) {
    frmUserSettings& w = open();
    const int plain = ui::vbWindowBackground;
    // The match is at the start of the name: BAUTISTA and REYES also contain an S, yet row 3,
    // SALAZAR, is the first one found. The box turns the typed letter into a capital.
    testsupport::type(w.txtSearch, "s");
    EXPECT_EQ(w.txtSearch->text(), "S");
    EXPECT_EQ(w.grdUsers->Row(), 3);
    EXPECT_EQ(userColours(), (std::vector<int>{plain, plain, FoundColor, plain, plain}));
    // The text is now SM, which finds SMITH in row 5. SALAZAR keeps its colour from the S, since
    // marks add up while the box holds text.
    testsupport::type(w.txtSearch, "m");
    EXPECT_EQ(userColours(), (std::vector<int>{plain, plain, FoundColor, plain, FoundColor}));
    testsupport::type(w.txtSearch, "x"); // no name: nothing more
    EXPECT_EQ(userColours(), (std::vector<int>{plain, plain, FoundColor, plain, FoundColor}));
    // Three backspaces take SMX back to nothing, and only the empty box is checked: each row is
    // plain again, including both found earlier.
    testsupport::type(w.txtSearch, "\b\b\b");
    EXPECT_EQ(userColours(), (std::vector<int>(5, plain)));

    // Down goes to the list's top visible row; the list is never filtered, so any user can be chosen.
    testsupport::type(w.txtSearch, "SM");
    testsupport::pressKey(w.txtSearch, ui::vbKeyDown);
    EXPECT_EQ(w.grdUsers->Row(), w.grdUsers->TopRow());
    // The selection reaches column 2, the last one, so the row is marked over its whole width.
    EXPECT_EQ(w.grdUsers->ColSel(), 2);
    choose(1);
    EXPECT_EQ(w.lblName->text(), "BAUTISTA, LORNA DIAZ");
}

TEST_F(UserSettingsWindow, ChoosingAUserShowsHisFourLists) {
    frmUserSettings& w = open();
    chooseSantos();
    EXPECT_EQ(w.lblName->text(), "SANTOS, MARIA LOPEZ");
    // The cells are the menu's number, its description, its status and then the picture. E200
    // starts with File granted and the two others not, which the later tests build on.
    EXPECT_EQ(shown(w.grdMenu), (Rows{{"1", "FILE MENU", "1", "ticked"},
                                      {"8", "ASSESSMENT MENU", "0", "empty"},
                                      {"9", "RESULTS MENU", "0", "empty"}}));
    EXPECT_EQ(shown(w.grdFile), (Rows{{"3", "CASH ASSESSMENT", "0", "empty"},
                                      {"4", "POST CHARGE", "1", "ticked"},
                                      {"5", "USER RIGHTS", "0", "empty"}}));
    EXPECT_EQ(shown(w.grdReports),
              (Rows{{"10", "DAILY INCOME REPORT", "0", "empty"}, {"11", "AUDIT TRAIL REPORT", "1", "ticked"}}));
    // Codes with a stored access row come first, here LB, OL and XR; HC and PA have none and
    // follow as No Access. LB shows that a stored row can also say No Access.
    EXPECT_EQ(shown(w.grdRevenues), (Rows{{"LB", "LABORATORY", "No Access", "0", "empty"},
                                          {"OL", "OLD WARD", "Default", "1", "ticked"},
                                          {"XR", "X-RAY", "Can Access", "1", "ticked"},
                                          {"HC", "EAR CARE", "No Access", "0", "empty"},
                                          {"PA", "PULMONARY", "No Access", "0", "empty"}}));
    EXPECT_EQ(testsupport::gridRow(w.grdRevenues, 0), (QStringList{"", "Code", "Menu Description", "Setting", "Status"}));
    // The Status column has width 0: it is not seen but holds the 0 or 1 that the tests read from
    // column 4.
    const std::vector<int> widths = {w.grdRevenues->ColWidth(0), w.grdRevenues->ColWidth(1),
                                     w.grdRevenues->ColWidth(2), w.grdRevenues->ColWidth(3),
                                     w.grdRevenues->ColWidth(4)};
    EXPECT_EQ(widths, (std::vector<int>{400, 1000, 4000, 1500, 0}));
}

TEST_F(UserSettingsWindow, AClickOnAPictureOrSpaceTicksAndClearsTheRight) {
    frmUserSettings& w = open();
    chooseSantos();
    for (ui::FlexGrid* grid : {w.grdMenu, w.grdFile, w.grdReports}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        const QStringList before = testsupport::gridRow(grid, 1);
        clickCell(grid, 1, 2); // the description: nothing
        EXPECT_EQ(testsupport::gridRow(grid, 1), before);
        // The starting status is read from the grid because it differs: row 1 is granted in the
        // menu list but not in the file and report lists. The same steps thus cover both ticking
        // first and clearing first.
        const bool was = grid->TextMatrix(1, 3) == "1";
        clickCell(grid, 1, 0);
        EXPECT_EQ(grid->TextMatrix(1, 3), was ? "0" : "1");
        EXPECT_EQ(w.Ticked(grid, 1), !was);
        // The second click brings row 1 back to where it began, so only row 2 is left changed when
        // the grid is done.
        clickCell(grid, 1, 0);
        EXPECT_EQ(grid->TextMatrix(1, 3), was ? "1" : "0");
        EXPECT_EQ(w.Ticked(grid, 1), was);
        // Space acts on the current row, so that row is set first. It must change row 2, not row
        // 1, which was clicked last.
        grid->setRow(2);
        const bool second = grid->TextMatrix(2, 3) == "1";
        testsupport::type(grid, " ");
        EXPECT_EQ(grid->TextMatrix(2, 3), second ? "0" : "1");
        EXPECT_EQ(w.Ticked(grid, 2), !second);
    }
    EXPECT_EQ(w.grdFile->TextMatrix(2, 3), "0"); // POST CHARGE was granted
}

TEST_F(UserSettingsWindow, SelectAllActsOnTheTabInFrontAndEachTabKeepsItsStateForTheRun) {
    frmUserSettings& w = open();
    chooseSantos();
    // Select All sets rather than toggles: File was ticked already and stays so, while the two
    // others go from 0 to 1.
    w.chkSelect->click();
    EXPECT_EQ(shown(w.grdMenu), (Rows{{"1", "FILE MENU", "1", "ticked"},
                                      {"8", "ASSESSMENT MENU", "1", "ticked"},
                                      {"9", "RESULTS MENU", "1", "ticked"}}));
    w.tabMenu->setCurrentIndex(1);
    // Each tab has its own state, so the box shows unticked here although it was just ticked on
    // the first tab, and the file rights have not moved.
    EXPECT_FALSE(w.chkSelect->isChecked());
    EXPECT_EQ(w.grdFile->TextMatrix(1, 3), "0"); // untouched
    w.tabMenu->setCurrentIndex(3);
    w.chkSelect->click();
    // All five rows become Can Access, OL included: its Default is overwritten and does not come
    // back when the box is cleared, which gives No Access.
    EXPECT_EQ(shown(w.grdRevenues), (Rows{{"LB", "LABORATORY", "Can Access", "1", "ticked"},
                                          {"OL", "OLD WARD", "Can Access", "1", "ticked"},
                                          {"XR", "X-RAY", "Can Access", "1", "ticked"},
                                          {"HC", "EAR CARE", "Can Access", "1", "ticked"},
                                          {"PA", "PULMONARY", "Can Access", "1", "ticked"}}));
    w.chkSelect->click();
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(revenueRow(r).mid(1), (QStringList{"No Access", "0", "empty"})) << r;
    // The third click leaves the revenue tab ticked, so the reopened window has a ticked state to
    // show for it beside the unticked file tab.
    w.chkSelect->click();
    w.tabMenu->setCurrentIndex(0);
    EXPECT_TRUE(w.chkSelect->isChecked());

    // A second opening shows the states of the first.
    frmUserSettings::Unload();
    testsupport::flushDeletes();
    frmUserSettings& again = frmUserSettings::get();
    w_ = &again;
    EXPECT_TRUE(again.chkSelect->isChecked());
    chooseSantos();
    again.tabMenu->setCurrentIndex(1);
    EXPECT_FALSE(again.chkSelect->isChecked());
    again.tabMenu->setCurrentIndex(3);
    EXPECT_TRUE(again.chkSelect->isChecked());
    // Only the box remembers. The rights are read from the database again, so Assessment is 0
    // under a ticked Select All.
    EXPECT_EQ(again.grdMenu->TextMatrix(2, 3), "0"); // nothing was saved
}

// The setting list: what Enter on a text, or a choice in the list, makes of a row of E200's revenues
// (1 LB No Access, 2 OL Default, 3 XR Can Access, 4 HC No Access, 5 PA No Access).
struct SettingCase {
    // Names the case in a failure message through SCOPED_TRACE.
    const char* what;
    // Passed to open as its singleRevenue, so it settles which entries the list offers.
    bool single;
    // Grid row counted from 1, the heading being row 0.
    int row;
    QString text;      // typed, then Enter; or the entry chosen
    bool choose;       // chosen in the list instead of typed
    QStringList after; // the row: setting, status, picture
    int listRow;       // the row the list is laid over afterwards; 0: hidden
    QString message;   // the message shown, if any
};

TEST_F(UserSettingsWindow, TheSettingListRecordsEnterAndChoicesRowByRow) {
    const QString dup = "This setting should not have duplicate.";
    // A typed setting counts in any letter case, and a valid one moves the list down a row, or
    // hides it on row 5. Text that is no entry changes nothing and the list stays. OL already has
    // Default, so a second Default gives the message and becomes Can Access. A choice never moves
    // the list down: with single on, No Access on row 3 hides it; with single off it stays over
    // row 3.
    const SettingCase cases[] = {
        {"immediate, unique", true, 4, "immediate", false, {"Immediate", "0", "empty"}, 5, ""},
        {"default, duplicate", true, 1, "Default", false, {"Can Access", "1", "ticked"}, 1, dup},
        {"default, duplicate, last row", true, 5, "default", false, {"Can Access", "1", "ticked"}, 5, dup},
        {"no access", true, 3, "no access", false, {"No Access", "0", "empty"}, 4, ""},
        {"can access", true, 1, "Can Access", false, {"Can Access", "1", "ticked"}, 2, ""},
        {"can access, last row", true, 5, "CAN ACCESS", false, {"Can Access", "1", "ticked"}, 0, ""},
        {"nonsense", true, 2, "XYZ", false, {"Default", "1", "ticked"}, 2, ""},
        {"off: can access", false, 1, "can access", false, {"Can Access", "1", "ticked"}, 2, ""},
        {"off: no access, last row", false, 5, "No Access", false, {"No Access", "0", "empty"}, 0, ""},
        {"off: default is no entry", false, 4, "Default", false, {"No Access", "0", "empty"}, 4, ""},
        {"chosen: immediate", true, 1, "Immediate", true, {"Immediate", "0", "empty"}, 1, ""},
        {"chosen: default, duplicate", true, 4, "Default", true, {"Can Access", "1", "ticked"}, 4, dup},
        {"chosen: no access", true, 3, "No Access", true, {"No Access", "0", "empty"}, 0, ""},
        {"chosen: can access, last row", true, 5, "Can Access", true, {"Can Access", "1", "ticked"}, 0, ""},
        {"off, chosen: can access", false, 4, "Can Access", true, {"Can Access", "1", "ticked"}, 4, ""},
        {"off, chosen: no access", false, 3, "No Access", true, {"No Access", "0", "empty"}, 3, ""},
    };
    for (const SettingCase& k : cases) {
        SCOPED_TRACE(k.what);
        frmUserSettings& w = open(k.single);
        chooseSantos();
        w.tabMenu->setCurrentIndex(3);
        // In place before the click and the entry, so a message shown by either is recorded.
        ScriptedDialogs dialogs;
        const Rows before = shown(w.grdRevenues);
        clickCell(w.grdRevenues, k.row, 1);
        ASSERT_TRUE(w.cmbSet->isVisibleTo(&w));
        // The click was on column 1, but the list goes over the Setting column whichever cell of
        // the row is clicked.
        EXPECT_EQ(w.grdRevenues->Col(), 3);
        EXPECT_EQ(listEntries(), k.single ? (QStringList{"Default", "Immediate", "Can Access", "No Access"})
                                          : (QStringList{"Can Access", "No Access"}));
        EXPECT_EQ(w.cmbSet->currentText(), w.grdRevenues->TextMatrix(k.row, 3));
        if (k.choose) {
            const int index = w.cmbSet->findText(k.text);
            w.cmbSet->setCurrentIndex(index);
            // Qt's setCurrentIndex does not emit activated, which stands for a choice by the user,
            // so the test emits it after setting the index.
            emit w.cmbSet->activated(index);
        } else {
            // The box already holds the row's setting; without the selection the typed text would
            // be added to it and match no entry.
            w.cmbSet->lineEdit()->selectAll();
            testsupport::type(w.cmbSet, k.text + "\r");
        }
        EXPECT_EQ(revenueRow(k.row).mid(1), k.after);
        EXPECT_EQ(w.cmbSet->isVisibleTo(&w), k.listRow != 0);
        if (k.listRow != 0) {
            EXPECT_EQ(w.grdRevenues->Row(), k.listRow);
            EXPECT_EQ(w.cmbSet->currentText(), k.message.isEmpty() ? w.grdRevenues->TextMatrix(k.listRow, 3)
                                                                    : QString("Can Access"));
        }
        EXPECT_EQ(dialogs.prompts(), k.message.isEmpty() ? QStringList() : QStringList{k.message});
        if (!k.message.isEmpty()) {
            EXPECT_EQ(dialogs.last().title, "Notication");
            EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
        }
        // No other row changed.
        Rows others = shown(w.grdRevenues), othersBefore = before;
        // Both snapshots lose the edited row, at index row - 1 as the heading is not in them. What
        // is left must be equal, so an entry that spilled into a neighbour fails here.
        others.erase(others.begin() + (k.row - 1));
        othersBefore.erase(othersBefore.begin() + (k.row - 1));
        EXPECT_EQ(others, othersBefore);
        TearDown();
    }
}

TEST_F(UserSettingsWindow, LeavingARowRecordsTheListsTextOnlyForThatRow) {
    frmUserSettings& w = open();
    chooseSantos();
    w.tabMenu->setCurrentIndex(3);
    clickCell(w.grdRevenues, 4, 3);
    w.cmbSet->lineEdit()->selectAll();
    testsupport::type(w.cmbSet, "can access"); // typed, not entered
    clickCell(w.grdRevenues, 1, 3);                        // the list leaves HC for LB
    // Leaving a row records the text typed there, though Enter was never pressed. HC gets it
    // together with status 1, and LB, the row arrived at, keeps its own setting.
    EXPECT_EQ(revenueRow(4).mid(1), (QStringList{"Can Access", "1", "ticked"}));
    EXPECT_EQ(revenueRow(1).mid(1), (QStringList{"No Access", "0", "empty"}));
    EXPECT_EQ(w.cmbSet->currentText(), "No Access");

    // Once the list has left the last row, moving over the rows with the arrows changes none of them.
    clickCell(w.grdRevenues, 5, 3);
    testsupport::type(w.cmbSet, "\r"); // PA keeps "No Access"; the list goes
    ASSERT_FALSE(w.cmbSet->isVisibleTo(&w));
    // Four presses go from row 5 to row 1. The hidden list still holds a text, and if moving
    // recorded it, OL and XR would lose their Default and Can Access.
    for (int r = 4; r >= 1; --r)
        testsupport::pressKey(w.grdRevenues, ui::vbKeyUp);
    EXPECT_EQ(w.grdRevenues->Row(), 1);
    EXPECT_EQ(shown(w.grdRevenues), (Rows{{"LB", "LABORATORY", "No Access", "0", "empty"},
                                          {"OL", "OLD WARD", "Default", "1", "ticked"},
                                          {"XR", "X-RAY", "Can Access", "1", "ticked"},
                                          {"HC", "EAR CARE", "Can Access", "1", "ticked"},
                                          {"PA", "PULMONARY", "No Access", "0", "empty"}}));
}

TEST_F(UserSettingsWindow, RemoveAccessTakesTheCodeAwayAndReloadsEveryList) {
    frmUserSettings& w = open();
    chooseSantos();
    clickCell(w.grdMenu, 2, 0); // not saved
    w.tabMenu->setCurrentIndex(3);
    // Remove Access works on the current revenue row, so this click is what picks XR.
    clickCell(w.grdRevenues, 3, 1); // XR
    ScriptedDialogs dialogs;
    w.cmdDelete->click();
    EXPECT_TRUE(dialogs.prompts().isEmpty());
    // The unsaved tick on Assessment is gone, as the lists are read from the database again after
    // the delete.
    EXPECT_EQ(w.grdMenu->TextMatrix(2, 3), "0");
    // Without its stored row XR is still listed, since the revenue code itself remains; it moves
    // behind HC and PA, among the codes with no stored access.
    EXPECT_EQ(shown(w.grdRevenues), (Rows{{"LB", "LABORATORY", "No Access", "0", "empty"},
                                          {"OL", "OLD WARD", "Default", "1", "ticked"},
                                          {"HC", "EAR CARE", "No Access", "0", "empty"},
                                          {"PA", "PULMONARY", "No Access", "0", "empty"},
                                          {"XR", "X-RAY", "No Access", "0", "empty"}}));
    EXPECT_EQ(testsupport::query(*db_, "SELECT RevenueID FROM Clinical_Area..tbGenericAccess WHERE UserID = 'E200' "
                                       "ORDER BY RevenueID"),
              (Rows{{"LB"}, {"OL"}}));

    // A failing delete says why and leaves the lists as they were.
    clickCell(w.grdMenu, 2, 0);
    clickCell(w.grdRevenues, 2, 1);
    // The counter starts again at zero so that failAt 0 hits the first statement of the next click
    // and not one counted earlier.
    recording_->statements = 0;
    recording_->failAt = 0;
    w.cmdDelete->click();
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_TRUE(dialogs.last().prompt.startsWith("Injected failure"));
    EXPECT_EQ(dialogs.last().icon, 0);
    EXPECT_EQ(dialogs.last().title, "");
    // No reload follows the failure, so the unsaved tick survives; the six rows are the heading
    // and five codes, OL among them.
    EXPECT_EQ(w.grdMenu->TextMatrix(2, 3), "1");
    EXPECT_EQ(w.grdRevenues->Rows(), 6);
}

TEST_F(UserSettingsWindow, AUserWhoseListsAreEmptyGetsEmptyGridsNotThePreviousUsersRows) {
    frmUserSettings& w = open();
    chooseSantos();
    // Done after the lists of E200 were filled, so the report and revenue grids hold rows that
    // must vanish when the next user's lists come back empty.
    db_->execute("DELETE FROM Clinical_Area..tbGenericUserMenu WHERE Kind = 'B'; "
                 "DELETE FROM Build_File..tbCoRevenueCode",
                 db::Params{});
    w.sstUserSetting->setCurrentIndex(0);
    choose(5);
    EXPECT_EQ(w.UserID(), "E201");
    // Heading and three menus: the other kinds of rights are still there, and a count of 1 below
    // means the heading alone.
    EXPECT_EQ(w.grdMenu->Rows(), 4);
    EXPECT_EQ(w.grdReports->Rows(), 1);
    EXPECT_EQ(w.grdRevenues->Rows(), 1);
    ScriptedDialogs dialogs;
    w.cmdSave->click();
    // Six rights are stored, three menus and three file entries. A leftover report row of E200
    // would appear as 10 or 11.
    EXPECT_EQ(testsupport::query(*db_, "SELECT menuid FROM Clinical_Area..tbGenericUserSetting WHERE employeeid = "
                                       "'E201' ORDER BY CAST(menuid AS INTEGER)"),
              (Rows{{"1"}, {"3"}, {"4"}, {"5"}, {"8"}, {"9"}}));
    EXPECT_TRUE(testsupport::query(*db_, "SELECT * FROM Clinical_Area..tbGenericAccess WHERE UserID = 'E201'").empty());
}

TEST_F(UserSettingsWindow, SaveStoresEveryRowAndClosesTheWindow) {
    frmUserSettings& w = open();
    chooseSantos();
    clickCell(w.grdMenu, 3, 0);       // Results granted
    w.tabMenu->setCurrentIndex(3);
    clickCell(w.grdRevenues, 4, 3);   // HC: Can Access
    w.cmbSet->lineEdit()->selectAll();
    testsupport::type(w.cmbSet, "Can Access\r");
    ScriptedDialogs dialogs;
    // Drops the calls made while opening and choosing, so the list below holds only what Save
    // does.
    recording_->calls.clear();
    w.cmdSave->click();
    EXPECT_EQ(dialogs.prompts(), QStringList{"Settings were successfully saved."});
    EXPECT_EQ(dialogs.last().title, "");
    EXPECT_FALSE(frmUserSettings::loaded());
    QStringList written;
    for (const auto& call : recording_->calls) {
        QStringList values;
        for (const db::Value& v : call.values)
            values << v.toString();
        // Keeps what follows the two dots, so Clinical_Area..spGeneric_SaveUserRights becomes
        // spGeneric_SaveUserRights, followed by the values in the order they were passed.
        written << call.procedure.section("..", 1) + " " + values.join(",");
    }
    // The grids are saved in tab order, changed or not: 3 menus, 3 file entries, 2 reports, then 5
    // revenue codes. The setting is passed as a letter: Can Access as Y, No Access as N, Default
    // as D.
    EXPECT_EQ(written, (QStringList{"spGeneric_SaveUserRights E200,1,1",
                                    "spGeneric_SaveUserRights E200,8,0",
                                    "spGeneric_SaveUserRights E200,9,1",
                                    "spGeneric_SaveUserRights E200,3,0",
                                    "spGeneric_SaveUserRights E200,4,1",
                                    "spGeneric_SaveUserRights E200,5,0",
                                    "spGeneric_SaveUserRights E200,10,0",
                                    "spGeneric_SaveUserRights E200,11,1",
                                    "spGeneric_SaveAccessRights E200,LB,LABORATORY,N,0",
                                    "spGeneric_SaveAccessRights E200,OL,OLD WARD,D,1",
                                    "spGeneric_SaveAccessRights E200,XR,X-RAY,Y,1",
                                    "spGeneric_SaveAccessRights E200,HC,EAR CARE,Y,1",
                                    "spGeneric_SaveAccessRights E200,PA,PULMONARY,N,0"}));
    // Thirteen calls, yet no row for PA: No Access for a code that had none stored leaves nothing
    // behind, while LB keeps the row it already had. E100's row is untouched.
    EXPECT_EQ(storedAccess(*db_), (Rows{{"E100", "LB", "LABORATORY", "Y", "1"},
                                        {"E200", "HC", "EAR CARE", "Y", "1"},
                                        {"E200", "LB", "LABORATORY", "N", "0"},
                                        {"E200", "OL", "OLD WARD", "D", "1"},
                                        {"E200", "XR", "X-RAY", "Y", "1"}}));
}

// A second click on Save, coming while the rights are saved, is one click too many: they are stored once,
// with one message, and the window closes as after one save.
TEST_F(UserSettingsWindow, ASecondClickWhileTheSaveRunsStoresNothingMore) {
    frmUserSettings& w = open();
    chooseSantos();
    clickCell(w.grdMenu, 3, 0);
    ScriptedDialogs dialogs;
    recording_->calls.clear();
    // The extra click is queued first, so it is already waiting when the direct click starts the
    // save; runEvents then delivers whatever is still pending.
    testsupport::queueClick(w.cmdSave);
    testsupport::click(w.cmdSave);
    testsupport::runEvents();
    EXPECT_EQ(dialogs.prompts(), QStringList{"Settings were successfully saved."});
    // Eight rights are 3 menus, 3 file entries and 2 reports; a second save would make it sixteen.
    EXPECT_EQ(recording_->procedures().count("Clinical_Area..spGeneric_SaveUserRights"), 8);
    EXPECT_FALSE(frmUserSettings::loaded());
}

TEST_F(UserSettingsWindow, CloseAndEscGoWithoutSaving) {
    const std::pair<const char*, std::function<void(frmUserSettings&)>> cases[] = {
        {"Close", [](frmUserSettings& w) { testsupport::click(w.cmdClose); }},
        {"Esc", [](frmUserSettings& w) { testsupport::pressEsc(w.grdMenu); }},
    };
    for (const auto& [what, close] : cases) {
        SCOPED_TRACE(what);
        frmUserSettings& w = open();
        // Read before the tick, so the comparison after closing shows whether the unsaved change
        // reached the database.
        const Rows menus = storedMenuRights(*db_);
        chooseSantos();
        clickCell(w.grdMenu, 2, 0);
        close(w);
        EXPECT_FALSE(frmUserSettings::loaded());
        EXPECT_EQ(storedMenuRights(*db_), menus);
        TearDown();
    }
}

TEST_F(UserSettingsWindow, AFailureAtAnyStatementOfSaveStoresNothingAndKeepsTheWindow) {
    open();
    // The baseline comes from this first opening. It serves for each pass because open builds the
    // same hospital every time.
    const Rows menus = storedMenuRights(*db_), access = storedAccess(*db_);
    // One statement per row: 8 rights and 5 revenue codes, so k runs from 0 to 12. A row added to
    // the test data must be added here, or the last statements go untested.
    const int statements = 8 + 5;
    for (int k = 0; k < statements; ++k) {
        SCOPED_TRACE(k);
        frmUserSettings& w = open();
        chooseSantos();
        clickCell(w.grdMenu, 2, 0);
        w.tabMenu->setCurrentIndex(3);
        w.chkSelect->click();
        ScriptedDialogs dialogs;
        recording_->statements = 0;
        recording_->failAt = k;
        w.cmdSave->click();
        ASSERT_EQ(dialogs.prompts().size(), 1);
        EXPECT_TRUE(dialogs.last().prompt.startsWith("Injected failure"));
        EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
        EXPECT_TRUE(frmUserSettings::loaded());
        // Save is all or nothing. With k at 12 the twelve statements before it have succeeded, and
        // they too must leave no trace.
        EXPECT_EQ(storedMenuRights(*db_), menus);
        EXPECT_EQ(storedAccess(*db_), access);
        TearDown();
    }
}

TEST_F(UserSettingsWindow, SaveMakesTheMainWindowFollowTheSignedInUsersStoredRights) {
    struct Case {
        // Tab and row point at the picture to click, item is the main window's entry that depends
        // on it, and enabled is its state after the save, opposite to the one before.
        const char* what;
        int tab;
        int row;
        RightsItem item;
        bool enabled;
    } cases[] = {
        {"own User Rights cleared", 1, 3, RightsItem::mnuUserRights, false},
        {"own Results cleared", 0, 3, RightsItem::mnuResults, false},
        {"own Assessment granted", 0, 2, RightsItem::mnuAssessment, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        open();
        frmGenMain& main = frmGenMain::get();
        // Applies the stored rights to the main window first. The check that follows makes sure
        // the entry starts in the other state, so the final check cannot pass without a change.
        Module1.UserSetting->Get_AccessRights("E100");
        EXPECT_EQ(main.rightsItemEnabled(k.item), !k.enabled);
        frmUserSettings& w = frmUserSettings::get();
        // Row 2 is E100, the signed-in user; only a change to his own rights has to show in the
        // main window.
        choose(2);
        // Indexed by the case's tab number, 0 for the menus and 1 for the file entries, so the
        // order must match the tabs.
        ui::FlexGrid* grids[] = {w.grdMenu, w.grdFile};
        clickCell(grids[k.tab], k.row, 0);
        ScriptedDialogs dialogs;
        w.cmdSave->click();
        EXPECT_EQ(main.rightsItemEnabled(k.item), k.enabled);
        TearDown();
    }
}

} // namespace
