// The receivable entry's posted charges (list, total, cancel, reprint), the package button and the
// discount controls, which the window carries but never shows.
#include "receivables/ui/frmReceivableEntry.h"

#include "charging/ChargePricing.h"
#include "charging/PostedCharges.h"
#include "charging/ui/EntryWindowParts.h"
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

// Wires two ways to cancel a posted charge, the button and a double click on the list, whose
// handlers both end in cancelSelectedLine. The list button fills mshflexList, and cancel and
// reprint then work from its current row. The discount controls work on the entry grid instead:
// they leave their result in DiscountAmount, which GetTotalCharges reads when it totals the grid.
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

// Refills the list for the patient in the two number boxes and the current revenue code. It does
// not touch the total, so a caller that needs one calls GetTotalCharges afterwards.
void frmReceivableEntry::Get_Charges() {
    charging::FillPostedList(
        mshflexList, txtMessage,
        charging::ListAllCharges(Module1.connection(), txtPno->text(), txtId->text(), Module1.RevenueCode));
}

void frmReceivableEntry::cmdListofCharges_Click() {
    // GetTotalCharges reads this flag to add up the posted list into lblTotalCharge rather than
    // the entry grid into txtGross, and clears it again. It therefore has to be set anew for each
    // listing, and the list must be filled before the total is taken.
    ListMode = true;
    Get_Charges();
    GetTotalCharges();
}

bool frmReceivableEntry::hasPostedCharge() const {
    // Row 0 is the heading, so a list with charges has a row 1 with a slip number in column 6. The
    // row and column counts are tested first so that the cell is read only when it exists.
    return mshflexList->Rows() > 1 && mshflexList->Cols() > 6 && !mshflexList->TextMatrix(1, 6).isEmpty();
}

bool frmReceivableEntry::CheckCancelCharges(const QString& revenueID, const QString& itemID, const QString& refNum) {
    return charging::CheckCancelCharges(Module1.connection(), txtId->text(), revenueID, itemID, refNum);
}

bool frmReceivableEntry::HasCreditEntries(const QString& refNum, const QString& idNum) {
    return charging::HasCreditEntries(Module1.connection(), refNum, idNum);
}

bool frmReceivableEntry::alreadyCancelled() {
    // Tests the line selected in the list, not the first one; a true result makes the cancel
    // button stop.
    return charging::SaidAlreadyCancelled(Module1.connection(), txtId->text(),
                                          charging::PostedLineAt(mshflexList, mshflexList->Row()));
}

void frmReceivableEntry::cmdCancelCharge_Click() {
    // The order matters: the already-cancelled test reads a list line and queries the database, so
    // it runs only once the list is known to hold a charge.
    if (!hasPostedCharge() || alreadyCancelled())
        return;
    cancelSelectedLine(charging::CancelStart::Button);
    GetTotalCharges();
}

void frmReceivableEntry::mshflexList_DblClick() {
    // No already-cancelled test here: an item on several lines of a slip is cancelled line by line, each
    // line while its amount is no more than what is still charged of the item.
    if (!hasPostedCharge())
        return;
    cancelSelectedLine(charging::CancelStart::DoubleClick);
}

void frmReceivableEntry::cancelSelectedLine(charging::CancelStart start) {
    // The line is taken out of the list before anything else, because a successful cancel refills
    // the list and the current row may then hold another charge.
    const charging::PostedLine line = charging::PostedLineAt(mshflexList, mshflexList->Row());
    charging::CancelContext context;
    context.HospNum = txtPno->text();
    context.IdNum = txtId->text();
    context.Room = txtRoom->text();
    context.EmployeeCode = Module1.CurrentUser->employeecode();
    // This window books every credit line as an out-patient's and reverses the listed quantity as it is.
    context.BillingPatientClass = QStringLiteral("O");
    context.NegateStockQuantity = false;
    // A false result leaves the list as it is; only a cancel that went through is followed by a
    // fresh read of the charges.
    if (!charging::ConfirmAndCancel(Module1.connection(), Module1.DrugComponent->Drug, context, line, start))
        return;
    Get_Charges();
}

void frmReceivableEntry::cmdReprint_Click() {
    if (!hasPostedCharge())
        return;
    // The slip number exactly as listed.
    modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\ChargeSlipNew.rpt",
                             {Module1.HospitalCompany, Module1.HospitalAddress,
                              mshflexList->TextMatrix(mshflexList->Row(), 6), txtId->text()});
    // The viewer comes second: OpenReport has to name the report and its values before there is
    // anything to show.
    modFunctions::ShowReportViewer(false, QStringLiteral("Print ChargeSlip"), false);
}

void frmReceivableEntry::cmdPackages_Click() {
    frmOPDPackage& packages = frmOPDPackage::get();
    // The opener and charge type are set before Show, since a modal Show returns only when the
    // window is closed and later settings would come too late for it.
    packages.Opener = this;
    packages.ChargesType = QStringLiteral("Assessment");
    packages.Show(ui::vbModal, this);
}

// --- Discount controls (never shown) -------------------------------------------------------------------------

Money frmReceivableEntry::GetDiscountAmount() const {
    // Worked out from the grid rows each time; it does not read the DiscountAmount member that
    // GetDiscount sets.
    return receivables::GetDiscountAmount(entryRows());
}

void frmReceivableEntry::GetDiscount() {
    // Text that is not a number, an empty box included, converts to 0, which gives a discount of
    // 0.00 while the box is ticked.
    const double rate = txtDiscountRate->text().toDouble();
    for (int r = 1; r < grdTable->Rows(); ++r) {
        if (!CompleteRow(r))
            continue;
        const Money gross =
            charging::PriceTimes(cell(r, colPrice), charging::CellNumber(cell(r, colQuantity)));
        // The rate is a percentage: with the box ticked, a gross of 500.00 at a rate of 10 gives
        // 500.00 * 0.10 = 50.00.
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
    // Cleared before the total is taken, because GetTotalCharges passes DiscountAmount to the sum
    // and would otherwise still count the old discount.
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
    // The discount is computed before the total, which reads it.
    GetDiscount();
    GetTotalCharges();
    if (!NurseRequestMode)
        txtEntry->setFocus();
}

void frmReceivableEntry::txtDiscType_KeyPress(int& KeyAscii) {
    if (KeyAscii == ui::vbKeyEscape) {
        // Zeroing the key swallows Escape, so the text box does not handle it as well.
        KeyAscii = 0;
        fraDiscount->setVisible(false);
        chkDiscount->setChecked(false);
        // setChecked does not emit clicked, the signal chkDiscount is wired to, so the handler is
        // called by hand to drop the discount and renew the total.
        chkDiscount_Click();
        return;
    }
    KeyAscii = ui::upperCaseKey(KeyAscii);
}

void frmReceivableEntry::cmdDiscSearch_Click() {
    // A known active code fills the type and its description straight away. Otherwise the modal
    // list opens with the typed text as its starting item name, and the rate box gets the focus
    // once it closes.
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
    // A doctor number of 0 skips the search and goes to the name box, where a name can be typed by
    // hand; anything else, an empty box included, starts the search.
    if (txtDoctorID->text().trimmed() != QLatin1String("0"))
        cmdDoctor_Click();
    else
        txtDoctor->setFocus();
}
