/*
 * Turns recordsets into lists of texts, one list per row in the recordset's order, so that a test
 * can compare a whole result with a literal.
 */
#include "Rows.h"

namespace testsupport {

QString shownText(const db::Value& v) {
    return v.toString();
}

Rows rowsOf(const db::Recordset& rs, CellText cellText) {
    Rows out;
    for (const auto& row : rs.rows()) {
        QStringList cells;
        for (const db::Value& v : row)
            cells << cellText(v);
        out.push_back(cells);
    }
    return out;
}

Rows query(db::Connection& c, const QString& sql, const db::Params& params) {
    return rowsOf(c.open(sql, params));
}

} // namespace testsupport
