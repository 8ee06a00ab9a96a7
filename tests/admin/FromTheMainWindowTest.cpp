// The two windows as the main window opens them: the rights editor behind the password gate, the
// revenue codes from the menu and the header's labels; and a clerk given a menu and a revenue code by
// the administrator finds them at his next sign-in.
#include "admin/AdminFixture.h"
#include "admin/UserSettings.h"
#include "admin/ui/frmGenericRights.h"
#include "admin/ui/frmUserSettings.h"
#include "core/clsUserSetting.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace admintest;
using testsupport::ScriptedDialogs;

namespace {

// A test may sign in several users one after the other. They share one database, so what one user
// saves is there when the next one signs in.
class FromTheMainWindow : public ::testing::Test {
  protected:
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
    }
    // The user signed in as start-up does it: his working revenue, the main window, his rights.
    frmGenMain& signIn(const QString& user) {
        // The previous user's windows are closed first, so that frmGenMain::get() below does not
        // return his main window with his rights and header.
        coretest::closeEverything();
        testsupport::flushDeletes();
        coretest::signInAs(db_, user);
        Module1.LoadWorkingRevenue();
        frmGenMain& main = frmGenMain::get();
        Module1.UserSetting->Get_AccessRights(user);
        return main;
    }
    std::shared_ptr<db::Connection> db_ = coretest::hospital(UsersSql);
};

TEST_F(FromTheMainWindow, TheRevenueCodesOpenFromTheMenuAndTheHeader) {
    struct Case {
        const char* what;
        std::function<void(frmGenMain&)> open;
        // Whether the window must have the main window as its owner; from the department label it
        // opens without one.
        bool owned;
    } cases[] = {
        {"File > Revenue Access", [](frmGenMain& m) { m.mRevenueAccess->trigger(); }, true},
        {"the revenue label", [](frmGenMain& m) { QTest::mouseClick(m.lblRevenue, Qt::LeftButton); }, true},
        {"the department label", [](frmGenMain& m) { QTest::mouseClick(m.lblDefaultDeptDesc, Qt::LeftButton); },
         false},
    };
    // E200 has only the X-ray to choose in the fixture's rows. Ear care gives him a second code,
    // listed first, so that a choice visibly changes the header.
    db_->execute("INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, "
                 "Status) VALUES ('E200', 'HC', 'EAR CARE', 'Y', 1)",
                 db::Params{});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts under XR again although the case before it chose HC: the choice holds
        // for the session and is not stored.
        frmGenMain& main = signIn("E200");
        EXPECT_EQ(main.lblRevenue->text(), "XR X-RAY");
        k.open(main);
        ASSERT_TRUE(frmGenericRights::loaded());
        frmGenericRights& w = frmGenericRights::get();
        EXPECT_TRUE(w.isVisible());
        // A window without a native handle has no owner to ask for, hence the null check.
        const QWindow* owner = w.windowHandle() ? w.windowHandle()->transientParent() : nullptr;
        EXPECT_EQ(owner != nullptr && owner == main.windowHandle(), k.owned);
        testsupport::dblClickCell(w.grdUserRights, 0, 1);
        EXPECT_FALSE(frmGenericRights::loaded());
        EXPECT_EQ(main.lblRevenue->text(), "HC EAR CARE");
    }
}

TEST_F(FromTheMainWindow, AClerkGivenResultsAndEarCareFindsThemAtHisNextSignIn) {
    // The fixture gives E200 menus 1, 4 and 11 but not 9, so the results item starts disabled.
    EXPECT_FALSE(signIn("E200").rightsItemEnabled(RightsItem::mnuResults));

    frmGenMain& admin = signIn("E100");
    ScriptedDialogs dialogs;
    // The first modal window is the password gate, and the closing carriage return confirms it.
    // The editor opens next and takes the second handler.
    dialogs.onModal([](QWidget* w) {
        testsupport::type(w->findChild<QLineEdit*>("txtPassword"), "TRESKOpd#7\r");
    });
    dialogs.onModal([](QWidget* w) {
        auto& editor = *static_cast<frmUserSettings*>(w);
        testsupport::clickCell(editor.grdUsers, 4, 2); // SANTOS, MARIA LOPEZ
        testsupport::clickCell(editor.grdMenu, 3, 0);  // RESULTS MENU
        editor.tabMenu->setCurrentIndex(3);
        testsupport::clickCell(editor.grdRevenues, 4, 3); // HC EAR CARE
        // The old setting is selected first so that the typed one replaces it; the carriage return
        // enters it for the row clicked above.
        editor.cmbSet->lineEdit()->selectAll();
        testsupport::type(editor.cmbSet, "Can Access\r");
        testsupport::click(editor.cmdSave);
    });
    admin.mnuUserRights->trigger();
    EXPECT_EQ(dialogs.prompts(), QStringList{"Settings were successfully saved."});

    // The rights are read at sign-in, so the clerk has to sign in again before the saved menu
    // counts. The one right to the results menu enables both items checked below.
    frmGenMain& clerk = signIn("E200");
    EXPECT_TRUE(clerk.rightsItemEnabled(RightsItem::mnuResults));
    EXPECT_TRUE(clerk.rightsItemEnabled(RightsItem::mnuResultEntry));
    clerk.mRevenueAccess->trigger();
    frmGenericRights& revenues = frmGenericRights::get();
    EXPECT_EQ(testsupport::gridRows(revenues.grdUserRights),
              (std::vector<QStringList>{{"HC", "EAR CARE"}, {"XR", "X-RAY"}}));
    // No row is clicked: Select takes the first one, which is HC.
    testsupport::click(revenues.cmdSelect);
    EXPECT_EQ(clerk.lblRevenue->text(), "HC EAR CARE");
    EXPECT_EQ(Module1.RevenueCode, "HC");
}

} // namespace
