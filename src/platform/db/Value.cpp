/*
 * Converts a database value to text, numbers, Booleans, dates and amounts, and formats it by a
 * pattern. Conversions switch on type(), which is the index of the alternative the variant holds,
 * so the enum and the variant must list their kinds in the same order. Texts go to the parsers in
 * fmt and Money. Date-times stay a separate date and time, and both the shown and the ISO text are
 * built from those two without making a QDateTime.
 */
#include "platform/db/Value.h"

#include "platform/text/Format.h"
#include "platform/text/Limits.h"
#include "platform/text/Money.h"

namespace db {

namespace {
// Numbers in text read as Val reads them ("12abc" -> 12, "" -> 0).
double leadingNumber(const QString& s) {
    return fmt::Val(s);
}

// Writes n as `width` digits at out (n >= 0, fits the width).
void digits(QChar* out, int n, int width) {
    // Fills from the right, so short numbers get leading zeros: 7 in width 2 becomes "07".
    for (int k = width - 1; k >= 0; --k, n /= 10)
        out[k] = QChar(u'0' + n % 10);
}

// "MM/dd/yyyy", and " hh:mm:ss AP" unless the time is midnight: how the program shows a date-time.
QString shownText(QDate date, QTime time) {
    if (!date.isValid())
        return {};
    const bool dateOnly = time == QTime(0, 0);
    // The fixed layout below has room for four year digits; 12000 would come out as 2000.
    if (date.year() < 1 || date.year() > 9999) // outside the four-digit years: the toolkit's own writing
        return dateOnly ? date.toString(u"MM/dd/yyyy")
                        : date.toString(u"MM/dd/yyyy") + u' ' + time.toString(u"hh:mm:ss AP");
    // The string starts as all spaces, so the gaps at positions 10 and 19 need no writing of their
    // own.
    QString s(dateOnly ? 10 : 22, u' ');
    QChar* p = s.data();
    digits(p, date.month(), 2);
    p[2] = u'/';
    digits(p + 3, date.day(), 2);
    p[5] = u'/';
    digits(p + 6, date.year(), 4);
    if (!dateOnly) {
        const int h = time.hour();
        // Twelve-hour clock: hour 0 shows as 12 AM, 12 as 12 PM and 13 as 01 PM.
        digits(p + 11, h % 12 == 0 ? 12 : h % 12, 2);
        p[13] = u':';
        digits(p + 14, time.minute(), 2);
        p[16] = u':';
        digits(p + 17, time.second(), 2);
        p[20] = h < 12 ? u'A' : u'P';
        p[21] = u'M';
    }
    return s;
}
} // namespace

QString Value::toString() const {
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Bool:
        return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Int:
        return QString::number(std::get<std::int64_t>(v_));
    case Type::Double:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads "0.3".
        return QString::number(std::get<double>(v_), 'g', 15);
    case Type::Text:
        return std::get<QString>(v_);
    case Type::DateTime: {
        const Stamp& d = std::get<Stamp>(v_);
        return shownText(d.date, d.time);
    }
    }
    return {};
}

std::int64_t Value::toInt() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(v_) ? 1 : 0;
    case Type::Int:
        return std::get<std::int64_t>(v_);
    case Type::Double:
        return fmt::saturateToInt64(std::get<double>(v_));
    case Type::Text:
        return fmt::saturateToInt64(leadingNumber(std::get<QString>(v_)));
    // Nulls and date-times both end here; a date has no numeric reading.
    default:
        return 0;
    }
}

double Value::toDouble() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(v_) ? 1 : 0;
    case Type::Int:
        return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Double:
        return std::get<double>(v_);
    case Type::Text:
        return leadingNumber(std::get<QString>(v_));
    default:
        return 0;
    }
}

bool Value::toBool() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(v_);
    case Type::Int:
        return std::get<std::int64_t>(v_) != 0;
    case Type::Double:
        return std::get<double>(v_) != 0;
    case Type::Text: {
        // The words are tested before the number because "true" and "y" have no leading digits and
        // would read as 0. Other words, such as "yes", are therefore false, while "-1" is true.
        const QString t = std::get<QString>(v_).trimmed();
        if (t.compare("true", Qt::CaseInsensitive) == 0 || t.compare("y", Qt::CaseInsensitive) == 0)
            return true;
        return leadingNumber(t) != 0;
    }
    default:
        return false;
    }
}

QDateTime Value::toDateTime() const {
    if (type() == Type::DateTime) {
        const Stamp& d = std::get<Stamp>(v_);
        if (!d.date.isValid())
            return {};
        // This makes a local-time QDateTime, which brings in the time-zone rules; datePart and
        // timePart avoid that.
        return QDateTime(d.date, d.time);
    }
    if (type() == Type::Text)
        return fmt::parseDateTime(std::get<QString>(v_));
    return {};
}

QDate Value::datePart() const {
    if (type() == Type::DateTime)
        return std::get<Stamp>(v_).date;
    fmt::DateParts p;
    // The parts are used only once parsing has succeeded; otherwise the result is an invalid date.
    if (type() == Type::Text && fmt::parseDateParts(std::get<QString>(v_), p))
        return QDate(p.year, p.month, p.day);
    return {};
}

QTime Value::timePart() const {
    if (type() == Type::DateTime)
        return std::get<Stamp>(v_).time;
    fmt::DateParts p;
    if (type() == Type::Text && fmt::parseDateParts(std::get<QString>(v_), p))
        return QTime(p.hour, p.minute, p.second, p.msec);
    return {};
}

QString Value::isoDateTime() const {
    // A text value is parsed twice here, once for the date and once for the time.
    const QDate date = datePart();
    if (!date.isValid())
        return {};
    const QTime time = timePart();
    if (date.year() < 1 || date.year() > 9999)
        return date.toString(u"yyyy-MM-dd") + u' ' + time.toString(u"HH:mm:ss");
    // Fixed layout of 19 characters, with the space at position 10 left from the fill. Fractions
    // of a second are dropped.
    QString s(19, u' ');
    QChar* p = s.data();
    digits(p, date.year(), 4);
    p[4] = u'-';
    digits(p + 5, date.month(), 2);
    p[7] = u'-';
    digits(p + 8, date.day(), 2);
    digits(p + 11, time.hour(), 2);
    p[13] = u':';
    digits(p + 14, time.minute(), 2);
    p[16] = u':';
    digits(p + 17, time.second(), 2);
    return s;
}

// The result is an ordinary Double value; nothing marks it as having been an amount.
Value::Value(const Money& amount) : Value(amount.toDouble()) {}

Money Value::toMoney() const {
    switch (type()) {
    case Type::Int:
        // The integer is first taken as that many smallest units, then multiplied up: 5 becomes 5
        // times Scale units.
        return Money::fromUnits(toInt()) * Money::Scale;
    case Type::Double:
        return Money::fromDouble(toDouble());
    case Type::Text:
        return Money::parse(toString());
    case Type::Bool:
        return Money::fromUnits(toBool() ? -Money::Scale : 0);
    default:
        return {};
    }
}

} // namespace db

namespace fmt {

QString Format(const db::Value& value, const QString& pattern) {
    using T = db::Value::Type;
    switch (value.type()) {
    case T::Null:
        return {};
    case T::DateTime:
        return Format(value.toDateTime(), pattern);
    case T::Int:
        // Integers don't pass through double, which would lose the last digits of values beyond
        // 2^53.
        return FormatInteger(value.toInt(), pattern);
    case T::Bool:
        // Without a pattern a Boolean keeps its word, "True" or "False".
        if (pattern.isEmpty())
            return value.toString();
        // -1 or 0, formatted as a number whatever the pattern.
        return FormatDecimal(value.toBool() ? QStringLiteral("-1") : QStringLiteral("0"), pattern);
    case T::Double:
        return Format(value.toDouble(), pattern);
    case T::Text:
        return FormatText(value.toString(), pattern);
    }
    return {};
}

bool IsNumeric(const db::Value& value) {
    switch (value.type()) {
    case db::Value::Type::Int:
    case db::Value::Type::Double:
    case db::Value::Type::Bool:
        return true;
    case db::Value::Type::Text:
        // This needs the overload for QString to be visible: a QString converts implicitly to
        // Value, so without it the function would call itself endlessly.
        return IsNumeric(value.toString());
    default:
        return false;
    }
}

} // namespace fmt
