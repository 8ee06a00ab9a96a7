// The Enter steps of the supply grid's editor: the supply look-up by code or by generic name at the
// supply room's location, with its stock, inactive-item, duplicate and earlier-request checks, the amount
// by patient type, and the free-text cells. The frequency, the quantity and the moves between cells are
// the shared grid's.
#include "ward_requests/ui/frmCSEntry.h"

#include "core/Module1.h"
#include "platform/components/DrugListComponent.h"
#include "platform/components/clsDrug.h"
#include "platform/text/Format.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "request_orders/ui/RequestRoutines.h"
#include "ward_requests/ui/RequestEntryGrid.h"

using namespace ward_requests;

namespace {

const QString SupplyRoom = QStringLiteral("21");
const QString SupplyDept = QStringLiteral("CS");
const QString SameMedicine = QStringLiteral("Can't Request the Same Medicine!");
const QString SameSupply = QStringLiteral("Can't Request the Same Supply!");

} // namespace

bool frmCSEntry::EnterStep(int col) {
    UseGeneric = Module1.ByGeneric;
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
        // A generic name is not stocked as such: its quantity has no stock to stay within.
        return grid_->EnterQuantity(grid_->Cell(row, colMark) == QLatin1String("1"));
    default:
        return true; // no cell is written
    }
}

bool frmCSEntry::EnterCode() {
    // The code is kept here rather than only in the editor, whose length would cut a longer code that the
    // list returns.
    QString text = txtEntry->text();
    if (text.trimmed() == QLatin1String("00")) {
        // No item is typed by hand here: the cursor moves on and the row keeps what it held.
        txtEntry->clear();
        return true;
    }
    SkippedCols[1] = colDescription;
    SkippedCols[2] = colDosage;
    SkippedCols[3] = colAmount;
    Module1.DrugList->ListTitle = QStringLiteral("List Of Supplies");

    const bool picked = !(fmt::Val(text) > 0);
    if (picked) {
        text = Module1.DrugList->ShowList(text, false, SupplyRoom);
        txtEntry->setText(text);
        if (text.isEmpty())
            return false;
    }

    if (UseGeneric) {
        Tolmera::clsGeneric& generic = Module1.DrugComponent->Drug.Generic;
        if (picked ? generic.Search(text, SupplyRoom) : generic.Search(text)) {
            if (!EarlierRequestCheck(text) || !PostedTodayCheck(text))
                return false;
            GenericFill(text);
            return true;
        }
        if (!Search(text) || !InactiveCheck(text) || !DuplicateCheck(text, picked ? SameMedicine : SameSupply) ||
            !EarlierRequestCheck(text) || !PostedTodayCheck(text))
            return false;
        PrnFill(text);
        return true;
    }
    // A typed code is not tested against the patient's open requests, only against today's processed ones.
    if (!Search(text) || grid_->RefusedForStock(text, Module1.DrugComponent->Drug.DrugName) || !InactiveCheck(text) || !DuplicateCheck(text, SameMedicine) ||
        (picked && !EarlierRequestCheck(text)) || !PostedTodayCheck(text))
        return false;
    ItemFill(text);
    return true;
}

bool frmCSEntry::Search(const QString& text) {
    if (Module1.DrugComponent->Drug.SearchDrug(text, SupplyRoom))
        return true;
    ui::MsgBox(QStringLiteral("Code Not Exists!"), ui::vbOKOnly, QString());
    return false;
}

bool frmCSEntry::InactiveCheck(QString& text) {
    const Tolmera::clsDrugItem& drug = Module1.DrugComponent->Drug;
    if (drug.Status) {
        ui::MsgBox(QStringLiteral("Record is inactive...please reenter..."), ui::vbExclamation,
                   QStringLiteral("Message"));
        return false;
    }
    text = drug.DrugCode;
    txtEntry->setText(text);
    return true;
}

bool frmCSEntry::DuplicateCheck(const QString& text, const QString& message) {
    if (!Check_Code(text))
        return true;
    ui::MsgBox(message, ui::vbOKOnly, QString());
    txtEntry->clear();
    return false;
}

bool frmCSEntry::EarlierRequestCheck(const QString& text) {
    if (!request_orders::IsExamAlreadyRequested(Patient.IdNum, text, SupplyDept))
        return true;
    txtEntry->clear();
    grid_->EmptyCells(mshflexEntry->Row(), colCode, colCode);
    return false;
}

bool frmCSEntry::PostedTodayCheck(const QString& text) {
    if (!request_orders::DeclineRepeatOfPostedExam(Patient.IdNum, text, SupplyDept))
        return true;
    txtEntry->clear();
    grid_->EmptyCells(mshflexEntry->Row(), colCode, colCode);
    return false;
}

void frmCSEntry::FillFound(const QString& text) {
    const int row = mshflexEntry->Row();
    const Tolmera::clsDrugItem& drug = Module1.DrugComponent->Drug;
    grid_->SetCell(row, colCode, text);
    grid_->SetCell(row, colDescription, drug.DrugName);
    grid_->SetCell(row, colAmount, drug.Invent.SellingPriceIn.toPlain());
    grid_->SetCell(row, colOutPatientPrice, drug.Invent.SellingPriceOut.toPlain());
    // The quantity is priced from the patient's own unit price: the out-patient price for an out-patient.
    grid_->SetUnitPrice(row, Patient.PatientType == QLatin1String("O") ? drug.Invent.SellingPriceOut
                                                                       : drug.Invent.SellingPriceIn);
}

void frmCSEntry::ItemFill(const QString& text) {
    FillFound(text);
    grid_->SetCell(mshflexEntry->Row(), colMark, QStringLiteral("0"));
}

void frmCSEntry::PrnFill(const QString& text) {
    const int row = mshflexEntry->Row();
    FillFound(text);
    grid_->SetCell(row, colDosage, QStringLiteral("PRN"));
    grid_->SetCell(row, colQuantity, QStringLiteral("1"));
    // Requested at once with one unit: its amount is what a quantity of 1 gives at the patient's price.
    grid_->SetCell(row, colAmount, grid_->RowAmount(row));
}

void frmCSEntry::GenericFill(const QString& text) {
    const int row = mshflexEntry->Row();
    const Tolmera::clsGeneric& generic = Module1.DrugComponent->Drug.Generic;
    grid_->SetCell(row, colCode, text);
    // No blank between the name and its classification; the blanks inside each stay.
    grid_->SetCell(row, colDescription,
                   generic.GenericName.trimmed() + QStringLiteral("(") +
                       generic.ClassificationName.trimmed() + QStringLiteral(")"));
    grid_->SetCell(row, colAmount, QStringLiteral("0"));
    grid_->SetCell(row, colOutPatientPrice, QStringLiteral("0"));
    grid_->SetCell(row, colMark, QStringLiteral("1"));
    grid_->SetUnitPrice(row, Money()); // a generic name has no price of its own
}
