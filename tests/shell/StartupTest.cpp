/*
 * Runs the whole program start, Startup::Main, against a throwaway hospital database and settings
 * folder, and checks what it leaves behind: the splash's log, the main window and the shared
 * Module1 state. Main blocks on the modal sign-in window, so each test first prepares the
 * database, then scripts the answer through ScriptedDialogs, and only then calls Main. The tests
 * cover a full start, the choice of drug list, a cancelled sign-in, refused sign-ins and failures
 * after sign-in.
 */
#include "core/CoreFixture.h"
#include "shell/ui/Startup.h"
#include "shell/ui/frmSplash.h"
#include "platform/agent/Agent.h"
#include "platform/components/SignInSettings.h"
#include "platform/components/clsListGeneric.h"
#include "platform/components/ui/frmSignIn.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsDrug.h"
#include "platform/components/clsPatientSearch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace coretest;
using testsupport::ScriptedDialogs;

namespace {

class StartupTest : public ::testing::Test {
protected:
    // The program's settings name a hospital database file made for the test.
    void useHospital(const QString& extraSql = {}) {
        // The setting lands in the temporary folder, because settingsFolder is constructed before
        // any test body runs. The SQL runs on this test's own file, so its changes reach no other
        // test.
        settings::SaveSetting(SignInSettings::DatabaseSetting(), hospitalFile(QDir(dir.path()), extraSql));
    }
    void TearDown() override {
        // The character folder is held outside the fixture, so a test that pointed it at dir would
        // otherwise leave the next test with a deleted folder.
        agent::setCharacterFolder({});
        closeEverything();
        // Unloaded windows wait for a deferred delete. Delivering it here destroys them while the
        // fixture's folders still exist.
        testsupport::flushDeletes();
    }

    // The user and password are captured by value, as the returned function runs later, from
    // inside Main. The cast is unchecked, so the next modal window must be the sign-in window.
    static std::function<void(QWidget*)> signIn(const QString& user, const QString& password) {
        return [user, password](QWidget* w) {
            auto* window = static_cast<frmSignIn*>(w);
            testsupport::type(window->txtUserID, user);
            window->txtPassword->setText(password);
            testsupport::click(window->cmdOK);
            // A refused sign-in leaves the window open. Cancel then closes it, or the modal loop
            // would never return to the test.
            if (window->isVisible()) testsupport::click(window->cmdCancel);
        };
    }

    // Keeps the splash's log as it was last written.
    void watchLog() {
        // Call this before Main, so that the first log lines are seen. The text is copied at each
        // change because the splash is gone by the time Main returns.
        QPlainTextEdit* log = frmSplash::get().txtLog;
        QObject::connect(log, &QPlainTextEdit::textChanged, log, [this, log] { lastLog = log->toPlainText(); });
    }

    // Declared first, so it is destroyed last: settings stay redirected until the other members
    // are gone.
    testsupport::TempSettings settingsFolder;
    QTemporaryDir dir;
    QString lastLog;
};

TEST_F(StartupTest, StepsRunInOrderAndAreLoggedNewestFirst) {
    // The first row lets E100 charge to revenue LB, which fills the revenue label and MasterTable.
    // The second grants right 4, which enables cmdPostCharge, while cmdCash stays disabled for
    // want of its own right.
    useHospital("INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status)"
                " VALUES ('E100', 'LB', 'LABORATORY', 'Y', 1);"
                "INSERT INTO Clinical_Area..tbGenericUserSetting (employeeid, menuid, Status) VALUES ('E100', '4', 1)");
    watchLog();
    ScriptedDialogs dialogs;
    dialogs.onModal(signIn("E100", UserPassword));

    ASSERT_TRUE(Startup::Main());

    // Read from the end for the running order: Tolmera comes first and Initialize_Menu last.
    // Skipping empty parts ignores blank lines, such as the one after a closing line break.
    EXPECT_EQ(lastLog.split('\n', Qt::SkipEmptyParts),
              (QStringList{"Initialize_Menu", "SetDepartment", "Background", "Setup", "GetRights", "Load Settings",
                           "PatientSearch Init", "Pemboral", "HospInfo", "Quendix", "Karbeno", "Vistrel", "Tolmera"}));
    // A modal window counts as a message here, so a count of one also proves that no message box
    // appeared.
    EXPECT_EQ(dialogs.messages().size(), 1u); // the sign-in window alone
    EXPECT_FALSE(frmSplash::loaded());
    ASSERT_TRUE(frmGenMain::loaded());

    frmGenMain& main = frmGenMain::get();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.lblDefaultDeptDesc->text(), "GC Generic Charging");
    EXPECT_EQ(main.lblRevenue->text(), "LB LABORATORY");
    EXPECT_TRUE(main.cmdPostCharge->isEnabled()); // the user's right 4
    EXPECT_FALSE(main.cmdCash->isEnabled());

    EXPECT_EQ(Module1.CurrentUser->employeecode(), "E100");
    EXPECT_EQ(Module1.HospitalCompany, "St. Anne General Hospital");
    EXPECT_TRUE(Module1.AllowSingleRevenue);
    EXPECT_EQ(Module1.MasterTable, "Clinical_Area..tbGenericMaster");
    EXPECT_EQ(Module1.CurrentDeptCode, "GC");
    EXPECT_EQ(Module1.ResultDeptCode, "GC");
    EXPECT_EQ(Module1.connection().CommandTimeout(), 120);
    // This check is fatal because the lines below dereference these pointers.
    ASSERT_TRUE(Module1.CodeSearch && Module1.PatientSearch && Module1.DrugComponent && Module1.DrugList &&
                Module1.PlainDrugList && Module1.KeyPressHelper && Module1.NursingRequests && Module1.NursingResults);
    EXPECT_TRUE(Module1.CodeSearch->SearchMode);
    // The addresses are compared: the search must use the shared connection itself, not another
    // one to the same database.
    EXPECT_EQ(Module1.CodeSearch->Connection, &Module1.connection());
    EXPECT_TRUE(Module1.PatientSearch->connected());
    EXPECT_TRUE(Module1.DrugComponent->connected());
    EXPECT_TRUE(Module1.PlainDrugList->connected());
    // A cast of the raw pointer yields null when the type differs, so this proves that the plain
    // list was chosen. The next test is the counterpart.
    EXPECT_EQ(dynamic_cast<Senfaril::clsListGeneric*>(Module1.DrugList.get()), nullptr);
    EXPECT_TRUE(Module1.CurrentUser->varnexclasses().UseClasses);
}

TEST_F(StartupTest, DrugsByGenericNameTakeTheGenericList) {
    // This one flag is the only change to the database. It swaps the logged step Pemboral for
    // Senfaril and the type of DrugList.
    useHospital("UPDATE Patient_Data..tbHospitalInfo SET ByGeneric = 1");
    watchLog();
    ScriptedDialogs dialogs;
    dialogs.onModal(signIn("E100", UserPassword));
    ASSERT_TRUE(Startup::Main());
    EXPECT_TRUE(lastLog.contains("Senfaril"));
    EXPECT_FALSE(lastLog.contains("Pemboral"));
    EXPECT_NE(dynamic_cast<Senfaril::clsListGeneric*>(Module1.DrugList.get()), nullptr);
    // Without a revenue the user can access, the header's revenue is empty.
    EXPECT_EQ(frmGenMain::get().lblRevenue->text(), " ");
    EXPECT_TRUE(Module1.MasterTable.isEmpty());
}

TEST_F(StartupTest, AGivenUpSignInEndsWithoutAWindowOrAMessage) {
    useHospital();
    ScriptedDialogs dialogs;
    dialogs.onModal([](QWidget* w) { testsupport::click(static_cast<frmSignIn*>(w)->cmdCancel); });
    EXPECT_FALSE(Startup::Main());
    // The one message is the sign-in window itself, so cancelling brought up nothing more.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, ScriptedDialogs::Kind::Modal);
    EXPECT_FALSE(frmSplash::loaded());
    EXPECT_FALSE(frmGenMain::loaded());
    EXPECT_FALSE(Module1.CurrentUser->Connected());
    // Passes only if all three pointers are null: a start that ends at the sign-in creates none of
    // these components.
    EXPECT_FALSE(Module1.DrugComponent || Module1.CodeSearch || Module1.PatientSearch);
}

TEST_F(StartupTest, ARefusedSignInSaysWhyAndEnds) {
    struct Case {
        const char* what;
        const char* sql;
        const char* user;
        QString password;
        QString message;
    } cases[] = {
        {"wrong password", "", "E100", "ana-pass1", "The user ID or password is not correct."},
        {"unknown user", "", "E999", UserPassword, "The user ID or password is not correct."},
        {"no access to GC", "DELETE FROM Password..tbPasswordModuleAccess", "E100", UserPassword,
         "This user has no access to the department module GC."},
    };
    // A wrong password and an unknown user must give the same text, so the message does not tell
    // which of the two was wrong. Each case has its own database file, so the DELETE of the last
    // one cannot affect the others.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir caseDir;
        settings::SaveSetting(SignInSettings::DatabaseSetting(), hospitalFile(QDir(caseDir.path()), c.sql));
        ScriptedDialogs dialogs;
        dialogs.onModal(signIn(c.user, c.password));
        EXPECT_FALSE(Startup::Main());
        // Comparing the whole list also proves that the Cancel after the refusal adds no second
        // prompt.
        EXPECT_EQ(dialogs.prompts(), QStringList{c.message});
        EXPECT_EQ(dialogs.last().title, "Sign In");
        EXPECT_FALSE(frmSplash::loaded());
        EXPECT_FALSE(frmGenMain::loaded());
        // TearDown runs once, after the last case, so each case clears its own windows while its
        // folder still exists.
        closeEverything();
        testsupport::flushDeletes();
    }
}

TEST_F(StartupTest, AFailureIsShownAndEndsTheProgram) {
    // The sign-in needs nothing from this table, so it succeeds and the start fails later, at Load
    // Settings.
    useHospital("DELETE FROM Clinical_Area..tbGenericModuleSettings");
    watchLog();
    ScriptedDialogs dialogs;
    dialogs.onModal(signIn("E100", UserPassword));
    EXPECT_FALSE(Startup::Main());
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
    EXPECT_FALSE(dialogs.last().prompt.isEmpty());
    // The newest entry stands first, so the failing step was logged before it did its work, and no
    // later step, such as GetRights, was reached.
    EXPECT_TRUE(lastLog.startsWith("Load Settings"));
    EXPECT_FALSE(frmSplash::loaded());
    EXPECT_FALSE(frmGenMain::loaded());
}

// The character is read from the program's folder; here a folder without it, so that the test programs
// running beside this one keep the real file.
TEST_F(StartupTest, AMissingCharacterFileIsShownByNameAndEndsTheProgram) {
    useHospital();
    // The folder holds the hospital database but no character file, so the sign-in succeeds and
    // only the character's loading fails.
    agent::setCharacterFolder(dir.path());
    ScriptedDialogs dialogs;
    dialogs.onModal(signIn("E100", UserPassword));
    EXPECT_FALSE(Startup::Main());
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.last().prompt,
              "The character file \"" + QDir(dir.path()).filePath("merlin.acs") + "\" was not found.");
    EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
    EXPECT_EQ(dialogs.last().title, "");
    EXPECT_FALSE(frmSplash::loaded());
    EXPECT_FALSE(frmGenMain::loaded());
}

} // namespace
