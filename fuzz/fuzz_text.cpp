// Typed and stored numbers, amounts and dates: Format with any pattern, Val, IsNumeric, the date-time
// reader and Money's readings and sums.
#include "FuzzInput.h"

#include "platform/error/Error.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"

#include <cstdlib>
#include <functional>

namespace {

// Each operation has its own try, so an overflow in one does not keep the next from running. The
// operands are drawn before the operator can throw, so later draws do not depend on which sums
// failed.
void sums(Money a, Money b, FuzzedDataProvider& in) {
    try {
        (void)(a + b);
    } catch (const db::Error&) {
    }
    try {
        (void)(a - b);
    } catch (const db::Error&) {
    }
    try {
        (void)-a;
    } catch (const db::Error&) {
    }
    try {
        (void)(a * in.ConsumeIntegral<std::int64_t>());
    } catch (const db::Error&) {
    }
    try {
        (void)(a * in.ConsumeFloatingPoint<double>());
    } catch (const db::Error&) {
    }
    try {
        (void)(a / in.ConsumeIntegral<std::int64_t>());
    } catch (const db::Error&) {
    }
    try {
        (void)a.rounded(in.ConsumeIntegralInRange(-2, 6));
    } catch (const db::Error&) {
    }
    a.toString(fuzz::text(in, 16));
}

// A db::Error becomes a default Money, so the sums still run on the remaining amounts.
Money amount(const std::function<Money()>& f) {
    try {
        return f();
    } catch (const db::Error&) {
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // The order and the limits of these draws decide how an input is split: changing them gives
    // saved inputs another meaning.
    const QString pattern = fuzz::text(in, 32);
    const db::Value v = fuzz::value(in);
    const QString typed = fuzz::text(in, 64);

    fmt::Format(v, pattern);
    fmt::FormatDecimal(typed, pattern);
    fmt::Val(typed);
    const bool numeric = fmt::IsNumeric(typed);
    fmt::IsNumeric(v);
    fmt::parseDateTime(typed);
    fmt::roundHalfAway(v.toDouble(), in.ConsumeIntegralInRange(-2, 20));

    bool ok = false;
    const Money parsed = amount([&] { return Money::parse(typed, &ok); });
    // A text every reader takes for a plain number is an amount to Money as well.
    if (numeric && !typed.contains(u'e', Qt::CaseInsensitive) && !typed.contains(u'd', Qt::CaseInsensitive)) {
        // Parsed a second time because amount() swallows the error: a throw is accepted as an
        // amount out of reach, while a return with ok false aborts.
        bool fits = true;
        try {
            Money::parse(typed, &ok);
        } catch (const db::Error&) {
            fits = false;
        }
        if (fits && !ok)
            std::abort();
    }
    const Money fromValue = amount([&] { return v.toMoney(); });
    const Money fromDouble = amount([&] { return Money::fromDouble(v.toDouble()); });
    sums(parsed, fromValue, in);
    // Raw units reach the ends of the 64-bit range, where sums and negation overflow.
    sums(fromDouble, Money::fromUnits(in.ConsumeIntegral<std::int64_t>()), in);
    return 0;
}
