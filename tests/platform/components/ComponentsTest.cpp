#include "core/CoreFixture.h"
#include "platform/components/KeyPress.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/components/clsListDrugs.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/components/ui/frmSignIn.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace coretest;
using Result = Varnex_User::clsCurrentUser::SignInResult;

namespace {

long failedLogins(db::Connection& c, const QString& employee) {
    db::Recordset rs =
        c.open("SELECT FailedLogins FROM Password..tbPasswordMaster WHERE EmployeeID = ?", {employee});
    return static_cast<long>(rs.Fields("FailedLogins").toInt());
}

TEST(SignIn, TheRightPasswordSignsTheUserIn) {
    auto c = hospital();
    Varnex_User::clsCurrentUser user;
    user.PasswordDeptCode = "GC";
    user.UseDatabase(c);
    EXPECT_FALSE(user.Connected());

    EXPECT_EQ(user.SignIn(" e100 ", UserPassword), Result::Accepted);
    EXPECT_TRUE(user.Connected());
    EXPECT_EQ(user.employeecode(), "E100");
    EXPECT_EQ(user.Employeename(), "Reyes, Ana Cruz");
    EXPECT_EQ(user.UserID(), "e100");
    EXPECT_EQ(user.ServerName(), "(local)");
    EXPECT_TRUE(user.CheckUserSettings());
    EXPECT_EQ(&user.sqlconnection(), c.get());

    // Statements through the component run on the same connection, inside its transactions.
    user.BeginTrans();
    user.Execute("UPDATE Password..tbPasswordMain SET Position = ? WHERE EmployeeID = ?", {"Clerk", "E100"});
    EXPECT_EQ(user.Openrec("SELECT Position FROM Password..tbPasswordMain WHERE EmployeeID = ?", {"E100"})
                  .Fields("Position")
                  .toString(),
              "Clerk");
    user.RollbackTrans();
    EXPECT_TRUE(user.Execute("SELECT Position FROM Password..tbPasswordMain WHERE EmployeeID = ?", {"E100"})
                    .Fields("Position")
                    .isNull());
    EXPECT_THROW(user.Execute("SELECT Nothing FROM Password..tbNoSuchTable", {}), db::Error);
}

TEST(SignIn, RefusalsAndAccess) {
    struct Case {
        const char* what;
        const char* sql;
        const char* user;
        QString password;
        Result result;
    } cases[] = {
        {"wrong letter case", "", "E100", "ANA-PASS1", Result::Refused},
        {"empty password", "", "E100", "", Result::Refused},
        {"unknown user", "", "E999", UserPassword, Result::Refused},
        {"no stored hash", "UPDATE Password..tbPasswordMaster SET PasswordHash = NULL", "E100", UserPassword,
         Result::Refused},
        {"no access to the module", "UPDATE Password..tbPasswordModuleAccess SET ModuleID = 'LB'", "E100",
         UserPassword, Result::NoAccess},
        // Only an active account signs in, as only an active one signs a transaction with its access code;
        // that it is not active is told only to whoever gives its password.
        {"deactivated", "UPDATE Password..tbPasswordMaster SET Status = 'I'", "E100", UserPassword,
         Result::Inactive},
        {"no status at all", "UPDATE Password..tbPasswordMaster SET Status = ''", "E100", UserPassword,
         Result::Inactive},
        {"deactivated, wrong password", "UPDATE Password..tbPasswordMaster SET Status = 'I'", "E100", "guess",
         Result::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto conn = hospital();
        if (*c.sql) conn->execute(c.sql, db::Params{});
        Varnex_User::clsCurrentUser user;
        user.PasswordDeptCode = "GC";
        user.UseDatabase(conn);
        EXPECT_EQ(user.SignIn(c.user, c.password), c.result);
        EXPECT_FALSE(user.Connected());
        EXPECT_TRUE(user.employeecode().isEmpty());
    }
}

TEST(SignIn, ThreeWrongPasswordsInARowMakeTheNextAttemptWait) {
    auto c = hospital();
    Varnex_User::clsCurrentUser user;
    user.PasswordDeptCode = "GC";
    user.UseDatabase(c);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(user.SignIn("E100", "guess"), Result::Refused);
        EXPECT_EQ(user.SecondsToWait(), 0);
        EXPECT_EQ(failedLogins(*c, "E100"), i);
    }
    EXPECT_EQ(user.SignIn("E100", "guess"), Result::Refused);
    EXPECT_GT(user.SecondsToWait(), 0);
    // Even the right password waits.
    EXPECT_EQ(user.SignIn("E100", UserPassword), Result::TooSoon);
    EXPECT_FALSE(user.Connected());
    EXPECT_EQ(failedLogins(*c, "E100"), 3);

    // Another workstation is held back for that user too.
    Varnex_User::clsCurrentUser other;
    other.PasswordDeptCode = "GC";
    other.UseDatabase(c);
    EXPECT_EQ(other.SignIn("E100", UserPassword), Result::TooSoon);
    EXPECT_GT(other.SecondsToWait(), 0);

    // Once the wait has passed the right password signs in and the count starts again.
    c->execute("UPDATE Password..tbPasswordMaster SET LastFailedLogin = DATEADD(minute, -5, GETDATE())", db::Params{});
    Varnex_User::clsCurrentUser later;
    later.PasswordDeptCode = "GC";
    later.UseDatabase(c);
    EXPECT_EQ(later.SignIn("E100", UserPassword), Result::Accepted);
    EXPECT_EQ(failedLogins(*c, "E100"), 0);
}

// The sign-in window over the component, on the hospital, its messages recorded.
struct SignInWindow {
    explicit SignInWindow(std::shared_ptr<db::Connection> c) {
        user.PasswordDeptCode = "GC";
        user.UseDatabase(std::move(c));
        window.User = &user;
    }
    Varnex_User::clsCurrentUser user;
    frmSignIn window;
    testsupport::ScriptedDialogs dialogs;
};

// A deactivated account is refused in the sign-in's own words, and the window stays for another user.
TEST(SignIn, ADeactivatedAccountIsToldSo) {
    auto c = hospital();
    c->execute("UPDATE Password..tbPasswordMaster SET Status = 'I' WHERE EmployeeID = 'E100'", db::Params{});
    SignInWindow s(c);
    s.window.txtUserID->setText("E100");
    s.window.txtPassword->setText(UserPassword);
    testsupport::click(s.window.cmdOK);
    EXPECT_EQ(s.dialogs.prompts(), QStringList{"This user is not active and cannot sign in."});
    EXPECT_EQ(s.dialogs.last().title, "Sign In");
    EXPECT_EQ(s.dialogs.last().icon, ui::vbExclamation);
    EXPECT_FALSE(s.user.Connected());
    EXPECT_TRUE(s.window.txtPassword->text().isEmpty());
}

// A second click on OK, coming while the password is checked, is one click too many: the user is signed in,
// with no refusal after it.
TEST(SignIn, ASecondClickOnOkSignsInOnce) {
    auto c = hospital();
    Varnex_User::clsCurrentUser user;
    user.PasswordDeptCode = "GC";
    user.UseDatabase(c);
    frmSignIn window;
    window.User = &user;
    testsupport::ScriptedDialogs dialogs;
    window.txtUserID->setText("E100");
    window.txtPassword->setText(UserPassword);
    testsupport::queueClick(window.cmdOK);
    testsupport::click(window.cmdOK);
    testsupport::runEvents();
    EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
    EXPECT_TRUE(user.Connected());
    EXPECT_EQ(user.employeecode(), "E100");
    EXPECT_EQ(failedLogins(*c, "E100"), 0);
}

// The refusal that starts the wait says both things in one box, and OK waits.
TEST(SignIn, TheThirdWrongPasswordShowsOneBox) {
    SignInWindow s(hospital());
    frmSignIn& window = s.window;
    testsupport::ScriptedDialogs& dialogs = s.dialogs;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        dialogs.clear();
        window.txtUserID->setText("E100");
        window.txtPassword->setText("guess");
        testsupport::click(window.cmdOK);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.last().title, "Sign In");
        EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
        EXPECT_TRUE(dialogs.last().prompt.startsWith("The user ID or password is not correct."));
        EXPECT_EQ(dialogs.last().prompt.contains("Too many wrong passwords. Please wait "), attempt == 3);
        EXPECT_EQ(window.cmdOK->isEnabled(), attempt < 3);
    }
}

TEST(Components, WorkOnlyOnTheProgramsConnection) {
    auto c = hospital();
    Varnex_User::clsCurrentUser user;
    user.UseSession(c, "E100");
    Tolmera::clsDrug drug(user);
    Pemboral::clsListDrugs list(user);
    EXPECT_FALSE(drug.InitConnect("Data Source=/elsewhere/other.sqlite"));
    EXPECT_FALSE(drug.connected());
    EXPECT_FALSE(list.InitConnection("Data Source=/elsewhere/other.sqlite"));
    EXPECT_TRUE(drug.InitConnect(c->ConnectionString()));
    EXPECT_TRUE(list.InitConnection(c->ConnectionString()));
    EXPECT_TRUE(drug.connected());
    EXPECT_TRUE(list.connected());
}

TEST(Components, PatientSearchReadsAdmissionsAndVisits) {
    auto c = hospital(R"SQL(
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, BillingDate) VALUES ('5001', 'H1', NULL), ('5005', 'H5', '2026-12-02 08:00:00');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, BillingDate) VALUES ('7001B', 'H6', '2026-12-03 08:00:00');
)SQL");
    Karbeno::clsPatientSearch search;
    EXPECT_FALSE(search.ValidateAdmission("5001")); // not connected yet
    ASSERT_TRUE(search.InitConnection(*c, "MTS01"));

    EXPECT_FALSE(search.ValidateAdmission("9999"));
    ASSERT_TRUE(search.ValidateAdmission("5005"));
    EXPECT_EQ(search.Admission.HospitalNumber, "H5");
    EXPECT_EQ(search.Admission.BillingDate, QDateTime(QDate(2026, 12, 2), QTime(8, 0)));
    // Refresh reads the admission again.
    c->execute("UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IdNum = '5005'", db::Params{});
    EXPECT_TRUE(search.Admission.Refresh());
    EXPECT_FALSE(search.Admission.BillingDate.isValid());

    auto& visit = search.PatientClass.clsOutPatient;
    EXPECT_FALSE(visit.OpenOutPatient("7001B", "H1")); // another patient's visit
    ASSERT_TRUE(visit.OpenOutPatient("7001B", "H6"));
    EXPECT_TRUE(visit.Refresh());
    EXPECT_EQ(visit.BillingDate, QDateTime(QDate(2026, 12, 3), QTime(8, 0)));
}

TEST(Components, KeyPressUpperCasesLetters) {
    Quendix::KeyPress keys;
    const int cases[][2] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'1', '1'}, {13, 13}, {39, 39}, {0, 0},
                            // The code page's other letters take their capitals too ...
                            {0xF1, 0xD1},     // n with tilde
                            {0xE9, 0xC9},     // e with acute
                            {0x161, 0x160},   // s with caron
                            {0x153, 0x152},   // oe
                            {0x17E, 0x17D},   // z with caron
                            {0xFF, 0x178},    // y with diaeresis
                            {0xD1, 0xD1},
                            // ... unless the capital is no single character of the code page.
                            {0xDF, 0xDF},     // sharp s (SS)
                            {0xB5, 0xB5},     // micro sign (Greek capital mu)
                            {0x192, 0x192},   // f with hook
                            {0x3B1, 0x3B1},   // Greek alpha
                            {0xD83D, 0xD83D}, // half of a character outside the basic plane
                            {0xF7, 0xF7}};    // division sign: no case
    for (const auto& c : cases) EXPECT_EQ(keys.AllUppers(c[0]), c[1]) << c[0];
}

} // namespace
