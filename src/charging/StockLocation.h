#pragma once

#include "platform/db/Connection.h"

#include <QString>

// Where a department's items are stocked, as the charge save and the cancel of a posted charge ask.
namespace charging {

// The stock location of a department code (blanks around it ignored); empty when it has none or the
// code is not a revenue code.
QString GetRevenueLocationID(db::Connection& c, const QString& revenueCode);

// The revenue code under which the stock card records the department's items; empty for a department
// without a stock location, even when one is recorded.
QString GetStockCardRevenueID(db::Connection& c, const QString& revenueCode);

} // namespace charging
