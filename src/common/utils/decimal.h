#pragma once
#include <QString>

#include <boost/multiprecision/cpp_int.hpp>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An exact decimal number: an integer mantissa of any size times a power of ten.
// Used where numeric texts are summed or rounded, so "0.1" + "0.2" is exactly "0.3".
class Decimal {
public:
    // Texts whose exponent or length passes these bounds are refused: writing them plainly
    // would need megabytes, and no amount, price or quantity comes near them.
    static constexpr int kMaxExponent = 4096;
    static constexpr size_t kMaxTextLength = 4096;

    Decimal() = default;
    Decimal(int64_t value); // NOLINT: an integer is a decimal

    // An optional sign, digits with an optional fraction, an optional exponent ("-1.5e3", ".5", "2.").
    static std::optional<Decimal> parse(std::string_view text);
    static std::optional<Decimal> parse(const QString &text);
    // The decimal that the shortest text of the double stands for; none for NaN and infinities.
    static std::optional<Decimal> fromDouble(double value);
    // 10 to the power -digits: one unit of the last of digits decimals.
    static Decimal unit(int digits);

    bool isZero() const { return _mantissa.is_zero(); }
    bool isNegative() const { return _mantissa.sign() < 0; }
    // Number of decimals of the plain text.
    int scale() const { return _exponent < 0 ? -_exponent : 0; }

    Decimal abs() const;
    Decimal operator-() const;
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    friend bool operator==(const Decimal &a, const Decimal &b) = default;
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b);

    // Cut to digits decimals, towards zero.
    Decimal truncated(int digits) const;
    // Rounded to digits decimals, halves away from zero.
    Decimal rounded(int digits) const;

    // No exponent, no trailing zeros, no bare point: "2.5", "3", "-0.0001".
    std::string toPlainString() const;
    QString toPlainText() const { return QString::fromLatin1(toPlainString()); }
    // Rounded half away from zero, with exactly digits decimals (none for 0).
    std::string toFixedString(int digits) const;
    QString toFixedText(int digits) const { return QString::fromLatin1(toFixedString(digits)); }
    // The nearest double.
    double toDouble() const;

private:
    using Int = boost::multiprecision::cpp_int;
    Decimal(Int mantissa, int exponent);
    void normalise();

    Int _mantissa = 0; // no trailing zero digits; 0 has exponent 0
    int _exponent = 0;
};
