#pragma once

#include "platform/error/Error.h"
#include "platform/text/Money.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

// The pricing rules of the charge window's item look-up and stat mark-ups, on plain values: the
// window reads the price files and the patient's account through the services and hands the answers
// in; nothing here reads a window or the shared state.
namespace charging {

// The rate columns of a price-file row: RateA to RateJ.
struct RateRow {
    std::array<Money, 10> rate{};
    // The rate of a room-class letter "A" to "J"; nullptr for anything else.
    const Money* of(const QString& roomClass) const;
};

// The code-search kind of the list in which a department's items are looked up (other revenue, 21,
// for every department without a list of its own). The department code is compared exactly.
int SearchKindOf(const QString& department);

// An examination's price: the room class (blanks trimmed) picks RateA to RateI; "J", an empty class or
// anything else gives 0. An audiometry examination ("AU") takes RateG when the module prices by rate G,
// else RateA, whatever the room class.
Money ExamPrice(const RateRow& rates, const QString& department, const QString& roomClass, bool assessmentRateG);

// The questions the other-revenue price asks of the patient's account, each asked only when the rule
// that needs it is reached, in the order of the rules (each is a query of its own).
struct OtherRevenueQuestions {
    std::function<bool()> isHmoAccount;
    std::function<bool()> isErPatient;
    std::function<bool()> isInIcu;
    // The HMO rate of the item for a class ("H", "I" or the room class).
    std::function<Money(const QString& rateClass)> hmoRate;
    std::function<Money()> hmoIcuRate;
    std::function<Money()> icuRate;
};

struct OtherRevenuePatient {
    bool outPatient = false;  // the ID number ends in "B"
    QString roomClass;        // blanks trimmed by the rule
    bool socializedHmo = false;   // the module prices HMO accounts at socialized rates
    bool hmoPriceToAll = false;   // the hospital gives the HMO rate to every HMO in-patient without class
};

// An other revenue's price by the patient's account, place and room class. The HMO, ICU and HMO-ICU
// rates are rounded to two decimals (halves away from zero); the record's own rates are used as they are.
Money OtherRevenuePrice(const RateRow& rates, const OtherRevenuePatient& patient, const OtherRevenueQuestions& ask);

// An item typed by hand at the ward: its code is exactly "00". It has no price file and no stock card.
bool IsWardTypedItem(const QString& codeCell);

// The numeric value of a cell as the grid reads it: the number the text begins with, 0 for none.
Money CellAmount(const QString& text);
double CellNumber(const QString& text);

// A price cell times a quantity: the price as the cell holds it (a package's item holds more decimals
// than an amount's four), multiplied before anything is rounded, so that an amount is never derived again
// from a rounded part of it; rounded once, to an amount's four decimals.
Money PriceTimes(const QString& price, double quantity);

// A row's amount, price times quantity, as the grid shows it ("0.00").
QString RowAmount(const QString& price, const QString& quantity);

// A row's amount with the stat mark-up: Q × P + P × Q × R / 100, shown "######0.00".
QString StatAmount(Money price, double quantity, double ratePercent);
// The same mark-up on an amount already priced (Q × P), rounded once.
QString StatAmount(Money base, double ratePercent);

// The mark-up percentages of the module's settings that stat pricing reads; all 0 without a row, and
// nothing for a column of the row that holds no value.
struct StatRates {
    std::optional<double> statRate = 0;             // STATRATE: a stat row on an ordinary day
    std::optional<double> maxMarkupRate = 0;        // MaxMarkupRate: on the first rate, for any other period
    std::optional<double> statAndWeekendRate = 0;   // StatAndWeekendRate: period "3"
    std::optional<double> statAndAfterFiveRate = 0; // StatAndAfterFivePmRate: period "2"
};

// Which price and which percentage a stat row takes in a period: "X", "2" and "3" mark up the row's own
// price; every other period marks up the item's first rate. A percentage the settings lack refuses the
// row (MissingRate): it is never charged without its mark-up.
struct StatBasis {
    bool firstRate = false;
    double ratePercent = 0;
};
StatBasis StatBasisFor(const QString& periodCode, const StatRates& rates);

// The refusal of a row whose mark-up rate the module settings lack: "The Stat Rate is not set in the
// module settings..." naming the rate (its caption); the error of a conversion of no value.
db::Error MissingRate(const QString& rateCaption);

} // namespace charging
