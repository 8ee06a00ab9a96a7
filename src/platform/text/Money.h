#pragma once

#include <QString>

#include <compare>
#include <cstdint>

// An exact amount of money: four decimals in a 64-bit integer, as the classic currency type held it
// (-922,337,203,685,477.5808 to 922,337,203,685,477.5807). Amounts are parsed from the grid's texts and
// formatted back; never a binary double for money. An amount beyond the range, from any reading or sum,
// throws db::Error "Overflow" (number 6) instead of wrapping; dividing by zero throws "Division by zero".
class Money {
  public:
    static constexpr std::int64_t Scale = 10000;
    static constexpr long OverflowError = 6;
    static constexpr long DivisionByZeroError = 11;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t tenThousandths) {
        Money m;
        m.units_ = tenThousandths;
        return m;
    }
    // Rounded half away from zero to four decimals, on the value as it is written (0.125 stays 0.125).
    // An infinity or NaN is beyond the range.
    static Money fromDouble(double value);
    // Reads a typed or shown amount: blanks around, a sign, thousands commas, any number of decimals
    // (rounded to four): "1,234.50", " -5 ", ".5"; "" reads as 0. Text that is not an amount gives 0 and
    // sets *ok to false; an amount beyond the range throws.
    static Money parse(const QString& text, bool* ok = nullptr);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / Scale; }
    // Plain decimal form without trailing zeros: "1234.5", "-0.25", "0".
    QString toPlain() const;
    // Formatted with a number pattern ("###,###.00", "#####0.00", "0.00"), rounding half away from zero.
    QString toString(const QString& pattern = QStringLiteral("0.00")) const;

    // Rounded half away from zero to the given number of decimals (0 to 4).
    Money rounded(int decimals) const;

    constexpr Money operator-() const { return fromUnits(checked(0, units_, Op::Sub)); }
    constexpr Money operator+(Money o) const { return fromUnits(checked(units_, o.units_, Op::Add)); }
    constexpr Money operator-(Money o) const { return fromUnits(checked(units_, o.units_, Op::Sub)); }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    constexpr Money operator*(std::int64_t n) const { return fromUnits(checked(units_, n, Op::Mul)); }
    constexpr Money operator*(int n) const { return *this * static_cast<std::int64_t>(n); }
    // Times a rate or a percentage, rounded half away from zero to four decimals.
    Money operator*(double factor) const;
    // Divided, rounded half away from zero to four decimals.
    Money operator/(std::int64_t n) const;

    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return units_ == 0; }

    // Throws the error of an amount beyond the range.
    [[noreturn]] static void overflow();

  private:
    enum class Op { Add, Sub, Mul };
    static constexpr std::int64_t checked(std::int64_t a, std::int64_t b, Op op) {
        std::int64_t r = 0;
        const bool over = op == Op::Add   ? __builtin_add_overflow(a, b, &r)
                          : op == Op::Sub ? __builtin_sub_overflow(a, b, &r)
                                          : __builtin_mul_overflow(a, b, &r);
        if (over)
            overflow();
        return r;
    }

    std::int64_t units_ = 0;
};
