/*
 * Prices an entry row and decides which of its cells may be edited, from cell texts the caller
 * passes in. StatPricingOf prepares the Stat box's rates and look-ups, PriceRowAmount applies them
 * to one row, and StepAmount wraps that for a single edited row by settling empty prices and
 * quantities first. Nothing here writes to the grid: callers put the returned amounts in place.
 */
#include "charging/EntryRowAmount.h"

#include "charging/ChargingLookups.h"
#include "charging/RatePremiums.h"
#include "platform/text/Format.h"

namespace charging {

StatPricing StatPricingOf(db::Connection& c, bool ticked, bool allowAssessmentRateG) {
    StatPricing pricing;
    pricing.ticked = ticked;
    // Unticked, the two functions stay empty and must not be called; PriceRowAmount returns before
    // reaching them.
    if (!ticked)
        return pricing;
    pricing.rates = ReadStatRates(c);
    // Both functions hold the connection by reference, so it must outlive the pricing returned
    // here.
    pricing.ratePeriodCode = [&c] { return GetRatePeriodCode(c); };
    pricing.firstRate = [&c, allowAssessmentRateG](const QString& department, const QString& code) {
        return GetOPDFirstRate(c, department, code, allowAssessmentRateG);
    };
    return pricing;
}

std::optional<PricedAmount> PriceRowAmount(const AmountCells& row, const StatPricing& pricing,
                                           std::optional<Money> requested) {
    if (row.code.isEmpty())
        return std::nullopt;
    const QString pattern = pricing.ticked ? QStringLiteral("######0.00") : QStringLiteral("0.00");
    // Settled before any mark-up, so a doctor's fee is the same with the Stat box ticked or not.
    if (row.department == QLatin1String("MD")) {
        if (!fmt::IsNumeric(row.amount))
            return std::nullopt;
        return PricedAmount{Money::parse(row.amount).toString(pattern), std::nullopt};
    }
    const double quantity = CellNumber(row.quantity);
    // A request of 100.00 for 3 pieces shown at 33.33 would come back as 99.99 by multiplication,
    // hence the requested amount goes first.
    const Money base = requested.value_or(PriceTimes(row.price, quantity));
    if (!pricing.ticked)
        return PricedAmount{base.toString(pattern), QStringLiteral("N")};
    const StatBasis basis = StatBasisFor(pricing.ratePeriodCode(), pricing.rates);
    // When the period calls for the first rate, it replaces the row's own price and also a
    // requested amount.
    const Money marked = basis.firstRate ? pricing.firstRate(row.department, row.code) * quantity : base;
    return PricedAmount{StatAmount(marked, basis.ratePercent), QStringLiteral("Y")};
}

std::optional<QString> StepAmount(AmountCells row, const StatPricing& pricing, std::optional<Money> requested,
                                  EmptyQuantity emptyQuantity) {
    const bool doctorsFee = row.department == QLatin1String("MD");
    if (row.price.isEmpty() && !doctorsFee)
        return std::nullopt;
    if (row.quantity.isEmpty() && !doctorsFee) {
        // An empty text clears the amount cell, whereas nothing leaves the cell as it is.
        if (emptyQuantity == EmptyQuantity::NoAmount)
            return QString();
        row.quantity = QStringLiteral("1");
    }
    const std::optional<PricedAmount> priced = PriceRowAmount(row, pricing, requested);
    if (!priced)
        return std::nullopt;
    return priced->amount;
}

bool AmountTypedByHand(const QString& department, const QString& withItems, bool searchInventory) {
    if (withItems == QLatin1String("Y") || searchInventory || department == QLatin1String("MD"))
        return false;
    static const QStringList lookedUp = {"LB", "XR", "CT", "US", "HS", "AU", "PA",
                                         "NU", "PT", "DA", "DZ", "MN", "UR"};
    return !lookedUp.contains(department);
}

OpenCells RowOpenCells(db::Connection& c, const RuleCells& row, bool treskClient, bool askPrice) {
    OpenCells open;
    const bool doctorsFee = row.department == QLatin1String("MD");
    const bool item = !row.code.isEmpty();
    // The rate file is queried last, only when the row's own cells have not already settled the
    // answer.
    open.price = askPrice && item && !doctorsFee &&
                 (row.priceFlag == QLatin1String("Y") || IsNonFixedRateItem(c, row.department, row.code));
    open.quantity = !doctorsFee;
    // A doctor's fee opens once it has a code; any other row opens only while it has none.
    open.amount =
        doctorsFee ? item
                   : !item && !row.department.isEmpty() &&
                         AmountTypedByHand(row.department, row.itemList, row.inventory == QLatin1String("Y"));
    open.stat = treskClient && item && row.department == QLatin1String("LB");
    return open;
}

bool ItemWithoutAmount(const AmountCells& row) {
    if (row.department.isEmpty() || row.code.isEmpty() || !row.amount.isEmpty())
        return false;
    // A doctor's fee has no price nor quantity of its own: its amount is typed.
    return row.department == QLatin1String("MD") || (!row.price.isEmpty() && row.quantity.isEmpty());
}

} // namespace charging
