/*
 * Forwards calls to the one registered Link through a pointer that it does not own. With no link,
 * Patient() returns an empty patient by value and the other forwarding calls return at once.
 */
#include "core/MainWindow.h"

namespace MainWindow {

namespace {
Link* current = nullptr;
}

void setLink(Link* l) {
    current = l;
}

Link* link() {
    return current;
}

SelectedPatient Patient() {
    return current ? current->Patient() : SelectedPatient{};
}

void SetPatient(const SelectedPatient& p) {
    if (current)
        current->SetPatient(p.HospNum, p.IdNum, p.Name, p.PatientType);
}

void CheckPending() {
    if (current)
        current->tmrCheckPending_Timer();
}

void ShowStatus(const QString& text, int milliseconds) {
    if (current)
        current->ShowStatus(text, milliseconds);
}

void SetRevenue() {
    if (current)
        current->SetRevenue();
}

} // namespace MainWindow
