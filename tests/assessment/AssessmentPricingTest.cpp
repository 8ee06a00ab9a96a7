#include "assessment/AssessmentEntry.h"

#include <gtest/gtest.h>

namespace {

using assessment::StatRow;

// The stat pass over rows of every kind, box clear and ticked, on an ordinary day ("X") and on a holiday
// ("1"); the first rate of item X1 is 200, of X2 none.
TEST(AssessmentStatRates, AmountsAndFlagsByBoxAndPeriod) {
    const std::vector<StatRow> rows = {
        {"XR", "X1", "150.00", "2", "999.00"}, // priced row
        {"XR", "X2", "80.00", "", "80.00"},    // priced row without a quantity
        {"MD", "D1", "", "", "150"},           // doctor's fee: typed amount
        {"MS", "", "", "", "75.00"},           // typed amount of a revenue without codes
        {"MD", "D2", "", "", "abc"},           // doctor's fee whose amount is no number
        {"", "", "", "", ""},                  // the empty last row
    };
    struct Case {
        bool ticked;
        const char* period;
        double statRate, maxMarkup;
        std::vector<std::optional<std::pair<QString, QString>>> expected; // amount, flag ("" none)
    };
    using R = std::pair<QString, QString>;
    const Case cases[] = {
        {false, "X", 20, 50, {R{"300.00", "N"}, R{"0.00", "N"}, R{"150.00", ""}, std::nullopt, std::nullopt, std::nullopt}},
        {true, "X", 20, 50, {R{"360.00", "Y"}, R{"0.00", "Y"}, R{"150.00", ""}, std::nullopt, std::nullopt, std::nullopt}},
        {true, "1", 20, 50, {R{"600.00", "Y"}, R{"0.00", "Y"}, R{"150.00", ""}, std::nullopt, std::nullopt, std::nullopt}},
        // No settings row: every rate 0.
        {true, "X", 0, 0, {R{"300.00", "Y"}, R{"0.00", "Y"}, R{"150.00", ""}, std::nullopt, std::nullopt, std::nullopt}},
        {true, "1", 0, 0, {R{"400.00", "Y"}, R{"0.00", "Y"}, R{"150.00", ""}, std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ticked ? "ticked " : "clear ") + c.period + " " + std::to_string(c.statRate));
        charging::StatRates rates;
        rates.statRate = c.statRate;
        rates.maxMarkupRate = c.maxMarkup;
        int periodAsked = 0;
        const auto out = assessment::ApplyStatRates(
            rows, c.ticked, rates,
            [&] {
                ++periodAsked;
                return QString::fromUtf8(c.period);
            },
            [](const QString& dept, const QString& code) {
                return dept == "XR" && code == "X1" ? Money::fromUnits(200 * Money::Scale) : Money();
            });
        ASSERT_EQ(out.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(out[i].has_value(), c.expected[i].has_value());
            if (!out[i])
                continue;
            EXPECT_EQ(out[i]->Amount, c.expected[i]->first);
            EXPECT_EQ(out[i]->StatFlag.value_or(""), c.expected[i]->second);
        }
        // The period is asked for every priced row of a ticked pass.
        EXPECT_EQ(periodAsked, c.ticked ? 2 : 0);
    }
}

// The other-revenue price of an assessment by the table of pricing, socialized or not, out- or in-patient,
// HMO, emergency, intensive care and class (rates A..J are 100..1000; base rate 70; HMO rate by class 11
// per letter index, "H" 88, "I" 99; HMO-ICU 66.666, ICU 55.555).
TEST(AssessmentOtherRevenue, PriceByAccountPlaceAndClass) {
    charging::RateRow rates;
    for (int i = 0; i < 10; ++i)
        rates.rate[static_cast<size_t>(i)] = Money::fromUnits((i + 1) * 100 * Money::Scale);
    const Money base = Money::fromUnits(70 * Money::Scale);
    struct Case {
        bool socialized, outPatient, hmo, er, icu;
        const char* roomClass;
        const char* expected;
    } cases[] = {
        {true, true, true, true, false, "", "99.00"},
        {true, true, true, false, false, "", "88.00"},
        {true, true, false, false, false, "C", "100.00"},
        {true, false, true, false, true, "C", "66.67"},
        {true, false, true, false, false, "C", "33.00"},
        {true, false, true, false, false, "", "70.00"},
        {true, false, false, false, true, "C", "55.56"},
        {true, false, false, false, false, " D ", "400.00"},
        {true, false, false, false, false, "K", "70.00"},
        {false, true, false, true, false, "C", "900.00"},
        {false, true, false, false, false, "C", "100.00"},
        {false, false, false, false, false, "J", "1000.00"},
        {false, false, true, false, false, "", "70.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.socialized << c.outPatient << c.hmo << c.er << c.icu << " class '"
                                        << c.roomClass << "'");
        charging::OtherRevenuePatient p;
        p.socializedHmo = c.socialized;
        p.outPatient = c.outPatient;
        p.roomClass = QString::fromUtf8(c.roomClass);
        p.hmoPriceToAll = true; // the charge window's fallback is not the assessment's
        charging::OtherRevenueQuestions ask;
        ask.isHmoAccount = [&] { return c.hmo; };
        ask.isErPatient = [&] { return c.er; };
        ask.isInIcu = [&] { return c.icu; };
        ask.hmoRate = [](const QString& cls) {
            if (cls == "H")
                return Money::fromUnits(88 * Money::Scale);
            if (cls == "I")
                return Money::fromUnits(99 * Money::Scale);
            return Money::fromUnits((cls[0].unicode() - 'A' + 1) * 11 * Money::Scale);
        };
        ask.hmoIcuRate = [] { return Money::parse("66.666"); };
        ask.icuRate = [] { return Money::parse("55.555"); };
        EXPECT_EQ(assessment::OtherRevenuePrice(rates, base, p, ask).toString("0.00"), c.expected);
    }
}

} // namespace
