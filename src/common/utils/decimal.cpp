#include "common/utils/decimal.h"

#include "common/utils/check.h"

#include <charconv>

namespace {

using Int = boost::multiprecision::cpp_int;

// Powers up to 10^18 come from the table, larger ones are computed; n is 0 or more.
Int pow10(int n)
{
    static const Int small[] = {1,
                                10,
                                100,
                                1000,
                                10000,
                                100000,
                                1000000,
                                10000000,
                                100000000,
                                1000000000,
                                10000000000LL,
                                100000000000LL,
                                1000000000000LL,
                                10000000000000LL,
                                100000000000000LL,
                                1000000000000000LL,
                                10000000000000000LL,
                                100000000000000000LL,
                                1000000000000000000LL};
    if (n < int(std::size(small)))
        return small[n];
    return boost::multiprecision::pow(Int(10), unsigned(n));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

Decimal::Decimal(int64_t value) : _mantissa(value) { normalise(); }

Decimal::Decimal(Int mantissa, int exponent) : _mantissa(std::move(mantissa)), _exponent(exponent) { normalise(); }

void Decimal::normalise()
{
    // Zero divides by ten without a remainder each time, so the loop below would not end for it.
    if (_mantissa.is_zero()) {
        _exponent = 0;
        return;
    }
    // Trailing zeros move into the exponent: 1500 with exponent 0 becomes 15 with exponent 2.
    while (true) {
        Int q, r;
        boost::multiprecision::divide_qr(_mantissa, Int(10), q, r);
        if (!r.is_zero())
            break;
        _mantissa = std::move(q);
        ++_exponent;
    }
}

std::optional<Decimal> Decimal::parse(std::string_view s)
{
    if (s.empty() || s.size() > kMaxTextLength)
        return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    std::string digits;
    digits.reserve(s.size());
    int fractionDigits = 0;
    while (i < s.size() && isDigit(s[i]))
        digits += s[i++];
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            digits += s[i++];
            ++fractionDigits;
        }
    }
    // A digit on either side of the point is enough: "5." and ".5" pass, "." and a lone sign do
    // not.
    if (digits.empty())
        return std::nullopt;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            ++i;
        }
        const size_t start = i;
        while (i < s.size() && isDigit(s[i])) {
            // Past this bound further digits are read but not added, so the exponent stays under
            // ten billion and cannot overflow, however many digits follow.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (i == start)
            return std::nullopt;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != s.size())
        return std::nullopt;

    // Zero is settled before the exponent's range is checked, so "-0.00" and "0e999999999" both
    // give plain zero.
    const size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return Decimal();
    // cpp_int takes text with a leading 0 as octal: "010" would become 8 if the zeros stayed.
    digits.erase(0, firstNonZero);
    Decimal d(Int(digits), 0);
    // For "12.50" the digits 1250 were normalised to 125 with exponent 1, so e is 0 - 2 + 1 = -1
    // and the value 12.5.
    const long long e = exponent - fractionDigits + d._exponent;
    // The plain text would hold about |e| + digits characters.
    if (e > kMaxExponent || e < -kMaxExponent)
        return std::nullopt;
    d._exponent = int(e);
    if (negative)
        d._mantissa = -d._mantissa;
    return d;
}

std::optional<Decimal> Decimal::parse(const QString &text)
{
    if (size_t(text.size()) > kMaxTextLength)
        return std::nullopt;
    // toLatin1() replaces characters it cannot hold, so text that is not wholly ASCII is refused
    // before the conversion.
    for (QChar c : text)
        if (c.unicode() > 0x7f)
            return std::nullopt;
    return parse(std::string_view(text.toLatin1().toStdString()));
}

std::optional<Decimal> Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The result is exactly the number that doubleToStdString() writes.
    return parse(std::string_view(Check::doubleToStdString(value)));
}

Decimal Decimal::unit(int digits)
{
    // 2 digits give 0.01, -2 give 100.
    if (digits >= 0)
        return Decimal(Int(1), -digits);
    return Decimal(pow10(-digits), 0);
}

Decimal Decimal::abs() const { return Decimal(isNegative() ? Int(-_mantissa) : _mantissa, _exponent); }

Decimal Decimal::operator-() const { return Decimal(Int(-_mantissa), _exponent); }

Decimal operator+(const Decimal &a, const Decimal &b)
{
    if (a.isZero())
        return b;
    if (b.isZero())
        return a;
    // Both sides are brought to the smaller exponent, where both mantissas are whole: 1.5 + 20 is
    // 15 and 200 at exponent -1, so 215, or 21.5.
    const int e = std::min(a._exponent, b._exponent);
    return Decimal(a._mantissa * pow10(a._exponent - e) + b._mantissa * pow10(b._exponent - e), e);
}

Decimal operator-(const Decimal &a, const Decimal &b) { return a + (-b); }

Decimal operator*(const Decimal &a, const Decimal &b) { return Decimal(a._mantissa * b._mantissa, a._exponent + b._exponent); }

std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    // The sign of the exact difference decides, with no tolerance.
    const Decimal d = a - b;
    const int s = d._mantissa.sign();
    return s < 0 ? std::strong_ordering::less : s > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

Decimal Decimal::truncated(int digits) const
{
    if (scale() <= digits)
        return *this;
    // Integer division of cpp_int cuts towards zero.
    return Decimal(Int(_mantissa / pow10(-_exponent - digits)), -digits);
}

Decimal Decimal::rounded(int digits) const
{
    if (scale() <= digits)
        return *this;
    // Halves go away from zero, as the magnitude is rounded and the sign put back after: 2.345 to
    // 2 digits divides 2345 by 10, leaving 234 and 5, so 2.35; -2.345 gives -2.35.
    const Int divisor = pow10(-_exponent - digits);
    Int q, r;
    boost::multiprecision::divide_qr(Int(boost::multiprecision::abs(_mantissa)), divisor, q, r);
    if (r * 2 >= divisor)
        ++q;
    return Decimal(isNegative() ? Int(-q) : q, -digits);
}

std::string Decimal::toPlainString() const
{
    std::string digits = Int(boost::multiprecision::abs(_mantissa)).str();
    std::string out = isNegative() ? "-" : "";
    if (_exponent >= 0) {
        out += digits;
        if (!isZero())
            out.append(size_t(_exponent), '0');
        return out;
    }
    const size_t fraction = size_t(-_exponent);
    // 12345 with exponent -2 is split into 123.45; 5 with exponent -3 has too few digits and is
    // padded to 0.005.
    if (digits.size() > fraction) {
        out.append(digits, 0, digits.size() - fraction);
        out += '.';
        out.append(digits, digits.size() - fraction);
    } else {
        out += "0.";
        out.append(fraction - digits.size(), '0');
        out += digits;
    }
    return out;
}

std::string Decimal::toFixedString(int digits) const
{
    if (digits < 0)
        digits = 0;
    std::string out = rounded(digits).toPlainString();
    if (digits == 0)
        return out;
    const size_t dot = out.find('.');
    // rounded() has left at most the wanted number of decimals, so the subtraction below cannot go
    // under zero: 12.5 at 2 digits has one and gets one zero, 12.50.
    const size_t have = dot == std::string::npos ? 0 : out.size() - dot - 1;
    if (dot == std::string::npos)
        out += '.';
    out.append(size_t(digits) - have, '0');
    return out;
}

double Decimal::toDouble() const
{
    // The text has no decimal point (12.5 is "125e-1"), so the locale that strtod() follows does
    // not matter.
    const std::string text = _mantissa.str() + 'e' + std::to_string(_exponent);
    double out = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars leaves out unchanged when the value does not fit, which would read as 0 even for
    // a huge number.
    if (r.ec == std::errc::result_out_of_range)
        return std::strtod(text.c_str(), nullptr); // infinity or 0, as the value says
    return out;
}
