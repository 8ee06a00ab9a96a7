// The main window's ways into the report dialog and the user audit trails.
#include "admin/ui/frmAuditReport.h"
#include "admin/ui/frmTrails.h"
#include "core/CoreFixture.h"
#include "core/ui/frmPassEntry.h"
#include "shell/ui/frmGenMain.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

// Triggers the main window's menu items and looks at the dialogs they open. A modal dialog holds
// up trigger() until it closes, so each test first queues handlers with onModal() that act inside
// the dialog and close it. The main window is fetched after the sign-in and closed after each
// test.
class ReportMenus : public ::testing::Test {
  protected:
    void SetUp() override {
        coretest::signInAs(coretest::hospital());
        main = &frmGenMain::get();
    }
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
    }
    frmGenMain* main = nullptr;
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(ReportMenus, EachReportsItemOpensTheDialogForItsFamily) {
    struct Case {
        QAction* item;
        QString caption;
    } cases[] = {{main->mnuAudit, "Audit Report"},
                 {main->mnSummary, "Summary Report"},
                 {main->mnuIncomeReportDetailed, "Income_Detailed Report"},
                 {main->mnuIncomeReportSummart, "Income_Summary Report"}};
    for (const Case& c : cases) {
        QString shown;
        // Reads the caption while the dialog is up and then cancels it; without the cancel,
        // trigger() would not return.
        dialogs.onModal([&](QWidget* w) {
            shown = w->windowTitle();
            testsupport::click(static_cast<frmAuditReport*>(w)->cmdCancel);
        });
        c.item->trigger();
        EXPECT_EQ(shown, c.caption);
        EXPECT_FALSE(frmAuditReport::loaded());
        testsupport::flushDeletes();
    }
}

// User Logs: the trails once the password is accepted, "Access denied" otherwise.
TEST_F(ReportMenus, UserLogsAsksForThePasswordFirst) {
    auto gate = [](const QString& password) {
        // Captures the password by value because the handler runs after gate() has returned. An
        // entry still visible after OK was refused, so it is cancelled to end the modal call.
        return [password](QWidget* w) {
            auto* entry = static_cast<frmPassEntry*>(w);
            testsupport::type(entry->txtPassword, password);
            testsupport::click(entry->cmdOk);
            if (entry->isVisible())
                testsupport::click(entry->cmdCancel);
        };
    };
    QString shown;
    // The handlers are taken in the order queued: the password entry first, then the trails
    // window.
    dialogs.onModal(gate("TRESKOpd#7")).onModal([&](QWidget* w) {
        shown = w->windowTitle();
        testsupport::pressEsc(static_cast<frmTrails*>(w)->txtUserID);
    });
    main->mnuLogs->trigger();
    EXPECT_EQ(shown, "User Audit Trails");
    EXPECT_FALSE(frmTrails::loaded());
    EXPECT_TRUE(dialogs.prompts().isEmpty());

    dialogs.onModal(gate("wrong"));
    main->mnuLogs->trigger();
    EXPECT_EQ(dialogs.prompts().last(), "Access denied");
    EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
    EXPECT_FALSE(frmTrails::loaded());
}

} // namespace
