#pragma once

#include "platform/text/Money.h"

#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The quantity of a row of the department request grid: how many of an examination may be ordered and
// what the row then costs.
namespace request_dialogs {

// The largest quantity of one examination of the department: laboratory, x-ray and ultrasound by their
// examination tables, every other department by its own other-revenue item.
double LargestQuantity(db::Connection& conn, const QString& deptCode, const QString& code);

// The message that refuses a typed quantity, nothing for a whole number from 1 to the largest quantity.
// A fraction, a sign or anything but digits is refused like a quantity out of bounds.
std::optional<QString> QuantityRefusal(const QString& typed, double largest);

// The row's amount for a new quantity, from the price of one: the amount as the row holds it for its
// quantity as the row holds it (a whole number, so the division is exact).
Money AmountForQuantity(const QString& amount, const QString& quantity, int newQuantity);

} // namespace request_dialogs
