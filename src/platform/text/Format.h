#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace fmt {

// Formats a value with a pattern as the classic formatter did:
// - numbers: "0.00", "#####0.00", "###,###.00" (0 -> ".00", 1234.5 -> "1,234.50", -5 -> "-5.00"), "0",
//   sections "pos;neg;zero", named "Fixed", "Standard", "General Number", "Percent"; rounding half away
//   from zero on the shown digits;
// - dates: "mm/dd/yyyy", "MM/DD/YYYY hh:mm:ss AM/PM", "hh:mm AM/PM", "mmmm dd, yyyy", "yyyy/mm/dd",
//   "HH:MM:SS" (m after an hour or before seconds is minutes; h is 12-hour when AM/PM is present),
//   named "Short Date", "Long Date", "General Date", "Short Time", "Long Time";
// - a text is formatted as the number or date it reads as, and returned unchanged otherwise;
// - a number that is no date (before the year 100, after 9999) shows as its plain digits under a date
//   pattern; an infinity or NaN as "inf", "-inf" or "nan" under any pattern.
// A database value (null -> "") is formatted by the overload beside db::Value.
QString Format(double value, const QString& pattern = {});
QString Format(const QDateTime& value, const QString& pattern = {});
// A whole number, exact to the last digit under a number pattern (a date pattern reads it as a date).
QString FormatInteger(std::int64_t value, const QString& pattern);
// A text as the number or date it reads as; unchanged when it reads as neither or the pattern is empty.
QString FormatText(const QString& text, const QString& pattern);

// Formats an exact decimal given as digits ("-1234.5678" form, as Money gives it) with a number pattern.
QString FormatDecimal(const QString& decimalText, const QString& pattern);

// Digits are ASCII digits for every reader below (see fmt::isDigit).
//
// The leading number of a text, as Val reads it: blanks anywhere are skipped, reading stops at the first
// character that cannot continue a number ("12abc" -> 12, "" -> 0, " 1 2" -> 12, "1,234" -> 1). A number
// beyond the range of a double reads as an infinity of its sign.
double Val(const QString& text);

// Whether a text reads as a number: blanks around, a sign, thousands commas, decimals, an exponent; not a
// number beyond the range of a double.
bool IsNumeric(const QString& text);

// Reads a date-time written "MM/DD/YYYY hh:mm:ss AM/PM", "mm/dd/yyyy" (one-digit parts too), ISO
// "yyyy-MM-dd[ HH:mm:ss[.zzz]]", "yyyy/mm/dd" or "MM/DD/YYYY HH:mm[:ss]"; invalid when it cannot.
QDateTime parseDateTime(const QString& text);

// The same reading, into parts (no time zone work), for the database layer's hot path.
struct DateParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    QString iso() const; // "yyyy-MM-dd HH:mm:ss"
};
bool parseDateParts(QStringView text, DateParts& parts);

// Rounds half away from zero to the given number of decimals, on the value's shortest decimal form
// (so 1.005 rounds to 1.01, as it is written, not as the binary double holds it).
double roundHalfAway(double value, int decimals);
// Whether a non-zero double is the nearest one to a decimal of at most `decimals` decimals and 15
// digits (an amount of whole cents): its shortest decimal form is that decimal, and rounding it to
// `decimals` gives it back unchanged, so it needs no decimal work.
bool holdsDecimals(double value, int decimals);

} // namespace fmt
