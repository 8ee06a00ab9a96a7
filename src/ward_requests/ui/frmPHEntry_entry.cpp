// The Enter steps of the pharmacy grid's editor: the medicine look-up with its stock, formulary,
// inactive-item and duplicate checks, the amount of a row typed by hand, and the free-text cells. The
// dosage, the quantity and the moves between cells are the shared grid's.
#include "ward_requests/ui/frmPHEntry.h"

#include "charging/ChargingLookups.h"
#include "core/Module1.h"
#include "platform/components/DrugListComponent.h"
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
        return grid_->EnterDosage();
    case colQuantity:
        // An item typed by hand is not stocked: its quantity has no stock to stay within.
        return grid_->EnterQuantity(grid_->Cell(row, colCode).trimmed() == QLatin1String("00"));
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

    if (grid_->RefusedForStock(txtEntry->text(), drug.DrugName))
        return false;
    db::Connection& conn = Module1.connection();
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

void frmPHEntry::EnterAmount() {
    // Only a row typed by hand takes the editor here: its amount is the one typed.
    if (ExcemptCol(colAmount))
        return;
    grid_->SetCell(mshflexEntry->Row(), colAmount, Money::fromDouble(fmt::Val(txtEntry->text())).toPlain());
}
