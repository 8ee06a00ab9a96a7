#include "core/CoreFixture.h"
#include "shell/ui/frmAddMedTech.h"
#include "platform/ui/FlexGrid.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "platform/components/clsPatientSearch.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace coretest;
using testsupport::ScriptedDialogs;

namespace {

// Department 18: three employees with a main record, one without; E305 has his record in another department.
const QString StaffSql = R"SQL(
INSERT INTO Password..tbPasswordMaster (EmployeeID) VALUES ('E301'), ('E302'), ('E303'), ('E304'), ('E305');
INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID, LastName, FirstName, MiddleName) VALUES
  ('E301', '18', 'Santos', 'Maria', 'Cruz'), ('E302', '18', 'O''Brien', 'Liam', NULL),
  ('E303', '18', 'abad', 'Jose', 'Reyes'), ('E305', '20', 'Bautista', 'Rico', NULL);
)SQL";

class MedTechTest : public ::testing::Test {
  protected:
    void SetUp() override {
        connection = hospital(StaffSql);
        signInAs(connection);
    }
    void TearDown() override {
        closeEverything();
        testsupport::flushDeletes();
    }
    std::shared_ptr<db::Connection> connection;
};

} // namespace

TEST_F(MedTechTest, ListsTheStaffOfDepartment18ByLastName) {
    frmAddMedTech& w = frmAddMedTech::get();
    EXPECT_EQ(w.windowTitle(), "+ Add Staff +");
    EXPECT_TRUE(w.grdUsers->isEnabled());
    const std::vector<QStringList> expected = {
        {"", "EmployeeID", "Employee Name", "DepartmentID"},
        {"", "E303", "ABAD, JOSE REYES", "18"},
        {"", "E302", "O'BRIEN, LIAM", "18"},
        {"", "E301", "SANTOS, MARIA CRUZ", "18"},
    };
    EXPECT_EQ(testsupport::gridRows(w.grdUsers), expected);
    EXPECT_EQ(w.grdUsers->ColWidth(3), 0);

    // The search text goes to the database as a value: an apostrophe is a letter of the name.
    w.txtSearch->setText("o'b");
    w.LoadEmployees();
    ASSERT_EQ(w.grdUsers->Rows(), 2);
    EXPECT_EQ(w.grdUsers->TextMatrix(1, 1), "E302");
}

// A failing load shows the database's description; the window stays up for another search.
TEST_F(MedTechTest, AFailingLoadIsShown) {
    connection->execute("ALTER TABLE Password..tbPasswordMain RENAME TO tbGone", db::Params{});
    ScriptedDialogs dialogs;
    frmAddMedTech::get();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.last().prompt.contains("tbPasswordMain", Qt::CaseInsensitive)) << dialogs.last().prompt.toStdString();
    EXPECT_TRUE(frmAddMedTech::loaded());
}

TEST_F(MedTechTest, NobodyFoundLeavesTheGridDisabled) {
    connection->execute("DELETE FROM Password..tbPasswordMain", db::Params{});
    frmAddMedTech& w = frmAddMedTech::get();
    EXPECT_FALSE(w.grdUsers->isEnabled());
}

// A key pressed while the box is empty brings the message, then the key is typed as usual.
TEST_F(MedTechTest, TheEmptySearchBoxAsksToBeFilled) {
    frmAddMedTech& w = frmAddMedTech::get();
    const QString Message = "Please don't leave the search box empty.";
    ScriptedDialogs dialogs;
    testsupport::type(w.txtSearch, "sa");
    EXPECT_EQ(dialogs.prompts(), QStringList{Message});
    EXPECT_EQ(dialogs.last().title, "Message");
    EXPECT_EQ(dialogs.last().buttons, ui::vbOKOnly);
    EXPECT_EQ(w.txtSearch->text(), "sa");

    testsupport::type(w.txtSearch, "\r\b\b");
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(w.txtSearch->text(), "");
    testsupport::type(w.txtSearch, "\b");
    EXPECT_EQ(dialogs.prompts(), QStringList({Message, Message}));

    // "...", "Add" and Enter start nothing: the list stays as it was.
    const auto before = testsupport::gridRows(w.grdUsers);
    w.txtSearch->setText("zzz");
    testsupport::click(w.cmdSearch);
    testsupport::click(w.Command1);
    testsupport::type(w.txtSearch, "\r");
    EXPECT_EQ(testsupport::gridRows(w.grdUsers), before);
}

// Reached through the hidden File menu item, as a modal window.
TEST_F(MedTechTest, TheHiddenMenuItemOpensIt) {
    Module1.PatientSearch = std::make_unique<Karbeno::clsPatientSearch>();
    Module1.PatientSearch->InitConnection(*connection, "");
    frmGenMain& main = frmGenMain::get();
    ASSERT_NE(main.mnuDeparmentalStaff, nullptr);
    EXPECT_FALSE(main.mnuDeparmentalStaff->isVisible());
    EXPECT_EQ(main.mnuDeparmentalStaff->text(), "Deparmental Staff");
    ScriptedDialogs dialogs;
    int rows = 0;
    dialogs.onModal([&](QWidget* w) { rows = static_cast<frmAddMedTech*>(w)->grdUsers->Rows(); });
    main.mnuDeparmentalStaff->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().prompt, "+ Add Staff +");
    EXPECT_EQ(rows, 4);
}
