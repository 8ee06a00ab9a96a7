#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

class Money;

namespace db {

// One value of a field or a parameter: null, Boolean, integer, double, text or date-time,
// converted the way the original's variants converted (a null reads as "" or 0).
class Value {
  public:
    enum class Type { Null, Bool, Int, Double, Text, DateTime };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(const QString& s) : v_(s) {}
    Value(const char* s) : v_(QString::fromUtf8(s)) {}
    Value(const std::string& s) : v_(QString::fromStdString(s)) {}
    Value(const QDateTime& d) : Value(d.date(), d.time()) {}
    // A date-time from its date and time of day, as the database stores it (an invalid date makes an
    // invalid date-time; an invalid time is midnight).
    Value(QDate date, QTime time) : v_(Stamp{date, date.isValid() && !time.isValid() ? QTime(0, 0) : time}) {}
    // An amount as the database takes it: a double of its four decimals.
    explicit Value(const Money& amount);

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return v_.index() == 0; }

    // Text as the grid shows it: null -> "", numbers in plain decimal form, dates "MM/DD/YYYY hh:mm:ss AM/PM"
    // (date only when the time is midnight), Booleans "True"/"False".
    QString toString() const;
    std::int64_t toInt() const;   // null -> 0; text read like Val; beyond the 64-bit range, its nearest end
    double toDouble() const;      // null -> 0; text read like Val
    bool toBool() const;          // null -> false; non-zero numbers, "True", "1", "Y" -> true
    QDateTime toDateTime() const; // null or unreadable -> invalid QDateTime
    // An amount: numbers exactly as written, texts as Money::parse reads them, null as 0.
    Money toMoney() const;

    // The date and the time of day of a date-time (or of a text that reads as one), read without the
    // time-zone work that making a QDateTime costs; invalid when there is none.
    QDate datePart() const;
    QTime timePart() const;
    // A date-time as the database stores it, "yyyy-MM-dd HH:mm:ss"; empty when there is none.
    QString isoDateTime() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

    const auto& raw() const { return v_; }

  private:
    // Date-times are kept as the wall-clock reading the database holds: reading thousands of them
    // must not look up the time-zone rules for each, as a local QDateTime does when it is made.
    struct Stamp {
        QDate date;
        QTime time;
        bool operator==(const Stamp&) const = default;
    };
    std::variant<std::monostate, bool, std::int64_t, double, QString, Stamp> v_;
};

using Params = std::vector<Value>;

} // namespace db

// The text helpers' formatting and number test for a database value: they sit beside the value, so that
// the text helpers below the database layer know nothing of it.
namespace fmt {
// As fmt::Format of the value's own type: null -> "", a Boolean "True"/"False" (with a number pattern
// -1 or 0), a number exact to its last digit, a text as the number or date it reads as.
QString Format(const db::Value& value, const QString& pattern = {});
// Numbers and Booleans are numeric; a text when it reads as a number; null and dates are not.
bool IsNumeric(const db::Value& value);
} // namespace fmt
