/*
 * Takes a user code and password for one transaction and leaves the result in Module1. Form_Load
 * empties both values there, and Enter in the access code box runs ValidateUser, which stores the
 * name before the key handler stores the ID. Acceptance, refusal and a cipher settings error
 * unload the box, while a database error keeps it open for another try.
 */
#include "core/ui/frmTransaction_UserValidation.h"

#include "core/Module1.h"
#include "core/UserValidation.h"
#include "core/modEncryption.h"
#include "platform/db/Connection.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

frmTransaction_UserValidation::frmTransaction_UserValidation() {
    setCaption(QStringLiteral("Access Code Entry"));
    // A tool window: borderless, and no entry of its own in the taskbar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);

    lblTitle = new QLabel(QStringLiteral("Access Code Entry"), this);
    lblTitle->setStyleSheet(
        QStringLiteral("background-color: #000080; color: white; font-weight: bold; padding-left: 4px;"));
    lblPrompt = new QLabel(QStringLiteral("Please sign in to validate user..."), this);
    lblUserID = new QLabel(QStringLiteral("User Code / ID"), this);
    lblAccessCode = new QLabel(QStringLiteral("User Password"), this);
    txtUserID = new QLineEdit(this);
    txtAccessCode = new QLineEdit(this);
    txtAccessCode->setEchoMode(QLineEdit::Password);
    // Masked with "*", as the password gate is, not with the style's dot.
    txtAccessCode->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    lblUserID->setBuddy(txtUserID);
    lblAccessCode->setBuddy(txtAccessCode);

    ui::place(this, 0, 0, 3495, 2490);
    ui::place(lblTitle, 0, 0, 3495, 330);
    ui::place(lblPrompt, 120, 450, 3255, 255);
    ui::place(lblUserID, 120, 840, 3255, 255);
    ui::place(txtUserID, 120, 1095, 3255, 315);
    ui::place(lblAccessCode, 120, 1530, 3255, 255);
    ui::place(txtAccessCode, 120, 1785, 3255, 315);
    // The box is centred by its own rect(), so this has to follow the ui::place call that sizes
    // it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    ui::onKeyPress(txtUserID, [this](int& KeyAscii) { txtUserID_KeyPress(KeyAscii); });
    ui::onKeyPress(txtAccessCode, [this](int& KeyAscii) { txtAccessCode_KeyPress(KeyAscii); });
    // The access code box does not get this, because Enter there submits the entry.
    ui::enterMovesFocus(txtUserID);
}

// Without this, a cancelled box would leave the user of the previous transaction in Module1, and
// the caller would take him as accepted now.
void frmTransaction_UserValidation::Form_Load() {
    Module1.ValidatedUserID.clear();
    Module1.ValidatedUserName.clear();
}

void frmTransaction_UserValidation::Form_Activate() {
    txtUserID->setFocus();
}

// Handles Esc when the key reaches the form itself; the text boxes deal with it in their own
// KeyPress handlers.
void frmTransaction_UserValidation::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Unload();
        return;
    }
    ui::Form<frmTransaction_UserValidation>::keyPressEvent(e);
}

void frmTransaction_UserValidation::txtUserID_KeyPress(int& KeyAscii) {
    if (KeyAscii == ui::vbKeyEscape) {
        KeyAscii = 0;
        Unload();
    }
}

void frmTransaction_UserValidation::txtAccessCode_KeyPress(int& KeyAscii) {
    if (KeyAscii == ui::vbKeyEscape) {
        KeyAscii = 0;
        Unload();
        return;
    }
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    bool accepted = false;
    try {
        accepted = ValidateUser();
    } catch (const db::Error& e) {
        // The box stays open so the user can try again or leave with Esc.
        ui::MsgBox(e.Description);
        return;
    } catch (const modEncryption::SettingsError& e) {
        // No access code can be checked until the deployment's cipher settings are right.
        ui::MsgBox(QString::fromStdString(e.what()), ui::vbCritical, QStringLiteral("Access Code Entry"));
        Unload();
        return;
    }
    // The stored ID is trimmed here, although ValidateUser was given the text as typed.
    if (accepted)
        Module1.ValidatedUserID = txtUserID->text().trimmed();
    else
        ui::MsgBox(UserValidation::RefusalMessage(Module1.DeptCode), ui::vbInformation,
                   QStringLiteral("Message"));
    // A refusal also ends here, so each opening of the box allows one refused attempt.
    Unload();
}

// Stores the name alone and leaves the ID to the key handler. Errors pass through to that handler,
// which tells the two kinds apart.
bool frmTransaction_UserValidation::ValidateUser() {
    const UserValidation::Outcome outcome =
        UserValidation::ValidateUser(Module1.connection(), txtUserID->text(), txtAccessCode->text());
    if (outcome.Accepted)
        Module1.ValidatedUserName = outcome.UserName;
    return outcome.Accepted;
}
