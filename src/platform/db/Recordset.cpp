/*
 * Reads fields of the row under the cursor. The lookup by name turns the name into a column index
 * with a linear scan, and the lookup by index checks cursor and range before it touches the row.
 */
#include "platform/db/Recordset.h"

namespace db {

Recordset::Recordset(QStringList fieldNames, std::vector<std::vector<Value>> rows)
    : names_(std::move(fieldNames)), rows_(std::move(rows)) {}

int Recordset::indexOf(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const Value& Recordset::Fields(const QString& name) const {
    // The name is resolved before the cursor is checked, so an unknown name gives error 3265 even
    // at Eof.
    const int i = indexOf(name);
    if (i < 0)
        throw Error(3265, "ADODB.Recordset",
                    "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    return Fields(i);
}

const Value& Recordset::Fields(int index) const {
    if (Eof() || Bof())
        throw NoCurrentRecord();
    if (index < 0 || index >= FieldCount())
        throw Error(3265, "ADODB.Recordset",
                    "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    return rows_[static_cast<size_t>(pos_)][static_cast<size_t>(index)];
}

} // namespace db
