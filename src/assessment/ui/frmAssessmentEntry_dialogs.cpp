// The charging dialogs the window opens: packages and the laboratory specimen.
#include "assessment/ui/frmAssessmentEntry.h"

#include "core/Module1.h"

void frmAssessmentEntry::settleSpecimen(const QString&) {
    Module1.ChargeSpecimenID.clear();
    setCell(colSpecimen, Module1.ChargeSpecimenID);
}

void frmAssessmentEntry::cmdPackage_Click() {}
