#pragma once

#include "results/ResultList.h"

// The result list's dispatch: makes the row's patient the selected patient, records the row and the
// opening values in the shared state and opens the result window that fits the row.
namespace results {

// Asked when the window chosen for a row still holds unsaved typing from an earlier row.
inline const QString DiscardUnsavedResult =
    QStringLiteral("The result window holds a result that is not saved. Discard it and open the selected row?");

// Any error ends the dispatch with its description; the window is then not shown. It is also the
// opener of the EEG and standard windows, which no list row opens: the caller fills the Dispatch (the
// standard window records the revenue code it is given).
void OpenResultWindow(const Dispatch& d);

} // namespace results
