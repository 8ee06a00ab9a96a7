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
    QString failure;
    {
        ui::WaitCursor wait;
        try {
            ecg::SaveECGResult(Module1.connection(), entries(), ViewingMode_, Module1.CurrentUser->employeecode());
        } catch (const std::exception& e) {
            failure = ui::errorText(e);
        }
    }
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
    if (ui::MsgBox(QStringLiteral("Changes will be ignored! Do you wish to exit?"), ui::vbYesNo + ui::vbExclamation,
                   QStringLiteral("Warning")) != ui::vbNo)
        Unload();
}

void frmECG::PrintECGReport() {
    report::Report& r = ecg::OpenEcgReport(ReportFile);
    for (report::ParameterField& p : r.ParameterFields()) {
        if (p.Name.toUpper() == QLatin1String("ENCODER")) {
            p.ClearCurrentValueAndRange();
            p.AddCurrentValue(Module1.CurrentUser->employeecode());
        }
    }
    ecg::ShowEcgReport(ReportCaption);
}

// --- The doctor pickers --------------------------------------------------------------------------------

using ecg::controls::pickDoctor;

void frmECG::cmdDoctor_Click() {
    if (const Vistrel::clsDoctor* d = pickDoctor(txtDoctor->text(), false)) {
        txtDoctor->setText(ecg::DoctorName(d->FirstName, d->LastName));
        txtDoctorID->setText(d->ResultCode);
    }
}

void frmECG::cmdReader_Click() {
    if (const Vistrel::clsDoctor* d = pickDoctor(txtReader->text(), false)) {
        txtCardiologistID->setText(d->ResultCode);
        txtReader->setText(ecg::ReaderName(d->FirstName, d->MiddleName, d->LastName));
    }
}

void frmECG::cmdResident_Click() {
    if (const Vistrel::clsDoctor* d = pickDoctor(txtResident->text(), false)) {
        txtResidentID->setText(d->ResultCode);
        txtResident->setText(ecg::ResidentName(d->FirstName, d->LastName));
    }
}

// Enter in an ID box looks the doctor up and moves on when one is found; other keys are typed.
void frmECG::txtDoctorID_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    if (const Vistrel::clsDoctor* d = pickDoctor(txtDoctorID->text(), true)) {
        txtDoctor->setText(ecg::DoctorName(d->FirstName, d->LastName));
        txtDoctorID->setText(d->ResultCode);
        focusNextChild();
    }
}

void frmECG::txtCardiologistID_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    if (const Vistrel::clsDoctor* d = pickDoctor(txtCardiologistID->text(), true)) {
        txtCardiologistID->setText(d->ResultCode);
        txtReader->setText(ecg::DoctorName(d->FirstName, d->LastName));
        focusNextChild();
    }
}

void frmECG::txtResidentID_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    // The resident is looked up by the name box, not by the typed ID.
    if (const Vistrel::clsDoctor* d = pickDoctor(txtResident->text(), false)) {
        txtResident->setText(ecg::ResidentName(d->FirstName, d->LastName));
        txtResidentID->setText(d->ResultCode);
        focusNextChild();
    }
}
