/*
 * Checks sign-in through a modal box where a user types an ID and an access code, and whose result
 * lands in the global Module1 as ValidatedUserID and ValidatedUserName. Most cases script the
 * keystrokes first, show the box, then compare Module1, the recorded message boxes and whether the
 * box is still loaded. Each test gets a fresh database whose access codes are enciphered with the
 * current cipher settings, so those settings must be saved before the fixture text is built. The
 * last test calls the check directly, without the box.
 */
#include "core/UserValidation.h"
#include "core/Module1.h"
#include "core/ui/frmTransaction_UserValidation.h"
#include "core/modEncryption.h"

#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDb.h"
#include "platform/components/clsCurrentUser.h"

#include <gtest/gtest.h>

#include <QSettings>

namespace {

// Uses the same routine and current key as the deployment settings supply, so a code stored here
// matches a typed one only while those settings stay the same.
QString enciphered(const QString& accessCode) {
    return modEncryption::EncryptDecrypt("E", modEncryption::DeploymentSettings::current().AccessCodeKey,
                                         accessCode);
}

// U1 may sign for GC with access code "s3cret"; U2 has an empty access code and no middle name;
// U3 works in another module only.
QString fixture() {
    // Both codes go into one arg call, which fills the two %1 places and %2 in a single pass. U3
    // thus holds the same valid code as U1 and differs in module alone.
    return QStringLiteral(R"sql(
INSERT INTO Password..tbPasswordMaster (EmployeeID, Status) VALUES ('U1', 'A'), ('U2', 'A'), ('U3', 'A');
INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID, LastName, FirstName, MiddleName) VALUES
 ('U1', 'GC', 'DELA CRUZ', 'JUAN', 'SANTOS'),
 ('U2', 'GC', 'REYES', 'ANA', NULL),
 ('U3', 'LB', 'SANTOS', 'PEDRO', 'C');
INSERT INTO Password..tbPasswordModuleAccess (EmployeeID, ModuleID, AccessCode) VALUES
 ('U1', 'GC', '%1'), ('U2', 'GC', '%2'), ('U3', 'LB', '%1');
)sql")
        .arg(enciphered("s3cret"), enciphered(""));
}

// The deployment's cipher settings, in a settings folder of the test's own.
struct CipherSettings {
    // The folder member is constructed before this body runs, so save writes into the temporary
    // folder rather than the real settings.
    CipherSettings() { modEncryption::DeploymentSettings::save("HOSPITALGCKEY", 0xA7); }
    testsupport::TempSettings folder;
};

class UserValidationBox : public ::testing::Test {
  protected:
    void SetUp() override {
        Module1 = {};
        conn = std::shared_ptr<db::Connection>(testsupport::freshDb(fixture()));
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->UseDatabase(conn);
        // Differs on purpose from the GC module that U1 and U2 hold: it turns up, trimmed, in the
        // refusal text but does not decide who is accepted.
        Module1.DeptCode = " LB ";
    }
    // Unloads the box even when a test never closed it, and does so before Module1 is reset, so no
    // window or global state carries over to the next test.
    void TearDown() override {
        frmTransaction_UserValidation::Unload();
        testsupport::flushDeletes();
        Module1 = {};
    }

    // Shows the box modally, as a transaction does, and types into it.
    void signIn(const QString& userCode, const QString& accessCode) {
        // The script has to be registered before Show, because a modal Show returns only once the
        // box is closed. The return typed after the access code sets off the check.
        dialogs.onModal([&](QWidget*) {
            auto& box = frmTransaction_UserValidation::get();
            testsupport::type(box.txtUserID, userCode + "\r");
            testsupport::type(box.txtAccessCode, accessCode + "\r");
        });
        frmTransaction_UserValidation::get().Show(ui::vbModal);
        testsupport::flushDeletes();
    }

    // The message boxes shown (the box itself is recorded as a modal window).
    std::vector<testsupport::ScriptedDialogs::Message> messageBoxes() const {
        std::vector<testsupport::ScriptedDialogs::Message> out;
        for (const auto& m : dialogs.messages())
            if (m.kind == testsupport::ScriptedDialogs::Kind::Message)
                out.push_back(m);
        return out;
    }

    std::shared_ptr<db::Connection> conn;
    testsupport::ScriptedDialogs dialogs;
    CipherSettings cipher; // before SetUp, which enciphers the fixture's codes
};

TEST_F(UserValidationBox, AcceptsAUserOfTheDepartmentWithTrimmedCodes) {
    signIn(" u1 ", " s3cret ");
    // The ID is kept as typed apart from the spaces: "u1" finds the stored U1 but is not changed
    // to its case.
    EXPECT_EQ(Module1.ValidatedUserID, "u1");
    EXPECT_EQ(Module1.ValidatedUserName, "DELA CRUZ, JUAN SANTOS");
    EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
    EXPECT_FALSE(frmTransaction_UserValidation::loaded());
}

TEST_F(UserValidationBox, RefusesWithOneMessageForAnyWrongCode) {
    // In turn: a wrong code, the right code in the wrong case, an unknown user, a user whose code
    // is right but whose module is LB, and blank entries. All must give the same message, so the
    // reply does not tell which part was wrong.
    const struct {
        const char* user;
        const char* code;
    } cases[] = {{"U1", "wrong"}, {"U1", "S3CRET"}, {"U9", "s3cret"}, {"U3", "s3cret"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.code);
        dialogs.clear();
        signIn(c.user, c.code);
        EXPECT_EQ(Module1.ValidatedUserID, "");
        EXPECT_EQ(Module1.ValidatedUserName, "");
        const auto shown = messageBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].prompt, "Unauthorized User for this department(LB-)");
        EXPECT_EQ(shown[0].icon, ui::vbInformation);
        EXPECT_EQ(shown[0].title, "Message");
        EXPECT_FALSE(frmTransaction_UserValidation::loaded());
    }
}

TEST_F(UserValidationBox, AnEmptyAccessCodeIsStillCheckedAndAMissingNamePartStaysEmpty) {
    signIn("U2", "");
    EXPECT_EQ(Module1.ValidatedUserID, "U2");
    // The trailing space is the separator before the middle name, which stays although U2's middle
    // name is NULL.
    EXPECT_EQ(Module1.ValidatedUserName, "REYES, ANA ");
}

TEST_F(UserValidationBox, EscLeavesNoUserEvenAfterAnEarlierAcceptance) {
    signIn("U1", "s3cret");
    ASSERT_EQ(Module1.ValidatedUserID, "U1");

    // The earlier acceptance left U1 in Module1; a cancelled box must clear it, or a caller would
    // take the old user for the new signer.
    dialogs.onModal([](QWidget*) { testsupport::pressEsc(frmTransaction_UserValidation::get().txtUserID); });
    frmTransaction_UserValidation::get().Show(ui::vbModal);
    EXPECT_EQ(Module1.ValidatedUserID, "");
    EXPECT_EQ(Module1.ValidatedUserName, "");
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

TEST_F(UserValidationBox, AFailingCheckIsReportedAndTheBoxStaysOpen) {
    conn->execute("DROP TABLE Password..tbPasswordModuleAccess");
    dialogs.onModal([](QWidget*) {
        auto& box = frmTransaction_UserValidation::get();
        testsupport::type(box.txtUserID, "U1\r");
        testsupport::type(box.txtAccessCode, "s3cret\r");
        EXPECT_TRUE(frmTransaction_UserValidation::loaded());
        // Unlike a refusal, a database error keeps the box open, so the script must press Esc
        // itself or the modal Show would not return.
        testsupport::pressEsc(box.txtAccessCode);
    });
    frmTransaction_UserValidation::get().Show(ui::vbModal);
    const auto shown = messageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].prompt.contains("tbPasswordModuleAccess")) << shown[0].prompt.toStdString();
    // The error text may name the table but must not carry the typed code.
    EXPECT_FALSE(shown[0].prompt.contains("s3cret"));
    EXPECT_EQ(Module1.ValidatedUserID, "");
}

TEST_F(UserValidationBox, TheAccessCodeIsNeverShown) {
    auto& box = frmTransaction_UserValidation::get();
    EXPECT_EQ(box.txtAccessCode->echoMode(), QLineEdit::Password);
    box.txtAccessCode->setText("s3cret");
    EXPECT_EQ(box.txtAccessCode->displayText(), "******");
}

// Without the deployment's cipher settings no access code is checked: the box says which setting is
// missing or wrong, and nobody is validated.
TEST_F(UserValidationBox, RefusesWithoutTheCipherSettings) {
    const QString file = modEncryption::DeploymentSettings::settingsFile();
    const struct {
        const char* key;
        const char* start;
        const char* names;
    } cases[] = {{nullptr, "167", "AccessCodeKey is missing"},
                 {"hospitalgckey", "167", "13 upper-case letters"},
                 {"HOSPITALGCKEY", nullptr, "AccessCodeStartValue is missing"},
                 {"HOSPITALGCKEY", "300", "from 0 to 255"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        {
            // The inner block matters: QSettings writes its changes to disk when destroyed, so the
            // file is complete before signIn reads it. Clearing first removes what the previous
            // case or the fixture saved.
            QSettings ini(file, QSettings::IniFormat);
            ini.clear();
            if (c.key) ini.setValue("AccessCode/AccessCodeKey", c.key);
            if (c.start) ini.setValue("AccessCode/AccessCodeStartValue", c.start);
        }
        dialogs.clear();
        signIn("U1", "s3cret");
        EXPECT_EQ(Module1.ValidatedUserID, "");
        const auto shown = messageBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].prompt.contains(c.names)) << shown[0].prompt.toStdString();
        EXPECT_EQ(shown[0].icon, ui::vbCritical);
        EXPECT_EQ(shown[0].title, "Access Code Entry");
        EXPECT_FALSE(frmTransaction_UserValidation::loaded());
    }
}

TEST(UserValidationCheck, SendsTheEncipheredCodeAndTheModule) {
    // Must come before fixture(), which enciphers its codes with these settings.
    CipherSettings cipher;
    auto conn = testsupport::freshDb(fixture());
    // Tab and spaces around both entries are trimmed by the check itself, not just by the box, and
    // the result comes back in the Outcome.
    const UserValidation::Outcome ok = UserValidation::ValidateUser(*conn, "\tU1 ", "s3cret  ");
    EXPECT_TRUE(ok.Accepted);
    EXPECT_EQ(ok.UserID, "U1");
    EXPECT_EQ(ok.UserName, "DELA CRUZ, JUAN SANTOS");

    // The plain code stored in place of its cipher text is no access code.
    conn->execute(
        "UPDATE Password..tbPasswordModuleAccess SET AccessCode = 's3cret' WHERE EmployeeID = 'U1'");
    EXPECT_FALSE(UserValidation::ValidateUser(*conn, "U1", "s3cret").Accepted);
}

} // namespace
