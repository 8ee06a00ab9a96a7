#pragma once

#include "charging/ChargePricing.h"

#include <QString>

namespace Vistrel {
class clsCodeSearch;
struct clsItemRates;
} // namespace Vistrel

// What a code search found, as the entry windows price it.
namespace charging {

// The rates of a price-file record, RateA to RateJ.
RateRow RatesOf(const Vistrel::clsItemRates& record);

// The item that the code search found for a search kind: its code, its name and its rates, from the
// record of that kind's examination list, or from the other-revenue record for any other kind.
struct FoundItem {
    QString code;
    QString description;
    RateRow rates;
};
FoundItem FoundItemOf(const Vistrel::clsCodeSearch& search, int kind);

} // namespace charging
