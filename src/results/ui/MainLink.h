#pragma once

#include "core/MainWindow.h"

#include <QWidget>

// What the result windows need of the main window: its selected patient, to read and to set, and the
// window itself, which the result windows are shown over.
namespace results {

inline SelectedPatient MainPatient() {
    return MainWindow::Patient();
}
inline void SetMainPatient(const SelectedPatient& patient) {
    MainWindow::SetPatient(patient);
}
// The main window, or nullptr when there is none.
inline QWidget* MainWindowWidget() {
    return dynamic_cast<QWidget*>(MainWindow::link());
}

} // namespace results
