#include "platform/text/Money.h"

#include "platform/error/Error.h"
#include "platform/text/Format.h"
#include "platform/text/Limits.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Units from an exact decimal text "[-]digits[.digits]", rounded half away from zero at four decimals.
// False when the text is no amount; throws when it is one beyond the range.
bool unitsFromDecimal(const QString& text, std::int64_t& out) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-])?\s*([0-9]*)(?:\.([0-9]*))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const QString whole = m.captured(2);
    QString frac = m.captured(3);
    if (whole.isEmpty() && frac.isEmpty())
        return false;
    const bool negative = m.captured(1) == QLatin1String("-");
    const bool up = frac.size() > 4 && frac[4] >= u'5';
    frac = frac.left(4).leftJustified(4, u'0');
    // Built up as a negative number, so the most negative amount fits too.
    std::int64_t units = 0;
    for (const QChar c : whole + frac)
        if (__builtin_mul_overflow(units, 10, &units) ||
            __builtin_sub_overflow(units, c.unicode() - u'0', &units))
            Money::overflow();
    if (up && __builtin_sub_overflow(units, 1, &units))
        Money::overflow();
    if (!negative && __builtin_sub_overflow(std::int64_t{0}, units, &units))
        Money::overflow();
    out = units;
    return true;
}

__extension__ using Wide = __int128; // room for the steps of a rounding or a division

// The units of a rounded double, or the overflow error when it lies beyond the range.
std::int64_t unitsOf(double roundedUnits) {
    const auto n = fmt::truncToInt64(roundedUnits);
    if (!n)
        Money::overflow();
    return *n;
}

} // namespace

void Money::overflow() {
    throw db::Error(OverflowError, QStringLiteral("Money"), QStringLiteral("Overflow"));
}

Money Money::fromDouble(double value) {
    if (!std::isfinite(value))
        overflow();
    // An amount of whole units, as most are, is already exact.
    if (fmt::holdsDecimals(value, 4))
        return fromUnits(static_cast<std::int64_t>(value * Scale));
    // Else the value as it is written (its shortest decimal form), rounded exactly: no product of
    // doubles, which would lose the last units of large amounts.
    std::int64_t units = 0;
    unitsFromDecimal(fmt::Format(value, QString()), units);
    return fromUnits(units);
}

Money Money::parse(const QString& text, bool* ok) {
    QString t = text;
    t.remove(u',');
    std::int64_t units = 0;
    const bool good = t.trimmed().isEmpty() || unitsFromDecimal(t, units);
    if (ok)
        *ok = good;
    return good ? fromUnits(units) : Money();
}

QString Money::toPlain() const {
    // The magnitude as unsigned, so the most negative amount has one too.
    const std::uint64_t a =
        units_ < 0 ? 0 - static_cast<std::uint64_t>(units_) : static_cast<std::uint64_t>(units_);
    QString s = QString::number(a / Scale);
    QString frac = QStringLiteral("%1").arg(a % Scale, 4, 10, QLatin1Char('0'));
    while (frac.endsWith(u'0'))
        frac.chop(1);
    if (!frac.isEmpty())
        s += u'.' + frac;
    return units_ < 0 ? u'-' + s : s;
}

QString Money::toString(const QString& pattern) const {
    return fmt::FormatDecimal(toPlain(), pattern);
}

Money Money::rounded(int decimals) const {
    if (decimals >= 4)
        return *this;
    Wide step = 1;
    for (int i = std::max(0, decimals); i < 4; ++i)
        step *= 10;
    const Wide u = units_;
    const Wide a = u < 0 ? -u : u;
    const Wide r = (a + step / 2) / step * step;
    const Wide signedR = u < 0 ? -r : r;
    if (signedR < INT64_MIN || signedR > INT64_MAX)
        overflow();
    return fromUnits(static_cast<std::int64_t>(signedR));
}

Money Money::operator*(double factor) const {
    return fromUnits(unitsOf(fmt::roundHalfAway(static_cast<double>(units_) * factor, 0)));
}

Money Money::operator/(std::int64_t n) const {
    if (n == 0)
        throw db::Error(DivisionByZeroError, QStringLiteral("Money"), QStringLiteral("Division by zero"));
    const Wide a = units_ < 0 ? -static_cast<Wide>(units_) : units_;
    const Wide d = n < 0 ? -static_cast<Wide>(n) : n;
    const Wide q = (2 * a + d) / (2 * d);
    const Wide r = (units_ < 0) != (n < 0) ? -q : q;
    if (r < INT64_MIN || r > INT64_MAX)
        overflow();
    return fromUnits(static_cast<std::int64_t>(r));
}
