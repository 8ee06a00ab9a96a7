#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The receivable entry window's work that needs no window.
namespace receivables {

// One line of the charge-codes legend: a revenue code the user may charge under and its name.
struct RevenueLegendRow {
    QString RevenueID;
    QString RevenueName;
};

// The user's revenue codes with transaction setting 'Y' and status 1, in the server's order.
std::vector<RevenueLegendRow> LoadRevenueLegend(db::Connection& conn, const QString& employeeCode);

// Captions of the mark-up rate labels: each rate followed by "%" ("%" alone for a null rate).
struct MarkupRateCaptions {
    QString HolidayRate;
    QString StatRate;
    QString AfterFivePmRate;
    QString WeekendRate;
};

// Nothing when the module settings have no row.
std::optional<MarkupRateCaptions> LoadMarkupRates(db::Connection& conn);

} // namespace receivables
