#pragma once

#include "charging/ChargePricing.h"
#include "platform/db/Connection.h"
#include "platform/text/Money.h"

#include <QString>

// Premiums on prices by the time a charge is made. Only the holiday premium is ever in force.
namespace charging {

// True when today (by the database's clock) is a holiday; asked anew at every call, so a program left
// running past midnight stops charging the premium.
bool IsHolidayToday(db::Connection& c);

// The rate period of the moment: "1" on a holiday, "X" otherwise.
QString GetRatePeriodCode(db::Connection& c);

// The base price with the premium of the current period: the module settings' percentage for the
// period (none without a settings row). A period whose percentage the settings lack refuses the item
// (MissingRate) rather than charging it without its premium.
Money ApplyRatePremium(db::Connection& c, Money basePrice);

// An item's out-patient first rate: the class-G schedule when the assessment-rate-G setting is on,
// else the first; 0 when the item has none.
Money GetOPDFirstRate(db::Connection& c, const QString& departmentCode, const QString& itemCode,
                      bool allowAssessmentRateG);

// The stat mark-up percentages of the module settings' first row, read anew at each pricing pass; all
// 0 without a settings row, nothing for a column without a value (refused where it is applied).
StatRates ReadStatRates(db::Connection& c);

} // namespace charging
