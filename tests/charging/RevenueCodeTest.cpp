/*
 * Drives the choice of a department from a typed code to its loaded properties. ValidateRevenue
 * takes an exact active code at once, shows a message for an unknown or inactive one, and for the
 * beginning of a code opens the search window as a modal dialog. That call returns only when the
 * dialog closes, so a test hands its keystrokes to dialogs.onModal first and checks the revenue
 * object and the static results of frmSearch afterwards. A failed validation must leave the
 * previous department loaded.
 */
#include "charging/ui/clsRevenueCode.h"
#include "charging/ui/frmSearch.h"
#include "core/CoreFixture.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using testsupport::ScriptedDialogs;

namespace {

// Departments, one of them inactive and one whose code is empty; the user E100 may charge four of them.
const QString Departments = R"SQL(
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, recordstatus, LocationID, WithItems, SearchInventory) VALUES
  ('LB', 'LABORATORY', 'A', NULL, 'Y', 0), ('LC', 'LABORATORY CONSUMABLES', 'A', '21', 'N', 1),
  ('XR', 'X-RAY', 'A', '', 'Y', 0), ('US', 'ULTRASOUND', 'A', NULL, 'Y', 0), ('OLD', 'OLD DEPARTMENT', 'I', NULL, 'N', 0),
  ('', 'NAMELESS', 'A', NULL, 'N', 0);
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status) VALUES
  ('E100', 'LB', 'LABORATORY', 'Y', 1), ('E100', 'LC', 'LAB CONSUMABLES', 'Y', 1), ('E100', 'US', 'ULTRASOUND', 'Y', 1),
  ('E100', 'OLD', 'OLD DEPARTMENT', 'Y', 1), ('E100', 'XR', 'X-RAY', 'N', 1);
)SQL";

struct RevenueCodeTest : ::testing::Test {
    // Members are built before this body and destroyed after the destructor's, so the dialogs
    // object exists during both the sign-in and the closing.
    RevenueCodeTest() { coretest::signInAs(coretest::hospital(Departments)); }
    ~RevenueCodeTest() override { coretest::closeEverything(); }
    clsRevenueCode revenue;
    ScriptedDialogs dialogs;
};

frmSearch& searchWindow(QWidget* w) {
    auto* f = qobject_cast<frmSearch*>(w);
    EXPECT_NE(f, nullptr);
    return *f;
}

QStringList listedCodes(const frmSearch& w) {
    // Row 0 is the heading and column 2 the code, so a list without departments, whose Rows() is
    // 1, gives an empty result.
    QStringList codes;
    for (int r = 1; r < w.grdDispWindow->Rows(); ++r)
        codes << w.grdDispWindow->TextMatrix(r, 2);
    return codes;
}

TEST_F(RevenueCodeTest, AnExactCodeIsTakenWithoutTheList) {
    ASSERT_TRUE(revenue.ValidateRevenue("LC"));
    EXPECT_EQ(revenue.RevenueID(), "LC");
    EXPECT_EQ(revenue.Revenue(), "LABORATORY CONSUMABLES");
    EXPECT_EQ(revenue.WithItems(), "N");
    EXPECT_TRUE(revenue.SearchInventory());
    EXPECT_EQ(revenue.LocationID(), "21");
    ASSERT_TRUE(revenue.ValidateRevenue("LB")); // other codes begin with it too
    // LB's location is Null, so the 21 loaded for LC must give way to an empty string.
    EXPECT_EQ(revenue.LocationID(), "");
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(RevenueCodeTest, NothingToChooseFromIsSaidSo) {
    // A valid department is loaded first so that the last check can tell a kept US from an emptied
    // or overwritten one.
    ASSERT_TRUE(revenue.ValidateRevenue("US"));
    for (const char* code : {"QQ", "OLD"}) { // unknown, inactive
        SCOPED_TRACE(code);
        dialogs.clear();
        EXPECT_FALSE(revenue.ValidateRevenue(code));
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.last().prompt, "Item does not exists.");
        EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
        EXPECT_EQ(dialogs.last().buttons, ui::vbOKOnly);
        EXPECT_EQ(dialogs.last().title, "");
    }
    // A department whose code is empty is not valid, and nothing is said.
    dialogs.clear();
    EXPECT_FALSE(revenue.ValidateRevenue(""));
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(revenue.RevenueID(), "US");
}

TEST_F(RevenueCodeTest, ThePickListOpensWithEveryDepartmentAndFollowsTheTyping) {
    QStringList opened, typed;
    QString searchBox, caption;
    int width = 0;
    // This runs inside the ValidateRevenue call below, while the window is open, so what it sees
    // is copied to locals and compared after the call.
    dialogs.onModal([&](QWidget* w) {
        auto& f = searchWindow(w);
        caption = f.windowTitle();
        width = ui::pxToTwips(f.width());
        opened = listedCodes(f);
        searchBox = f.txtSearchStr->text(); // the current row's name
        EXPECT_TRUE(f.chkAutoSearch->isChecked());
        EXPECT_TRUE(f.cmdSelect->isEnabled());
        f.txtSearchStr->selectAll();
        testsupport::type(f.txtSearchStr, "la");
        EXPECT_EQ(f.txtSearchStr->text(), "LA");
        typed = listedCodes(f);
        testsupport::pressKey(f.txtSearchStr, ui::vbKeyDown); // into the list, on its top row
        // The second Down moves from LB to LC. The name it puts in the box must not act as typing,
        // or the list would shrink to LC alone.
        testsupport::pressKey(f.grdDispWindow, ui::vbKeyDown);
        EXPECT_EQ(f.txtSearchStr->text(), "LABORATORY CONSUMABLES"); // the row's name, the list unchanged
        EXPECT_EQ(listedCodes(f), typed);
        testsupport::pressEnter(f.grdDispWindow);
    });
    ASSERT_TRUE(revenue.ValidateRevenue("L"));
    EXPECT_EQ(caption, "Search Department");
    EXPECT_EQ(width, 8400 - 90);
    // XR is missing because the user's RevTransSetting for it is N, while OLD is listed although
    // inactive. The order follows ItemName: by the access row's name, LAB CONSUMABLES would come
    // before LABORATORY.
    EXPECT_EQ(opened, (QStringList{"LB", "LC", "OLD", "US"})); // by name; not the departments of "L" only
    EXPECT_EQ(searchBox, "LABORATORY");
    EXPECT_EQ(typed, (QStringList{"LB", "LC"}));
    // The properties come from the exact row of the chosen code, not from the list.
    EXPECT_EQ(revenue.RevenueID(), "LC");
    EXPECT_EQ(revenue.Revenue(), "LABORATORY CONSUMABLES");
    EXPECT_EQ(revenue.LocationID(), "21");
    EXPECT_TRUE(frmSearch::Valid());
    EXPECT_EQ(frmSearch::ResultCode(), "LC");
    EXPECT_FALSE(frmSearch::loaded());
}

TEST_F(RevenueCodeTest, LeavingTheListOrPickingAStaleCodeIsNotValid) {
    ASSERT_TRUE(revenue.ValidateRevenue("US"));
    // Enter in the search box picks the top row; OLD is listed but no longer active.
    dialogs.onModal([&](QWidget* w) {
        auto& f = searchWindow(w);
        f.txtSearchStr->selectAll();
        testsupport::type(f.txtSearchStr, "O");
        testsupport::pressEnter(f.txtSearchStr);
    });
    // The window accepted the pick, as ResultCode shows, but the chosen code must still have an
    // active department row, and OLD has recordstatus I.
    EXPECT_FALSE(revenue.ValidateRevenue("L"));
    EXPECT_EQ(frmSearch::ResultCode(), "OLD");

    dialogs.onModal([&](QWidget* w) { testsupport::pressEsc(searchWindow(w).txtSearchStr); });
    EXPECT_FALSE(revenue.ValidateRevenue("L"));
    // Esc resets the flag but not the code, so a caller must test Valid() before it reads
    // ResultCode().
    EXPECT_FALSE(frmSearch::Valid());
    EXPECT_EQ(frmSearch::ResultCode(), "OLD"); // kept from the last Select

    dialogs.onModal([&](QWidget* w) { w->close(); });
    EXPECT_FALSE(revenue.ValidateRevenue("L"));
    EXPECT_FALSE(frmSearch::Valid());
    EXPECT_EQ(revenue.RevenueID(), "US");
    EXPECT_EQ(dialogs.prompts(), QStringList{}); // no message on any of these ways
}

TEST_F(RevenueCodeTest, AnEmptyListOffersNothingToSelect) {
    // Only the access rows go and the departments stay, so L still leads to the window rather than
    // to a message, with nothing to list.
    Module1.connection().execute("DELETE FROM Clinical_Area..tbGenericAccess");
    dialogs.onModal([&](QWidget* w) {
        auto& f = searchWindow(w);
        EXPECT_EQ(f.grdDispWindow->Rows(), 1);
        EXPECT_FALSE(f.cmdSelect->isEnabled());
        // Enter, Down and a double-click on the heading row must neither choose nor close; Cancel
        // then ends the dialog and lets ValidateRevenue return.
        testsupport::pressEnter(f.txtSearchStr);
        testsupport::pressKey(f.txtSearchStr, ui::vbKeyDown);
        testsupport::dblClickCell(f.grdDispWindow, 0, 1);
        EXPECT_TRUE(f.isVisible());
        testsupport::click(f.cmdCancel);
    });
    EXPECT_FALSE(revenue.ValidateRevenue("L"));
    EXPECT_FALSE(frmSearch::Valid());
}

} // namespace
