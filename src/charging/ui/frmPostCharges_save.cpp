// Save/Print of the charge window, and the older save of one row as a generic request.
#include "charging/ui/frmPostCharges.h"

#include "charging/ChargeSave.h"
#include "charging/ChargingLookups.h"
#include "charging/ui/EntryWindowParts.h"
#include "core/Module1.h"
#include "core/MainWindow.h"
#include "core/modFunctions.h"
#include "platform/report/ReportSettings.h"
#include "platform/text/Format.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Wait.h"
#include "core/clsGlobal.h"
#include "core/ui/modFunctions_ui.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"

#include <QApplication>
#include <QRegularExpression>

void frmPostCharges::connectSave() {
    ui::on(cmdSave, &QPushButton::clicked, this, &frmPostCharges::cmdSave_Click);
}

void frmPostCharges::cmdSave_Click() {
    // A value still in the editor is part of what is saved, or put back, before anything is checked.
    if (!txtEntry->commitPending())
        return;
    bool saved = false;
    if (!charging::RequestingDoctorAtSave(txtDoctorID)) {
        ui::MsgBox("Please enter patient's requesting doctor", ui::vbExclamation, "Assessment");
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ui::DoEvents();
        try {
            saved = SaveCharges();
        } catch (const std::exception& e) {
            // Nothing of the save stays written: the user may try again with the same rows.
            QApplication::restoreOverrideCursor();
            cmdSave->setEnabled(true);
            cmdPackages->setEnabled(true);
            ui::showError(e);
            MainWindow::CheckPending();
            return;
        }
        QApplication::restoreOverrideCursor();
        if (saved) {
            // The slip is the saved patient's, whoever the reload found selected.
            try {
                modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\ChargeSlipNew.rpt",
                                         {Module1.HospitalCompany, Module1.HospitalAddress, savedSlip_, savedIdNum_,
                                          "0", "ORIGINAL COPY"});
                modFunctions::ShowReportViewer(false, "Print ChargeSlip", false);
            } catch (const std::exception& e) {
                failedAfterSave(e);
            }
        }
    }
    MainWindow::CheckPending();
    if (saved && !staysAfterSave_)
        Unload();
}

void frmPostCharges::failedAfterSave(const std::exception& e) {
    // The rows are written: none of them is offered again, and the window stays for the user to see why.
    staysAfterSave_ = true;
    charging::EmptyAfterFailedSave(txtEntry, grdTable, txtGross, cmdSave, cmdPackages,
                                   "The charges were saved under Charge Slip No. " + savedSlip_, e);
}

charging::ChargeSaveInput frmPostCharges::saveInput() const {
    charging::ChargeSaveInput in;
    in.hospNum = txtPno->text();
    in.idNum = txtId->text();
    in.room = txtRoom->text();
    in.doctor = txtDoctorID->text();
    in.patientType = PatientType;
    in.employee = Module1.CurrentUser->employeecode();
    in.lastName = txtLastName->text();
    in.firstName = txtFirstName->text();
    in.remarks = txtRemarks->toPlainText();
    in.nurseRequestMode = NurseRequestMode;
    in.allowShowDiscount = Module1.AllowShowDiscount;
    in.allowShowLabSpecimen = Module1.AllowShowLabSpecimen;
    in.statBox = chkStat->isChecked();
    in.discountBox = chkDiscount->isChecked();
    in.discountType = txtDiscType->text();
    in.discountTypeDesc = txtDiscTypeDesc->text();
    in.discountRate = txtDiscountRate->text();
    in.isForBIR = Module1.IsForBIR;
    for (int r = 1; r < grdTable->Rows(); ++r)
        in.rows.push_back(entryRow(r));
    if (in.discountBox)
        in.discountAmount = GetDiscountAmount();
    return in;
}

bool frmPostCharges::SaveCharges() {
    // What is saved is what the rows show: every step that changed a row brought its amount up to date,
    // so nothing is priced here.
    charging::ChargeSaveInput in = saveInput();
    in.serverDate = Module1.GetServerDate();
    clsGlobal& trail = *Module1.SharedGlobal;
    in.audit = [&trail, employee = in.employee](const QString& remark) {
        trail.SaveAuditTrail_UserLogFile("GC", employee, remark);
    };

    cmdSave->setEnabled(false);
    cmdPackages->setEnabled(false);
    charging::ChargeSave save(Module1.connection(), Module1.DrugComponent->Drug);
    const charging::ChargeSaveResult result = save.run(in);
    if (result.refused != charging::SaveRefusal::None) {
        cmdSave->setEnabled(true);
        cmdPackages->setEnabled(true);
        const QString message = charging::ChargeSave::message(result.refused, result.refusedRow);
        if (result.refused == charging::SaveRefusal::BeyondStock) {
            // Refused as its quantity's Enter refuses it; the cursor goes to that quantity.
            ui::MsgBox(message, ui::vbInformation);
            txtEntry->setCurrentCell(1 + result.refusedIndex, colQuantity);
            placeEditor();
        } else {
            ui::MsgBox(message, result.refused == charging::SaveRefusal::ZeroAmount ? ui::vbOKOnly : ui::vbExclamation);
            grdTable->setFocus();
        }
        return false;
    }

    // Committed: from here a failure says what was saved and offers nothing again.
    savedSlip_ = result.slip;
    savedIdNum_ = in.idNum;
    staysAfterSave_ = false;
    Module1.IsForBIR = result.isForBIR;
    Module1.PrintChargeSlipNo = result.slip;
    if (!result.chargeSlipFormat.isEmpty())
        Module1.ChargeSlipFormat = result.chargeSlipFormat;
    if (!result.slipPatientClass.isEmpty())
        Module1.SlipPatientClass = result.slipPatientClass;
    lblChargeslip->setText(result.slip);

    // The window's load steps run again before the slip is printed and the window goes.
    try {
        Form_Load();
        cmdSave->setEnabled(false);
        cmdPackages->setEnabled(false);
    } catch (const std::exception& e) {
        failedAfterSave(e);
    }
    return true;
}

// ---- The older save of one row as a generic request (nothing calls it) -----------------------------------

QString frmPostCharges::GetNextResultID() {
    // The master table's name comes from the module's settings; it is checked to be a table name
    // before it becomes part of the statement.
    static const QRegularExpression tableName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\.\\.?[A-Za-z_][A-Za-z0-9_]*$"));
    if (!tableName.match(Module1.MasterTable).hasMatch())
        throw db::Error(3021, "frmPostCharges", "The master table is not set.");
    const db::Recordset rs = Module1.connection().open(
        "SELECT MAX(ResultID) + 1 AS NextID FROM " + Module1.MasterTable, {});
    if (rs.Eof())
        return {};
    const db::Value next = rs.Fields("NextID");
    return next.isNull() ? QStringLiteral("0") : next.toString();
}

void frmPostCharges::SaveAsGenericRequest() {
    db::Connection& c = Module1.connection();
    const int row = olderPathRow_;
    const db::Recordset counter = c.open("SELECT NurseRequestCtr FROM Clinical_Area..tbGenericModuleSettings", {});
    const QString requestNum = counter.Eof() ? QString() : "GR" + counter.Fields("NurseRequestCtr").toString();
    olderPathResultID_ = GetNextResultID();
    // The date goes in as a date-time, so the master's dates stay one kind of value.
    const QDateTime when = Module1.ServerDate;
    c.execute("INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, "
              "Refnum, Amount, UserID, RoomID, DoctorID, PatientType, requestnum, ResultID, recordstatus) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {txtPno->text(), txtId->text(), when, cell(row, colDepartment), cell(row, colCode),
               cell(row, colQuantity), Module1.PrintChargeSlipNo.trimmed(), cell(row, colAmount),
               Module1.CurrentUser->employeecode(), txtRoom->text(), txtDoctorID->text(), txtInOut->text(),
               requestNum, olderPathResultID_, "X"});
    c.exec("Clinical_Area..spGeneric_SaveChargePrint",
           {cell(row, colCode), cell(row, colAmount), cell(row, colQuantity), cell(row, colDepartment),
            cell(row, colDescription)});
    c.execute("INSERT INTO Clinical_Area..tbGenericOAEResults (ResultID) VALUES (?)", {olderPathResultID_});
    AppendChargingRows();
    db::ThrowIfErrors(c);
}

void frmPostCharges::AppendChargingRows() {
    db::Connection& c = Module1.connection();
    const int row = olderPathRow_;
    c.exec("Clinical_Area..spGeneric_AppendCharging",
           {txtPno->text(), txtId->text(), cell(row, colCode), cell(row, colAmount), cell(row, colQuantity),
            fmt::Format(Module1.ServerDate, "MM/DD/YYYY hh:mm:ss AM/PM"), cell(row, colDepartment), "X",
            Module1.CurrentUser->employeecode(), cell(row, colDescription), txtInOut->text(), "D", txtRoom->text(),
            QString(), txtDoctorID->text(), Module1.PrintChargeSlipNo.trimmed(), QString()});
    db::ThrowIfErrors(c);
}
