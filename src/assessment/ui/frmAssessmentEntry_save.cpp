// Save and Save/Print: the checks, the assessment written in one transaction, the slip-number dialog
// or the slip.
#include "assessment/ui/frmAssessmentEntry.h"

#include "charging/ChargingLookups.h"
#include "charging/ui/EntryWindowParts.h"
#include "charging/ui/frmChargeSlipNo.h"
#include "core/Module1.h"
#include "core/modFunctions.h"
#include "platform/report/ReportSettings.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Wait.h"
#include "core/ui/modFunctions_ui.h"
#include "platform/components/clsCurrentUser.h"

assessment::AssessmentHeader frmAssessmentEntry::header() const {
    return {txtSname->text(), txtIdnum->text(), txtHospNum->text(), txtDoctorID->text(), txtDoctor->text()};
}

std::vector<assessment::AssessmentRow> frmAssessmentEntry::rows() const {
    std::vector<assessment::AssessmentRow> out;
    for (int r = grdTable->FixedRows(); r < grdTable->Rows(); ++r) {
        auto at = [&](int c) { return grdTable->TextMatrix(r, c); };
        out.push_back({at(colDepartment), at(colCode), at(colParticular), at(colPrice), at(colQuantity),
                       at(colAmount), at(colSpecimen)});
    }
    return out;
}

bool frmAssessmentEntry::SaveAssessment(QString& number) {
    db::Connection& c = Module1.connection();
    // A value still in the editor is part of what is saved, or put back; every step that changed a row
    // brought its amount up to date, so what is saved is what the rows show and nothing is priced here.
    if (!txtEntry->commitPending())
        return false;
    // A row that the Stat box's mark-up cannot price (its rate is missing from the settings) is refused as
    // it was at entry; the rows are only read.
    if (chkStat->isChecked())
        statPass();
    const auto entry = rows();
    // The doctor's code is taken as its Enter takes it, without the blanks around it, and saved so.
    if (txtDoctorID->text() != txtDoctorID->text().trimmed())
        txtDoctorID->setText(txtDoctorID->text().trimmed());
    if (const auto refusal = assessment::CheckAssessment(c, header(), entry)) {
        ui::MsgBox(*refusal, ui::vbExclamation, QStringLiteral("Assessment"));
        return false;
    }
    if (!RequestingDoctorNamed()) {
        ui::MsgBox(assessment::NoRequestingDoctor, ui::vbExclamation, QStringLiteral("Assessment"));
        return false;
    }
    assessment::SavedAssessment saved;
    {
        ui::WaitCursor wait;
        ui::DoEvents();
        charging::LoadHospitalSwitches(c, Module1);
        saved = assessment::SaveAssessment(c, header(), entry, Module1.CurrentUser->employeecode(),
                                           Module1.PackageCode);
    }
    // A row beyond its item's stock (the stock may have fallen since it was typed, or other rows of the item
    // take it) is refused as its quantity's Enter refuses it, and the cursor goes to that quantity.
    if (const auto& shortOfStock = saved.ShortOfStock) {
        ui::MsgBox(shortOfStock->Message, ui::vbInformation);
        txtEntry->setCurrentCell(grdTable->FixedRows() + static_cast<int>(shortOfStock->Row), colQuantity);
        EnterCell();
        return false;
    }
    if (!saved.SlipPatientClass.isEmpty())
        Module1.SlipPatientClass = saved.SlipPatientClass;
    AssessmentNumber = saved.Number;
    number = saved.Number;
    return true;
}

bool frmAssessmentEntry::RequestingDoctorNamed() {
    if (txtDoctorID->text() == QLatin1String("0") || txtDoctorID->text() == DoctorNamedBy)
        return true;
    if (!charging::SearchRequestingDoctor(txtDoctorID, txtDoctor))
        return false;
    DoctorNamedBy = txtDoctorID->text();
    return true;
}

void frmAssessmentEntry::cmdSave_Click() {
    QString number;
    if (!SaveAssessment(number))
        return;
    txtSname->clear();
    frmChargeSlipNo::get().setChargeSlip(number.trimmed());
    frmChargeSlipNo::get().Show(ui::vbModal);
    Unload();
}

void frmAssessmentEntry::cmdSavePrint_Click() {
    QString number;
    if (!SaveAssessment(number))
        return;
    // The assessment is committed by now: if its slip fails, the error is shown with the number and the
    // window closes as after a print, so its rows cannot be saved a second time under a new number. The
    // slip can be printed again from the assessment status list.
    try {
        {
            ui::WaitCursor wait;
            assessment::DumpAssessmentSlip(Module1.connection(), header(), rows(), number,
                                           Module1.CurrentUser->employeecode());
            modFunctions::OpenReport(report::ProgramFolder() + QStringLiteral("\\Reports\\ChargeSlipNew.rpt"),
                                     {Module1.HospitalCompany, Module1.HospitalAddress, number, txtIdnum->text(),
                                      QStringLiteral("1"), QStringLiteral("ORIGINAL COPY")});
        }
        modFunctions::ShowReportViewer(false, QStringLiteral("Print ChargeSlip"), false);
    } catch (const std::exception& e) {
        charging::ShowSavedThenFailed(QStringLiteral("The assessment was saved under Assessment No. ") + number, e);
    }
    txtSname->clear();
    Unload();
}
