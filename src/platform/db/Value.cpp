#include "platform/db/Value.h"

#include "platform/text/Format.h"
#include "platform/text/Limits.h"

namespace db {

namespace {
// Numbers in text read as Val reads them ("12abc" -> 12, "" -> 0).
double leadingNumber(const QString& s) {
    return fmt::Val(s);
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
        return QString::number(std::get<double>(v_), 'g', 15);
    case Type::Text:
        return std::get<QString>(v_);
    case Type::DateTime: {
        const QDateTime& d = std::get<QDateTime>(v_);
        if (d.time() == QTime(0, 0))
            return d.toString("MM/dd/yyyy");
        return d.toString("MM/dd/yyyy hh:mm:ss AP");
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
    if (type() == Type::DateTime)
        return std::get<QDateTime>(v_);
    if (type() == Type::Text)
        return fmt::parseDateTime(std::get<QString>(v_));
    return {};
}

} // namespace db
