#pragma once

#include "charging/ChargePricing.h"
#include "platform/db/Connection.h"
#include "platform/text/Money.h"

#include <QString>

#include <functional>
#include <optional>

// The amount of an entry row by the row's own rule, shared by the charge, cash-assessment and receivable
// windows. Their stat pass over every row and each step that changes a row's item, price or quantity
// price the row through it, so the amount the grid shows is the one the save writes (the saves price
// nothing themselves).
namespace charging {

// The cells of a row that its amount follows.
struct AmountCells {
    QString department; // column 1
    QString code;       // column 2
    QString price;      // column 4
    QString quantity;   // column 5
    QString amount;     // column 6
};

// How the window's Stat box marks rows up: unticked, an amount is price times quantity. Ticked, the
// period (asked anew for every row priced) chooses the percentage and whether it applies to the row's
// own price or to the item's first rate.
struct StatPricing {
    bool ticked = false;
    StatRates rates;
    std::function<QString()> ratePeriodCode;
    std::function<Money(const QString& department, const QString& code)> firstRate;
};

// The Stat box's pricing on the connection: the module's mark-up rates (read when ticked), the period
// of the moment and the first rate of an item (rate G when the assessment-rate-G setting is on).
StatPricing StatPricingOf(db::Connection& c, bool ticked, bool allowAssessmentRateG);

struct PricedAmount {
    QString amount;                  // column 6
    std::optional<QString> statFlag; // column 11, "Y" or "N"; nothing for a doctor's fee
};

// The amount a row's rule gives it. Nothing for a row without a code (it is left as it is) and for a
// doctor's fee ("MD") whose amount is not a number; a doctor's fee otherwise keeps its typed amount,
// written with two decimals. Any other row: price times quantity ("0.00"), or with the Stat box ticked
// that amount with the period's mark-up ("######0.00"). `requested` is the amount a row as handed over
// keeps (ChargeEntryRow::requestedAmount): it stands for price times quantity, which need not give it
// back. A mark-up rate the settings lack refuses the row (MissingRate).
std::optional<PricedAmount> PriceRowAmount(const AmountCells& row, const StatPricing& pricing,
                                           std::optional<Money> requested = std::nullopt);

// What an empty quantity means to a step that prices one row: the price's Enter step counts it as 1
// (the row shows its price as its amount until the quantity is typed); any other step leaves the row
// without an amount until then.
enum class EmptyQuantity { NoAmount, One };

// The amount a step that changed one row's item, price or quantity writes into it, by the rule above.
// A row without a price holds no item (a doctor's fee excepted): nothing, its amount is left as it is.
std::optional<QString> StepAmount(AmountCells row, const StatPricing& pricing, std::optional<Money> requested,
                                  EmptyQuantity emptyQuantity);

// Whether a department's amount is typed by hand straight after the department: a department without an
// item list, not from inventory, not doctors' fees ("MD"), and none of the departments whose items are
// looked up by code (codes compared exactly).
bool AmountTypedByHand(const QString& department, const QString& withItems, bool searchInventory);

// The cells of an entry row that its cells' rules read.
struct RuleCells {
    QString department; // column 1
    QString code;       // column 2
    QString itemList;   // column 7: "Y" when the department lists its items
    QString priceFlag;  // column 8: "Y" when the rate found was zero, so that the price is typed
    QString inventory;  // column 9: "Y" when the department's items come from inventory
};

// Which of an entry row's cells take the editor by the row's own values, in the charge, cash-assessment
// and receivable windows alike: the price of an item without a fixed rate, or whose rate was zero; the
// quantity of any row but a doctor's fee, which is charged once; the amount of a doctor's fee whose doctor
// was found, or of a department whose amount is typed while the row holds no item; the stat mark of the
// TRESK hospital's laboratory items. Every other amount is its row's price times its quantity. The price
// reads the rate file: it is judged only when asked for (askPrice), and is closed otherwise.
struct OpenCells {
    bool price = false;
    bool quantity = false;
    bool amount = false;
    bool stat = false;
};
OpenCells RowOpenCells(db::Connection& c, const RuleCells& row, bool treskClient, bool askPrice = true);

// A row that holds an item but no amount: an item (department, code and price) with neither quantity
// nor amount, whose quantity was never typed, or a doctor's fee ("MD" and the doctor's code) whose amount
// was never typed. The saves refuse it rather than leave it out unsaid.
bool ItemWithoutAmount(const AmountCells& row);

} // namespace charging
