// The totals of the charge window, its row tests and the percentage discount (whose check box sits
// in a frame that the window never shows).
#include "charging/ui/frmPostCharges.h"

#include "charging/ChargePricing.h"
#include "charging/ChargeSave.h"
#include "charging/ui/frmDiscountType.h"
#include "core/Module1.h"
#include "platform/text/Format.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"

// Copies columns 1 to colAmount into a ChargeEntryRow and lets its complete() decide. The totals
// and the discount skip a row that fails here, so a half-typed row adds nothing.
bool frmPostCharges::CompleteRow(int row) const {
    charging::ChargeEntryRow entry;
    for (int c = 1; c <= colAmount; ++c)
        entry[c] = cell(row, c);
    return entry.complete();
}

// One non-blank cell is enough, a looser test than CompleteRow: a half-typed row can be deleted
// though it is not totalled. Column 0 is left out because it holds the row number.
bool frmPostCharges::QualifiedRow(int row) const {
    for (int c = 1; c < grdTable->Cols(); ++c)
        if (!cell(row, c).trimmed().isEmpty())
            return true;
    return false;
}

// ListTotalMode works for one call: set beforehand, it makes this sum column 5 of the posted list
// into lblTotalCharge and is then cleared, so the next call totals the entry rows into txtGross.
// TotalCharges holds whichever sum ran last.
void frmPostCharges::GetTotalCharges() {
    TotalCharges = Money();
    if (ListTotalMode) {
        for (int r = 1; r < mshflexList->Rows(); ++r)
            TotalCharges += charging::CellAmount(mshflexList->TextMatrix(r, 5));
        lblTotalCharge->setText(TotalCharges.toString("###,###.00"));
        ListTotalMode = false;
        return;
    }
    for (int r = 1; r < grdTable->Rows(); ++r) {
        if (!CompleteRow(r))
            continue;
        TotalCharges += charging::CellAmount(cell(r, colAmount));
        // Unticking the discount zeroes DiscountAmount but leaves the discount cells filled; this
        // test keeps them out of the total. An amount of 500.00 with 50.00 discount counts as
        // 450.00, and as 500.00 again once unticked.
        if (!DiscountAmount.isZero())
            TotalCharges -= charging::CellAmount(cell(r, colDiscount));
    }
    txtGross->setText(TotalCharges.toString("###,###.00"));
}

// Works from price times quantity, not from the amount column: 125.50 x 3 at 10 percent gives
// 37.65.
void frmPostCharges::GetDiscount() {
    const double rate = fmt::Val(txtDiscountRate->text());
    Money sum;
    for (int r = 1; r < grdTable->Rows(); ++r) {
        if (!CompleteRow(r))
            continue;
        const Money base =
            charging::PriceTimes(cell(r, colPrice), charging::CellNumber(cell(r, colQuantity)));
        const QString discount = (base * (rate / 100.0)).toString("#####0.00");
        setCell(r, colDiscount, discount);
        // Adds the rounded text just written, so DiscountAmount equals the sum of the cells shown.
        sum += Money::parse(discount);
    }
    DiscountAmount = sum;
}

// Adds up the cells instead of returning DiscountAmount, so a row deleted since the discount was
// applied no longer counts. saveInput asks for it only while the box is ticked.
double frmPostCharges::GetDiscountAmount() const {
    Money sum;
    for (int r = 1; r < grdTable->Rows(); ++r) {
        if (!CompleteRow(r))
            continue;
        // A row entered after the discount was applied carries none yet: it counts as no discount.
        const QString discount = cell(r, colDiscount);
        if (!discount.trimmed().isEmpty())
            sum += Money::parse(fmt::Format(db::Value(discount), "#####0.00"));
    }
    return Money::parse(sum.toString("#####0.00")).toDouble();
}

// Both boxes stay as they were when no active code matches; cmdDiscSearch_Click then hands the
// typed text to the dialog.
bool frmPostCharges::CheckDiscountCode(const QString& code) {
    const db::Recordset rs = Module1.connection().open(
        "SELECT RevenueID, ItemName FROM Build_File..tbCoRevenueCode WHERE RevenueID = ? AND recordstatus = 'A'",
        {code});
    if (rs.Eof())
        return false;
    txtDiscType->setText(rs.Fields("RevenueID").toString());
    txtDiscTypeDesc->setText(rs.Fields("ItemName").toString());
    return true;
}

// Ticking only opens the frame; nothing is deducted until cmdDiscount_Click. Unticking must zero
// DiscountAmount before the total is redone.
void frmPostCharges::chkDiscount_Click() {
    if (!chkDiscount->isChecked()) {
        DiscountAmount = Money();
        fraDiscount->hide();
        GetTotalCharges();
        return;
    }
    fraDiscount->show();
    txtDiscType->setFocus();
}

void frmPostCharges::txtDiscType_KeyPress(int& KeyAscii) {
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        focusNextChild();
        return;
    }
    if (KeyAscii == ui::vbKeyEscape) {
        KeyAscii = 0;
        fraDiscount->hide();
        chkDiscount->setChecked(false);
        // setChecked does not emit clicked, so the handler is called directly to drop the
        // discount.
        chkDiscount_Click();
        return;
    }
    KeyAscii = Module1State::UpperCaseKeyAscii(KeyAscii);
}

void frmPostCharges::cmdDiscSearch_Click() {
    if (!CheckDiscountCode(txtDiscType->text())) {
        frmDiscountType& types = frmDiscountType::get();
        types.Opener = this;
        types.setItemName(txtDiscType->text());
        types.Show(ui::vbModal);
    }
    txtDiscountRate->setFocus();
}

void frmPostCharges::cmdDiscount_Click() {
    if (txtDiscType->text().trimmed().isEmpty()) {
        ui::MsgBox("Please specify Discount Type!", ui::vbOKOnly);
        txtDiscType->setFocus();
        return;
    }
    fraDiscount->hide();
    // Must come before the total, which reads the cells and the DiscountAmount set here.
    GetDiscount();
    GetTotalCharges();
    if (!NurseRequestMode)
        txtEntry->setFocus();
}

void frmPostCharges::chkStat_Click() {
    // Only the first entry row's code is looked at to tell whether there is anything to reprice.
    if (Module1.AllowNewStatRate && !cell(1, colCode).isEmpty()) {
        ApplyStatRates();
        SumGrossAmount();
    }
}
