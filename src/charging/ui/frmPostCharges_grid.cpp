// The entry grid of the charge window: the cell editor's rules, the Enter step of each column, moving
// on from cell to cell, and the requesting doctor above the grid.
#include "charging/ui/frmPostCharges.h"

#include "charging/ChargePricing.h"
#include "charging/ChargeSave.h"
#include "charging/ChargeWindowHelpers.h"
#include "charging/ChargingLookups.h"
#include "charging/PricingHelpers.h"
#include "charging/ui/clsRevenueCode.h"
#include "charging/ui/EntryWindowParts.h"
#include "core/Module1.h"
#include "platform/text/Format.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsDrug.h"

void frmPostCharges::connectEvents() {
    ui::on(grdTable, &ui::FlexGrid::Click, this, &frmPostCharges::grdTable_Click);
    txtEntry->cellRules = [this](int row, int col) { charging::ApplyRowRules(txtEntry, row, col); };
    txtEntry->onEnter = [this](int& KeyAscii) { txtEntry_KeyPress(KeyAscii); };
    txtEntry->onLeaveCell = [this] { return txtEntry_LeaveCell(); };
    txtEntry->onRowLimit = [this] {
        ui::MsgBox("Data entry is limited to 8 items only.", ui::vbInformation);
        cmdSave->setFocus();
    };
    ui::onKeyPress(txtDoctorID, [this](int& KeyAscii) { txtDoctorID_KeyPress(KeyAscii); });
    ui::onKeyPress(txtDoctor, [this](int& KeyAscii) { txtDoctor_KeyPress(KeyAscii); });
    ui::on(cmdDoctor, &QPushButton::clicked, this, &frmPostCharges::cmdDoctor_Click);
    ui::on(cmdExit, &QPushButton::clicked, this, &frmPostCharges::cmdExit_Click);
    ui::on(chkStat, &QCheckBox::clicked, this, &frmPostCharges::chkStat_Click);
    ui::on(chkDiscount, &QCheckBox::clicked, this, &frmPostCharges::chkDiscount_Click);
    ui::on(cmdDiscount, &QPushButton::clicked, this, &frmPostCharges::cmdDiscount_Click);
    ui::on(cmdDiscSearch, &QPushButton::clicked, this, &frmPostCharges::cmdDiscSearch_Click);
    ui::onKeyPress(txtDiscType, [this](int& KeyAscii) { txtDiscType_KeyPress(KeyAscii); });
    connectSave();
    connectPosted();
}

clsRevenueCode& frmPostCharges::RevenueValidator() {
    if (!revenueValidator_)
        revenueValidator_ = std::make_unique<clsRevenueCode>();
    return *revenueValidator_;
}

bool frmPostCharges::hasFixedRate(int row) const {
    return !charging::IsNonFixedRateItem(Module1.connection(), cell(row, colDepartment), cell(row, colCode));
}

bool frmPostCharges::typedAmountDepartment(const QString& department, bool withItems, bool searchInventory) const {
    return charging::AmountTypedByHand(department, withItems ? QStringLiteral("Y") : QString(),
                                       searchInventory);
}

// ---- Placing the editor ------------------------------------------------------------------------------

void frmPostCharges::grdTable_EnterCell() {
    txtEntry->place();
}

void frmPostCharges::ShowCellEditor() {
    txtEntry->showOnCell();
}

void frmPostCharges::placeEditor() {
    txtEntry->place();
}

void frmPostCharges::leaveAndMoveOn() {
    MoveToNextCell();
    placeEditor();
}

// A click places the editor on the clicked cell, by the cell's own row's rules.
void frmPostCharges::grdTable_Click() {
    placeEditor();
}

void frmPostCharges::MoveToNextCell() {
    txtEntry->moveToNextCell();
}

bool frmPostCharges::QuantityEntered(int) const {
    return !txtEntry->text().isEmpty();
}

void frmPostCharges::SumGrossAmount() {
    Money sum;
    for (int r = 1; r < grdTable->Rows(); ++r)
        sum += charging::CellAmount(cell(r, colAmount));
    txtGross->setText(sum.toString("0.00"));
}

// ---- Enter, column by column --------------------------------------------------------------------------

void frmPostCharges::txtEntry_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    const int col = grdTable->Col();
    switch (col) {
    case colDepartment:
        enterDepartment();
        return; // the department step places the editor itself
    case colPrice:
        if (!enterPrice())
            return;
        break;
    case colQuantity:
        if (!enterQuantity())
            return;
        break;
    case colAmount:
        if (!enterAmount())
            return;
        break;
    case colStat:
        enterStat();
        break;
    default:
        break;
    }
    if (col < ColumnCount && ColumnLookup[static_cast<size_t>(col)])
        LookupCode(grdTable->Text(), cell(grdTable->Row(), colDepartment) == QLatin1String("MD"));
    else
        leaveAndMoveOn();
}

// The editor leaves its cell without Enter (an arrow, a click, a button): a price, quantity, amount or
// stat is committed through its Enter step without moving on; a department or a code, which Enter would
// look up, and a quantity left empty get their earlier text back, so that the row never shows a value
// its other cells do not follow. A step that refuses the value says so: Save stops on it.
bool frmPostCharges::txtEntry_LeaveCell() {
    switch (grdTable->Col()) {
    case colDepartment:
    case colCode:
        txtEntry->putBack();
        return true;
    case colPrice:
        return enterPrice();
    case colQuantity:
        if (!QuantityEntered(grdTable->Row())) {
            txtEntry->putBack();
            return true;
        }
        return enterQuantity();
    case colAmount:
        return enterAmount();
    case colStat:
        enterStat();
        return true;
    default:
        return true; // the dosage and the spare column keep what is typed
    }
}

void frmPostCharges::enterDepartment() {
    const int row = grdTable->Row();
    const bool amountLocked = ColumnLocked(colAmount);
    setColumnLocked(colAmount, true);
    int next = colDepartment;
    const QString typed = cell(row, colDepartment);
    const bool unchanged = typed == txtEntry->arrivalText() && !cell(row, colCode).isEmpty();
    const charging::ChargeEntryRow entry = entryRow(row);
    clsRevenueCode& revenue = RevenueValidator();
    if (entry.handedOver && typed.trimmed() == entry.handedOver->department.trimmed()) {
        // A handed-over row's department put back is its request's again, whatever the user may type.
        if (!unchanged)
            restoreRequest(row, *entry.handedOver);
        next = colCode;
    } else if (revenue.ValidateRevenue(typed)) {
        // Entered again, the department changes nothing in a row that holds an item of it. Another
        // department's row holds no item of the one before: a typed row's code, price and amount go.
        if (revenue.RevenueID() == txtEntry->arrivalText() && !cell(row, colCode).isEmpty()) {
            setCell(row, colDepartment, revenue.RevenueID());
        } else {
            if (!entry.handedOver)
                for (int col : {colCode, colPrice, colAmount, colPriceFlag, colSpecimen, colLabSection, colDosage})
                    setCell(row, col, QString());
            setCell(row, colDepartment, revenue.RevenueID());
            setCell(row, colDescription, revenue.Revenue());
            setCell(row, colItemList, revenue.WithItems());
            setCell(row, colPriceFlag, "N");
            setCell(row, colInventory, revenue.SearchInventory() ? "Y" : "N");
            setCell(row, colLocation, revenue.LocationID());
            GetTotalCharges();
        }
        if (typedAmountDepartment(revenue.RevenueID(), revenue.WithItems() == QLatin1String("Y"),
                                  revenue.SearchInventory())) {
            setColumnLocked(colAmount, false);
            next = colAmount;
        } else {
            next = colCode;
        }
    } else {
        // A department the hospital does not have, or its list left without a choice: the row is as it
        // was, its amount open as it was, so that no Save charges a department that was refused.
        txtEntry->putBack();
        setColumnLocked(colAmount, amountLocked);
    }
    txtEntry->setCurrentCell(row, next);
    placeEditor();
}

void frmPostCharges::restoreRequest(int row, const charging::HandedOverRequest& request) {
    const bool itsItem = cell(row, colCode) == request.code;
    for (int col = colDepartment; col < ColumnCount; ++col) {
        if (col == colQuantity || col == colAmount || col == colStat || col == colDiscount)
            continue;
        // While its code is another, only the department and what goes with it are the request's.
        if (!itsItem && col != colDepartment && col != colItemList && col != colPriceFlag && col != colInventory &&
            col != colLocation)
            continue;
        setCell(row, col, request.cells[static_cast<size_t>(col)]);
    }
    if (itsItem)
        PriceRow(row);
}

bool frmPostCharges::enterPrice() {
    const int row = grdTable->Row();
    // Entered again as it stands, a price changes nothing: a package's price, which holds more decimals
    // than an amount, is not cut to cents under its amount.
    if (cell(row, colPrice) == txtEntry->arrivalText())
        return true;
    if (charging::RefusedNegative(txtEntry, cell(row, colPrice), "Can't charge a Negative Price!"))
        return false;
    return charging::PricedOrPutBack(txtEntry, [this, row] {
        setCell(row, colPrice, charging::CellAmount(cell(row, colPrice)).toString("0.00"));
        // A handed-over row whose price is left as it came keeps the amount requested.
        PriceRow(row, charging::EmptyQuantity::One);
        // Priced without a quantity, the row is priced for one, which its quantity then shows.
        if (cell(row, colQuantity).isEmpty())
            setCell(row, colQuantity, QStringLiteral("1"));
    });
}

bool frmPostCharges::enterQuantity() {
    db::Connection& c = Module1.connection();
    const int row = grdTable->Row();

    if (Module1.ClientName != QLatin1String("TRESK")) {
        if (!hasFixedRate(row)) {
            setColumnLocked(colPrice, false);
        } else {
            setColumnLocked(colPrice, true);
            setColumnLocked(colDosage, true);
        }
    } else if (cell(row, colDepartment) == QLatin1String("LB")) {
        setColumnLocked(colStat, false);
        setCell(row, colStat, chkStat->isChecked() ? "Y" : "N");
    } else {
        setColumnLocked(colStat, true);
    }

    if (!QuantityEntered(row)) {
        ui::MsgBox("Input quantity.", ui::vbExclamation);
        txtEntry->setCurrentCell(row, colQuantity);
        placeEditor();
        return false;
    }
    if (charging::RefusedNegative(txtEntry, txtEntry->text(), "Can't charge a Negative Quantity!") ||
        charging::RefusedQuantity(txtEntry, txtEntry->text()))
        return false;

    if (!QuantityWithinStock(row, txtEntry->text())) {
        txtEntry->setText("1"); // the editor shows what the cell now holds
        return false;
    }

    // The formulary question is about this row's own medicine, asked whatever the hospital's switch says.
    const Tolmera::clsDrugItem& drug = Module1.DrugComponent->Drug;
    if (!drug.DrugCode.isEmpty() && cell(row, colCode).trimmed() == drug.DrugCode.trimmed() &&
        charging::FormularyQuestionNeeded(c, drug.DrugCode, txtId->text())) {
        PNFAnswer = ui::MsgBox(charging::FormularyQuestion(drug.DrugName), ui::vbYesNo + ui::vbQuestion);
        if (PNFAnswer == ui::vbNo) {
            for (int col : {colCode, colDescription, colPrice, colQuantity, colAmount})
                setCell(row, col, QString());
            txtEntry->setText(QString());
            GetTotalCharges();
            return false;
        }
    }

    return charging::PricedOrPutBack(txtEntry, [this] {
        charging::CellAmount(txtEntry->text()); // a quantity beyond what an amount holds prices nothing
        ApplyStatRates();
        GetTotalCharges();
    });
}

bool frmPostCharges::QuantityWithinStock(int row, const QString& quantity) {
    if (quantity.trimmed().isEmpty())
        return true; // no quantity yet: the quantity's own step asks for one
    const std::optional<double> onHand =
        charging::StockExceeded(Module1.connection(), cell(row, colDepartment), cell(row, colCode),
                                fmt::Val(quantity.trimmed()), Module1.LocationID);
    if (!onHand)
        return true;
    ItemOnHand = *onHand;
    ui::MsgBox(charging::ChargeSave::message(charging::SaveRefusal::BeyondStock,
                                             charging::ChargeSave::onHandText(*onHand)),
               ui::vbInformation);
    // The row never keeps more than the stock: its quantity becomes 1, and the amounts follow it.
    setCell(row, colQuantity, "1");
    ApplyStatRates();
    GetTotalCharges();
    return false;
}

bool frmPostCharges::enterAmount() {
    const int row = grdTable->Row();
    if (charging::RefusedNegative(txtEntry, cell(row, colAmount), "Can't charge a Negative Amount!"))
        return false;
    return charging::PricedOrPutBack(txtEntry, [this, row] {
        setCell(row, colAmount, charging::CellAmount(cell(row, colAmount)).toString("0.00"));
        SumGrossAmount();
    });
}

void frmPostCharges::enterStat() {
    ApplyStatRates();
    SumGrossAmount();
}

// ---- The code cell ------------------------------------------------------------------------------------

void frmPostCharges::LookupCode(const QString& code, bool doctorFeeRow) {
    std::array<bool, 3> kept{};
    if (doctorFeeRow) {
        kept = {ColumnLocked(colPrice), ColumnLocked(colQuantity), ColumnLocked(colAmount)};
        setColumnLocked(colPrice, true);
        setColumnLocked(colQuantity, true);
        setColumnLocked(colAmount, false);
    } else {
        setColumnLocked(colQuantity, false);
        setColumnLocked(colAmount, true);
    }
    const int row = grdTable->Row();
    if (grdTable->Col() == colCode) {
        if (doctorFeeRow) {
            if (LookupDoctorFee(code)) {
                MoveToAmountCell();
                ShowCellEditor();
                return;
            }
            ui::MsgBox("Invalid Code", ui::vbOKOnly);
            // The row keeps the doctor it had: a refused code is never charged with its fee.
            txtEntry->putBack();
        } else {
            const charging::ChargeEntryRow entry = entryRow(row);
            if (entry.handedOver && entry[colDepartment] == entry.handedOver->department &&
                code.trimmed() == entry.handedOver->code.trimmed()) {
                // A handed-over row's code entered again is its request's; put back, the row is its
                // request again. Either way it is not looked up and priced afresh.
                if (code != txtEntry->arrivalText())
                    restoreRequest(row, *entry.handedOver);
                HideCellEditor();
                leaveAndMoveOn();
                return;
            }
            QString typed = code;
            if (LookupItem(typed)) {
                PriceRow(row);
                QuantityWithinStock(row, cell(row, colQuantity)); // a quantity typed before holds to this item's stock
                HideCellEditor();
                leaveAndMoveOn();
            } else if (InventoryItemFound) {
                const Tolmera::clsDrugItem& drug = Module1.DrugComponent->Drug;
                if (drug.Invent.StockOnHand <= 0) {
                    ui::MsgBox(drug.DrugName + " has no stocks left. The system can't process the specified item.",
                               ui::vbCritical, "Notification");
                    grdTable->Refresh();
                    txtEntry->setText(QString());
                    for (int col : {colCode, colDescription, colPrice})
                        setCell(row, col, QString());
                    return;
                }
                PriceRow(row);
                QuantityWithinStock(row, cell(row, colQuantity));
                HideCellEditor();
                leaveAndMoveOn();
            }
        }
    }
    if (doctorFeeRow) {
        setColumnLocked(colPrice, kept[0]);
        setColumnLocked(colQuantity, kept[1]);
        setColumnLocked(colAmount, kept[2]);
    }
}

// ---- The requesting doctor ----------------------------------------------------------------------------

void frmPostCharges::txtDoctorID_KeyPress(int& KeyAscii) {
    HandleDoctorIdKey(KeyAscii);
}

void frmPostCharges::HandleDoctorIdKey(int& KeyAscii) {
    charging::DoctorIdKeyPress(KeyAscii, txtDoctorID, txtDoctor, [this] { cmdDoctor_Click(); });
}

void frmPostCharges::cmdDoctor_Click() {
    if (!charging::SearchRequestingDoctor(txtDoctorID, txtDoctor))
        return;
    if (grdTable->isVisible())
        grdTable->setFocus();
}

void frmPostCharges::txtDoctor_KeyPress(int& KeyAscii) {
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        if (grdTable->isVisible())
            grdTable->setFocus();
        return;
    }
    KeyAscii = Module1State::UpperCaseKeyAscii(KeyAscii);
}

// ---- Helpers of the window ----------------------------------------------------------------------------

void frmPostCharges::GetStockOnHand(const QString& itemCode, const QString& location) {
    ItemOnHand = 0;
    ItemOnHand = charging::GetStockOnHand(Module1.connection(), itemCode, location);
}

bool frmPostCharges::LoadRequestingDoctor(const QString& doctorId) {
    const auto name = charging::LoadRequestingDoctor(Module1.connection(), doctorId);
    if (!name)
        return false;
    txtDoctor->setText(*name);
    txtDoctorID->setText(doctorId);
    return true;
}

QString frmPostCharges::GetBarcodePrefix(const QString& labSection) {
    return charging::GetBarcodePrefix(Module1.connection(), labSection);
}
