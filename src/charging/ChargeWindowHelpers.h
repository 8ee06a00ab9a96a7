#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <optional>
#include <vector>

// The small operations of the charge window (and of the receivable window, which has the same ones).
namespace charging {

// The barcode prefix of a laboratory section, trimmed; empty when the section has none.
QString GetBarcodePrefix(db::Connection& c, const QString& labSectionID);

// The requesting doctor's name ("LastName, FirstName"); nothing when the doctor code is unknown.
std::optional<QString> LoadRequestingDoctor(db::Connection& c, const QString& doctorID);

// Draws the slip number of a recovery-room save: "C", the RR counter and "R" (counter 57 gives
// "C57R"), the counter advanced in the same statement, so two workstations never draw the same
// number. Empty, and nothing written, when the counter table has no row.
QString NextRRChargeSlip(db::Connection& c);

// The quantity on hand of an item at a location; 0 when it has no stock row there.
double GetStockOnHand(db::Connection& c, const QString& itemCode, const QString& locationID);

// A row's quantity held to its item's stock, checked whenever the row's item or quantity changes and again
// at Save. When the department (trimmed) keeps its items at a stock location (LoadRevenueLocation, which
// puts the location into LocationID) and the quantity is greater than the item's stock there (an item the
// location does not stock has none), the quantity on hand; nothing otherwise. An item typed by hand at the
// ward ("00") has no stock card and is not held to one.
std::optional<double> StockExceeded(db::Connection& c, const QString& department, const QString& itemCode,
                                    double quantity, QString& LocationID);

// One row of a save as it takes its item from stock: the item's code, the location the save writes the row's
// stock-card line to (empty for a row that takes nothing from stock) and the quantity.
struct StockTake {
    QString itemCode;
    QString location;
    double quantity = 0;
};

// The first row that takes its item beyond the stock, and what the location had left for it after the rows
// of the same item before it.
struct StockShortfall {
    std::size_t row = 0;
    double available = 0;
};

// The rows of one save held to their items' stock together, in their order: every row of an item at a location
// counts against what the location has on hand now. Run inside the save's transaction, after its write lock is
// taken and before its first stock-card line, so that no other save gives from the same stock in between. An
// item typed by hand at the ward ("00") has no stock card and is not held to one.
std::optional<StockShortfall> StockShortfallOf(db::Connection& c, const std::vector<StockTake>& rows);

} // namespace charging
