/*
 * Pins how values become text and text becomes values: numbers and dates shown through patterns,
 * typed text read back as numbers or dates, and exact amounts of money. Most checks are tables of
 * an input and its expected result, walked with non-fatal checks, so one wrong row does not hide
 * the rest. One rounding rule ties the tests together: halves go away from zero, judged on the
 * decimal as written. So 2.675 gives 2.68 through Format and through Money alike, and -2.675 gives
 * -2.68 in the rounding function. The tests share no variables and need no order among themselves.
 */
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <cmath>

using db::Value;

// In a pattern 0 forces a digit and # shows one if it is there, so zero is ".00" under
// "###,###.00" but "0.00" under "#####0.00". Extra whole digits are kept even where the pattern
// has fewer places. Sections split by semicolons serve positive, negative and zero values, and the
// negative section supplies its own sign: -5 becomes "(5.00)". A percent sign multiplies by 100.
TEST(Format, NumbersAsTheClassicFormatterShowsThem) {
    struct Case {
        Value value;
        const char* pattern;
        const char* shown;
    } cases[] = {
        {0, "###,###.00", ".00"},
        {1234.5, "###,###.00", "1,234.50"},
        {-5, "###,###.00", "-5.00"},
        {1234567.891, "###,###.00", "1,234,567.89"},
        {0.5, "###,###.00", ".50"},
        {1234.5, "#####0.00", "1234.50"},
        {0, "#####0.00", "0.00"},
        {-0.125, "######0.00", "-0.13"},
        {2.675, "0.00", "2.68"}, // half away from zero on the written value, not the binary double
        {1.005, "0.00", "1.01"},
        {-2.5, "0", "-3"},
        {2.5, "0", "3"},
        {-0.004, "0.00", "0.00"}, // nothing negative left to show
        {"1,234.5", "###,###.00", "1,234.50"},
        {" 12.345 ", "0.00", "12.35"},
        {"12abc", "0.00", "12abc"}, // a text that is no number is returned as it is
        {Value(), "0.00", ""},
        {1234.5, "Standard", "1,234.50"},
        {0.256, "Fixed", "0.26"},
        {0.256, "0.0%", "25.6%"},
        {-5, "0.00;(0.00)", "(5.00)"},
        {0, "0.00;(0.00);\"nil\"", "nil"},
        {1.5, "#.##", "1.5"},
        {99999999999999LL, "###,###.00", "99,999,999,999,999.00"},
        {12, "", "12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fmt::Format(c.value, c.pattern), c.shown)
            << c.value.toString().toStdString() << " / " << c.pattern;
    EXPECT_EQ(fmt::Format(1234.5, "###,###.00"), "1,234.50");
}

// The letters mm mean the month, but minutes after an hour, in either case. The hour runs to 12 if
// the pattern has an AM/PM marker and to 23 if not: 13:05:09 is "01:05:09 PM" or "13:05:09". The
// marker's case is copied to the output.
TEST(Format, DatesAsTheClassicFormatterShowsThem) {
    // Month, day, minute and second are single digits, so missing or unwanted leading zeros show,
    // and month and day differ, so a swap shows too.
    const QDateTime pm(QDate(2026, 3, 4), QTime(13, 5, 9));
    const QDateTime midnight(QDate(2026, 12, 14), QTime(0, 0));
    struct Case {
        Value value;
        const char* pattern;
        const char* shown;
    } cases[] = {
        {pm, "mm/dd/yyyy", "03/04/2026"},
        {pm, "MM/DD/YYYY hh:mm:ss AM/PM", "03/04/2026 01:05:09 PM"},
        {pm, "mm/dd/yyyy hh:mm:ss AM/PM", "03/04/2026 01:05:09 PM"},
        {pm, "MM/DD/YYYY HH:MM:SS AM/PM", "03/04/2026 01:05:09 PM"},
        {midnight, "MM/DD/YYYY hh:mm:ss AM/PM", "12/14/2026 12:00:00 AM"},
        {pm, "hh:mm AM/PM", "01:05 PM"},
        {pm, "hh:mmAM/PM", "01:05PM"},
        {pm, "h:mm am/pm", "1:05 pm"},
        {pm, "HH:MM:SS", "13:05:09"},
        {pm, "yyyy/mm/dd", "2026/03/04"},
        {pm, "mmmm dd, yyyy", "March 04, 2026"},
        {pm, "dddd, mmm d, yy", "Wednesday, Mar 4, 26"},
        {pm, "Short Date", "3/4/2026"},
        {pm, "", "3/4/2026 1:05:09 PM"},
        {"03/04/2026 01:05:09 PM", "yyyy/mm/dd", "2026/03/04"}, // a text is read as the date it shows
        {"2026-12-14 00:00:00", "mm/dd/yyyy", "12/14/2026"},
        {"not a date", "mm/dd/yyyy", "not a date"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fmt::Format(c.value, c.pattern), c.shown)
            << c.value.toString().toStdString() << " / " << c.pattern;
}

// The two functions answer different questions. Val skips blanks and reads as far as a number
// goes, so " 1 2" is 12 and "2 e 2" is 200, while IsNumeric judges the whole text. A true answer
// does not mean Val reads everything: "1,234" is numeric, yet Val stops at the comma and gives 1.
TEST(Format, ValAndIsNumericReadTypedNumbers) {
    struct Case {
        const char* text;
        double val;
        bool numeric;
    } cases[] = {
        {"12abc", 12, false}, {"", 0, false},     {" 1 2", 12, false},   {"-3.5", -3.5, true},
        {"1,234", 1, true},   {".5", 0.5, true},  {"abc", 0, false},     {"1.2.3", 1.2, false},
        {"1e3", 1000, true},  {"  7  ", 7, true}, {"+4", 4, true},       {"-", 0, false},
        {"12-", 12, false},   {"0x1", 0, false},  {"2 e 2", 200, false}, {".", 0, false},
        {"\t-1250.75\r\n", -1250.75, true}, {"1.", 1, true}, {"12345678901234567", 12345678901234567.0, true},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(fmt::Val(c.text), c.val) << c.text;
        EXPECT_EQ(fmt::IsNumeric(QString(c.text)), c.numeric) << c.text;
    }
}

// With slashes the month comes first unless the year leads, so "13/01/2026" is refused and not
// taken as 13 January. A missing time means midnight. With PM, 12:30 stays 12:30, and an hour of
// 13 is refused. Refused text gives an invalid QDateTime.
TEST(Format, DateTimesAreReadInTheProgramsForms) {
    struct Case {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"12/14/2026 01:05:09 PM", QDateTime(QDate(2026, 12, 14), QTime(13, 5, 9))},
        {"12/14/2026 12:00:00 AM", QDateTime(QDate(2026, 12, 14), QTime(0, 0))},
        {"12/14/2026 12:30:00 pm", QDateTime(QDate(2026, 12, 14), QTime(12, 30))},
        {"1/2/2026", QDateTime(QDate(2026, 1, 2), QTime(0, 0))},
        {"2026-01-02 03:04:05", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))},
        {"2026/01/02", QDateTime(QDate(2026, 1, 2), QTime(0, 0))},
        {"02/30/2026", QDateTime()},
        {"13/01/2026", QDateTime()},
        {"12/14/2026 13:00:00 PM", QDateTime()},
        {"tomorrow", QDateTime()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fmt::parseDateTime(c.text), c.expected) << c.text;
}

TEST(Format, RoundingWorksOnTheNumberAsWritten) {
    struct Case {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {12.5, 2, 12.5},
        {123456789012.34, 2, 123456789012.34},
        {0.1 + 0.2, 2, 0.3},
        {1.005, 2, 1.01},
        {-2.675, 2, -2.68},
        {2.5, 0, 3},
        // times a hundred it is a whole 5, yet it is not the double nearest 0.05: rounded, it becomes that one
        {0.049999999999999996, 2, 0.05},
    };
    // The comparison is exact on purpose: the result has to be the very double that the decimal
    // literal gives, so 0.1 + 0.2 must come back as 0.3 itself.
    for (const auto& c : cases)
        EXPECT_EQ(fmt::roundHalfAway(c.value, c.decimals), c.rounded) << c.value << " to " << c.decimals;
    // Minus zero compares equal to zero, so its sign has to be tested by itself.
    EXPECT_FALSE(std::signbit(fmt::roundHalfAway(-0.0, 2)));

    // Money keeps four decimals, so a double is rounded on the way in: 0.00005 becomes 0.0001. The
    // plain form drops trailing zeros, giving "12.5" and not "12.5000".
    struct Amount {
        double value;
        const char* plain;
    } amounts[] = {
        {12.5, "12.5"}, {-7.25, "-7.25"}, {0.0001, "0.0001"}, {0.1 + 0.2, "0.3"}, {99999999999.9999, "99999999999.9999"},
        {0.00005, "0.0001"}, {-1.23456, "-1.2346"},
    };
    for (const auto& a : amounts)
        EXPECT_EQ(Money::fromDouble(a.value).toPlain(), a.plain) << a.value;
}

TEST(Money, IsExactAndRoundsHalfAwayFromZeroWhenShown) {
    bool ok = false;
    // A unit is a ten-thousandth, so 1,234.50 is 12345000 units.
    EXPECT_EQ(Money::parse("1,234.50", &ok), Money::fromUnits(12345000));
    EXPECT_TRUE(ok);
    // Empty text counts as a valid zero, though IsNumeric says no to it. Text that is no number
    // also gives zero, so ok is what tells the two apart.
    EXPECT_EQ(Money::parse("", &ok), Money());
    EXPECT_TRUE(ok);
    EXPECT_EQ(Money::parse("12abc", &ok), Money());
    EXPECT_FALSE(ok);
    // Half a unit below zero rounds away from it, to -1 unit.
    EXPECT_EQ(Money::parse(" -0.00005 "), Money::fromUnits(-1));

    // Ten lines of 0.10 make exactly 1.00, as a double sum would not.
    Money total;
    for (int i = 0; i < 10; ++i)
        total += Money::parse("0.10");
    EXPECT_EQ(total, Money::parse("1"));
    EXPECT_EQ(total.toString("###,###.00"), "1.00");

    struct Case {
        Money amount;
        const char* pattern;
        const char* shown;
    } cases[] = {
        {Money::parse("0.125"), "0.00", "0.13"},
        {Money::parse("-0.125"), "0.00", "-0.13"},
        {Money::parse("1234.5"), "###,###.00", "1,234.50"},
        {Money(), "###,###.00", ".00"},
        {Money::parse("-5"), "###,###.00", "-5.00"},
        {Money::parse("150.5") * 3, "#####0.00", "451.50"},
        {Money::parse("100") * 0.125, "0.00", "12.50"},
        {Money::parse("10") / 3, "0.0000", "3.3333"},
        {Money::fromDouble(2.675), "0.00", "2.68"},
        {Value("1,000.255").toMoney(), "0.00", "1000.26"},
        {Value(7LL).toMoney() - Money::parse("0.5"), "0.00", "6.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.amount.toString(c.pattern), c.shown) << c.amount.toPlain().toStdString();
    EXPECT_EQ(Money::parse("1234.5").toPlain(), "1234.5");
    // Here rounded gives back an amount that can be reckoned with further, where toString gives
    // text.
    EXPECT_EQ(Money::parse("-0.125").rounded(2), Money::parse("-0.13"));
    EXPECT_LT(Money::parse("-1"), Money());
}
