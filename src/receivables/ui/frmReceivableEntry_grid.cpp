// The receivable entry grid: its layout, the editor laid over its cells, the Enter steps by column,
// totals, Delete and the requesting-doctor boxes.
#include "receivables/ui/frmReceivableEntry.h"

#include "charging/ChargePricing.h"
#include "charging/EntryRowAmount.h"
#include "charging/ChargingLookups.h"
#include "charging/ui/clsRevenueCode.h"
#include "charging/ui/EntryWindowParts.h"
#include "core/Module1.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"

using namespace receivables;

namespace {

const int kWidths[] = {300, 1000, 1000, 3900, 1000, 1000, 1380};
const int kLastEntryRow = 8;

} // namespace

void frmReceivableEntry::wireEntryGrid() {
    txtEntry->setRowLimit(kLastEntryRow);
    txtEntry->onEnter = [this](int&) { txtEntry_Enter(); };
    txtEntry->onLeaveCell = [this] { return txtEntry_LeaveCell(); };
    txtEntry->cellRules = [this](int row, int col) { charging::ApplyRowRules(txtEntry, row, col); };
    txtEntry->onRowLimit = [this] {
        ui::MsgBox(QStringLiteral("Data entry is limited to 8 items only."), ui::vbInformation, QString());
        cmdSave->setFocus();
    };
    ui::on(grdTable, &ui::FlexGrid::Click, this, &frmReceivableEntry::grdTable_Click);

    ui::on(cmdDelete, &QPushButton::clicked, this, &frmReceivableEntry::cmdDelete_Click);
    ui::on(cmdDoctor, &QPushButton::clicked, this, &frmReceivableEntry::cmdDoctor_Click);
    ui::onKeyPress(txtDoctorID, [this](int& KeyAscii) { txtDoctorID_KeyPress(KeyAscii); });
    ui::onKeyPress(txtDoctor, [this](int& KeyAscii) { txtDoctor_KeyPress(KeyAscii); });
    ui::on(chkStat, &QCheckBox::clicked, this, &frmReceivableEntry::chkStat_Click);
    ui::on(mshflexList, &ui::FlexGrid::Click, this, &frmReceivableEntry::mshflexList_Click);
}

clsRevenueCode& frmReceivableEntry::revenueCode() {
    if (!revenueCode_)
        revenueCode_ = std::make_unique<clsRevenueCode>();
    return *revenueCode_;
}

void frmReceivableEntry::InitEntryGrid() {
    ColumnKeyTypes = {};
    LookupColumns = {};
    grdTable->setFixedCols(1);
    grdTable->setFixedRows(1);
    grdTable->setCols(16);
    grdTable->setRows(2);
    grdTable->Clear();
    for (int c = 0; c < 7; ++c)
        grdTable->setColWidth(c, kWidths[c]);
    for (int c = 7; c <= 15; ++c)
        if (c != colStat)
            grdTable->setColWidth(c, 0);
    // The Stat column is narrower than the grid's default so that the grid fits beside its buttons.
    grdTable->setColWidth(colStat, 480);
    const QString titles[] = {QString(), "Department", "Code", "Description", "Price", "Quantity", "Amount"};
    for (int c = 0; c < 7; ++c)
        grdTable->setTextMatrix(0, c, titles[c]);
    grdTable->setTextMatrix(0, colStat, QStringLiteral("Stat"));

    txtEntry->reset();
    for (int c = 1; c <= 15; ++c)
        txtEntry->setLocked(c, !(c == colDepartment || c == colCode || c == colQuantity));
    ColumnKeyTypes[colDepartment] = ColumnKeyTypes[colCode] = 1;
    ColumnKeyTypes[colQuantity] = 2;
    ColumnKeyTypes[colPrice] = 3;
    LookupColumns[colCode] = true;
    for (int c = 1; c <= 15; ++c) {
        if (ColumnKeyTypes[c] == 1)
            txtEntry->setKeyFilter(c, ui::upperCaseKey);
        else if (ColumnKeyTypes[c] == 2)
            txtEntry->setKeyFilter(c, ui::digitsOnlyKey);
        else
            txtEntry->setKeyFilter(c, nullptr);
    }
}

receivables::EntryRows frmReceivableEntry::entryRows() const {
    EntryRows rows;
    for (int r = 0; r < grdTable->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grdTable->Cols(); ++c)
            cells << grdTable->TextMatrix(r, c);
        rows.push_back(cells);
    }
    return rows;
}

// --- The editor over the cells ----------------------------------------------------------------------------

void frmReceivableEntry::ShowCellEditor() {
    txtEntry->showOnCell();
}

void frmReceivableEntry::moveTo(int row, int col) {
    txtEntry->setCurrentCell(row, col);
}

void frmReceivableEntry::MoveToNextCell() {
    txtEntry->moveToNextCell();
}

void frmReceivableEntry::moveOn() {
    if (LookupColumns[static_cast<size_t>(grdTable->Col())]) {
        LookupCode(grdTable->Text(), cell(grdTable->Row(), colDepartment) == QLatin1String("MD"));
        return;
    }
    grdTable_LeaveCell();
    MoveToNextCell();
    txtEntry->place();
}

// A click places the editor on the clicked cell, by the cell's own row's rules.
void frmReceivableEntry::grdTable_Click() {
    txtEntry->place();
}

// --- Enter, by column ----------------------------------------------------------------------------------

void frmReceivableEntry::commitDepartment() {
    const int row = grdTable->Row();
    const bool amountLocked = txtEntry->locked(colAmount);
    txtEntry->setLocked(colAmount, true);
    clsRevenueCode& code = revenueCode();
    if (code.ValidateRevenue(cell(row, colDepartment))) {
        // Entered again, the department changes nothing in a row that holds an item of it. Another
        // department's row holds no item of the one before: its code, price and amount go.
        if (code.RevenueID() == txtEntry->arrivalText() && !cell(row, colCode).isEmpty()) {
            setCell(row, colDepartment, code.RevenueID());
        } else {
            for (int c : {colCode, colPrice, colAmount, colPriceTyped, colSpecimen, colLabSection})
                setCell(row, c, QString());
            GetTotalCharges();
            setCell(row, colDepartment, code.RevenueID());
            setCell(row, colDescription, code.Revenue());
            setCell(row, colItemList, code.WithItems());
            setCell(row, colPriceTyped, QStringLiteral("N"));
            setCell(row, colInventory, code.SearchInventory() ? QStringLiteral("Y") : QStringLiteral("N"));
            setCell(row, colLocation, code.LocationID());
        }
        if (AmountTypedByHand(code.RevenueID(), code.WithItems(), code.SearchInventory())) {
            txtEntry->setLocked(colAmount, false);
            moveTo(row, colAmount);
        } else {
            moveTo(row, colCode);
        }
    } else {
        // A department the hospital does not have, or its list left without a choice: the row is as it
        // was, its amount open as it was, so that no Save charges a department that was refused.
        txtEntry->putBack();
        txtEntry->setLocked(colAmount, amountLocked);
    }
    txtEntry->place();
}

void frmReceivableEntry::txtEntry_Enter() {
    switch (grdTable->Col()) {
    case colDepartment:
        commitDepartment();
        return;
    case colCode:
        LookupCode(grdTable->Text(), cell(grdTable->Row(), colDepartment) == QLatin1String("MD"));
        return;
    case colPrice:
        if (!commitPrice())
            return;
        break;
    case colQuantity:
        if (!commitQuantity())
            return;
        break;
    case colAmount:
        if (!commitAmount())
            return;
        break;
    case colStat:
        ApplyStatRates();
        SumGrossAmount();
        break;
    default:
        break;
    }
    moveOn();
}

// The editor leaves its cell without Enter (an arrow, a click, a button): a price, quantity, amount or
// stat is committed as Enter commits it, without moving on; a department or a code, which Enter would
// look up, and a quantity left empty get their earlier text back. A step that refuses the value says
// so: Save stops on it.
bool frmReceivableEntry::txtEntry_LeaveCell() {
    switch (grdTable->Col()) {
    case colDepartment:
    case colCode:
        txtEntry->putBack();
        return true;
    case colPrice:
        return commitPrice();
    case colQuantity:
        if (!QuantityEntered(grdTable->Row())) {
            txtEntry->putBack();
            return true;
        }
        return commitQuantity();
    case colAmount:
        return commitAmount();
    case colStat:
        ApplyStatRates();
        SumGrossAmount();
        return true;
    default:
        return true;
    }
}

bool frmReceivableEntry::commitPrice() {
    const int row = grdTable->Row();
    // Entered again as it stands, a price changes nothing: a package's price, which holds more decimals
    // than an amount, is not cut to cents under its amount.
    if (cell(row, colPrice) == txtEntry->arrivalText())
        return true;
    if (charging::RefusedNegative(txtEntry, cell(row, colPrice), QStringLiteral("Can't charge a Negative Price!")))
        return false;
    return charging::PricedOrPutBack(txtEntry, [this, row] {
        setCell(row, colPrice, charging::CellAmount(cell(row, colPrice)).toString(QStringLiteral("0.00")));
        PriceRow(row, charging::EmptyQuantity::One);
        // Priced without a quantity, the row is priced for one, which its quantity then shows.
        if (cell(row, colQuantity).isEmpty())
            setCell(row, colQuantity, QStringLiteral("1"));
    });
}

bool frmReceivableEntry::commitQuantity() {
    const int row = grdTable->Row();
    if (Module1.ClientName != QLatin1String("TRESK")) {
        txtEntry->setLocked(colPrice, !charging::IsNonFixedRateItem(Module1.connection(), cell(row, colDepartment),
                                                                   cell(row, colCode)));
    } else if (cell(row, colDepartment) == QLatin1String("LB")) {
        txtEntry->setLocked(colStat, false);
        setCell(row, colStat, chkStat->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    } else {
        txtEntry->setLocked(colStat, true);
    }
    if (!QuantityEntered(row)) {
        ui::MsgBox(QStringLiteral("Input quantity."), ui::vbExclamation, QString());
        grdTable_LeaveCell();
        moveTo(row, colQuantity);
        txtEntry->place();
        return false;
    }
    if (charging::RefusedNegative(txtEntry, txtEntry->text(),
                                  QStringLiteral("Can't charge a Negative Quantity!")) ||
        charging::RefusedQuantity(txtEntry, txtEntry->text()))
        return false;
    return charging::PricedOrPutBack(txtEntry, [this] {
        charging::CellAmount(txtEntry->text()); // a quantity beyond what an amount holds prices nothing
        ApplyStatRates();
        GetTotalCharges();
    });
}

bool frmReceivableEntry::commitAmount() {
    const int row = grdTable->Row();
    if (charging::RefusedNegative(txtEntry, cell(row, colAmount), QStringLiteral("Can't charge a Negative Amount!")))
        return false;
    return charging::PricedOrPutBack(txtEntry, [this, row] {
        setCell(row, colAmount, charging::CellAmount(cell(row, colAmount)).toString(QStringLiteral("0.00")));
        SumGrossAmount();
    });
}

bool frmReceivableEntry::QuantityEntered(int) const {
    const QString text = txtEntry->text();
    return !text.isEmpty() && text != grdTable->TextMatrix(0, colQuantity);
}

// --- Totals ----------------------------------------------------------------------------------------------

bool frmReceivableEntry::CompleteRow(int row) const {
    QStringList cells;
    for (int c = 0; c < grdTable->Cols(); ++c)
        cells << grdTable->TextMatrix(row, c);
    return receivables::CompleteRow(cells);
}

void frmReceivableEntry::SumGrossAmount() {
    txtGross->setText(AllRowsTotal(entryRows()).toString(QStringLiteral("0.00")));
}

void frmReceivableEntry::GetTotalCharges() {
    if (ListMode) {
        Money total;
        for (int r = 1; r < mshflexList->Rows(); ++r)
            total += charging::CellAmount(mshflexList->TextMatrix(r, 5));
        lblTotalCharge->setText(total.toString(QStringLiteral("###,###.00")));
        ListMode = false;
        return;
    }
    txtGross->setText(CompleteRowsTotal(entryRows(), DiscountAmount).toString(QStringLiteral("###,###.00")));
}

void frmReceivableEntry::PriceRow(int row, charging::EmptyQuantity emptyQuantity) {
    // The late charges carry no stat mark-up: their rule is the stat pass's with the box unticked.
    const std::optional<QString> amount = charging::StepAmount(
        {cell(row, colDepartment), cell(row, colCode), cell(row, colPrice), cell(row, colQuantity),
         cell(row, colAmount)},
        charging::StatPricing{}, std::nullopt, emptyQuantity);
    if (amount)
        setCell(row, colAmount, *amount);
    GetTotalCharges();
}

void frmReceivableEntry::ApplyStatRates() {
    EntryRows rows = entryRows();
    receivables::ApplyStatRates(rows);
    for (int r = 1; r < grdTable->Rows(); ++r) {
        setCell(r, colAmount, rows[static_cast<size_t>(r)][colAmount]);
        setCell(r, colStat, rows[static_cast<size_t>(r)][colStat]);
    }
}

// --- Delete ----------------------------------------------------------------------------------------------

bool frmReceivableEntry::QualifiedRow(int row) const {
    for (int c = 1; c <= 15 && c < grdTable->Cols(); ++c)
        if (!grdTable->TextMatrix(row, c).trimmed().isEmpty())
            return true;
    return false;
}

void frmReceivableEntry::cmdDelete_Click() {
    const int row = grdTable->Row();
    if (!QualifiedRow(row)) {
        ui::MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), ui::vbInformation,
                   QStringLiteral("MESSAGE"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the request?"), ui::vbQuestion + ui::vbYesNo,
                   QStringLiteral("MESSAGE")) == ui::vbYes) {
        if (grdTable->Rows() == 2) {
            txtEntry->setText(QString());
            for (int c = 1; c <= 15; ++c)
                setCell(row, c, QString());
        } else {
            grdTable->RemoveItem(row);
            txtEntry->setText(grdTable->Text());
        }
        txtEntry->markCommitted(); // the rows moved up under the editor hold what they held
    }
    for (int r = 1; r < grdTable->Rows(); ++r)
        setCell(r, 0, QString::number(r));
    // The total follows the rows that are left.
    GetTotalCharges();
}

// --- Requesting doctor -------------------------------------------------------------------------------------

void frmReceivableEntry::txtDoctorID_KeyPress(int& KeyAscii) {
    charging::DoctorIdKeyPress(KeyAscii, txtDoctorID, txtDoctor, [this] { cmdDoctor_Click(); });
}

void frmReceivableEntry::cmdDoctor_Click() {
    if (!charging::SearchRequestingDoctor(txtDoctorID, txtDoctor))
        return;
    fraExams->setEnabled(true);
    if (grdTable->isVisible())
        grdTable->setFocus();
}

void frmReceivableEntry::txtDoctor_KeyPress(int& KeyAscii) {
    KeyAscii = Module1State::UpperCaseKeyAscii(KeyAscii);
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    fraExams->setEnabled(true);
    if (grdTable->isVisible())
        grdTable->setFocus();
}

// --- Stat box and the posted-charges list -------------------------------------------------------------------

void frmReceivableEntry::chkStat_Click() {
    if (Module1.AllowNewStatRate && !cell(1, colCode).isEmpty()) {
        ApplyStatRates();
        SumGrossAmount();
    }
}

void frmReceivableEntry::mshflexList_Click() {
    cmdCancelCharge->setEnabled(true);
    cmdReprint->setEnabled(true);
}

bool frmReceivableEntry::CheckDiscountCode(const QString& code) {
    db::Recordset rs = Module1.connection().open(
        QStringLiteral("SELECT RevenueID, ItemName FROM Build_File..tbcoRevenueCode "
                       "WHERE RevenueID = ? AND recordstatus = 'A'"),
        db::Params{code});
    if (rs.empty())
        return false;
    rs.MoveFirst();
    txtDiscType->setText(rs.Fields(QStringLiteral("RevenueID")).toString());
    txtDiscTypeDesc->setText(rs.Fields(QStringLiteral("ItemName")).toString());
    return true;
}
