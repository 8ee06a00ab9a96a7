#pragma once

#include <QChar>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

// The rules every reader of numbers shares: what a digit is, and how a double or a wide integer becomes
// a narrower one without leaving its range.
namespace fmt {

// A digit of a typed, stored or shown number is an ASCII digit, for every reader (Val, IsNumeric, Money,
// Format, the database layer): digits of other scripts are text.
constexpr bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The whole part of a double as a 64-bit integer; nothing when it lies outside that range or is no number.
inline std::optional<std::int64_t> truncToInt64(double d) {
    const double t = std::trunc(d);
    if (!(t >= -0x1p63 && t < 0x1p63)) // NaN fails both
        return std::nullopt;
    return static_cast<std::int64_t>(t);
}

// The whole part of a double, held to the 64-bit range (NaN reads as 0): the lenient reading.
inline std::int64_t saturateToInt64(double d) {
    if (std::isnan(d))
        return 0;
    if (const auto n = truncToInt64(d))
        return *n;
    return d < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

} // namespace fmt
