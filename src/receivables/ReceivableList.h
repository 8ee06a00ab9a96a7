#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace db {
class Connection;
}

// The receivable list's work, free of widgets: which patients still have late charges to post.
namespace receivables {

// Search mode of the chosen option: "A" by last name, "B" by ID number.
QString SearchModeOf(bool byLastName);

// Runs Clinical_Area..spGeneric_LoadReceivable_Patient with the typed text as it stands (not trimmed)
// and the search mode. Columns in order: hospital number, ID number, patient name, admission date,
// discharge date, patient type ("I" or "O"). A failure raises db::Error.
db::Recordset Search(db::Connection& conn, const QString& searchText, const QString& searchMode);

} // namespace receivables
