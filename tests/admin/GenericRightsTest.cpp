// The revenue-access window: which revenue codes it offers, and the working revenue it chooses.
#include "admin/AdminFixture.h"
#include "admin/GenericRights.h"
#include "admin/ui/frmGenericRights.h"
#include "core/MainWindow.h"
#include "support/Drive.h"
#include "support/RecordingConnection.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace admintest;
using testsupport::Rows;

namespace {

// A connection whose revenue-access procedure answers the rows given, as a hospital's server might.
class RevenueRows : public testsupport::RecordingConnection {
  public:
    // The rows are moved into the object, while the real connection is passed to the base class,
    // which serves the other procedures.
    RevenueRows(db::Connection& real, std::vector<std::vector<db::Value>> rows)
        : RecordingConnection(real), rows_(std::move(rows)) {}
    db::Recordset exec(const QString& procedure, const db::Params& p) override {
        if (procedure != "Clinical_Area..spGeneric_GetRevenueAccess")
            return RecordingConnection::exec(procedure, p);
        // The base class is bypassed for this procedure, so the call is recorded by hand;
        // otherwise values() in the test would find no call to report.
        calls.push_back({procedure, p});
        return db::Recordset({"MenuID", "Menu", "Setting", "Status"}, rows_);
    }

  private:
    std::vector<std::vector<db::Value>> rows_;
};

// Three of the ten rows pass, in the order the server sent them. An empty or null code drops a
// row, and so does a setting that differs by case or by one trailing space. The status plays no
// part: XR has 0 and is offered.
TEST(GenericRights, OnlyCodesWhoseSettingIsExactlyCanAccessAreOffered) {
    auto real = coretest::hospital();
    const db::Value none;
    RevenueRows c(*real, {
                             {"XR", "X-RAY", "Can Access", "0"},
                             {"LB", "LABORATORY", "Can Access", "1"},
                             {"US", "ULTRASOUND", "Default", "1"},
                             {"CT", "CT SCAN", "Immediate", "1"},
                             {"PT", "PHYSICAL THERAPY", "No Access", "1"},
                             {"", "NO CODE", "Can Access", "1"},
                             {none, "NULL CODE", "Can Access", "1"},
                             {"HS", "HEART STATION", "can access", "1"},
                             {"NU", "NUCLEAR MEDICINE", "Can Access ", "1"},
                             {"AU", "AUDIOMETRY", "Can Access", "1"},
                         });
    Rows offered;
    for (const GenericRights::Revenue& r : GenericRights::AccessibleRevenues(c, "E100"))
        offered.push_back({r.code, r.name});
    EXPECT_EQ(offered, (Rows{{"XR", "X-RAY"}, {"LB", "LABORATORY"}, {"AU", "AUDIOMETRY"}}));
    // The list is fetched with a single call whose only parameter is the user.
    EXPECT_EQ(c.values("Clinical_Area..spGeneric_GetRevenueAccess"), QStringList{"E100"});
}

// The main window as the revenue window sees it: how often it was asked to show the working revenue.
struct HeaderCount : MainWindow::Link {
    // Patient() returns a reference, so the empty patient has to be a member that lives as long as
    // the link.
    SelectedPatient none;
    int revenueShown = 0;
    const SelectedPatient& Patient() const override { return none; }
    void SetPatient(const QString&, const QString&, const QString&, const QString&) override {}
    void tmrCheckPending_Timer() override {}
    void ShowStatus(const QString&, int) override {}
    void SetRevenue() override { ++revenueShown; }
};

class GenericRightsWindow : public ::testing::Test {
  protected:
    void SetUp() override { MainWindow::setLink(&header_); }
    void TearDown() override {
        // The link points into this fixture, so it is taken out before the fixture goes away. The
        // count is set back below because one test runs TearDown and SetUp between its cases on
        // the same object.
        MainWindow::setLink(nullptr);
        coretest::closeEverything();
        testsupport::flushDeletes();
        header_.revenueShown = 0;
    }
    // E200 signed in, working under the ultrasound; the window opened without an owner.
    frmGenericRights& open(const QString& extraSql = {}) {
        // The extra statements run after the fixture's own, so they can delete or add to the rows
        // it has just inserted.
        db_ = coretest::hospital(UsersSql + extraSql);
        coretest::signInAs(db_, "E200");
        // US is not among E200's codes, so a working revenue that is still US can only mean that
        // nothing was chosen.
        Module1.RevenueCode = "US";
        Module1.RevenueName = "ULTRASOUND";
        frmGenericRights::ShowFor(nullptr);
        return frmGenericRights::get();
    }
    std::shared_ptr<db::Connection> db_;
    HeaderCount header_;
};

TEST_F(GenericRightsWindow, ListsTheUsersCodesWithoutTitles) {
    // HC is stored with status 0 and is listed all the same. LB with the setting N and OL with D
    // are left out, which leaves HC and XR.
    frmGenericRights& w = open("INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, "
                               "RevTransSetting, Status) VALUES ('E200', 'HC', 'EAR CARE', 'Y', 0)");
    EXPECT_EQ(w.windowTitle(), "Users Revenue Codes");
    // Without fixed rows the data begins at row 0, so row 0 in the other tests is a revenue and
    // not a title.
    EXPECT_EQ(w.grdUserRights->FixedRows(), 0);
    EXPECT_EQ(w.grdUserRights->FixedCols(), 0);
    EXPECT_EQ(testsupport::gridRows(w.grdUserRights), (Rows{{"HC", "EAR CARE"}, {"XR", "X-RAY"}}));
    EXPECT_EQ(w.grdUserRights->ColWidth(0), 1000);
    EXPECT_EQ(w.grdUserRights->ColWidth(1), 3000);
}

TEST_F(GenericRightsWindow, TheChosenRowBecomesTheWorkingRevenue) {
    struct Case {
        const char* what;
        std::function<void(frmGenericRights&)> choose;
        QString code;
    } cases[] = {
        {"Select without a click: the first row", [](frmGenericRights& w) { testsupport::click(w.cmdSelect); }, "HC"},
        {"a double-click", [](frmGenericRights& w) { testsupport::dblClickCell(w.grdUserRights, 1, 0); }, "XR"},
        {"Enter on a row",
         [](frmGenericRights& w) {
             w.grdUserRights->setRow(1);
             testsupport::pressEnter(w.grdUserRights);
         },
         "XR"},
        {"Close", [](frmGenericRights& w) { testsupport::click(w.cmdClose); }, "US"},
        {"Esc", [](frmGenericRights& w) { testsupport::pressEsc(w.grdUserRights); }, "US"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        frmGenericRights& w = open("INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, "
                                   "RevTransSetting, Status) VALUES ('E200', 'HC', 'EAR CARE', 'Y', 1)");
        k.choose(w);
        EXPECT_EQ(Module1.RevenueCode, k.code);
        // A choice asks the header to show the revenue exactly once; Close and Esc do not ask at
        // all. The master table below is likewise set only by a choice.
        EXPECT_EQ(header_.revenueShown, k.code == "US" ? 0 : 1);
        EXPECT_EQ(Module1.MasterTable, k.code == "US" ? "" : "Clinical_Area..tbGenericMaster");
        EXPECT_FALSE(frmGenericRights::loaded());
        TearDown();
        SetUp();
    }
}

// With XR deleted, E200 keeps only LB and OL, which are not offered. Select on the empty grid
// still closes the window and asks the header to show the revenue once, but the code and name stay
// those of the ultrasound.
TEST_F(GenericRightsWindow, AnEmptyListKeepsTheWorkingRevenueAndShowsItAgain) {
    frmGenericRights& w = open("DELETE FROM Clinical_Area..tbGenericAccess WHERE UserID = 'E200' AND RevenueID = 'XR'");
    EXPECT_EQ(w.grdUserRights->Rows(), 0);
    testsupport::click(w.cmdSelect);
    EXPECT_EQ(Module1.RevenueCode, "US");
    EXPECT_EQ(Module1.RevenueName, "ULTRASOUND");
    EXPECT_EQ(header_.revenueShown, 1);
    EXPECT_FALSE(frmGenericRights::loaded());
}

TEST_F(GenericRightsWindow, SetAsDefaultChangesNothing) {
    frmGenericRights& w = open();
    // The stored access rows are read before the click and compared after it, so a write to any of
    // their columns would show. The window stays open and no message appears.
    const Rows access = storedAccess(*db_);
    testsupport::ScriptedDialogs dialogs;
    testsupport::click(w.cmdSetDefault);
    EXPECT_TRUE(frmGenericRights::loaded());
    EXPECT_EQ(Module1.RevenueCode, "US");
    EXPECT_EQ(storedAccess(*db_), access);
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

} // namespace
