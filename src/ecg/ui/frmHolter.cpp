// The Holter window: its controls, its load, the save, the print, the exit and the doctor look-ups.
#include "ecg/ui/frmHolter.h"

#include "core/Module1.h"
#include "core/ui/modFunctions_ui.h"
#include "ecg/EcgReport.h"
#include "ecg/clsOutpatientSearch.h"
#include "ecg/ui/EcgControls.h"
#include "ecg/ui/EcgReportViewer.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"

using namespace ecg::controls;

namespace {

const QString ReportFile = QStringLiteral("\\Reports\\ECGHolter.rpt");
const QString ReportCaption = QStringLiteral("24 HOUR HOLTER MONITORING");

// Turns a shared Module1 object into a reference, raising an error when it does not exist instead
// of dereferencing null. Ownership stays with the pointer, so the reference must not be kept.
template <class Component>
Component& component(const std::unique_ptr<Component>& c) {
    if (!c)
        throw db::Error(91, QStringLiteral("frmHolter"), QStringLiteral("Object variable or With block variable not set"));
    return *c;
}

} // namespace

// Holds the opener's values until the next Form_Load takes them. Being shared by all Holter
// windows, it can serve one opening at a time.
frmHolter::Opening& frmHolter::opening() {
    static Opening values;
    return values;
}

frmHolter::frmHolter() {
    setCaption(QStringLiteral("24 Hour Holter Monitoring"));
    setMdiChild(true);
    ui::setFont(this, QStringLiteral("Arial"), 9);
    ui::setSize(this, 11250, 6885);
    setFixedSize(size());

    // Also creates fraPatient and fraHospital, which the caption loop further down needs.
    buildHeaderFrames(this, 30);

    // The examination, result date and time, the doctors and the measurements.
    fraEntry = new QGroupBox(this);
    ui::place(fraEntry, 120, 1980, 11010, 1440);
    label(fraEntry, QStringLiteral("Exam Name"), 120, 240, 1440);
    txtExamName = locked(fraEntry, 1620, 240, 4080);
    label(fraEntry, QStringLiteral("Result Date"), 5880, 240, 1080);
    dtpResultDate = new ui::DatePicker(fraEntry);
    ui::place(dtpResultDate, 6960, 240, 1680, BoxHeight);
    label(fraEntry, QStringLiteral("Exam Time"), 8760, 240, 960);
    // A plain text box, not a time picker: the exam time is loaded and saved as the text stands,
    // with no check here.
    txtExamTime = box(fraEntry, 9720, 240, 1170);

    label(fraEntry, QStringLiteral("Attending Doctor"), 120, 615, 1440);
    txtDoctorID = box(fraEntry, 1620, 615, 1080);
    cmdDoctor = picker(fraEntry, 2730, 615);
    // The name boxes stay editable in this window, because their text is what the look-up buttons
    // search for.
    txtDoctor = box(fraEntry, 3135, 615, 2565);
    label(fraEntry, QStringLiteral("Cardiologist"), 120, 990, 1440);
    txtCardiologistID = box(fraEntry, 1620, 990, 1080);
    cmdReader = picker(fraEntry, 2730, 990);
    txtReader = box(fraEntry, 3135, 990, 2565);
    label(fraEntry, QStringLiteral("BP"), 5880, 615, 1080);
    txtBP = box(fraEntry, 6960, 615, 1680);
    label(fraEntry, QStringLiteral("Height"), 8760, 615, 960);
    txtHeight = box(fraEntry, 9720, 615, 1170);
    label(fraEntry, QStringLiteral("Weight"), 8760, 990, 960);
    txtWeight = box(fraEntry, 9720, 990, 1170);

    // Final Report
    fraReport = new QGroupBox(QStringLiteral("Final Report"), this);
    ui::place(fraReport, 120, 3480, 11010, 2760);
    rtfFinalReport = new QTextEdit(fraReport);
    ui::place(rtfFinalReport, 120, 300, 10770, 2340);
    // Pasted text loses its formatting on entry. The report is saved through toPlainText(), so
    // formatting shown here would be lost anyway.
    rtfFinalReport->setAcceptRichText(false);
    // Without this, Tab would be typed into the report and the focus could not reach the buttons
    // by keyboard.
    rtfFinalReport->setTabChangesFocus(true);

    // A copy of the window's font, so it has to be taken after setFont; making it italic leaves
    // the window's own font alone.
    QFont italic = font();
    italic.setItalic(true);
    for (QGroupBox* frame : {fraPatient, fraHospital, fraEntry, fraReport})
        captionStyle(frame, QColor(0, 0, 0x80), italic);

    cmdSavePrint = new QPushButton(QStringLiteral("Save and &Print"), this);
    ui::place(cmdSavePrint, 6750, 6360, 1560, 405);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    ui::place(cmdSave, 8430, 6360, 1215, 405);
    cmdExit = new QPushButton(QStringLiteral("&Exit"), this);
    ui::place(cmdExit, 9765, 6360, 1215, 405);
    // Esc asks as Exit does; the close box asks nothing.
    ui::setCancel(cmdExit);

    // Unlike a disabled box, the two name boxes can take the focus and therefore have their place
    // in the order.
    QWidget* order[] = {dtpResultDate, txtExamTime, txtDoctorID, cmdDoctor, txtDoctor,      txtCardiologistID,
                        cmdReader,     txtReader,   txtBP,       txtHeight, txtWeight,      rtfFinalReport,
                        cmdSavePrint,  cmdSave,     cmdExit};
    // Links neighbours in pairs, so 15 entries give 14 links.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    ui::on(cmdSave, &QPushButton::clicked, this, &frmHolter::cmdSave_Click);
    ui::on(cmdSavePrint, &QPushButton::clicked, this, &frmHolter::cmdSavePrint_Click);
    ui::on(cmdExit, &QPushButton::clicked, this, &frmHolter::cmdExit_Click);
    ui::on(cmdDoctor, &QPushButton::clicked, this, &frmHolter::cmdDoctor_Click);
    ui::on(cmdReader, &QPushButton::clicked, this, &frmHolter::cmdReader_Click);
    ui::onKeyPress(txtDoctorID, [this](int& k) { txtDoctorID_KeyPress(k); });
    ui::onKeyPress(txtCardiologistID, [this](int& k) { txtCardiologistID_KeyPress(k); });
    // The two ID boxes are missing because Enter there looks a doctor up, and the final report
    // because Enter there starts a new line.
    for (QWidget* w : std::initializer_list<QWidget*>{txtExamTime, txtHeight, txtWeight, txtBP})
        ui::enterMovesFocus(w);
    ui::onKeyDown(dtpResultDate, [this](int& KeyCode, int) {
        if (KeyCode == ui::vbKeyReturn)
            focusNextChild();
    });
}

frmHolter::~frmHolter() = default;

void frmHolter::Form_Load() {
    Opening& o = opening();
    RequestNum_ = o.RequestNum;
    ShowRecord_ = o.ShowRecord;
    ViewingMode_ = o.ViewingMode;
    // Cleared before the look-ups, so an error in fillHeader() leaves no old request number for
    // the next window.
    o = {};

    // Must exist before fillHeader(), which dereferences it.
    doctor_ = std::make_unique<clsCoDoctor>();
    fillHeader();
}

void frmHolter::Form_Activate() {
    moveTopLeft(this);
}

// Fills the window in layers, later ones replacing earlier ones: the request's header, then for an
// existing result the log book, the stored report and finally the patient's master record.
// Changing the order changes which source wins.
void frmHolter::fillHeader() {
    header_ = ecg::FillRequestHeader(RequestNum_, ecg::HolterHeader, component(Module1.PatientSearch),
                                     Module1.OutpatientSearch.get(), *doctor_);
    const ecg::RequestHeader& h = header_;
    // Returns with the boxes unfilled; header_ keeps the flag that says no request was found.
    if (!h.RequestFound) {
        ui::MsgBox(QStringLiteral("Request %1 was not found.").arg(RequestNum_), ui::vbExclamation);
        return;
    }
    showHeader(h);
    // Kept in a member because entries() has no box to read the address from.
    address_ = ecg::HolterAddress(h.HouseStreet, h.Barangay, h.Town, h.Province);
    txtExamName->setText(h.ExamName);
    txtDoctor->setText(h.Doctor);
    // The request's doctor is the one the box names: a first save keeps the attending doctor shown.
    txtDoctorID->setText(h.DoctorID);
    // A request without a date gives the result the server's date.
    dtpResultDate->setDate(h.ResultDate.isValid() ? h.ResultDate : Module1.GetServerDate().date());
    // Replaces the opener's value with what the request shows. A new result stops here, with the
    // request's doctor and date.
    ViewingMode_ = h.ViewingMode;
    if (!ViewingMode_)
        return;

    // Without a log book entry, the request's doctor and date stay and the cardiologist remains
    // blank. With one, a request of 3 May whose log date is 5 May shows 5 May; an invalid log date
    // leaves 3 May.
    if (h.LogBookFound) {
        if (h.LogResultDate.isValid())
            dtpResultDate->setDate(h.LogResultDate.date());
        // The ID and the name are both read back from the look-up, so the two boxes describe the
        // same doctor. They must be read before doctor_ searches again.
        doctor_->Search(h.LogDoctorID);
        txtDoctorID->setText(doctor_->DoctorID());
        txtDoctor->setText(ecg::DoctorName(doctor_->FirstName(), doctor_->LastName()));
        txtCardiologistID->setText(h.CardiologistID);
        txtReader->setText(h.Reader);
    }
    // Has to stay ahead of the next step: it checks that Module1.CurrentUser exists, which the
    // line below dereferences unchecked.
    LoadHolterReport();
    // When the master record is found, its name, birth date, age and sex replace those from
    // showHeader(); otherwise the header's values stay.
    if (const auto p = ecg::LoadMasterPatient(*Module1.CurrentUser, h.RequestHospNum)) {
        txtLname->setText(p->LastName);
        txtFname->setText(p->FirstName);
        txtMname->setText(p->MiddleName);
        txtBdate->setText(p->BirthDate);
        txtAge->setText(p->Age);
        txtSex->setText(p->Sex);
    }
}

// Leaves the boxes as they are when nothing is stored for the request.
void frmHolter::LoadHolterReport() {
    const auto stored = ecg::LoadHolterReport(component(Module1.CurrentUser), RequestNum_);
    if (!stored)
        return;
    txtHeight->setText(stored->Height);
    txtWeight->setText(stored->Weight);
    txtBP->setText(stored->BP);
    // Inserted literally, so characters that look like markup in a stored report appear as typed.
    rtfFinalReport->setPlainText(stored->FinalReport);
    txtExamTime->setText(stored->ExamTime);
}

// Takes a fresh copy of the window on each call, once for the save and once more for the print.
// The request number, item, patient type and address come from what was loaded; the rest is read
// from the controls, including any edits.
ecg::HolterEntries frmHolter::entries() const {
    ecg::HolterEntries e;
    e.RequestNum = RequestNum_;
    e.RequestNumBox = txtRequestNum->text();
    e.HospNum = txtHospNum->text();
    e.IdNum = txtIdNum->text();
    e.ItemID = header_.ItemID;
    e.PatientType = header_.PatientType;
    e.TransDate = txtTransDate->text();
    e.ResultDate = dtpResultDate->Date();
    e.DoctorID = txtDoctorID->text();
    e.CardiologistID = txtCardiologistID->text();
    e.Height = txtHeight->text();
    e.Weight = txtWeight->text();
    e.BP = txtBP->text();
    e.ExamTime = txtExamTime->text();
    e.FinalReport = rtfFinalReport->toPlainText();
    e.LastName = txtLname->text();
    e.FirstName = txtFname->text();
    e.MiddleName = txtMname->text();
    e.Age = txtAge->text();
    e.Sex = txtSex->text();
    e.Reader = txtReader->text();
    e.Address = address_;
    return e;
}

// Shows its own message on failure, so callers need only stop when it returns false.
bool frmHolter::SaveHolterResult() {
    // Without its patient a result would be stored for no one the window could name.
    if (!header_.PatientFound) {
        ui::MsgBox(QStringLiteral("The patient of this request was not found. The result cannot be saved."),
                   ui::vbExclamation);
        return false;
    }
    // saveFailure() runs the save and returns the error text, empty when it succeeded.
    // ViewingMode_ tells the save whether it edits an existing result or stores a new one.
    const QString failure =
        saveFailure([this] { ecg::SaveHolterResult(component(Module1.CurrentUser), entries(), ViewingMode_); });
    if (!failure.isEmpty()) {
        ui::MsgBox(QStringLiteral("Data NOT Saved. Error Message: ") + failure, ui::vbOKOnly, QStringLiteral("Message"));
        return false;
    }
    // The result now exists: saving again edits it.
    ViewingMode_ = true;
    return true;
}

// After a failed save the window stays open with everything typed still in place.
void frmHolter::cmdSave_Click() {
    if (!SaveHolterResult())
        return;
    ui::MsgBox(QStringLiteral("Data Successfully Saved."), ui::vbInformation);
    Unload();
}

// Saving and printing are separate steps: the try block covers the print alone, so an error there
// leaves the saved result standing.
void frmHolter::cmdSavePrint_Click() {
    if (!SaveHolterResult())
        return;
    // Set after the save, so a message about a failed save does not appear under the hourglass.
    ui::setMousePointer(ui::vbArrowHourglass);
    try {
        // Must run before PrintHolterReport(), which is given none of the entries.
        ecg::PrepareHolterReport(*Module1.CurrentUser, entries());
        PrintHolterReport();
        ui::setMousePointer(ui::vbDefault);
    } catch (const std::exception& e) {
        // The pointer is restored before the message opens, as the user has to answer it.
        ui::setMousePointer(ui::vbDefault);
        // The result is saved; the window stays for another Save and Print, which edits it.
        ui::MsgBox(QStringLiteral("The result of request %1 was saved, but it could not be printed: %2")
                       .arg(RequestNum_.trimmed(), ui::errorText(e)),
                   ui::vbCritical);
        return;
    }
    Unload();
}

// The viewer opens without waiting and has no parent, so it stays up when cmdSavePrint_Click
// unloads this window. The user's employee code is set as the ENCODER parameter on the way.
void frmHolter::PrintHolterReport() {
    ecg::ShowEncodedEcgReport(ReportFile, ReportCaption);
}

void frmHolter::cmdExit_Click() {
    if (confirmExit())
        Unload();
}

// --- The doctor look-ups -------------------------------------------------------------------------------

void frmHolter::cmdDoctor_Click() {
    // The button searches by the name box, hence false; the Enter handler below passes the ID with
    // true. Both fill the same pair of boxes.
    pickDoctorInto(txtDoctorID, txtDoctor, txtDoctor->text(), false, NameForm::Doctor);
}

void frmHolter::cmdReader_Click() {
    pickDoctorInto(txtCardiologistID, txtReader, txtReader->text(), false, NameForm::Reader);
}

// Enter in an ID box looks the doctor up and moves on when one is found; other keys are typed.
void frmHolter::txtDoctorID_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    // Clears the Enter before the look-up, since it has been used as a command and is not input
    // for the box.
    KeyAscii = 0;
    // If no doctor is chosen, the focus stays in the box so that the ID can be corrected.
    if (pickDoctorInto(txtDoctorID, txtDoctor, txtDoctorID->text(), true, NameForm::Doctor))
        focusNextChild();
}

void frmHolter::txtCardiologistID_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    // The cardiologist is looked up by the name box, not by the typed ID.
    if (pickDoctorInto(txtCardiologistID, txtReader, txtReader->text(), false, NameForm::Reader))
        focusNextChild();
}

// Uses the same opener template as OpenECG, so a change there affects both windows.
frmHolter* OpenHolter(const QString& requestNum) {
    return openForRequest<frmHolter>(requestNum);
}
