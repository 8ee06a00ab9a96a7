// The entry grid's editing: the Enter step of each column, the code dispatch, the doctor boxes, the
// total and the stat pass.
#include "assessment/ui/frmAssessmentEntry.h"

#include "assessment/AssessmentEntry.h"
#include "assessment/AssessmentSave.h"
#include "charging/ChargeWindowHelpers.h"
#include "charging/ChargingLookups.h"
#include "charging/EntryRowAmount.h"
#include "charging/PricingHelpers.h"
#include "charging/RatePremiums.h"
#include "charging/ui/EntryWindowParts.h"
#include "core/Module1.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsDrug.h"

namespace {

QString twoDecimals(const QString& cellText) {
    return charging::CellAmount(cellText).toString(QStringLiteral("0.00"));
}

} // namespace

void frmAssessmentEntry::EnterCell() {
    txtEntry->place();
}

void frmAssessmentEntry::ShowCellEditor() {
    txtEntry->showOnCell();
}

bool frmAssessmentEntry::moveToNextCell() {
    return txtEntry->moveToNextCell();
}

void frmAssessmentEntry::MoveToNextCell() {
    moveToNextCell();
}

void frmAssessmentEntry::MoveToAmountCell() {
    txtEntry->setCurrentCell(grdTable->Row(), colAmount);
}

bool frmAssessmentEntry::QuantityEntered(int) const {
    return !txtEntry->text().isEmpty();
}

void frmAssessmentEntry::SumGrossAmount() {
    Money total;
    for (int i = grdTable->FixedRows(); i < grdTable->Rows(); ++i)
        total += charging::CellAmount(grdTable->TextMatrix(i, colAmount));
    txtGross->setText(total.toString(QStringLiteral("0.00")));
}

void frmAssessmentEntry::txtEntry_Enter(int& KeyAscii) {
    const int col = grdTable->Col();
    switch (col) {
    case colDepartment: {
        const bool amountLocked = LockedColumns(colAmount);
        setLocked(colAmount, true);
        if (!revenueCode_)
            revenueCode_ = std::make_unique<clsRevenueCode>();
        if (revenueCode_->ValidateRevenue(cell(colDepartment))) {
            const clsRevenueCode& rv = *revenueCode_;
            // Entered again, the department changes nothing in a row that holds an item of it. Another
            // department's row holds no item of the one before: its code, price and amount go.
            if (rv.RevenueID() == txtEntry->arrivalText() && !cell(colCode).isEmpty()) {
                setCell(colDepartment, rv.RevenueID());
            } else {
                for (int c : {colCode, colPrice, colAmount, colPriceFlag, colSpecimen, colLabSection})
                    setCell(c, QString());
                SumGrossAmount();
                setCell(colDepartment, rv.RevenueID());
                setCell(colParticular, rv.Revenue());
                setCell(colWithItems, rv.WithItems());
                setCell(colPriceFlag, QStringLiteral("N"));
                setCell(colInventory, rv.SearchInventory() ? QStringLiteral("Y") : QStringLiteral("N"));
                setCell(colLocation, rv.LocationID());
            }
            const bool amountTyped =
                charging::AmountTypedByHand(cell(colDepartment), rv.WithItems(), rv.SearchInventory());
            if (amountTyped)
                setLocked(colAmount, false);
            txtEntry->setCurrentCell(grdTable->Row(), amountTyped ? colAmount : colCode);
        } else {
            // A department the hospital does not have, or its list left without a choice: the row is as
            // it was, its amount open as it was, so that no Save assesses a department that was refused.
            txtEntry->putBack();
            setLocked(colAmount, amountLocked);
        }
        EnterCell();
        KeyAscii = 0;
        return;
    }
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

    // Next cell: the code column looks the code up; the others move on.
    if (LookupColumns[static_cast<size_t>(grdTable->Col())]) {
        LookupCode(cell(grdTable->Col()), cell(colDepartment) == QLatin1String("MD"));
        return;
    }
    if (moveToNextCell())
        EnterCell();
}

// The editor leaves its cell without Enter (an arrow, a click, a button): a price, quantity, amount or
// stat is committed through its Enter step without moving on; a department or a code, which Enter would
// look up, and a quantity left empty get their earlier text back. A step that refuses the value says
// so: Save stops on it.
bool frmAssessmentEntry::txtEntry_LeaveCell() {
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

bool frmAssessmentEntry::commitPrice() {
    // Entered again as it stands, a price changes nothing: a package's price, which holds more decimals
    // than an amount, is not cut to cents under its amount.
    if (cell(colPrice) == txtEntry->arrivalText())
        return true;
    if (charging::RefusedNegative(txtEntry, cell(colPrice), QStringLiteral("Can't charge a Negative Price!")))
        return false;
    return charging::PricedOrPutBack(txtEntry, [this] {
        setCell(colPrice, twoDecimals(cell(colPrice)));
        PriceRow(charging::EmptyQuantity::One);
        // Priced without a quantity, the row is priced for one, which its quantity then shows.
        if (cell(colQuantity).isEmpty())
            setCell(colQuantity, QStringLiteral("1"));
    });
}

bool frmAssessmentEntry::commitQuantity() {
    db::Connection& c = Module1.connection();
    // The hospital's own rule: a laboratory row takes the stat mark from the SAT box.
    if (Module1.ClientName == QLatin1String("TRESK")) {
        if (cell(colDepartment) == QLatin1String("LB")) {
            setLocked(colStat, false);
            setCell(colStat, chkStat->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        } else {
            setLocked(colStat, true);
        }
    } else {
        setLocked(colPrice, !charging::IsNonFixedRateItem(c, cell(colDepartment), cell(colCode)));
    }
    if (!QuantityEntered(grdTable->Row())) {
        ui::MsgBox(QStringLiteral("Input quantity."), ui::vbExclamation);
        txtEntry->setCurrentCell(grdTable->Row(), colQuantity);
        EnterCell();
        return false;
    }
    if (charging::RefusedNegative(txtEntry, txtEntry->text(),
                                  QStringLiteral("Can't charge a Negative Quantity!")) ||
        charging::RefusedQuantity(txtEntry, txtEntry->text()))
        return false;
    if (!QuantityWithinStock(txtEntry->text())) {
        txtEntry->setText(QStringLiteral("1")); // the editor shows what the cell now holds
        return false;
    }
    return charging::PricedOrPutBack(txtEntry, [this] {
        charging::CellAmount(txtEntry->text()); // a quantity beyond what an amount holds prices nothing
        ApplyStatRates();
        SumGrossAmount();
    });
}

bool frmAssessmentEntry::QuantityWithinStock(const QString& quantity) {
    if (quantity.trimmed().isEmpty())
        return true; // no quantity yet: the quantity's own step asks for one
    const std::optional<double> onHand =
        charging::StockExceeded(Module1.connection(), cell(colDepartment), cell(colCode),
                                fmt::Val(quantity.trimmed()), Module1.LocationID);
    if (!onHand)
        return true;
    OnHandQuantity = *onHand;
    ui::MsgBox(assessment::StockMessage(*onHand), ui::vbInformation);
    // The row never keeps more than the stock: its quantity becomes 1, and the amounts follow it.
    setCell(colQuantity, QStringLiteral("1"));
    ApplyStatRates();
    SumGrossAmount();
    return false;
}

bool frmAssessmentEntry::commitAmount() {
    if (charging::RefusedNegative(txtEntry, cell(colAmount), QStringLiteral("Can't charge a Negative Amount!")))
        return false;
    return charging::PricedOrPutBack(txtEntry, [this] {
        setCell(colAmount, twoDecimals(cell(colAmount)));
        SumGrossAmount();
    });
}

void frmAssessmentEntry::LookupCode(const QString& code, bool professionalFee) {
    std::array<bool, 3> noted{};
    if (professionalFee) {
        noted = {LockedColumns(colPrice), LockedColumns(colQuantity), LockedColumns(colAmount)};
        setLocked(colPrice, true);
        setLocked(colQuantity, true);
        setLocked(colAmount, false);
    } else {
        setLocked(colQuantity, false);
        setLocked(colAmount, true);
    }
    if (grdTable->Col() == colCode) {
        if (professionalFee) {
            if (LookupDoctorFee(code)) {
                MoveToAmountCell();
                ShowCellEditor();
                return;
            }
            ui::MsgBox(QStringLiteral("Invalid Code"));
            // The row keeps the doctor it had: a refused code is never assessed with its fee.
            txtEntry->putBack();
        } else {
            QString typed = code;
            if (LookupItem(typed)) {
                PriceRow();
                QuantityWithinStock(cell(colQuantity)); // a quantity typed before holds to this item's stock
                HideCellEditor();
                if (moveToNextCell())
                    EnterCell();
            } else if (DrugFound) {
                const Tolmera::clsDrugItem& drug = Module1.DrugComponent->Drug;
                if (drug.Invent.StockOnHand <= 0) {
                    ui::MsgBox(drug.DrugName +
                                   QStringLiteral(" has no stocks left. The system can't process the specified item."),
                               ui::vbCritical, QStringLiteral("Notification"));
                    grdTable->Refresh();
                    txtEntry->setText(QString());
                    setCell(colCode, QString());
                    setCell(colParticular, QString());
                    setCell(colPrice, QString());
                    return;
                }
                PriceRow();
                QuantityWithinStock(cell(colQuantity));
                HideCellEditor();
                if (moveToNextCell())
                    EnterCell();
            }
        }
    }
    if (professionalFee) {
        setLocked(colPrice, noted[0]);
        setLocked(colQuantity, noted[1]);
        setLocked(colAmount, noted[2]);
    }
}

bool frmAssessmentEntry::LookupDoctorFee(const QString& code) {
    Vistrel::clsCodeSearch& search = *Module1.CodeSearch;
    search.SearchMode = true;
    if (!search.SearchListing(code, Vistrel::csDoctor))
        return false;
    const Vistrel::clsDoctor& d = search.DoctorRecord;
    setCell(colCode, d.ResultCode);
    setCell(colParticular, QStringLiteral("(PF) DR. ") + d.LastName + QStringLiteral(", ") + d.FirstName);
    setCell(colPrice, QString());
    setCell(colQuantity, QString());
    return true;
}

void frmAssessmentEntry::txtDoctorID_KeyPress(int& KeyAscii) {
    charging::DoctorIdKeyPress(KeyAscii, txtDoctorID, txtDoctor, [this] { cmdDoctor_Click(); });
}

void frmAssessmentEntry::txtDoctor_KeyPress(int& KeyAscii) {
    KeyAscii = Module1State::UpperCaseKeyAscii(KeyAscii);
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        if (grdTable->isVisible())
            grdTable->setFocus();
    }
}

void frmAssessmentEntry::PriceRow(charging::EmptyQuantity emptyQuantity) {
    const std::optional<QString> amount = charging::StepAmount(
        {cell(colDepartment), cell(colCode), cell(colPrice), cell(colQuantity), cell(colAmount)},
        charging::StatPricingOf(Module1.connection(), chkStat->isChecked(), Module1.AllowAssessmentRateG),
        std::nullopt, emptyQuantity);
    if (amount)
        setCell(colAmount, *amount);
    SumGrossAmount();
}

std::vector<std::optional<assessment::StatResult>> frmAssessmentEntry::statPass() const {
    db::Connection& c = Module1.connection();
    std::vector<assessment::StatRow> rows;
    for (int i = grdTable->FixedRows(); i < grdTable->Rows(); ++i)
        rows.push_back({grdTable->TextMatrix(i, colDepartment), grdTable->TextMatrix(i, colCode),
                        grdTable->TextMatrix(i, colPrice), grdTable->TextMatrix(i, colQuantity),
                        grdTable->TextMatrix(i, colAmount)});
    return assessment::ApplyStatRates(
        rows, chkStat->isChecked(), charging::ReadStatRates(c), [&c] { return charging::GetRatePeriodCode(c); },
        [&c](const QString& dept, const QString& code) {
            return charging::GetOPDFirstRate(c, dept, code, Module1.AllowAssessmentRateG);
        });
}

void frmAssessmentEntry::ApplyStatRates() {
    const auto results = statPass();
    for (size_t k = 0; k < results.size(); ++k) {
        if (!results[k])
            continue;
        const int i = grdTable->FixedRows() + static_cast<int>(k);
        grdTable->setTextMatrix(i, colAmount, results[k]->Amount);
        if (results[k]->StatFlag)
            grdTable->setTextMatrix(i, colStat, *results[k]->StatFlag);
    }
}
