#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "platform/db/Value.h"

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The whole input as text, as a file or the database would hand it over (invalid UTF-8 becomes U+FFFD).
inline QString text(const std::uint8_t* data, std::size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QString text(FuzzedDataProvider& in, std::size_t maxLength = 64) {
    return QString::fromStdString(in.ConsumeRandomLengthString(maxLength));
}

// A value of any of the database layer's types, with the contents chosen by the input.
inline db::Value value(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
        return {};
    case 1:
        return in.ConsumeBool();
    case 2:
        return static_cast<long long>(in.ConsumeIntegral<std::int64_t>());
    case 3:
        return in.ConsumeFloatingPoint<double>(); // any double, infinities and NaN too
    case 4:
        return static_cast<long long>(
            in.ConsumeIntegralInRange<std::int64_t>(-1000000, 4000000)); // day counts
    case 5: {
        const QDate d = QDate::fromJulianDay(in.ConsumeIntegralInRange<qint64>(-800000, 6000000));
        return QDateTime(d, QTime::fromMSecsSinceStartOfDay(in.ConsumeIntegralInRange(0, 86399999)));
    }
    default:
        return text(in);
    }
}

} // namespace fuzz
