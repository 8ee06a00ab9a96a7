/*
 * Turns the chosen search option into a one-letter mode and passes it with the text to the patient
 * search procedure.
 */
#include "receivables/ReceivableList.h"

#include "platform/db/Connection.h"

namespace receivables {

QString SearchModeOf(bool byLastName) {
    return byLastName ? QStringLiteral("A") : QStringLiteral("B");
}

db::Recordset Search(db::Connection& conn, const QString& searchText, const QString& searchMode) {
    return conn.exec(QStringLiteral("Clinical_Area..spGeneric_LoadReceivable_Patient"), {searchText, searchMode});
}

} // namespace receivables
