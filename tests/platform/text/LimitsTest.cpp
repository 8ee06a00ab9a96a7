/*
 * Checks what happens at the edges of the number types, where each conversion has its own answer.
 * Money refuses a result outside its 64-bit store by raising an error, whole numbers read from a
 * Value stop at the nearest end of the range, and Format falls back to showing the number or text
 * it was given when no date or number can be made of it. For amounts, a helper turns either the
 * result or the raised error into one string, so a single table can hold both outcomes. Another
 * table puts the same text through several number readers to see that they agree on what a digit
 * is.
 */
#include "platform/error/Error.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using db::Value;

namespace {

const double Inf = std::numeric_limits<double>::infinity();

// The plain form of an amount, or the error it raised as "error N: text".
QString amountOf(const std::function<Money()>& f) {
    // Just db::Error is turned into text; an exception of another type leaves this function and
    // fails the test.
    try {
        return f().toPlain();
    } catch (const db::Error& e) {
        return QStringLiteral("error %1: %2").arg(e.Number).arg(e.Description);
    }
}

const QString Overflow = QStringLiteral("error 6: Overflow");
// The ends of the store in units: Max is 922337203685477.5807 and Min is -922337203685477.5808.
// Min lies one unit further from zero, so it has no positive counterpart, and both negating it and
// dividing it by -1 overflow.
const Money Max = Money::fromUnits(std::numeric_limits<std::int64_t>::max());
const Money Min = Money::fromUnits(std::numeric_limits<std::int64_t>::min());

} // namespace

// Rounding can cross the limit too. Text ending in .58075 is half a unit above Max and rounds up
// past it; Max to three decimals would end in .581 and is refused, while two decimals give .58,
// which fits. A sum is judged by its result: Max + Min is -1 unit, shown as -0.0001.
TEST(MoneyLimits, AmountsBeyondTheRangeAreRefusedNotWrapped) {
    struct Case {
        const char* what;
        // The amount is a function and not a value, so that the error is raised inside amountOf
        // and not while the table is being built.
        std::function<Money()> amount;
        QString plain;
    } cases[] = {
        {"largest double that fits", [] { return Money::fromDouble(922337203685477.0); }, "922337203685477"},
        {"double of 1e15", [] { return Money::fromDouble(1e15); }, Overflow},
        {"double of -1e15", [] { return Money::fromDouble(-1e15); }, Overflow},
        {"infinity", [] { return Money::fromDouble(Inf); }, Overflow},
        {"NaN", [] { return Money::fromDouble(std::nan("")); }, Overflow},
        {"integer that fits", [] { return Value(922337203685477LL).toMoney(); }, "922337203685477"},
        {"integer above the range", [] { return Value(922337203685478LL).toMoney(); }, Overflow},
        {"integer far beyond", [] { return Value(9223372036854775807LL).toMoney(); }, Overflow},
        {"double value of 1e15", [] { return Value(1e15).toMoney(); }, Overflow},
        {"largest text", [] { return Money::parse("922,337,203,685,477.5807"); }, "922337203685477.5807"},
        {"smallest text", [] { return Money::parse("-922337203685477.5808"); }, "-922337203685477.5808"},
        {"text one past", [] { return Money::parse("922337203685477.5808"); }, Overflow},
        {"text rounded past", [] { return Money::parse("922337203685477.58075"); }, Overflow},
        {"long text", [] { return Money::parse("99999999999999999999999"); }, Overflow},
        {"leading zeros are no size", [] { return Money::parse("0000000000000000000012.5"); }, "12.5"},
        {"text value past", [] { return Value("1000000000000000").toMoney(); }, Overflow},
        {"sum past the top", [] { return Max + Money::fromUnits(1); }, Overflow},
        {"difference past the bottom", [] { return Min - Money::fromUnits(1); }, Overflow},
        {"sum back within", [] { return Max + Min; }, "-0.0001"},
        {"negated smallest", [] { return -Min; }, Overflow},
        {"times a count", [] { return Money::parse("500000000000000") * 2; }, Overflow},
        {"times a rate", [] { return Money::parse("500000000000000") * 1.9; }, Overflow},
        {"times a rate within", [] { return Money::parse("400000000000000") * 1.5; }, "600000000000000"},
        {"divided by zero", [] { return Money::parse("10") / 0; }, "error 11: Division by zero"},
        {"smallest divided by -1", [] { return Min / -1; }, Overflow},
        {"largest divided by 3", [] { return Max / 3; }, "307445734561825.8602"},
        {"largest rounded up", [] { return Max.rounded(3); }, Overflow},
        {"smallest rounded down", [] { return Min.rounded(0); }, Overflow},
        {"largest rounded down", [] { return Max.rounded(2); }, "922337203685477.58"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(amountOf(c.amount), c.plain) << c.what;

    Money sum = Max;
    EXPECT_THROW(sum += Money::fromUnits(1), db::Error);
    EXPECT_EQ(sum, Max); // a refused sum leaves the amount as it was
}

// Every reader of numbers takes the same characters for digits: ASCII ones. Digits of other scripts are
// text to all of them, so no reader turns them into 0 and calls it a number.
TEST(Digits, ValIsNumericMoneyAndFormatAgree) {
    struct Case {
        QString text;
        bool numeric;      // IsNumeric, Money::parse's ok, and Format showing it as a number
        double val;        // Val's leading number
        const char* shown; // Format(text, "0.00")
    } cases[] = {
        {"12", true, 12, "12.00"},
        {" -7.125 ", true, -7.125, "-7.13"},
        {".5", true, 0.5, "0.50"},
        {QString::fromUtf8("\u0661\u0662"), false, 0, "\u0661\u0662"}, // Arabic-Indic
        {QString::fromUtf8("\u06F1\u06F2"), false, 0, "\u06F1\u06F2"}, // Extended Arabic-Indic
        {QString::fromUtf8("\uFF11\uFF12"), false, 0, "\uFF11\uFF12"}, // full-width
        {QString::fromUtf8("\u0967\u0968"), false, 0, "\u0967\u0968"}, // Devanagari
        {QString::fromUtf8("1\u0662"), false, 1, "1\u0662"},
        {QString::fromUtf8("\u0661.5"), false, 0, "\u0661.5"},
        {QString::fromUtf8("-\uFF15"), false, 0, "-\uFF15"},
        {QString::fromUtf8("2.\u0665"), false, 2, "2.\u0665"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        bool ok = false;
        // Money::parse takes the whole text or nothing, where Val keeps a leading number: an ASCII
        // 1 followed by an Arabic-Indic 2 is 1 to Val, but zero with ok false here.
        const Money m = Money::parse(c.text, &ok);
        EXPECT_EQ(fmt::IsNumeric(c.text), c.numeric);
        EXPECT_EQ(ok, c.numeric);
        EXPECT_DOUBLE_EQ(fmt::Val(c.text), c.val);
        EXPECT_EQ(fmt::Format(Value(c.text), "0.00"), QString::fromUtf8(c.shown));
        if (c.numeric) // the same number to each of them
            EXPECT_EQ(m, Money::fromDouble(c.val));
        else
            EXPECT_EQ(m, Money());
    }
    // An exponent written in other digits is no exponent: Val keeps the number before it.
    EXPECT_DOUBLE_EQ(fmt::Val(QString::fromUtf8("1e\u0663")), 1);
    EXPECT_FALSE(fmt::IsNumeric(QString::fromUtf8("1e\u0663")));
}

// Under a date pattern a number is a count of days with the time as its fraction: 2958465.5 is
// noon on 9999-12-31. One day past that, or one before -657434, which is 1 January of the year
// 100, there is no date and the number itself is shown. The largest 64-bit integer appears with 15
// significant digits and zeros after them.
TEST(FormatLimits, NumbersThatAreNoDatesOrNoNumbers) {
    struct Case {
        Value value;
        const char* pattern;
        // A std::string, because two rows are built from 300 repeated zeros.
        std::string shown;
    } cases[] = {
        {1e19, "mm/dd/yyyy", "10000000000000000000"},
        {-1e19, "mm/dd/yyyy", "-10000000000000000000"},
        {9223372036854775807LL, "mm/dd/yyyy", "9223372036854780000"},
        {2958465.5, "yyyy-mm-dd hh:nn", "9999-12-31 12:00"},
        {2958466, "yyyy-mm-dd", "2958466"},
        {-657434, "yyyy-mm-dd", "100-01-01"},
        {-657435, "yyyy-mm-dd", "-657435"},
        {"1E999", "mm/dd/yyyy", "1E999"}, // beyond a double: no number, so the text as it is
        {"1E999", "0.00", "1E999"},
        {"-1e400", "Short Date", "-1e400"},
        {"1E300", "mm/dd/yyyy", "1" + std::string(300, '0')}, // a number, but no date
        {Inf, "mm/dd/yyyy", "inf"},
        {-Inf, "0.00", "-inf"},
        {std::nan(""), "Short Date", "nan"},
        {1e300, "0", "1" + std::string(300, '0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fmt::Format(c.value, c.pattern), QString::fromStdString(c.shown))
            << c.value.toString().toStdString() << " / " << c.pattern;
    EXPECT_FALSE(fmt::IsNumeric(QStringLiteral("1E999")));
    EXPECT_TRUE(fmt::IsNumeric(QStringLiteral("1E300")));
    // Val does not refuse what IsNumeric refuses: an exponent too large for a double gives
    // infinity, so a caller has to expect that result. D marks an exponent just as E does.
    EXPECT_EQ(fmt::Val(QStringLiteral("1E999")), Inf);
    EXPECT_EQ(fmt::Val(QStringLiteral("-1D999")), -Inf);
}

// Unlike toMoney, which raises an overflow for numbers too large, toInt gives the nearest end of
// the range, and 0 for NaN. Text goes by its leading number with the fraction cut off, so
// "12.9abc" is 12. The double -9.2233720368547758e18 is exactly the minimum and still in range.
TEST(ValueLimits, WholeNumbersBeyondTheRangeReadAsItsNearestEnd) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        Value value;
        std::int64_t whole;
    } cases[] = {
        {1e19, max},       {-1e19, min},
        {Inf, max},        {-Inf, min},
        {std::nan(""), 0}, {-9.2233720368547758e18, min},
        {"1e999", max},    {"-99999999999999999999", min},
        {"12.9abc", 12},   {9.2e18, 9200000000000000000LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toInt(), c.whole) << c.value.toString().toStdString();
}
