/*
 * Asks for the supervisor password and keeps in canAccess_ whether it was accepted. The
 * constructor builds the controls and connects Ok, Cancel and Enter; a showing resets the answer,
 * and cmdOk_Click sets it from CheckSupervisorPassword. Leaving by either button hides the dialog
 * without destroying it, so a caller reads CanAccess() after it hides and before it is shown
 * again.
 */
#include "core/ui/frmPassEntry.h"

#include "core/Module1.h"
#include "core/PasswordGate.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

frmPassEntry::frmPassEntry(QWidget* parent) : ui::Form<frmPassEntry>(parent) {
    setObjectName("frmPassEntry");
    setWindowTitle("Password Entry");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The height comes to 1215 twips. setFixedSize below locks whatever size this call gives, so
    // it has to stay after it.
    ui::place(this, 0, 0, 4275, 1620 - 405);
    setFixedSize(size());

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    ui::place(Frame1, 60, 0, 4140, 1140);

    // A disabled box behind the password box frames it.
    txtBack = new QLineEdit(Frame1);
    txtBack->setEnabled(false);
    ui::place(txtBack, 120, 180, 3900, 465);

    txtPassword = new QLineEdit(Frame1);
    txtPassword->setObjectName("txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    ui::setFont(txtPassword, "Arial", 13.5);
    txtPassword->setFrame(false);
    txtPassword->setStyleSheet("QLineEdit { background: #000080; color: white; lineedit-password-character: 42; }");
    ui::place(txtPassword, 180, 225, 3780, 375);

    cmdOk = new QPushButton("Ok", Frame1);
    cmdOk->setObjectName("cmdOk");
    ui::setFont(cmdOk, "Arial", 9.75, true);
    ui::place(cmdOk, 1620, 720, 1155, 345);
    cmdCancel = new QPushButton("Cancel", Frame1);
    cmdCancel->setObjectName("cmdCancel");
    ui::setFont(cmdCancel, "Arial", 9.75, true);
    ui::place(cmdCancel, 2865, 720, 1155, 345);

    ui::on(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ui::on(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Enter in the password box acts as Ok.
    ui::on(txtPassword, &QLineEdit::returnPressed, this, [this] { cmdOk_Click(); });
}

// Resetting here rather than in the constructor keeps an earlier acceptance from counting when the
// same dialog is shown again.
void frmPassEntry::showEvent(QShowEvent* event) {
    canAccess_ = false;
    txtPassword->clear();
    ui::Form<frmPassEntry>::showEvent(event);
}

void frmPassEntry::cmdOk_Click() {
    // A failing check is shown by the handler's guard; the dialog stays as it was.
    const std::optional<bool> matches = CheckSupervisorPassword(Module1.connection(), txtPassword->text());
    if (!matches) return; // no hospital record: nothing to compare with
    canAccess_ = *matches;
    // Cleared whether or not the password matched: a hidden dialog keeps no typed password, and a
    // retry starts from an empty box.
    txtPassword->clear();
    if (canAccess_) {
        Hide();
        return;
    }
    ui::MsgBox("Invalid Password!", ui::vbInformation | ui::vbQuestion, "Critical Error");
    txtPassword->setFocus();
}

void frmPassEntry::cmdCancel_Click() {
    Hide();
}
