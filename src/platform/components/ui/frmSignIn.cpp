/*
 * Asks for a user ID and password and passes them to the component in User, which decides whether
 * they are accepted. showmain sets User, shows the window modally and unloads it afterwards;
 * hiding the window, on success or Cancel, is what ends that showing. Each refusal leaves it open
 * for another try, with the password emptied. When the component asks for a wait, OK is disabled
 * until a timer enables it again.
 */
#include "platform/components/ui/frmSignIn.h"

#include "platform/components/SignInSettings.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {
const QString Title = QStringLiteral("Sign In");
}

frmSignIn::frmSignIn(QWidget* parent) : ui::Form<frmSignIn>(parent) {
    setObjectName("frmSignIn");
    setWindowTitle(Title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::place(this, 0, 0, 5400, 2880);
    setFixedSize(size());

    lblTitle = new QLabel("Sign in to the department module", this);
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    ui::place(lblTitle, 240, 180, 4920, 300);

    lblUserID = new QLabel("&User ID:", this);
    ui::place(lblUserID, 240, 660, 1200, 315);
    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName("txtUserID");
    ui::place(txtUserID, 1500, 630, 3660, 345);
    lblUserID->setBuddy(txtUserID);

    lblPassword = new QLabel("&Password:", this);
    ui::place(lblPassword, 240, 1140, 1200, 315);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName("txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    ui::place(txtPassword, 1500, 1110, 3660, 345);
    lblPassword->setBuddy(txtPassword);

    lblDatabase = new QLabel(this);
    lblDatabase->setStyleSheet("color: grey;");
    ui::place(lblDatabase, 240, 1620, 4920, 300);

    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    ui::place(cmdOK, 2640, 2220, 1200, 375);
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    ui::place(cmdCancel, 3960, 2220, 1200, 375);

    // Enter in the user ID box moves on to the password; Enter there does the same as OK.
    ui::on(txtUserID, &QLineEdit::returnPressed, this, [this] { txtPassword->setFocus(); });
    ui::on(txtPassword, &QLineEdit::returnPressed, this, [this] { cmdOK_Click(); });
    ui::on(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    ui::on(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ui::setCancel(cmdCancel);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The database name is read at each activation rather than once in the constructor, so it follows
// the settings as they are now.
void frmSignIn::Form_Activate() {
    lblDatabase->setText("Database: " + QDir::toNativeSeparators(SignInSettings::databaseFile()));
}

void frmSignIn::cmdOK_Click() {
    // Enter in the password box calls this directly and does not pass through the button, so the
    // button's state is tested here too. Otherwise Enter would get round the wait.
    if (!User || !cmdOK->isEnabled()) return;
    using Result = Varnex_User::clsCurrentUser::SignInResult;
    Result result;
    try {
        result = User->SignIn(txtUserID->text(), txtPassword->text());
    } catch (const db::Error& e) {
        ui::MsgBox(e.Description, ui::vbCritical, Title);
        return;
    }
    txtPassword->clear();
    // Read once, after the attempt, so that the message and the timer below use the same number.
    const int seconds = User->SecondsToWait();
    const QString wait =
        seconds > 0
            ? QStringLiteral("Too many wrong passwords. Please wait %1 seconds before trying again.").arg(seconds)
            : QString();
    // One box says both when a refusal starts the wait.
    switch (result) {
    // Returns before the wait and the focus change below, which matter just for a further attempt.
    case Result::Accepted:
        Hide();
        return;
    case Result::Refused:
        ui::MsgBox(wait.isEmpty() ? QStringLiteral("The user ID or password is not correct.")
                                  : QStringLiteral("The user ID or password is not correct.\n") + wait,
                   ui::vbExclamation, Title);
        break;
    case Result::NoAccess:
        ui::MsgBox("This user has no access to the department module " + User->PasswordDeptCode + ".",
                   ui::vbExclamation, Title);
        break;
    case Result::Inactive:
        ui::MsgBox(QStringLiteral("This user is not active and cannot sign in."), ui::vbExclamation, Title);
        break;
    case Result::TooSoon:
        // When the wait has run out between the attempt and the question above, there is nothing
        // to tell and the user simply tries again.
        if (!wait.isEmpty()) ui::MsgBox(wait, ui::vbExclamation, Title);
        break;
    }
    if (seconds > 0) waitBeforeNextAttempt(seconds);
    txtPassword->setFocus();
}

void frmSignIn::waitBeforeNextAttempt(int seconds) {
    cmdOK->setEnabled(false);
    // 30 seconds become 30000 milliseconds. Since the window is the timer's context object, Qt
    // drops the call if the window is destroyed first.
    QTimer::singleShot(seconds * 1000, this, [this] { cmdOK->setEnabled(true); });
}

// Nothing is passed to User here, so a sign-in given up leaves the component as the last attempt
// left it.
void frmSignIn::cmdCancel_Click() {
    Hide();
}
