// The Enter steps of the pharmacy grid's editor: the medicine look-up with its stock, formulary,
// inactive-item and duplicate checks, the dosage, the quantity with its stock check, the amount, and the
// free-text cells. The moves between cells are the shared grid's.
#include "ward_requests/ui/frmPHEntry.h"

#include "charging/ChargingLookups.h"
#include "core/Module1.h"
#include "platform/components/DrugListComponent.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsDrug.h"
#include "platform/text/Format.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "ward_requests/ui/RequestEntryGrid.h"

using namespace ward_requests;

bool frmPHEntry::EnterStep(int col) {
    const int row = mshflexEntry->Row();
    switch (col) {
    case colCode:
        return EnterCode();
    case colDescription:
    case colRemarks:
        grid_->SetCell(row, col, txtEntry->text());
        return true;
    case colDosage:
        return EnterDosage();
    case colQuantity:
        return EnterQuantity();
    case colAmount:
        EnterAmount();
        return true;
    default:
        return true;
    }
}

bool frmPHEntry::EnterCode() {
    const int row = mshflexEntry->Row();
    const QString typed = txtEntry->text();
    if (typed.trimmed() == QLatin1String("00")) {
        // An item typed by hand: no look-up and no check; its amount is typed too.
        grid_->SetCell(row, colCode, typed);
        grid_->SetUnitPrice(row, std::nullopt);
        return true;
    }
    SkippedCols[1] = colDescription;
    if (grid_->Cell(row, colCode).isEmpty())
        grid_->SetCell(row, colCode, typed);

    if (!(fmt::Val(typed) > 0)) {
        txtEntry->setText(Module1.PlainDrugList->ShowList(typed, false));
        if (txtEntry->text().isEmpty())
            return false;
    }
    Tolmera::clsDrugItem& drug = Module1.DrugComponent->Drug;
    if (!drug.SearchDrug(txtEntry->text())) {
        ui::MsgBox(QStringLiteral("Code Not Exists!"), ui::vbOKOnly, QString());
        return false;
    }

    db::Connection& conn = Module1.connection();
    // The switches are read again before each stock test: a change applies at once.
    charging::LoadHospitalSwitches(conn, Module1);
    if (Module1.AllowZeroOnHand) {
        grid_->GetStockOnHand(txtEntry->text());
        if (grid_->StockOnHand <= 0) {
            ui::MsgBox(drug.DrugName + QStringLiteral(" has no stocks left. The system can't process the specified item."),
                       ui::vbInformation, QString());
            grid_->EmptyCells(row, colCode, colAmount);
            return false;
        }
    }
    if (charging::IsValidPHICPatient(conn, Patient.IdNum) && !charging::IsPNFItem(conn, drug.DrugCode)) {
        if (ui::MsgBox(charging::FormularyQuestion(drug.DrugName), ui::vbYesNo + ui::vbQuestion, QString()) != ui::vbYes) {
            grid_->EmptyCells(row, colCode, colAmount);
            return false;
        }
    }
    if (drug.Status) {
        ui::MsgBox(QStringLiteral("Record is inactive...please reenter..."), ui::vbExclamation, QStringLiteral("Message"));
        return false;
    }
    txtEntry->setText(drug.DrugCode);
    if (Check_Code(txtEntry->text())) {
        ui::MsgBox(QStringLiteral("Can't Request the Same Medicine!"), ui::vbOKOnly, QString());
        txtEntry->clear();
        return false;
    }
    grid_->SetCell(row, colCode, txtEntry->text());
    grid_->SetCell(row, colDescription, drug.DrugName);
    grid_->SetCell(row, colAmount, drug.Invent.SellingPriceIn.toPlain());
    grid_->SetCell(row, colMark, QStringLiteral("0"));
    grid_->SetUnitPrice(row, drug.Invent.SellingPriceIn);
    return true;
}

bool frmPHEntry::EnterDosage() {
    const int row = mshflexEntry->Row();
    Vistrel::clsCodeSearch& search = *Module1.CodeSearch;
    search.SearchMode = true;
    if (!search.SearchListing(txtEntry->text(), Vistrel::csDosage)) {
        ui::MsgBox(QStringLiteral("Dosage Code Does not Exist !"), ui::vbOKOnly, QString());
        return false;
    }
    grid_->SetCell(row, colDosage, search.DosageRecord.ResultCode);
    grid_->SetCell(row, colQuantity, search.DosageRecord.Frequency);
    return true;
}

bool frmPHEntry::EnterQuantity() {
    const int row = mshflexEntry->Row();
    const QString typed = txtEntry->text();
    const double quantity = fmt::Val(typed);
    charging::LoadHospitalSwitches(Module1.connection(), Module1);
    // An item typed by hand is not stocked: its quantity has no stock to stay within.
    const bool freeItem = grid_->Cell(row, colCode).trimmed() == QLatin1String("00");
    if (Module1.AllowZeroOnHand && !freeItem) {
        grid_->GetStockOnHand(grid_->Cell(row, colCode));
        if (quantity > grid_->StockOnHand) {
            ui::MsgBox(QStringLiteral("Available stockOnhand for this item is : (") + PlainNumber(grid_->StockOnHand) +
                           QStringLiteral(") \r\n Please enter quantity not greater than the stock onhand"),
                       ui::vbInformation, QString());
            txtEntry->clear();
            return false;
        }
    }
    if (!(quantity > 0)) {
        ui::MsgBox(QStringLiteral("Quantity should be greater than zero!"), ui::vbOKOnly, QString());
        return false;
    }
    grid_->SetCell(row, colQuantity, typed);
    // Priced from the unit price the look-up found, so that a quantity entered again does not multiply
    // the amount already in the cell; an item typed by hand has none, and its amount is typed next.
    grid_->SetCell(row, colAmount, (grid_->UnitPrice(row).value_or(Money()) * quantity).toPlain());
    return true;
}

void frmPHEntry::EnterAmount() {
    // Only a row typed by hand takes the editor here: its amount is the one typed.
    if (ExcemptCol(colAmount))
        return;
    grid_->SetCell(mshflexEntry->Row(), colAmount, Money::fromDouble(fmt::Val(txtEntry->text())).toPlain());
}
