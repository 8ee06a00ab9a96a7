#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

using Rows = std::vector<QStringList>;

// How one value of a row is written down: as the grids show it by default.
using CellText = QString (*)(const db::Value&);
QString shownText(const db::Value& v);

// Every row of a recordset, each value written by cellText.
Rows rowsOf(const db::Recordset& rs, CellText cellText = shownText);
// Every row of a query (or an EXEC), each value as the grids show it.
Rows query(db::Connection& c, const QString& sql, const db::Params& params = {});

} // namespace testsupport
