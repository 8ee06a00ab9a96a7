/*
 * Runs the charge window's look-ups and stock checks on the caller's connection, keeping no state
 * between calls. Both stock checks read the quantity through GetStockOnHand and pass over
 * ward-typed items. StockExceeded judges one quantity alone and finds the location from the
 * department; StockShortfallOf is given the locations and adds up a save's rows, so it also
 * catches rows that fit singly but not together.
 */
#include "charging/ChargeWindowHelpers.h"

#include "charging/ChargePricing.h"
#include "charging/PricingHelpers.h"

#include <QHash>
#include <QPair>

namespace charging {

QString GetBarcodePrefix(db::Connection& c, const QString& labSectionID) {
    db::Recordset rs = c.exec("Laboratory..Lab_Barcode_GetPrefix", {labSectionID.trimmed()});
    return rs.Eof() ? QString() : rs.Fields("BarcodeID").toString().trimmed();
}

std::optional<QString> LoadRequestingDoctor(db::Connection& c, const QString& doctorID) {
    db::Recordset rs = c.open("SELECT LastName, FirstName FROM Build_File..tbCoDoctor WHERE DoctorID = ?", {doctorID});
    if (rs.Eof()) return std::nullopt;
    return rs.Fields("LastName").toString() + ", " + rs.Fields("FirstName").toString();
}

QString NextRRChargeSlip(db::Connection& c) {
    // Read and advanced in one statement: a second workstation cannot draw the same number.
    db::Recordset rs =
        c.open("UPDATE STATION..TbRRChargeslip SET ChargeSlip = ChargeSlip + 1 RETURNING ChargeSlip - 1 AS ChargeSlip",
               {});
    // Must come before the Eof test: a failed update would otherwise pass for a counter table
    // without a row and give an empty number.
    db::ThrowIfErrors(c);
    if (rs.Eof()) return {};
    return "C" + rs.Fields("ChargeSlip").toString().trimmed() + "R";
}

double GetStockOnHand(db::Connection& c, const QString& itemCode, const QString& locationID) {
    db::Recordset rs = c.open("SELECT ISNULL(OnHand, 0) AS Onhand FROM Inventory..tbinvent "
                              "WHERE ItemID = ? AND LocationID = ?",
                              {itemCode, locationID});
    return rs.Eof() ? 0 : rs.Fields("Onhand").toDouble();
}

std::optional<double> StockExceeded(db::Connection& c, const QString& department, const QString& itemCode,
                                    double quantity, QString& LocationID) {
    if (IsWardTypedItem(itemCode) || !LoadRevenueLocation(c, department.trimmed(), LocationID))
        return std::nullopt;
    const double onHand = GetStockOnHand(c, itemCode, LocationID);
    // Taking exactly what is left passes. A result of 0 is still a shortfall, so callers must test
    // the optional and not the number.
    if (quantity > onHand)
        return onHand;
    return std::nullopt;
}

std::optional<StockShortfall> StockShortfallOf(db::Connection& c, const std::vector<StockTake>& rows) {
    struct Item {
        double onHand = 0;
        double taken = 0;
    };
    QHash<QPair<QString, QString>, Item> items; // by location and code, as the stock holds them
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const StockTake& row = rows[i];
        if (row.location.isEmpty() || IsWardTypedItem(row.itemCode))
            continue;
        const QPair<QString, QString> key{row.location.toUpper(), row.itemCode.toUpper()};
        auto it = items.find(key);
        if (it == items.end())
            it = items.insert(key, Item{GetStockOnHand(c, row.itemCode, row.location), 0});
        // Quantities are decimals: a sum such as 0.1 + 0.2 is held to 0.3 on hand.
        if (it->taken + row.quantity > it->onHand + 1e-9)
            return StockShortfall{i, it->onHand - it->taken};
        // With 10 on hand, a row of 6 passes and leaves 6 taken; a following row of 5 would make
        // 11, so its index is returned with 4 available.
        it->taken += row.quantity;
    }
    return std::nullopt;
}

} // namespace charging
