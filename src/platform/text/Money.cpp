#include "platform/text/Money.h"

#include "platform/text/Format.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace {

// Units from an exact decimal text "[-]digits[.digits]", rounded half away from zero at four decimals.
bool unitsFromDecimal(const QString& text, std::int64_t& out) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-])?\s*(\d*)(?:\.(\d*))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const QString whole = m.captured(2);
    QString frac = m.captured(3);
    if (whole.isEmpty() && frac.isEmpty())
        return false;
    if (whole.size() > 14)
        return false; // beyond the range of four-decimal amounts
    const bool up = frac.size() > 4 && frac[4] >= u'5';
    frac = frac.left(4).leftJustified(4, u'0');
    std::int64_t units = (whole.isEmpty() ? 0 : whole.toLongLong()) * Money::Scale + frac.toLongLong();
    if (up)
        ++units;
    out = m.captured(1) == QLatin1String("-") ? -units : units;
    return true;
}

} // namespace

Money Money::fromDouble(double value) {
    if (!std::isfinite(value))
        return {};
    return fromUnits(static_cast<std::int64_t>(fmt::roundHalfAway(value * Scale, 0)));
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

Money Money::fromValue(const db::Value& value) {
    switch (value.type()) {
    case db::Value::Type::Int:
        return fromUnits(value.toInt() * Scale);
    case db::Value::Type::Double:
        return fromDouble(value.toDouble());
    case db::Value::Type::Text:
        return parse(value.toString());
    case db::Value::Type::Bool:
        return fromUnits(value.toBool() ? -Scale : 0);
    default:
        return {};
    }
}

QString Money::toPlain() const {
    const std::int64_t a = std::llabs(units_);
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
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const std::int64_t a = std::llabs(units_);
    const std::int64_t r = (a + step / 2) / step * step;
    return fromUnits(units_ < 0 ? -r : r);
}

Money Money::operator*(double factor) const {
    return fromUnits(static_cast<std::int64_t>(fmt::roundHalfAway(static_cast<double>(units_) * factor, 0)));
}

Money Money::operator/(std::int64_t n) const {
    const std::int64_t a = std::llabs(units_), d = std::llabs(n);
    const std::int64_t q = (2 * a + d) / (2 * d);
    return fromUnits((units_ < 0) != (n < 0) ? -q : q);
}
