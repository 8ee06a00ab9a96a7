/*
 * Checks the charge pricing functions with made-up rates and no database. Tables of cases cover
 * examination prices, the lookup lists of departments, other revenues, row amounts and stat
 * mark-ups. Where a price needs facts about the account, the test supplies them through callbacks
 * that also log each question, so the order and number of lookups are checked along with the
 * price.
 */
#include "charging/ChargePricing.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace charging;

namespace {

// RateA = 10, RateB = 20, ... RateJ = 100.
RateRow tenToHundred() {
    // Ten different rates let a price point to its column: 30.00 is the third rate, 0.00 is no
    // rate at all.
    RateRow r;
    for (int i = 0; i < 10; ++i)
        r.rate[static_cast<size_t>(i)] = Money::fromUnits((i + 1) * 10 * Money::Scale);
    return r;
}

QString text(Money m) {
    return m.toString("0.00");
}

} // namespace

// The class letter picks the rate, so C gives 30.00, and blanks around it are ignored, as " I "
// shows. An empty class, a small "a" and J give 0.00, although the row has a tenth rate.
TEST(ChargePricing, ExaminationsArePricedByRoomClass) {
    struct Case {
        QString dept, roomClass;
        // Only AU cases set this: off gives the first rate, 10.00, on gives the seventh, 70.00,
        // even without a class.
        bool rateG;
        QString price;
    };
    const std::vector<Case> cases = {
        {"LB", "A", false, "10.00"}, {"XR", "C", false, "30.00"}, {"CT", " I ", false, "90.00"},
        {"US", "J", false, "0.00"},  {"HS", "", false, "0.00"},   {"PT", "a", false, "0.00"},
        {"AU", "D", false, "10.00"}, {"AU", "D", true, "70.00"},  {"AU", "", true, "70.00"},
    };
    const RateRow rates = tenToHundred();
    for (const auto& c : cases)
        EXPECT_EQ(text(ExamPrice(rates, c.dept, c.roomClass, c.rateG)), c.price)
            << c.dept.toStdString() << " class '" << c.roomClass.toStdString() << "'";
}

TEST(ChargePricing, EachDepartmentIsLookedUpInItsOwnList) {
    // The match is exact: "lb" and "LB " do not find 18 but the 21 that PH and MD get.
    const std::vector<std::pair<QString, int>> cases = {
        {"LB", 18}, {"PA", 25}, {"PT", 23}, {"XR", 29}, {"CT", 14}, {"US", 27}, {"AU", 12},
        {"NU", 20}, {"HS", 17}, {"PH", 21}, {"MD", 21}, {"lb", 21}, {"LB ", 21},
    };
    for (const auto& [dept, kind] : cases)
        EXPECT_EQ(SearchKindOf(dept), kind) << dept.toStdString();
}

TEST(ChargePricing, OtherRevenuesFollowTheAccountPlaceAndClass) {
    struct Case {
        const char* name;
        // The hmo, er and icu flags are answers given on request; the other three go into the
        // patient before the call.
        bool socialized, outPatient, hmo, er, icu, hmoToAll;
        QString roomClass;
        QString price;
        QStringList asked; // the questions asked, in order
    };
    // HMO rates: class H 123.456 -> 123.46, I 55.555 -> 55.56, C 33.333 -> 33.33; HMO-ICU 77.775, ICU 66.665.
    const std::vector<Case> cases = {
        {"socialized OPD HMO ER", true, true, true, true, false, false, "A", "55.56", {"hmo", "er", "hmoRate I"}},
        {"socialized OPD HMO", true, true, true, false, false, false, "A", "123.46", {"hmo", "er", "hmoRate H"}},
        {"socialized OPD not HMO", true, true, false, true, false, true, "C", "10.00", {"hmo"}},
        {"socialized IPD HMO ICU", true, false, true, false, true, false, "C", "77.78", {"hmo", "icu", "hmoIcu"}},
        {"socialized IPD HMO class", true, false, true, false, false, false, "C", "33.33", {"hmo", "icu", "hmoRate C"}},
        {"socialized IPD ICU", true, false, false, false, true, false, "C", "66.67", {"hmo", "icu", "icu rate"}},
        {"socialized IPD class J", true, false, false, false, false, false, "J", "100.00", {"hmo", "icu"}},
        {"socialized IPD HMO no class, to all", true, false, true, false, false, true, "", "80.00", {"hmo", "icu"}},
        {"plain OPD ER", false, true, true, true, false, true, "C", "90.00", {"er"}},
        {"plain OPD", false, true, true, false, false, true, "C", "10.00", {"er"}},
        {"plain IPD class", false, false, true, false, true, true, " E", "50.00", {}},
        {"plain IPD no class, HMO to all", false, false, true, false, false, true, "", "80.00", {"hmo"}},
        {"plain IPD no class, HMO", false, false, true, false, false, false, "", "0.00", {}},
        {"plain IPD no class, not HMO", false, false, false, false, false, true, "K", "0.00", {"hmo"}},
    };
    const RateRow rates = tenToHundred();
    for (const auto& c : cases) {
        QStringList asked;
        OtherRevenueQuestions ask;
        ask.isHmoAccount = [&] { asked << "hmo"; return c.hmo; };
        ask.isErPatient = [&] { asked << "er"; return c.er; };
        ask.isInIcu = [&] { asked << "icu"; return c.icu; };
        ask.hmoRate = [&](const QString& cls) {
            asked << "hmoRate " + cls;
            return Money::parse(cls == "H" ? "123.456" : cls == "I" ? "55.555" : "33.333");
        };
        ask.hmoIcuRate = [&] { asked << "hmoIcu"; return Money::parse("77.775"); };
        ask.icuRate = [&] { asked << "icu rate"; return Money::parse("66.665"); };
        OtherRevenuePatient p;
        p.socializedHmo = c.socialized;
        p.outPatient = c.outPatient;
        p.hmoPriceToAll = c.hmoToAll;
        p.roomClass = c.roomClass;
        EXPECT_EQ(text(OtherRevenuePrice(rates, p, ask)), c.price) << c.name;
        // The list guards against needless lookups: a plain inpatient with class E is priced 50.00
        // without a single question, though icu is true.
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}

TEST(ChargePricing, RowAmountsAndStatMarkUps) {
    EXPECT_EQ(RowAmount("150.00", "2"), "300.00");
    // The leading number counts and the rest is dropped: 12.5 times 3 is 37.50.
    EXPECT_EQ(RowAmount("12.5abc", "3x"), "37.50");
    EXPECT_EQ(RowAmount("", ""), "0.00");
    EXPECT_EQ(RowAmount("0.125", "1"), "0.13"); // halves away from zero

    const StatRates rates{20, 30, 40, 50};
    struct Case {
        QString period;
        bool firstRate;
        double percent;
    };
    // "X" takes the first rate, "3" the third and "2" the fourth, while "1" and "7" share the
    // second and set firstRate.
    for (const auto& c : std::vector<Case>{{"X", false, 20}, {"2", false, 50}, {"3", false, 40},
                                           {"1", true, 30}, {"7", true, 30}}) {
        const StatBasis b = StatBasisFor(c.period, rates);
        EXPECT_EQ(b.firstRate, c.firstRate) << c.period.toStdString();
        EXPECT_EQ(b.ratePercent, c.percent) << c.period.toStdString();
    }
    // The percentage is added to price times quantity: 200 plus 20 percent is 240.00.
    EXPECT_EQ(StatAmount(Money::parse("100"), 2, 20), "240.00");
    EXPECT_EQ(StatAmount(Money::parse("80"), 1, 30), "104.00");
    EXPECT_EQ(StatAmount(Money::parse("0"), 1, 30), "0.00");
    EXPECT_EQ(StatAmount(Money::parse("33.33"), 3, 0), "99.99");
}
