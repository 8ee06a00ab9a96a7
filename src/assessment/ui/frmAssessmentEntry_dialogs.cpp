// The charging dialogs the window opens: packages and the laboratory specimen.
#include "assessment/ui/frmAssessmentEntry.h"

#include "charging/ui/frmOPDPackage.h"
#include "charging/ui/frmSpecimenEntry.h"
#include "core/Module1.h"

// ItemID has to be set before LoadData. The picker opens only when there is a choice to make;
// either way the specimen is then read from Module1, after the modal dialog has closed.
void frmAssessmentEntry::settleSpecimen(const QString& examCode) {
    frmSpecimenEntry& picker = frmSpecimenEntry::get();
    picker.ItemID = examCode;
    picker.LoadData();
    if (picker.Morethan1())
        picker.Show(ui::vbModal, this);
    setCell(colSpecimen, Module1.ChargeSpecimenID);
}

// Opener is set before Show, as the dialog reaches this window's grid and total through it.
void frmAssessmentEntry::cmdPackage_Click() {
    frmOPDPackage& dialog = frmOPDPackage::get();
    dialog.Opener = this;
    dialog.ChargesType = QStringLiteral("Assessment");
    dialog.Show(ui::vbModal, this);
}

ui::FlexGrid* frmAssessmentEntry::EntryGrid() {
    return grdTable;
}

void frmAssessmentEntry::RecomputeTotal() {
    SumGrossAmount();
}

// Null because this window has no discount boxes.
QLineEdit* frmAssessmentEntry::DiscountTypeBox() {
    return nullptr;
}

QLineEdit* frmAssessmentEntry::DiscountTypeDescBox() {
    return nullptr;
}
