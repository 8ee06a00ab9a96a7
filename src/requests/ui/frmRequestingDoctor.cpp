/*
 * Asks who the requesting doctor is and leaves the answer in Module1.RequestingDoctorCode and
 * RequestingDoctorName. Loading the window empties both and only an accepted OK fills them, so a
 * caller that finds them blank knows the window was left without a doctor. A typed code is checked
 * by CheckCode, either on Enter or when the focus leaves one of the boxes, and the code "0" opens
 * the name box for a doctor who is typed in by hand. Since CheckCode itself moves the focus and
 * shows messages, the checking_ flag keeps it from being started again by its own work.
 */
#include "requests/ui/frmRequestingDoctor.h"

#include "core/Module1.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/components/KeyPress.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {

const int DoctorList = 1; // the code-search kind of the doctor list

void notify(const QString& text, int icon) {
    ui::MsgBox(text, icon, QStringLiteral("Notification"));
}

int upperKey(int KeyAscii) {
    return Module1.KeyPressHelper ? Module1.KeyPressHelper->AllUppers(KeyAscii) : ui::upperCaseKey(KeyAscii);
}

} // namespace

frmRequestingDoctor::frmRequestingDoctor() {
    setCaption(QStringLiteral("Enter Requesting Doctor"));
    // These flags give a title bar without a close button, which leaves Esc and OK as the ways out
    // that the window itself offers.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui::setSize(this, 6405, 870);
    setFixedSize(size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    QFont bold = font();
    bold.setBold(true);
    Frame1 = new QFrame(this);
    ui::place(Frame1, 30, 0, 6375, 495);
    // Mind the indexes: box 1 holds the code and box 0 the name, although the code comes first on
    // the screen.
    txtRequestingDoctor[1] = new QLineEdit(Frame1);
    txtRequestingDoctor[1]->setFont(bold);
    ui::place(txtRequestingDoctor[1], 60, 60, 1185, 315);
    Label2 = new QLabel(QStringLiteral("-"), Frame1);
    ui::place(Label2, 1320, 120, 105, 255);
    txtRequestingDoctor[0] = new QLineEdit(Frame1);
    txtRequestingDoctor[0]->setFont(bold);
    // The name is normally filled by the lookup; CheckCode opens this box only for the code "0".
    txtRequestingDoctor[0]->setEnabled(false);
    ui::place(txtRequestingDoctor[0], 1470, 60, 4425, 315);
    cmdReqDoc = new QPushButton(QStringLiteral("..."), Frame1);
    ui::place(cmdReqDoc, 5940, 60, 375, 315);
    cmdOption = new QPushButton(QStringLiteral("OK"), this);
    ui::place(cmdOption, 5520, 480, 855, 375);

    // The window sees every key first: an apostrophe never reaches a box; Esc is the way out.
    ui::setKeyPreview(this);
    ui::onKeyPress(this, [this](int& KeyAscii) {
        if (KeyAscii == 39)
            KeyAscii = 0;
        else if (KeyAscii == ui::vbKeyEscape) {
            KeyAscii = 0;
            Unload();
        }
    });
    // Enter presses the button that has the focus (OK when the window opens).
    for (QPushButton* b : {cmdOption, cmdReqDoc})
        ui::onKeyPress(b, [b](int& KeyAscii) {
            if (KeyAscii == ui::vbKeyReturn) {
                KeyAscii = 0;
                b->click();
            }
        });
    ui::onKeyPress(txtRequestingDoctor[1], [this](int& KeyAscii) {
        if (KeyAscii == ui::vbKeyReturn) {
            KeyAscii = 0;
            // Emptied before the check, so a code that is not found does not stand beside the
            // former doctor's name. With "0" the name is then blank, so CheckCode asks for it and
            // returns false.
            txtRequestingDoctor[0]->clear();
            // A listed doctor found: OK is next (code "0" has moved the focus to the name box).
            if (CheckCode() && txtRequestingDoctor[1]->text().trimmed() != QLatin1String("0"))
                cmdOption->setFocus();
            return;
        }
        KeyAscii = upperKey(KeyAscii);
    });
    ui::onKeyPress(txtRequestingDoctor[0], [](int& KeyAscii) {
        if (KeyAscii != ui::vbKeyReturn)
            KeyAscii = upperKey(KeyAscii);
    });
    ui::enterMovesFocus(txtRequestingDoctor[0]);

    ui::on(cmdOption, &QPushButton::clicked, this, &frmRequestingDoctor::cmdOption_Click);
    ui::on(cmdReqDoc, &QPushButton::clicked, this, &frmRequestingDoctor::cmdReqDoc_Click);
    // The signal comes from the whole application, so focusMoved has to sort out the changes that
    // concern this window.
    ui::on(qApp, &QApplication::focusChanged, this,
           [this](QWidget* from, QWidget* to) { focusMoved(from, to); });
}

frmRequestingDoctor::~frmRequestingDoctor() = default;

void frmRequestingDoctor::Form_Load() {
    // The window opens for a doctor's code, so the first keys typed go into its box; the name follows,
    // then OK, and the search button last.
    setTabOrder(txtRequestingDoctor[1], txtRequestingDoctor[0]);
    setTabOrder(txtRequestingDoctor[0], cmdOption);
    setTabOrder(cmdOption, cmdReqDoc);
    txtRequestingDoctor[1]->setFocus();
    txtRequestingDoctor[1]->clear();
    // Blank values mean that nobody was chosen; without this, leaving with Esc would hand the
    // caller the doctor of an earlier save.
    Module1.RequestingDoctorCode.clear();
    Module1.RequestingDoctorName.clear();
}

// Leaving a box for anything but the search button runs the code check.
void frmRequestingDoctor::focusMoved(QWidget* from, QWidget* to) {
    // Passes over changes made during a check, the loss of focus to another program (to is null),
    // a move to the search button, and a move into another window such as a message box.
    if (checking_ || !to || to == cmdReqDoc || to->window() != this)
        return;
    if (from != txtRequestingDoctor[0] && from != txtRequestingDoctor[1])
        return;
    // Focus goes back only if it still stands where the user put it. With "0" and no name,
    // CheckCode has moved it to the name box, and it must stay there and not return to the code
    // box.
    if (!CheckCode() && QApplication::focusWidget() == to)
        from->setFocus();
}

void frmRequestingDoctor::showDoctor() {
    // DoctorRecord holds the result of the last search, so this may be called only after
    // SearchListing has returned true. The code box takes the found code in place of what was
    // typed.
    const Vistrel::clsDoctor& d = Module1.CodeSearch->DoctorRecord;
    txtRequestingDoctor[1]->setText(d.ResultCode);
    txtRequestingDoctor[0]->setText(d.LastName.trimmed() + QStringLiteral(", ") + d.FirstName.trimmed());
}

bool frmRequestingDoctor::CheckCode() {
    checking_ = true;
    // Clears the flag on every way out, exceptions included; if it stayed set, focusMoved would do
    // no further checks.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{checking_};
    const QString code = txtRequestingDoctor[1]->text().trimmed();
    // Anything but "0", an empty box included, goes to the doctor search, and the name box is
    // locked so that the name can come only from the list.
    if (code != QLatin1String("0")) {
        txtRequestingDoctor[0]->setEnabled(false);
        if (Module1.CodeSearch->SearchListing(code, DoctorList)) {
            showDoctor();
            return true;
        }
        notify(QStringLiteral("Doctor code not exist!"), ui::vbInformation);
        return false;
    }
    // Enabled before it is given the focus, as a disabled box cannot take it.
    txtRequestingDoctor[0]->setEnabled(true);
    txtRequestingDoctor[0]->setFocus();
    if (!txtRequestingDoctor[0]->text().trimmed().isEmpty())
        return true;
    notify(QStringLiteral("Please Enter the Name of the requesting Doctor!"), ui::vbExclamation);
    // Set again because the message box had the focus in the meantime.
    txtRequestingDoctor[0]->setFocus();
    return false;
}

void frmRequestingDoctor::cmdReqDoc_Click() {
    // Searches with whatever the code box holds, "0" included, and does not go through CheckCode,
    // so it leaves the name box enabled or disabled as it was.
    if (Module1.CodeSearch->SearchListing(txtRequestingDoctor[1]->text().trimmed(), DoctorList))
        showDoctor();
    else
        notify(QStringLiteral("Doctor code does not exist!"), ui::vbInformation);
}

void frmRequestingDoctor::cmdOption_Click() {
    // A name of blanks names nobody.
    if (txtRequestingDoctor[1]->text().trimmed().isEmpty() || txtRequestingDoctor[0]->text().trimmed().isEmpty()) {
        notify(QStringLiteral("Please provide requesting doctor."), ui::vbInformation);
        return;
    }
    // Stored as typed, spaces included; only the tests for blanks trim. Both must be written
    // before Unload, as the caller reads them once the modal window is gone.
    Module1.RequestingDoctorCode = txtRequestingDoctor[1]->text();
    Module1.RequestingDoctorName = txtRequestingDoctor[0]->text();
    Unload();
}
