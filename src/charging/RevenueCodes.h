#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <optional>

// The revenue-code searches behind the department cell of the entry grids.
namespace charging {

// A revenue code with the attributes the entry grids copy into a row.
struct RevenueRow {
    QString RevenueID;
    QString Revenue;
    QString WithItems;
    bool SearchInventory = false;
    QString LocationID;
};

// The revenue code that the text names exactly (as given, not trimmed); nothing when none does.
std::optional<RevenueRow> FindRevenue(db::Connection& c, const QString& code);

// Whether the hospital has the revenue code (trimmed; whatever its status): what a save may charge a row
// to. A department cell that the look-up refused never reaches a save through it.
bool RevenueExists(db::Connection& c, const QString& code);

// How many revenue codes the search finds for the text.
long CountRevenues(db::Connection& c, const QString& text);

// The department pick list for a search text: the revenue's name, then its code.
db::Recordset RevenuePickList(db::Connection& c, const QString& searchText, const QString& employeeCode);

} // namespace charging
