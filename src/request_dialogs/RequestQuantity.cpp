/*
 * Checks the quantity typed for an ordered item and reprices its row. The department decides which
 * lookup gives the largest quantity; QuantityRefusal compares the typed text with it, and
 * AmountForQuantity works out the new amount.
 */
#include "request_dialogs/RequestQuantity.h"

#include "request_orders/RequestChecks.h"

namespace request_dialogs {

namespace {

// A whole number of at least 1 written with digits alone; nothing otherwise.
std::optional<long long> wholeQuantity(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Tested before the conversion, because toLongLong would accept a sign: "+2" and "-2" stop
    // here.
    for (const QChar ch : t)
        if (!ch.isDigit())
            return std::nullopt;
    bool ok = false;
    const long long q = t.toLongLong(&ok);
    // ok is false when the digits overflow a long long, so a huge number counts as no quantity.
    if (!ok || q < 1)
        return std::nullopt;
    return q;
}

} // namespace

double LargestQuantity(db::Connection& conn, const QString& deptCode, const QString& code) {
    const QString dept = deptCode.trimmed();
    if (dept == QLatin1String("LB"))
        return request_orders::GetLabExamMaxQty(conn, code);
    if (dept == QLatin1String("XR"))
        return request_orders::GetXrayExamMaxQty(conn, code);
    if (dept == QLatin1String("US"))
        return request_orders::GetUltraExamMaxQty(conn, code);
    return request_orders::GetOtherRevenueMaxQty(conn, dept, code);
}

std::optional<QString> QuantityRefusal(const QString& typed, double largest) {
    const auto q = wholeQuantity(typed);
    if (q && static_cast<double>(*q) <= largest)
        return std::nullopt;
    if (largest == 1)
        return QStringLiteral("You can only enter one(1) as quantity for this procedure.");
    // The blank stands where a negative number would have its sign.
    return QStringLiteral("Quantity should be > 0 and <= ") + QLatin1Char(' ') +
           QString::number(largest, 'g', 15) + QLatin1Char('!');
}

Money AmountForQuantity(const QString& amount, const QString& quantity, int newQuantity) {
    // "750" for quantity "3" gives a unit price of 250, and a new quantity of 2 then costs 500. A
    // quantity that is empty, zero or unreadable counts as 1, which also keeps the divisor from
    // being zero.
    const Money unit = Money::parse(amount) / wholeQuantity(quantity).value_or(1);
    return unit * newQuantity;
}

} // namespace request_dialogs
