#pragma once

#include "charging/ChargePricing.h"

#include <QString>

// Where the receivable window prices apart from the charge window.
namespace receivables {

// An examination's price: the room class (blanks trimmed) "A" to "E" or "H" picks that rate; any other
// class gives 0. Audiometry as the charge window prices it (RateG or RateA, whatever the class).
Money ExamPrice(const charging::RateRow& rates, const QString& department, const QString& roomClass,
                bool assessmentRateG);

} // namespace receivables
