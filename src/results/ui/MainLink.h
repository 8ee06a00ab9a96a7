#pragma once

#include "core/SelectedPatient.h"

class QWidget;

// What the result windows need of the main window: its selected patient, to read and to set, and the
// window itself, which the result windows are shown over.
namespace results {

SelectedPatient MainPatient();
void SetMainPatient(const SelectedPatient& patient);
// The main window, or nullptr when there is none.
QWidget* MainWindowWidget();

} // namespace results
