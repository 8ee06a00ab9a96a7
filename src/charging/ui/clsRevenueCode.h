#pragma once

#include "charging/RevenueCodes.h"

#include <QString>

// Decides whether a typed text names a revenue code: an exact code is taken at once; otherwise the
// user picks from the department list, or is told that nothing matches. After a valid code the
// properties describe it.
class clsRevenueCode {
public:
    // False when the code is not valid (any message has been shown); the properties keep the last
    // valid code.
    bool ValidateRevenue(const QString& code);

    const QString& RevenueID() const { return row_.RevenueID; }
    const QString& Revenue() const { return row_.Revenue; }
    const QString& WithItems() const { return row_.WithItems; }
    bool SearchInventory() const { return row_.SearchInventory; }
    const QString& LocationID() const { return row_.LocationID; }

private:
    charging::RevenueRow row_;
};
