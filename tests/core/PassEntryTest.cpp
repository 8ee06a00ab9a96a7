/*
 * Drives the password box through the main window's menu actions, with queued callbacks answering
 * the modal windows in turn. A test queues its callbacks before it triggers an action, because
 * trigger() returns once the modal windows have closed; it then checks CanAccess() and the
 * messages recorded. open() has to come first, as it signs in on the hospital fixture and sets the
 * main window pointer the tests go through. TearDown closes the windows and flushes pending
 * deletes before the next test signs in again.
 */
#include "core/CoreFixture.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "core/ui/frmPassEntry.h"
#include "admin/ui/frmGenericSettings.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace coretest;
using testsupport::ScriptedDialogs;

namespace {

const QString RightPassword = "TRESKOpd#7";

class PassEntryTest : public ::testing::Test {
protected:
    // extraSql reaches the fixture before the sign-in, so a test can alter the hospital record or
    // the permissions the program will find.
    void open(const QString& extraSql = {}) {
        signInAs(hospital(extraSql));
        main = &frmGenMain::get();
    }
    void TearDown() override {
        closeEverything();
        testsupport::flushDeletes();
    }

    // Types the text into the password box and clicks Ok, then Cancel when the box is still up.
    static std::function<void(QWidget*)> typeAndOk(const QString& text) {
        // The text is captured by value, because the callback runs later, when the modal window
        // opens and this function has long returned.
        return [text](QWidget* w) {
            auto* gate = static_cast<frmPassEntry*>(w);
            // Looked at before anything is typed. The table of cases below has the accepted text
            // first, so its second case shows that an earlier acceptance is cleared on opening.
            EXPECT_FALSE(gate->CanAccess());
            testsupport::type(gate->txtPassword, text);
            testsupport::click(gate->cmdOk);
            // An accepted text closes the box by itself; a box still open here would keep
            // trigger() from returning.
            if (gate->isVisible()) testsupport::click(gate->cmdCancel);
        };
    }

    // Types the right text and clicks Ok; the dialog must stay up with the text kept. Then Cancel.
    static std::function<void(QWidget*)> okLeavesTheBoxAsItWas() {
        return [](QWidget* w) {
            auto* gate = static_cast<frmPassEntry*>(w);
            testsupport::type(gate->txtPassword, RightPassword);
            testsupport::click(gate->cmdOk);
            EXPECT_TRUE(gate->isVisible());
            EXPECT_EQ(gate->txtPassword->text(), RightPassword);
            testsupport::click(gate->cmdCancel);
        };
    }

    // The user audit trails that an accepted password opens from User Logs, closed again.
    static std::function<void(QWidget*)> closeTrails() {
        return [](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "User Audit Trails");
            w->close();
        };
    }

    // Null until open() has run.
    frmGenMain* main = nullptr;
};

TEST_F(PassEntryTest, OnlyTheExactTextIsAccepted) {
    struct Case {
        const char* what;
        QString typed;
        bool accepted;
    } cases[] = {
        {"the right text", RightPassword, true},
        {"another letter case", "treskopd#7", false},
        {"with a blank", RightPassword + " ", false},
        {"the OPD password alone", "Opd#7", false},
        {"nothing", "", false},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDialogs dialogs;
        dialogs.onModal(typeAndOk(c.typed));
        QString opened;
        // Only an accepted password leads to a second modal window, so its callback is queued for
        // that case alone.
        if (c.accepted) // the rights editor
            dialogs.onModal([&opened](QWidget* w) { opened = w->windowTitle(); });
        main->mnuUserRights->trigger();
        EXPECT_EQ(frmPassEntry::get().CanAccess(), c.accepted);
        // Accepted or not, the text must not be there for whoever opens the box next.
        EXPECT_TRUE(frmPassEntry::get().txtPassword->text().isEmpty());
        if (c.accepted) {
            EXPECT_TRUE(dialogs.prompts().isEmpty());
            EXPECT_EQ(opened, "Access Rights");
        } else {
            EXPECT_EQ(dialogs.prompts(), (QStringList{"Invalid Password!", "Invalid entry."}));
            // messages() records modal windows too, unlike prompts(): entry 0 is the password
            // window, entry 1 the box's refusal and the last one the menu's "Invalid entry.".
            const auto& refusal = dialogs.messages()[1];
            // Compared as one combined value, so it does not matter how the two flags are split
            // between icon and buttons.
            EXPECT_EQ(refusal.icon | refusal.buttons, ui::vbInformation | ui::vbQuestion);
            EXPECT_EQ(refusal.title, "Critical Error");
            EXPECT_EQ(dialogs.last().icon, 0);
            EXPECT_EQ(dialogs.last().title, "");
        }
    }
}

TEST_F(PassEntryTest, EnterInTheBoxActsAsOk) {
    open();
    ScriptedDialogs dialogs;
    dialogs.onModal([](QWidget* w) {
        auto* gate = static_cast<frmPassEntry*>(w);
        // The "\r" is the Enter key; it alone must close the box, with no click on Ok.
        testsupport::type(gate->txtPassword, RightPassword + "\r");
        EXPECT_FALSE(gate->isVisible());
    });
    dialogs.onModal(closeTrails());
    main->mnuLogs->trigger();
    EXPECT_TRUE(frmPassEntry::get().CanAccess());
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

TEST_F(PassEntryTest, CancelAfterAnEarlierAcceptanceIsDenied) {
    open();
    ScriptedDialogs dialogs;
    dialogs.onModal(typeAndOk(RightPassword)).onModal(closeTrails());
    main->mnuLogs->trigger();
    EXPECT_TRUE(dialogs.prompts().isEmpty());

    // CanAccess() is still true from the first round; Cancel has to take it back, or the menu
    // would open on the earlier entry.
    dialogs.onModal([](QWidget* w) { testsupport::click(static_cast<frmPassEntry*>(w)->cmdCancel); });
    main->mnuLogs->trigger();
    EXPECT_FALSE(frmPassEntry::get().CanAccess());
    EXPECT_EQ(dialogs.prompts(), QStringList{"Access denied"});
    EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
    EXPECT_EQ(dialogs.last().title, "");
}

TEST_F(PassEntryTest, WithoutTheHospitalRecordOkDoesNothing) {
    // With no record to compare with, "Invalid Password!" does not appear; the one message is the
    // menu's own, after Cancel.
    open("DELETE FROM Patient_Data..tbHospitalInfo;");
    ScriptedDialogs dialogs;
    dialogs.onModal(okLeavesTheBoxAsItWas());
    main->mnuUserRights->trigger();
    EXPECT_EQ(dialogs.prompts(), QStringList{"Invalid entry."});
}

TEST_F(PassEntryTest, AFailingCheckIsShownAndTheDialogStaysAsItWas) {
    open();
    // Dropped after open(), so that signing in still runs on a complete database and just the
    // password check fails.
    Module1.connection().execute("DROP TABLE Patient_Data..tbHospitalInfo");
    ScriptedDialogs dialogs;
    dialogs.onModal(okLeavesTheBoxAsItWas());
    main->mnuUserRights->trigger();
    std::vector<ScriptedDialogs::Message> boxes;
    for (const auto& m : dialogs.messages())
        if (m.kind == ScriptedDialogs::Kind::Message)
            boxes.push_back(m);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].prompt.contains("tbHospitalInfo")) << boxes[0].prompt.toStdString();
    EXPECT_EQ(boxes[0].icon, ui::vbCritical);
    EXPECT_EQ(boxes[0].title, "");
    EXPECT_EQ(boxes[1].prompt, "Invalid entry.");
}

TEST_F(PassEntryTest, ANullPasswordAcceptsNothing) {
    open("UPDATE Patient_Data..tbHospitalInfo SET OPDPassword = NULL;");
    ScriptedDialogs dialogs;
    // This is the accepted text without its OPD part, which could pass if NULL were read as an
    // empty password.
    dialogs.onModal(typeAndOk("TRESK"));
    main->mnuUserRights->trigger();
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Invalid Password!", "Invalid entry."}));
}

TEST_F(PassEntryTest, ModuleSettingNeedsThePermission) {
    struct Case {
        const char* what;
        const char* sql;
        QStringList shown; // the messages' texts and the modal windows' titles
    } cases[] = {
        {"may change settings: the rates window", "", {"Rates"}},
        {"may not", "UPDATE Password..tbPasswordModuleAccess SET CanChangeSettings = 0;", {"Invalid entry."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.sql);
        // trigger() does nothing on a disabled QAction, and the check behind the menu is what is
        // tested.
        main->mnuModSetting->setEnabled(true);
        ScriptedDialogs dialogs;
        if (c.shown == QStringList{"Rates"})
            dialogs.onModal([](QWidget* w) { testsupport::click(static_cast<frmGenericSettings*>(w)->cmdExit); });
        main->mnuModSetting->trigger();
        QStringList shown;
        for (const ScriptedDialogs::Message& m : dialogs.messages())
            shown << m.prompt;
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(frmGenericSettings::loaded());
        // The next case signs in again on other SQL, so this case's windows have to be gone first.
        closeEverything();
        testsupport::flushDeletes();
    }
}

} // namespace
