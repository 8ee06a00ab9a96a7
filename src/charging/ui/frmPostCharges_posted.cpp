// The charges already posted for the patient (list, total, cancel, reprint) and two buttons of the
// entry side: the package dialog and the deletion of an entry row.
#include "charging/ui/frmPostCharges.h"

#include "charging/PostedCharges.h"
#include "charging/ui/EntryWindowParts.h"
#include "charging/ui/frmOPDPackage.h"
#include "core/Module1.h"
#include "core/modFunctions.h"
#include "platform/components/clsDrug.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportSettings.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "core/clsGlobal.h"
#include "core/ui/modFunctions_ui.h"
#include "platform/components/clsCurrentUser.h"

void frmPostCharges::connectPosted() {
    ui::on(cmdListofCharges, &QPushButton::clicked, this, [this] { cmdListofCharges_Click(); });
    ui::on(mshflexList, &ui::FlexGrid::Click, this, [this] { mshflexList_Click(); });
    ui::on(mshflexList, &ui::FlexGrid::DblClick, this, [this] { mshflexList_DblClick(); });
    ui::on(cmdCancelCharge, &QPushButton::clicked, this, [this] { cmdCancelCharge_Click(); });
    ui::on(cmdReprint, &QPushButton::clicked, this, [this] { cmdReprint_Click(); });
    ui::on(cmdPackages, &QPushButton::clicked, this, [this] { cmdPackages_Click(); });
    ui::on(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
}

// ---- The list -----------------------------------------------------------------------------------------

void frmPostCharges::Get_Charges() {
    charging::FillPostedList(
        mshflexList, txtMessage,
        charging::ListAllCharges(Module1.connection(), txtPno->text(), txtId->text(), Module1.RevenueCode));
}

void frmPostCharges::cmdListofCharges_Click() {
    ListTotalMode = true;
    Get_Charges();
    GetTotalCharges();
}

void frmPostCharges::mshflexList_Click() {
    cmdCancelCharge->setEnabled(true);
    cmdReprint->setEnabled(true);
}

bool frmPostCharges::onPostedLine() const {
    const int row = mshflexList->Row();
    return row >= 1 && row < mshflexList->Rows() && mshflexList->Cols() > 6 &&
           !mshflexList->TextMatrix(row, 6).trimmed().isEmpty();
}

QString frmPostCharges::listCell(int col) const {
    return col < mshflexList->Cols() ? mshflexList->TextMatrix(mshflexList->Row(), col) : QString();
}

// ---- Cancelling ---------------------------------------------------------------------------------------

bool frmPostCharges::CheckCancelCharges(const QString& revenueID, const QString& itemID, const QString& refNum) {
    return charging::CheckCancelCharges(Module1.connection(), txtId->text(), revenueID, itemID, refNum);
}

bool frmPostCharges::HasCreditEntries(const QString& refNum, const QString& idNum) {
    return charging::HasCreditEntries(Module1.connection(), refNum, idNum);
}

void frmPostCharges::cmdCancelCharge_Click() {
    if (!onPostedLine() || alreadyCancelled())
        return;
    cancelSelectedLine(charging::CancelStart::Button);
    GetTotalCharges();
}

void frmPostCharges::mshflexList_DblClick() {
    // No already-cancelled test here: an item on several lines of a slip is cancelled line by line, each
    // line while its amount is no more than what is still charged of the item.
    if (!onPostedLine())
        return;
    cancelSelectedLine(charging::CancelStart::DoubleClick);
}

charging::PostedLine frmPostCharges::selectedLine() const {
    return charging::PostedLineAt(mshflexList, mshflexList->Row());
}

bool frmPostCharges::alreadyCancelled() {
    return charging::SaidAlreadyCancelled(Module1.connection(), txtId->text(), selectedLine());
}

void frmPostCharges::cancelSelectedLine(charging::CancelStart start) {
    charging::CancelContext context;
    context.HospNum = txtPno->text();
    context.IdNum = txtId->text();
    context.Room = txtRoom->text();
    context.EmployeeCode = Module1.CurrentUser->employeecode();
    context.BillingPatientClass = txtId->text().trimmed().endsWith(QLatin1Char('B')) ? QStringLiteral("O") : QStringLiteral("I");
    context.NegateStockQuantity = true;
    if (!charging::ConfirmAndCancel(Module1.connection(), Module1.DrugComponent->Drug, context,
                                    selectedLine(), start))
        return;
    // The list and its total show the reversal at once.
    ListTotalMode = true;
    Get_Charges();
    GetTotalCharges();
}

// ---- Reprint ------------------------------------------------------------------------------------------

void frmPostCharges::cmdReprint_Click() {
    if (!onPostedLine())
        return;
    const QString slip = listCell(6).trimmed();
    Module1.SharedGlobal->SaveAuditTrail_UserLogFile(QStringLiteral("GC"), Module1.CurrentUser->employeecode(),
                                                     QStringLiteral("Re-Print Chargeslip : ") + slip);
    modFunctions::OpenReport(report::ProgramFolder() + QStringLiteral("\\Reports\\ChargeSlipNew.rpt"),
                             {Module1.HospitalCompany, Module1.HospitalAddress, slip, txtId->text().trimmed(),
                              QString(), QStringLiteral("REPRINT COPY")});
    modFunctions::ShowReportViewer(false, QStringLiteral("Print ChargeSlip"), false);
}

// ---- Packages and row deletion ------------------------------------------------------------------------

void frmPostCharges::cmdPackages_Click() {
    frmOPDPackage& packages = frmOPDPackage::get();
    packages.Opener = this;
    packages.ChargesType = QStringLiteral("Post Charges");
    packages.Show(ui::vbModal);

    grdTable->setRow(grdTable->Rows() - 1);
    grdTable->setCol(colDepartment);
    grdTable_EnterCell();
    // Hidden until the user goes back to the grid.
    txtEntry->hide();
}

void frmPostCharges::cmdDelete_Click() {
    const int row = grdTable->Row();
    if (!QualifiedRow(row)) {
        ui::MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), ui::vbInformation,
                   QStringLiteral("MESSAGE"));
        return;
    }
    const bool deleting = ui::MsgBox(QStringLiteral("Are you sure to delete the request?"),
                                     ui::vbQuestion + ui::vbYesNo, QStringLiteral("MESSAGE")) == ui::vbYes;
    if (deleting) {
        if (grdTable->Rows() < 3) {
            txtEntry->setText(QString());
            for (int c = 1; c < grdTable->Cols(); ++c)
                setCell(row, c, QString());
        } else {
            grdTable->RemoveItem(row);
            txtEntry->setText(grdTable->Text());
            // The rows below moved up under the editor: it goes with the current cell, or is put away
            // when that cell's column takes no typing, so it never shows one cell's text over another.
            if (txtEntry->isVisible()) {
                if (txtEntry->locked(grdTable->Col()))
                    txtEntry->hide();
                else
                    txtEntry->layOver();
            }
        }
    }
    for (int r = 1; r < grdTable->Rows(); ++r)
        setCell(r, 0, QString::number(r));
    // The total follows the rows left.
    if (deleting)
        GetTotalCharges();
}
