// The department-access window: the user's departments, and the default department that start-up
// chooses at the next sign-in.
#include "admin/AdminFixture.h"
#include "shell/ui/frmGenMain.h"
#include "admin/ui/frmUserRights.h"
#include "core/StartupLoaders.h"
#include "support/Drive.h"
#include "support/RecordingConnection.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

using testsupport::Rows;
using testsupport::ScriptedDialogs;

namespace {

// E100 belongs to three departments: GC (the fixture's), LB with its rights, and QX, a department that is
// not on file. Another user's default is there to stay untouched.
const QString DepartmentsSql = R"SQL(
INSERT INTO Password..tbpassworddepartment (DepartmentID, Department) VALUES ('LB', 'Laboratory');
UPDATE Password..tbPasswordMain SET Right_Code1 = 'U1', Position = 'CLERK' WHERE EmployeeID = 'E100';
INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID, LastName, FirstName, Right_Code1, Right_Code2, Position)
  VALUES ('E100', 'LB', 'Reyes', 'Ana', 'A1', 'A2', 'MEDTECH'), ('E100', 'QX', 'Reyes', 'Ana', NULL, NULL, NULL),
         ('E200', 'LB', 'Santos', 'Maria', 'U1', NULL, 'CLERK');
INSERT INTO Password..tbPasswordFesk (EmployeeID, Department, UserRights) VALUES ('E200', 'Laboratory', 'U1');
)SQL";

// There is no SetUp, so a test has no window until it calls open(), which builds a new database
// each time. A test that loops over cases therefore ends each pass with TearDown() itself, and
// gtest runs it again after the last pass, so it must bear being run with everything already
// closed.
class UserRightsWindow : public ::testing::Test {
  protected:
    void TearDown() override {
        // Closing comes before the flush, so that deletions the closing leaves pending are done
        // before the next case opens its window.
        coretest::closeEverything();
        testsupport::flushDeletes();
    }
    // The window opened by E100; the connection records and can be made to fail.
    frmUserRights& open(const QString& extraSql = {}) {
        // The extra SQL runs after the departments are in, so a test can delete or add to their
        // rows.
        db_ = coretest::hospital(DepartmentsSql + extraSql);
        recording_ = std::make_shared<testsupport::RecordingConnection>(*db_);
        coretest::signInAs(recording_);
        frmUserRights::ShowFor();
        return frmUserRights::get();
    }
    // Reads through db_ and not the recorder, so the query neither counts among the recorded
    // statements nor meets the injected failure. It takes in all users, which lets a test see that
    // E200's default was left alone.
    Rows stored() {
        return testsupport::query(*db_, "SELECT EmployeeID, Department, UserRights FROM Password..tbPasswordFesk "
                                        "ORDER BY EmployeeID");
    }
    // Declared before recording_ and so destroyed after it, because the recorder is built on *db_.
    std::shared_ptr<db::Connection> db_;
    std::shared_ptr<testsupport::RecordingConnection> recording_;
};

// QX has no department row, yet it is listed with an empty name, and its NULL rights and position
// show as empty text. The first, empty text of each row is the fixed column 0, so the code is in
// column 1 and the name in column 2.
TEST_F(UserRightsWindow, ListsTheUsersDepartmentsUnderTheirTitles) {
    frmUserRights& w = open();
    EXPECT_EQ(w.windowTitle(), "Department Access");
    EXPECT_TRUE(w.isMdiChild());
    EXPECT_EQ(testsupport::gridRows(w.grdUserRights),
              (Rows{{"", "Code", "Department", "Right1", "Right2", "Position"},
                    {"", "GC", "Generic Charging", "U1", "", "CLERK"},
                    {"", "LB", "Laboratory", "A1", "A2", "MEDTECH"},
                    {"", "QX", "", "", "", ""}}));
    EXPECT_EQ(w.grdUserRights->FixedRows(), 1);
    EXPECT_EQ(w.grdUserRights->FixedCols(), 1);
    EXPECT_EQ(w.grdUserRights->ColWidth(0), 300);
    EXPECT_EQ(w.grdUserRights->ColWidth(2), 2000);
    // Select is off although three departments are listed.
    EXPECT_FALSE(w.cmdSelect->isEnabled());
}

// The row supplies only the department's name. In the first case row 2 is LB with Right1 A1, but
// the new row gets U1. In the second a row exists, so its X9 stays and only the name turns from
// Generic Charging to Laboratory. Row 3 is QX, whose missing name is stored as an empty text, not
// refused.
TEST_F(UserRightsWindow, SetAsDefaultStoresTheNameOfTheCurrentRow) {
    struct Case {
        const char* what;
        QString sql;
        int row;
        Rows fesk;
    } cases[] = {
        {"no stored default: a row with U1", "", 2, {{"E100", "Laboratory", "U1"}, {"E200", "Laboratory", "U1"}}},
        {"a stored default: the name changes, its rights stay",
         "INSERT INTO Password..tbPasswordFesk VALUES ('E100', 'Generic Charging', 'X9')", 2,
         {{"E100", "Laboratory", "X9"}, {"E200", "Laboratory", "U1"}}},
        {"a department without a name: an empty name", "", 3, {{"E100", "", "U1"}, {"E200", "Laboratory", "U1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmUserRights& w = open(c.sql);
        testsupport::clickCell(w.grdUserRights, c.row, 1);
        // Made anew in each pass, so the prompts compared below hold only what this click raised.
        ScriptedDialogs dialogs;
        testsupport::click(w.cmdSetDefault);
        EXPECT_EQ(stored(), c.fesk);
        EXPECT_EQ(dialogs.prompts(), QStringList{"Done."});
        EXPECT_EQ(dialogs.last().title, "");
        EXPECT_EQ(dialogs.last().icon, 0);
        EXPECT_TRUE(frmUserRights::loaded());
        // The window is a single instance. Without this the next open() would find it still loaded
        // with the rows of the previous case.
        TearDown();
    }
}

// The key is pressed in the grid, not on the button, so it must reach the button while the focus
// is on the list. Row 2 is current, hence Laboratory is stored, just as with a click.
TEST_F(UserRightsWindow, SetAsDefaultHasOneAccessKeyAltD) {
    frmUserRights& w = open();
    EXPECT_EQ(w.cmdSetDefault->text().count('&'), 1);
    EXPECT_EQ(QKeySequence::mnemonic(w.cmdSetDefault->text()), QKeySequence(Qt::ALT | Qt::Key_D));
    testsupport::clickCell(w.grdUserRights, 2, 1);
    ScriptedDialogs dialogs;
    testsupport::pressKey(w.grdUserRights, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Done."});
    EXPECT_EQ(stored(), (Rows{{"E100", "Laboratory", "U1"}, {"E200", "Laboratory", "U1"}}));
}

// Row 0 holds the titles; taking its text would store "Department" as the user's default. Enter
// and a double-click are tried on the list because neither may act as a shortcut for storing. The
// rows are compared with those read before the act, and no message may appear, not even "Done.".
TEST_F(UserRightsWindow, TheHeaderRowEnterAndDoubleClickStoreNothing) {
    struct Case {
        const char* what;
        std::function<void(frmUserRights&)> act;
    } cases[] = {
        {"Set as Default on the header row",
         [](frmUserRights& w) {
             w.grdUserRights->setRow(0);
             testsupport::click(w.cmdSetDefault);
         }},
        {"Enter on a row", [](frmUserRights& w) { testsupport::pressEnter(w.grdUserRights); }},
        {"a double-click on a row", [](frmUserRights& w) { testsupport::dblClickCell(w.grdUserRights, 2, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmUserRights& w = open();
        const Rows before = stored();
        ScriptedDialogs dialogs;
        c.act(w);
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_TRUE(frmUserRights::loaded());
        TearDown();
    }
}

TEST_F(UserRightsWindow, AUserWithoutDepartmentsHasOnlyTheTitlesAndNothingToStore) {
    // This removes all three of E100's rows, the fixture's GC included, so the grid keeps just its
    // title row and the button has no department to take.
    frmUserRights& w = open("DELETE FROM Password..tbPasswordMain WHERE EmployeeID = 'E100'");
    EXPECT_EQ(w.grdUserRights->Rows(), 1);
    ScriptedDialogs dialogs;
    testsupport::click(w.cmdSetDefault);
    EXPECT_EQ(stored(), (Rows{{"E200", "Laboratory", "U1"}}));
    EXPECT_TRUE(dialogs.messages().empty());
}

// E100 has no stored default here, so a store takes two statements: an update that changes no row,
// then an insert. With either one failing, the user must still have no row, and the error replaces
// "Done.".
TEST_F(UserRightsWindow, AFailedStoreKeepsTheDefaultAndSaysNoDone) {
    // The first statement of the store, then the second (the new row after an update that changed none).
    for (int failing : {0, 1}) {
        SCOPED_TRACE(failing);
        frmUserRights& w = open();
        testsupport::clickCell(w.grdUserRights, 2, 1);
        // The count of statements run so far is also the index of the next one, so adding 0 fails
        // the update and adding 1 the insert. It is read after the window has opened, since the
        // statements of the opening count too.
        recording_->failAt = recording_->statements + failing;
        ScriptedDialogs dialogs;
        testsupport::click(w.cmdSetDefault);
        EXPECT_EQ(stored(), (Rows{{"E200", "Laboratory", "U1"}}));
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.last().prompt.contains("Injected failure")) << dialogs.last().prompt.toStdString();
        EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
        // A failed store must not leave its transaction open on the connection.
        EXPECT_EQ(db_->TransactionLevel(), 0);
        TearDown();
    }
}

// The stored default is a name, which the loader turns into a code: Generic Charging gives GC, and
// after the click Laboratory gives LB. The same loader is called before and after, standing for
// two sign-ins.
TEST_F(UserRightsWindow, StartUpWorksUnderTheNewDefaultAtTheNextSignIn) {
    frmUserRights& w = open("INSERT INTO Password..tbPasswordFesk VALUES ('E100', 'Generic Charging', 'U1')");
    const auto before = StartupLoaders::LoadUserDepartment(*db_, "E100");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->DeptCode, "GC");
    // Set by hand to what was loaded, so that the checks after the click can tell whether storing
    // a default touches the department in use.
    Module1.DeptCode = before->DeptCode;
    Module1.DeptName = before->DeptName;
    testsupport::clickCell(w.grdUserRights, 2, 1);
    ScriptedDialogs dialogs;
    testsupport::click(w.cmdSetDefault);
    // This run keeps the department it started under.
    EXPECT_EQ(Module1.DeptCode, "GC");
    EXPECT_EQ(Module1.DeptName, "Generic Charging");
    const auto after = StartupLoaders::LoadUserDepartment(*db_, "E100");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->DeptCode, "LB");
    EXPECT_EQ(after->DeptName, "Laboratory");
}

// Goes through the menu action instead of open(), because the main window must exist to hold the
// child. The four rows are the titles and the three departments.
TEST_F(UserRightsWindow, DepartmentAccessOpensItInsideTheMainWindowWithAFixedFrame) {
    db_ = coretest::hospital(DepartmentsSql);
    coretest::signInAs(db_);
    frmGenMain& main = frmGenMain::get();
    EXPECT_EQ(main.mCurrentUserRights->shortcut(), QKeySequence(Qt::Key_F4));
    main.mCurrentUserRights->trigger();
    ASSERT_TRUE(frmUserRights::loaded());
    frmUserRights& w = frmUserRights::get();
    ASSERT_NE(w.mdiSubWindow(), nullptr);
    const Qt::WindowFlags frame = w.mdiSubWindow()->windowFlags();
    EXPECT_FALSE(frame & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(frame & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w.grdUserRights->Rows(), 4);
    // A second time it is the same window, not read again.
    w.grdUserRights->setRow(2);
    // Row 2 was made current as a mark: a reload or a new window would be expected to lose it.
    main.mCurrentUserRights->trigger();
    EXPECT_EQ(w.grdUserRights->Row(), 2);
}

TEST_F(UserRightsWindow, EscCloses) {
    frmUserRights& w = open();
    // The key goes to the grid, so closing has to work from the control inside the window that has
    // the focus.
    testsupport::pressEsc(w.grdUserRights);
    EXPECT_FALSE(frmUserRights::loaded());
}

} // namespace
