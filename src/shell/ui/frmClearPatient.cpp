/*
 * Shows one admission with its discharge notice and stores the clearing with the user's remarks.
 * Setting the admission number loads patient_ through DischargeClearing, and fill() copies it into
 * the boxes and decides what may still be edited or saved. Saving passes patient_, not the boxes,
 * back to DischargeClearing, apart from the clearing remarks, which are read from their box. When
 * another workstation was faster, the form loads the same admission again and stays open.
 */
#include "shell/ui/frmClearPatient.h"

#include "core/Module1.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"
#include "platform/components/clsCurrentUser.h"

#include <exception>

namespace {

QGroupBox* frame(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* f = new QGroupBox(caption, parent);
    ui::place(f, left, top, width, height);
    return f;
}

// A caption and its box in a frame; the label takes the first 1500 twips.
template <class Box>
Box* field(QWidget* frame, const QString& caption, int top, int width, int height = 315) {
    auto* label = new QLabel(caption, frame);
    ui::place(label, 120, top + 30, 1500, 255);
    auto* box = new Box(frame);
    ui::place(box, 1680, top, width, height);
    // Each box starts read-only; the constructor opens the last name again, and fill() sets the
    // clearing remarks by the patient's state.
    box->setReadOnly(true);
    return box;
}

} // namespace

frmClearPatient::frmClearPatient() {
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle("Clear Patient");
    ui::place(this, 0, 0, 10200, 7860);
    setFixedSize(size());

    auto* heading = new QLabel("Clear Patient for Discharge", this);
    ui::setFont(heading, "MS Sans Serif", 12, true);
    ui::place(heading, 120, 60, 9960, 360);

    QGroupBox* name = frame(this, "Patient's Name", 120, 480, 4920, 1500);
    txtSname = field<QLineEdit>(name, "Last Name ", 300, 3120);
    txtSname->setReadOnly(false);
    ui::setMaxLength(txtSname, 30);
    txtFname = field<QLineEdit>(name, "First Name  ", 690, 3120);
    txtMname = field<QLineEdit>(name, "Middle Name ", 1080, 3120);

    QGroupBox* hospital = frame(this, "Hospital Information", 5160, 480, 4920, 2670);
    txtHospNo = field<QLineEdit>(hospital, "Hospital No.", 300, 3120);
    txtAdmNo = field<QLineEdit>(hospital, "Admission No.", 690, 3120);
    txtAdmDate = field<QLineEdit>(hospital, "Admission Date", 1080, 3120);
    txtRoomNo = field<QLineEdit>(hospital, "Room No.", 1470, 3120);
    txtDoctor = field<QLineEdit>(hospital, "Attending Doctor", 1860, 3120);

    QGroupBox* notice = frame(this, "Notice Information", 120, 2040, 4920, 2670);
    txtNoticeDate = field<QLineEdit>(notice, "Notice Date/Time ", 300, 3120);
    txtOrderDate = field<QLineEdit>(notice, "Order Date/Time ", 690, 3120);
    txtDischargeNurse = field<QLineEdit>(notice, "Discharge Nurse", 1080, 3120);
    txtRemarks = field<QPlainTextEdit>(notice, "Remarks", 1470, 3120, 1080);

    QGroupBox* clearing = frame(this, "Clearing Information", 5160, 3240, 4920, 3840);
    txtClearedBy = field<QLineEdit>(clearing, "Cleared by:", 300, 3120);
    txtClearDate = field<QLineEdit>(clearing, "Cleared Date:", 690, 3120);
    txtClearRemarks = field<QPlainTextEdit>(clearing, "Remarks", 1080, 3120, 2550);
    txtClearRemarks->setReadOnly(false);

    cmdSave = new QPushButton("&Save", this);
    ui::place(cmdSave, 7440, 7260, 1215, 420);
    cmdIgnore = new QPushButton("&Ignore", this);
    ui::place(cmdIgnore, 8865, 7260, 1215, 420);
    ui::on(cmdSave, &QPushButton::clicked, this, &frmClearPatient::cmdSave_Click);
    ui::on(cmdIgnore, &QPushButton::clicked, this, &frmClearPatient::cmdIgnore_Click);
}

void frmClearPatient::setIdNum(const QString& idNum) {
    // Emptied first, so that a failed load does not leave the previous patient on the form. The
    // argument must therefore not be a reference into patient_.
    patient_ = {};
    try {
        patient_ = DischargeClearing::loadPatient(Module1.CurrentUser->sqlconnection(), Module1.RevenueCode,
                                                  idNum, Module1.CurrentUser->employeecode(),
                                                  Module1.CurrentUser->Employeename());
    } catch (const std::exception& e) {
        ui::MsgBox(ui::errorText(e));
    }
    // Runs after a failed load too, so that the boxes show what patient_ holds.
    fill();
}

void frmClearPatient::fill() {
    const DischargeClearing::ClearingView& p = patient_;
    txtSname->setText(p.LastName);
    txtFname->setText(p.FirstName);
    txtMname->setText(p.MiddleName);
    txtHospNo->setText(p.HospNum);
    txtAdmNo->setText(p.IdNum);
    txtAdmDate->setText(p.AdmDate);
    txtRoomNo->setText(p.RoomID);
    txtDoctor->setText(p.Doctor);
    txtNoticeDate->setText(p.NoticeDate);
    txtOrderDate->setText(p.OrderDate);
    txtDischargeNurse->setText(p.DischargeNurse);
    txtRemarks->setPlainText(p.Remarks);
    txtClearedBy->setText(p.ClearedBy);
    txtClearDate->setText(p.ClearDate);
    txtClearRemarks->setPlainText(p.ClearRemarks);
    // The remarks can be typed until the patient is cleared; from then on they show the stored
    // text.
    txtClearRemarks->setReadOnly(p.cleared);
    // Nothing to clear without a notice row, and a cleared patient is shown read-only.
    cmdSave->setEnabled(p.found && !p.cleared);
    cmdIgnore->setText(p.cleared ? "&Close" : "&Ignore");
}

void frmClearPatient::cmdSave_Click() {
    // The handler is public and can be called without the button, so the rule fill() put into the
    // button's state is checked here again.
    if (!cmdSave->isEnabled())
        return;
    QString failure;
    // Three outcomes are told apart below: a failure text, false without a failure (someone else
    // cleared the patient first), and true.
    bool cleared = false;
    {
        // The block ends before any message, so that the wait pointer is gone when the user has to
        // answer.
        ui::WaitCursor wait;
        try {
            // The audit line names the patient as loaded (the name box can be typed over); it is written
            // with the clearing, so a failure leaves neither.
            cleared = DischargeClearing::clearPatient(Module1.CurrentUser->sqlconnection(), Module1.RevenueCode,
                                                      patient_, Module1.CurrentUser->employeecode(),
                                                      txtClearRemarks->toPlainText());
        } catch (const std::exception& e) {
            failure = ui::errorText(e);
        }
    }
    if (!failure.isEmpty()) {
        ui::MsgBox(failure); // the window stays open: try again or ignore
        return;
    }
    if (!cleared) {
        // Cleared meanwhile at another workstation: that clearing is shown as it is stored, read-only.
        const QString idNum = patient_.IdNum;
        // The number is a copy because setIdNum empties patient_ before it uses its argument;
        // passing patient_.IdNum itself would look up an empty number.
        setIdNum(idNum);
        cmdIgnore->setFocus();
        // Built after the reload, since the text is made from patient_, which now holds the other
        // workstation's clearing.
        ui::MsgBox(DischargeClearing::clearedMeanwhileMessage(patient_), ui::vbInformation);
        return;
    }
    ui::MsgBox("Patient has been cleared for discharge.", ui::vbInformation);
    Unload();
}
