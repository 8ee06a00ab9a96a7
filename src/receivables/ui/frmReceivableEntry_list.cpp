// The receivable entry's posted charges (list, total, cancel, reprint), the package button and the
// discount controls, which the window carries but never shows.
#include "receivables/ui/frmReceivableEntry.h"

#include "charging/ChargePricing.h"
#include "charging/PostedCharges.h"
#include "charging/ui/frmDiscountType.h"
#include "charging/ui/frmOPDPackage.h"
#include "core/Module1.h"
#include "core/modFunctions.h"
#include "platform/report/ReportSettings.h"
#include "platform/components/clsDrug.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/components/clsCurrentUser.h"
#include "receivables/ReceivableSave.h"
#include "core/ui/modFunctions_ui.h"

using namespace receivables;

namespace {

const QString kListFormat =
    QStringLiteral("  |<Dept. |<Item. #|< Item   Description    |<Qty.|<Amount |<ChargeSlip #");
const int kListWidths[] = {1, 800, 800, 3900, 600, 1000, 800, 1600};

} // namespace

void frmReceivableEntry::wirePostedList() {
    ui::on(cmdListofCharges, &QPushButton::clicked, this, &frmReceivableEntry::cmdListofCharges_Click);
    ui::on(cmdCancelCharge, &QPushButton::clicked, this, &frmReceivableEntry::cmdCancelCharge_Click);
    ui::on(mshflexList, &ui::FlexGrid::DblClick, this, &frmReceivableEntry::mshflexList_DblClick);
    ui::on(cmdReprint, &QPushButton::clicked, this, &frmReceivableEntry::cmdReprint_Click);
    ui::on(cmdPackages, &QPushButton::clicked, this, &frmReceivableEntry::cmdPackages_Click);
    ui::on(chkDiscount, &QCheckBox::clicked, this, &frmReceivableEntry::chkDiscount_Click);
    ui::on(cmdDiscount, &QPushButton::clicked, this, &frmReceivableEntry::cmdDiscount_Click);
    ui::on(cmdDiscSearch, &QPushButton::clicked, this, &frmReceivableEntry::cmdDiscSearch_Click);
    ui::onKeyPress(txtDiscType, [this](int& KeyAscii) { txtDiscType_KeyPress(KeyAscii); });
    ui::enterMovesFocus(txtDiscType);
}

void frmReceivableEntry::Get_Charges() {
    mshflexList->Clear();
    mshflexList->setRows(2);
    mshflexList->setFormatString(kListFormat);
    mshflexList->setCols(8);
    for (int c = 0; c < 8; ++c)
        mshflexList->setColWidth(c, kListWidths[c]);
    const db::Recordset rs =
        charging::ListAllCharges(Module1.connection(), txtPno->text(), txtId->text(), Module1.RevenueCode);
    mshflexList->bind(rs);
    // The list keeps its own titles over the procedure's field names.
    const QStringList titles = kListFormat.split(QLatin1Char('|'));
    for (int c = 1; c < titles.size(); ++c)
        mshflexList->setTextMatrix(0, c, titles[c].mid(1));
    if (mshflexList->Rows() <= 1) {
        txtMessage->setVisible(true);
        mshflexList->setEnabled(false);
    } else {
        txtMessage->setVisible(false);
        mshflexList->setEnabled(true);
        mshflexList->setRow(1);
    }
}

void frmReceivableEntry::cmdListofCharges_Click() {
    ListMode = true;
    Get_Charges();
    GetTotalCharges();
}

bool frmReceivableEntry::hasPostedCharge() const {
    return mshflexList->Rows() > 1 && mshflexList->Cols() > 6 && !mshflexList->TextMatrix(1, 6).isEmpty();
}

bool frmReceivableEntry::CheckCancelCharges(const QString& revenueID, const QString& itemID, const QString& refNum) {
    return charging::CheckCancelCharges(Module1.connection(), txtId->text(), revenueID, itemID, refNum);
}

bool frmReceivableEntry::HasCreditEntries(const QString& refNum, const QString& idNum) {
    return charging::HasCreditEntries(Module1.connection(), refNum, idNum);
}

void frmReceivableEntry::cmdCancelCharge_Click() {
    if (!hasPostedCharge())
        return;
    const int row = mshflexList->Row();
    if (CheckCancelCharges(mshflexList->TextMatrix(row, 1), mshflexList->TextMatrix(row, 2),
                           mshflexList->TextMatrix(row, 6))) {
        ui::MsgBox(QStringLiteral("You have already Cancelled this item!"), ui::vbOKOnly, QStringLiteral("MESSAGE"));
        return;
    }
    mshflexList_DblClick();
    GetTotalCharges();
}

void frmReceivableEntry::mshflexList_DblClick() {
    if (!hasPostedCharge())
        return;
    const int row = mshflexList->Row();
    auto column = [&](int c) { return c < mshflexList->Cols() ? mshflexList->TextMatrix(row, c) : QString(); };
    charging::PostedLine line;
    line.Department = column(1);
    line.ItemCode = column(2);
    line.Quantity = column(4);
    line.Amount = column(5);
    line.ChargeSlip = column(6);
    line.Location = column(9);
    db::Connection& conn = Module1.connection();
    const QString zero = QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!");
    if (const std::optional<Money> left = charging::RemainingToCancel(conn, txtId->text(), line);
        left && *left <= Money()) {
        ui::MsgBox(zero, ui::vbCritical, QStringLiteral("Message"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure you want to Cancel this Charge?"), ui::vbQuestion + ui::vbYesNo,
                   QString()) != ui::vbYes)
        return;
    charging::CancelContext context;
    context.HospNum = txtPno->text();
    context.IdNum = txtId->text();
    context.Room = txtRoom->text();
    context.EmployeeCode = Module1.CurrentUser->employeecode();
    // This window books every credit line as an out-patient's and reverses the listed quantity as it is.
    context.BillingPatientClass = QStringLiteral("O");
    context.NegateStockQuantity = false;
    switch (charging::CancelPostedLine(conn, Module1.DrugComponent->Drug, context, line)) {
    case charging::CancelResult::AlreadyCancelled:
        ui::MsgBox(QStringLiteral("You have already Cancelled this item!"), ui::vbOKOnly, QStringLiteral("MESSAGE"));
        return;
    case charging::CancelResult::NothingLeft:
        ui::MsgBox(zero, ui::vbCritical, QStringLiteral("Message"));
        return;
    case charging::CancelResult::Cancelled:
        break;
    }
    Get_Charges();
}

void frmReceivableEntry::cmdReprint_Click() {
    if (!hasPostedCharge())
        return;
    // The slip number exactly as listed.
    modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\ChargeSlipNew.rpt",
                             {Module1.HospitalCompany, Module1.HospitalAddress,
                              mshflexList->TextMatrix(mshflexList->Row(), 6), txtId->text()});
    modFunctions::ShowReportViewer(false, QStringLiteral("Print ChargeSlip"), false);
}

void frmReceivableEntry::cmdPackages_Click() {
    frmOPDPackage& packages = frmOPDPackage::get();
    packages.Opener = this;
    packages.ChargesType = QStringLiteral("Assessment");
    packages.Show(ui::vbModal, this);
}

// --- Discount controls (never shown) -------------------------------------------------------------------------

Money frmReceivableEntry::GetDiscountAmount() const {
    return receivables::GetDiscountAmount(entryRows());
}

void frmReceivableEntry::GetDiscount() {
    const double rate = txtDiscountRate->text().toDouble();
    for (int r = 1; r < grdTable->Rows(); ++r) {
        if (!CompleteRow(r))
            continue;
        const Money gross = charging::CellAmount(cell(r, colPrice)) * charging::CellNumber(cell(r, colQuantity));
        const Money discount = chkDiscount->isChecked() ? gross * (rate / 100.0) : gross;
        setCell(r, colDiscount, discount.toString(QStringLiteral("#####0.00")));
        DiscountAmount = discount;
    }
}

void frmReceivableEntry::chkDiscount_Click() {
    if (chkDiscount->isChecked()) {
        fraDiscount->setVisible(true);
        txtDiscType->setFocus();
        return;
    }
    DiscountAmount = Money();
    fraDiscount->setVisible(false);
    GetTotalCharges();
}

void frmReceivableEntry::cmdDiscount_Click() {
    if (txtDiscType->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please specify Discount Type!"), ui::vbOKOnly, QString());
        txtDiscType->setFocus();
        return;
    }
    fraDiscount->setVisible(false);
    GetDiscount();
    GetTotalCharges();
    if (!NurseRequestMode)
        txtEntry->setFocus();
}

void frmReceivableEntry::txtDiscType_KeyPress(int& KeyAscii) {
    if (KeyAscii == ui::vbKeyEscape) {
        KeyAscii = 0;
        fraDiscount->setVisible(false);
        chkDiscount->setChecked(false);
        chkDiscount_Click();
        return;
    }
    KeyAscii = ui::upperCaseKey(KeyAscii);
}

void frmReceivableEntry::cmdDiscSearch_Click() {
    if (!CheckDiscountCode(txtDiscType->text())) {
        frmDiscountType& types = frmDiscountType::get();
        types.Opener = this;
        types.setItemName(txtDiscType->text());
        types.Show(ui::vbModal, this);
    }
    txtDiscountRate->setFocus();
}

// --- Procedures without a caller ----------------------------------------------------------------------------

QString frmReceivableEntry::GetNextResultID() {
    return receivables::NextResultID(Module1.connection(), Module1.MasterTable);
}

void frmReceivableEntry::HandleDoctorIdKey(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) {
        KeyAscii = Module1State::UpperCaseKeyAscii(KeyAscii);
        return;
    }
    if (txtDoctorID->text().trimmed() != QLatin1String("0"))
        cmdDoctor_Click();
    else
        txtDoctor->setFocus();
}
