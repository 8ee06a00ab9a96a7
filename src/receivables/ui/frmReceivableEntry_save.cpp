// Save/Print of the receivable entry: the requesting doctor's check, the save, the slip.
#include "receivables/ui/frmReceivableEntry.h"

#include "charging/ChargingLookups.h"
#include "charging/ui/EntryWindowParts.h"
#include "core/Module1.h"
#include "core/MainWindow.h"
#include "core/modFunctions.h"
#include "platform/components/clsDrug.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Wait.h"
#include "receivables/ReceivableSave.h"
#include "receivables/ui/frmReceivable.h"
#include "core/clsGlobal.h"
#include "core/ui/modFunctions_ui.h"
#include "platform/components/clsCurrentUser.h"

using namespace receivables;

bool frmReceivableEntry::SaveCharges() {
    // What is saved is what the rows show: every step that changed a row brought its amount up to date,
    // so nothing is priced here.
    ReceivableSaveInput in;
    in.hospNum = txtPno->text();
    in.idNum = txtId->text();
    in.room = txtRoom->text();
    in.doctor = txtDoctorID->text();
    in.lastName = txtLastName->text();
    in.firstName = txtFirstName->text();
    in.remarks = txtRemarks->toPlainText();
    in.patientType = PatientType;
    in.employee = Module1.CurrentUser->employeecode();
    in.nurseRequestMode = NurseRequestMode;
    in.discountBox = chkDiscount->isChecked();
    in.allowShowLabSpecimen = Module1.AllowShowLabSpecimen;
    in.isForBIR = Module1.IsForBIR;
    const EntryRows rows = entryRows();
    in.rows.assign(rows.begin() + 1, rows.end());
    in.audit = [](const QString& remark) {
        Module1.SharedGlobal->SaveAuditTrail_UserLogFile(QStringLiteral("GC"), Module1.CurrentUser->employeecode(),
                                                         remark);
    };
    in.serverDate = Module1.GetServerDate();

    const ReceivableSaveResult result = receivables::SaveCharges(Module1.connection(), Module1.DrugComponent->Drug, in);
    if (result.refused != receivables::SaveRefusal::None) {
        ui::MsgBox(RefusalMessage(result.refused, result.refusedRow),
                   result.refused == receivables::SaveRefusal::ZeroAmount ? ui::vbOKOnly : ui::vbExclamation, QString());
        if (result.refused == receivables::SaveRefusal::BlankCharge)
            grdTable->setFocus();
        return false;
    }
    // Committed: from here a failure says what was saved and offers nothing again.
    Module1.IsForBIR = result.isForBIR;
    if (result.isForBIR) {
        Module1.ChargeSlipFormat = result.chargeSlipFormat;
        Module1.SlipPatientClass = result.slipPatientClass;
    }
    Module1.PrintChargeSlipNo = result.slip;
    SavedIdNum = in.idNum;
    staysAfterSave_ = false;
    // Loaded again for the same patient: empty, ready for the next slip.
    try {
        Opening();
    } catch (const std::exception& e) {
        failedAfterSave(e);
    }
    return true;
}

void frmReceivableEntry::failedAfterSave(const std::exception& e) {
    // The rows are written: none of them is offered again, and the window stays for the user to see why.
    staysAfterSave_ = true;
    charging::EmptyAfterFailedSave(txtEntry, grdTable, txtGross, cmdSave, cmdPackages,
                                   QStringLiteral("The charges were saved under Charge Slip No. ") +
                                       Module1.PrintChargeSlipNo,
                                   e);
}

void frmReceivableEntry::cmdSave_Click() {
    // A value still in the editor is part of what is saved, or put back, before anything is checked.
    if (!txtEntry->commitPending())
        return;
    if (!charging::RequestingDoctorAtSave(txtDoctorID)) {
        ui::MsgBox(QStringLiteral("Please enter patient's requesting doctor"), ui::vbExclamation,
                   QStringLiteral("Assessment"));
    } else {
        bool saved = false;
        {
            ui::WaitCursor wait;
            ui::DoEvents();
            saved = SaveCharges();
        }
        if (saved && !staysAfterSave_) {
            try {
                modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\ChargeSlipNew.rpt",
                                         {Module1.HospitalCompany, Module1.HospitalAddress, Module1.PrintChargeSlipNo,
                                          SavedIdNum, QStringLiteral("0")});
                modFunctions::ShowReportViewer(false, QStringLiteral("Print ChargeSlip"), false);
            } catch (const std::exception& e) {
                failedAfterSave(e);
            }
            if (!staysAfterSave_)
                Unload();
        }
    }
    MainWindow::CheckPending();
    // The list searches again when it is open; a closed list is not brought back for it.
    if (frmReceivable::loaded())
        frmReceivable::get().ReceivableList();
}

void frmReceivableEntry::SaveAsGenericRequest() {
    GenericRequest r;
    r.hospNum = txtPno->text();
    r.idNum = txtId->text();
    r.room = txtRoom->text();
    r.patientType = txtInOut->text();
    r.doctor = txtDoctorID->text();
    r.employee = Module1.CurrentUser->employeecode();
    r.slip = Module1.PrintChargeSlipNo;
    r.serverDate = Module1.ServerDate;
    const EntryRows rows = entryRows();
    if (GenericRequestRow >= 0 && GenericRequestRow < static_cast<int>(rows.size()))
        r.cells = rows[static_cast<size_t>(GenericRequestRow)];
    receivables::SaveAsGenericRequest(Module1.connection(), r);
}
