/*
 * Passes the selected patient to and from the main form; the reads test loaded() first, so an
 * unloaded form gives an empty patient or nullptr.
 */
#include "results/ui/MainLink.h"

#include "core/ui/frmGenMain.h"

namespace results {

SelectedPatient MainPatient() {
    return frmGenMain::loaded() ? frmGenMain::get().Patient() : SelectedPatient{};
}

void SetMainPatient(const SelectedPatient& p) {
    frmGenMain::get().SetPatient(p.HospNum, p.IdNum, p.Name, p.PatientType);
}

QWidget* MainWindowWidget() {
    return frmGenMain::loaded() ? &frmGenMain::get() : nullptr;
}

} // namespace results
