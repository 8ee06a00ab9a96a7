// The electrocardiogram window: the save, the print, the exit and the doctor pickers.
#include "ecg/ui/frmECG.h"

#include "core/Module1.h"
#include "core/modFunctions.h"
#include "core/ui/modFunctions_ui.h"
#include "ecg/EcgReport.h"
#include "ecg/ui/EcgControls.h"
#include "ecg/ui/EcgReportViewer.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Wait.h"

namespace {

const QString ReportFile = QStringLiteral("\\Reports\\ECGResult.rpt");
const QString ReportCaption = QStringLiteral("ELECTROCARDIGRAPHIC REPORT");

} // namespace

ecg::ECGEntries frmECG::entries() const {
    ecg::ECGEntries e;
    e.RequestNum = RequestNum_;
    e.RequestNumBox = txtRequestNum->text();
    e.HospNum = txtHospNum->text();
    e.IdNum = txtIdNum->text();
    e.ItemID = header_.ItemID;
    e.PatientType = header_.PatientType;
    e.TransDate = txtTransDate->text();
    e.ResultDate = dtpResultDate->Date();
    e.ExamTime = dtpExamTime->Time();
    e.DoctorID = txtDoctorID->text();
    e.CardiologistID = txtCardiologistID->text();
    for (int r = 0; r < ecg::ReadingCount; ++r)
        e.Readings[r] = readingText(static_cast<ecg::Reading>(r));
    e.LastName = txtLname->text();
    e.FirstName = txtFname->text();
    e.MiddleName = txtMname->text();
    e.Age = txtAge->text();
    e.Room = txtRoom->text();
    e.Doctor = txtDoctor->text();
    e.Reader = txtReader->text();
    return e;
}

bool frmECG::SaveECGResult() {
    // Without its patient a result would be stored under no hospital or ID number.
    if (!header_.PatientFound) {
        ui::MsgBox(QStringLiteral("The patient of this request was not found. The result cannot be saved."),
                   ui::vbExclamation);
        return false;
    }
    const QString failure = ecg::controls::saveFailure([this] {
        ecg::SaveECGResult(Module1.connection(), entries(), ViewingMode_, Module1.CurrentUser->employeecode());
    });
    if (!failure.isEmpty()) {
        ui::MsgBox(failure, ui::vbCritical);
        return false;
    }
    // The result now exists: saving again edits it.
    ViewingMode_ = true;
    return true;
}

void frmECG::cmdSave_Click() {
    if (!SaveECGResult())
        return;
    ui::MsgBox(QStringLiteral("Data Successfully Saved."), ui::vbInformation);
    Unload();
}

void frmECG::cmdSavePrint_Click() {
    if (!SaveECGResult())
        return;
    try {
        ui::WaitCursor wait;
        ecg::PrepareECGReport(Module1.connection(), entries(), Module1.CurrentUser->employeecode());
        modFunctions::OpenReport(report::ProgramFolder() + ReportFile, {RequestNum_.trimmed()});
        modFunctions::ShowReportViewer(false, ReportCaption, false);
    } catch (const std::exception& e) {
        // The result is saved; the window stays for another Save and Print, which edits it.
        ui::MsgBox(QStringLiteral("The result of request %1 was saved, but it could not be printed: %2")
                       .arg(RequestNum_.trimmed(), ui::errorText(e)),
                   ui::vbCritical);
        return;
    }
    Unload();
}

void frmECG::cmdExit_Click() {
    if (ecg::controls::confirmExit())
        Unload();
}

void frmECG::PrintECGReport() {
    ecg::ShowEncodedEcgReport(ReportFile, ReportCaption);
}

// --- The doctor pickers --------------------------------------------------------------------------------

using ecg::controls::NameForm;
using ecg::controls::pickDoctorInto;

void frmECG::cmdDoctor_Click() {
    pickDoctorInto(txtDoctorID, txtDoctor, txtDoctor->text(), false, NameForm::Doctor);
}

void frmECG::cmdReader_Click() {
    pickDoctorInto(txtCardiologistID, txtReader, txtReader->text(), false, NameForm::Reader);
}

void frmECG::cmdResident_Click() {
    pickDoctorInto(txtResidentID, txtResident, txtResident->text(), false, NameForm::Resident);
}

// Enter in an ID box looks the doctor up and moves on when one is found; other keys are typed.
void frmECG::txtDoctorID_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    if (pickDoctorInto(txtDoctorID, txtDoctor, txtDoctorID->text(), true, NameForm::Doctor))
        focusNextChild();
}

void frmECG::txtCardiologistID_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    if (pickDoctorInto(txtCardiologistID, txtReader, txtCardiologistID->text(), true, NameForm::Doctor))
        focusNextChild();
}

void frmECG::txtResidentID_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    // The resident is looked up by the name box, not by the typed ID.
    if (pickDoctorInto(txtResidentID, txtResident, txtResident->text(), false, NameForm::Resident))
        focusNextChild();
}
