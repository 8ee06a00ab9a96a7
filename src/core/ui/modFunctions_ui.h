#pragma once

#include <QString>

// The common helpers that work on windows (the others are in core/modFunctions.h).
namespace modFunctions {

// Closes, in the order they were opened, every open window that is not a child of the main window,
// the main window itself excepted.
void UnloadAllForms();

// Shows Module1.CurrentReport (opened by modFunctions::OpenReport) in a new modal viewer (maximised, with
// the caption; the group tree when asked; printed at once instead of previewed when asked) and returns
// when the viewer has closed.
void ShowReportViewer(bool showGroupTree, const QString& caption, bool directPrint);

} // namespace modFunctions
