#pragma once

#include "charging/ChargePricing.h"
#include "platform/db/Connection.h"
#include "platform/text/Money.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The work behind the cash assessment window (frmAssessmentEntry) that reads the database or prices
// rows: the requesting doctor, the revenue legend, the mark-up labels, the assessment's own price rules
// and the stat pass over the grid's rows.
namespace assessment {

// The attending doctor of the admission, or the first doctor of the visit, with that ID number:
// DoctorID empty when the admission or visit names no doctor, and DoctorName "Last, First" with an
// empty text for a missing part. Nothing when the ID number is neither an admission nor a visit.
struct RequestingDoctor {
    QString DoctorID;
    QString DoctorName;
};
std::optional<RequestingDoctor> LoadRequestingDoctor(db::Connection& c, const QString& idNum);

// The revenue codes the user may charge (status 1), code and name, in the database's order.
std::vector<std::pair<QString, QString>> LoadRevenueLegend(db::Connection& c, const QString& employeeCode);

// The mark-up labels: each rate of the module settings followed by "%"; nothing without a settings row.
struct MarkupLabels {
    QString HolidayRate;
    QString AfterFivePmRate;
    QString WeekendRate;
    QString StatRate;
};
std::optional<MarkupLabels> LoadMarkupRates(db::Connection& c);

// An other revenue's price for a cash assessment. It follows the charge window's rule by account, place
// and class, except that a patient whose class is no room-class letter keeps the base rate (rate G or
// A) where that rule needs the class.
Money OtherRevenuePrice(const charging::RateRow& rates, Money baseRate, const charging::OtherRevenuePatient& patient,
                        const charging::OtherRevenueQuestions& ask);

// One grid row as the stat pass reads it.
struct StatRow {
    QString Department; // column 1
    QString Code;       // column 2
    QString Price;      // column 4
    QString Quantity;   // column 5
    QString Amount;     // column 6
};
// What the pass writes into a row: the amount (column 6) and, for a priced row, the stat flag (11).
struct StatResult {
    QString Amount;
    std::optional<QString> StatFlag;
};
// Recomputes the amounts of the rows: ticked, price and quantity carry the stat mark-up of the period
// (the item's first rate in place of the price on a holiday); clear, the amount is price times
// quantity. A row without a code is left as it is (nothing for it); a doctor's fee ("MD") keeps its
// typed amount, only formatted. Everything is computed before anything is returned, so a failing
// look-up leaves every row as it was.
std::vector<std::optional<StatResult>> ApplyStatRates(const std::vector<StatRow>& rows, bool statTicked,
                                                      const charging::StatRates& rates,
                                                      const std::function<QString()>& ratePeriodCode,
                                                      const std::function<Money(const QString&, const QString&)>& firstRate);

} // namespace assessment
