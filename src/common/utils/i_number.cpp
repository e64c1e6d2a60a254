#include "common/utils/i_number.h"

#include "common/utils/check.h"
#include "common/utils/decimal.h"
#include "common/utils/mine_log_util.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxDigits = 15;
// Holds any double in fixed form: 309 integer digits, a sign, a point and the decimals.
constexpr size_t kBufSize = 400;

int clampDigits(int digits) { return digits < -1 ? -1 : digits > kMaxDigits ? kMaxDigits : digits; }

std::string shortestText(double y) { return Check::doubleToStdString(y); }

// Steps the magnitude of a fixed-point text up by one unit of its last digit ("9.99" -> "10.00").
size_t stepUpLastDigit(char *buf, size_t len)
{
    for (size_t i = len; i-- > 0;) {
        char &c = buf[i];
        if (c == '.')
            continue;
        if (c == '-')
            break;
        if (c == '9') {
            c = '0';
            continue;
        }
        ++c;
        return len;
    }
    const size_t pos = buf[0] == '-' ? 1 : 0;
    std::memmove(buf + pos + 1, buf + pos, len - pos);
    buf[pos] = '1';
    return len + 1;
}

// Fixed-point text of a finite y with exactly digits decimals, its exact binary value rounded half
// away from zero. to_chars rounds exact halves to even, so those are redone: a half at digits
// decimals is exactly an odd integer divided by 2^(digits + 1).
size_t fixedHalfAway(double y, int digits, char *buf)
{
    auto r = std::to_chars(buf, buf + kBufSize, y, std::chars_format::fixed, digits);
    size_t len = size_t(r.ptr - buf);
    const double z = std::fabs(std::ldexp(y, digits + 1));
    if (z < 9007199254740992.0 && z == std::trunc(z) && std::fmod(z, 2.0) == 1.0) {
        r = std::to_chars(buf, buf + kBufSize, y, std::chars_format::fixed, digits + 1);
        len = size_t(r.ptr - buf) - 1; // the trailing 5
        if (digits == 0)
            --len; // the point
        len = stepUpLastDigit(buf, len);
    }
    return len;
}

std::string fixedHalfAway(double y, int digits)
{
    char buf[kBufSize];
    return std::string(buf, fixedHalfAway(y, digits, buf));
}

bool onlyMinusZeroPoint(std::string_view s)
{
    for (char c : s)
        if (c != '-' && c != '0' && c != '.')
            return false;
    return true;
}

std::string withoutMinus(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != '-')
            out += c;
    return out;
}

// The rounding step on an already biased y.
std::string roundingStep(int digits, RoundingMode mode, double y)
{
    if (digits < 0 || !std::isfinite(y))
        return shortestText(y);
    if (mode == RoundingMode::roundPlain)
        return fixedHalfAway(y, digits);

    const Decimal exact = *Decimal::fromDouble(y);
    const std::string plain = exact.toPlainString();
    const size_t dot = plain.find('.');
    if (dot == std::string::npos || plain.size() - dot - 1 <= size_t(digits))
        return plain;
    const std::string cut = plain.substr(0, digits > 0 ? dot + 1 + size_t(digits) : dot);
    if (mode == RoundingMode::roundDown)
        return cut;
    // roundUp: away from zero when the first cut decimal is not 0; the later ones are the bias
    // and the binary noise of the number (0.1 + 0.2 is 0.30000000000000004) as often as decimals.
    if (plain[dot + 1 + size_t(digits)] == '0')
        return cut;
    const Decimal kept = Decimal::parse(std::string_view(cut))->abs();
    std::string out = (kept + Decimal::unit(digits)).toPlainString();
    if (y < -INumber::kTolerance)
        out.insert(0, 1, '-');
    return out;
}

std::string groupThousands(std::string_view digits)
{
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    const size_t lead = digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i + 3 - lead) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// "#,##0" and, for 1 to 15 decimals, "." and that many zeros.
std::string thousandsForm(std::string_view text, int digits)
{
    const int wanted = digits >= 1 && digits <= kMaxDigits ? digits : 0;
    std::string s(text);
    if (s.find_first_of("NI") != std::string::npos) // NaN, Infinity
        return s;
    size_t dot = s.find('.');
    const size_t have = dot == std::string::npos ? 0 : s.size() - dot - 1;
    if (s.find_first_of("eE") != std::string::npos || have > size_t(wanted)) {
        // More decimals than the pattern holds: read the number and write it with the pattern's.
        s = fixedHalfAway(Check::parseDoubleText(s).value_or(0.0), wanted);
        dot = s.find('.');
    }
    const bool negative = !s.empty() && s[0] == '-';
    const size_t intStart = negative ? 1 : 0;
    const size_t intEnd = dot == std::string::npos ? s.size() : dot;
    std::string fraction = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    fraction.append(size_t(wanted) - fraction.size(), '0');
    std::string out = negative ? "-" : "";
    out += groupThousands(std::string_view(s).substr(intStart, intEnd - intStart));
    if (wanted > 0) {
        out += '.';
        out += fraction;
    }
    return out;
}

double biased(double x) { return (x >= -INumber::kTolerance || std::isnan(x)) ? x + INumber::kBias : x - INumber::kBias; }

std::string formatDoubleStd(int digits, double x, RoundingMode mode, bool thousandth)
{
    digits = clampDigits(digits);
    // Without rounding there is nothing for the bias to correct; it would only show up as digits.
    const double y = digits < 0 ? x : biased(x);
    std::string s = roundingStep(digits, mode, y);
    if (s.empty())
        s = "0";
    if (thousandth)
        s = thousandsForm(s, digits);
    if (onlyMinusZeroPoint(s))
        s = withoutMinus(s);
    return s;
}

std::string plainOf(const std::string &text)
{
    const std::optional<Decimal> d = Decimal::parse(std::string_view(text));
    return d ? d->toPlainString() : text;
}

} // namespace

QString INumber::formatDoubleNumber(int digits, double x, RoundingMode mode, bool thousandth)
{
    // The list cells call this for every visible cell: the plain road stays on a stack buffer.
    if (mode == RoundingMode::roundPlain && !thousandth && digits >= 0 && digits <= kMaxDigits && std::isfinite(x)) {
        char buf[kBufSize];
        size_t len = fixedHalfAway(biased(x), digits, buf);
        if (buf[0] == '-' && onlyMinusZeroPoint(std::string_view(buf, len))) {
            std::memmove(buf, buf + 1, len - 1);
            --len;
        }
        return QString::fromLatin1(buf, qsizetype(len));
    }
    return QString::fromLatin1(formatDoubleStd(digits, x, mode, thousandth));
}

double INumber::toDoubleFromDoubleNumber(int digits, double x, RoundingMode mode)
{
    // The result depends on the three arguments alone and costs a text each time; a cart rounds
    // the same line amounts again at every change, so recent results are kept (per thread).
    struct Kept {
        uint64_t bits;
        int digits;
        RoundingMode mode;
        double value;
    };
    constexpr size_t kSlots = 4096;
    thread_local std::vector<Kept> kept(kSlots, Kept{0, -1, RoundingMode::roundPlain, 0.0});
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    Kept &slot = kept[size_t((bits ^ (bits >> 29) ^ (uint64_t(digits) << 7) ^ uint64_t(mode)) * 0x9E3779B97F4A7C15ull >> 52)];
    if (slot.bits == bits && slot.digits == digits && slot.mode == mode)
        return slot.value;
    const std::string text = formatDoubleStd(digits, x, mode, false);
    const double value = Check::parseDoubleText(text).value_or(0.0) + 0.0; // + 0.0 turns -0.0 into 0.0
    slot = Kept{bits, digits, mode, value};
    return value;
}

QString INumber::formatDoubleInvalidDigits(int digits, double x, RoundingMode mode)
{
    return QString::fromLatin1(plainOf(formatDoubleStd(digits, x, mode, false)));
}

std::optional<QString> INumber::formatStringInvalidDigits(const QString &text, int digits)
{
    const std::optional<Decimal> d = Decimal::parse(removeSpecialCharacter(text));
    if (!d)
        return std::nullopt;
    const double v = d->toDouble();
    if (!std::isfinite(v))
        return std::nullopt;
    return QString::fromLatin1(plainOf(roundingStep(clampDigits(digits), RoundingMode::roundPlain, v)));
}

QString INumber::formatStringNumber(const QString &text, int digits)
{
    return formatDecimalNumber(Decimal::parse(removeSpecialCharacter(text)).value_or(Decimal()), digits);
}

QString INumber::formatDecimalNumber(const Decimal &value, int digits)
{
    digits = clampDigits(digits);
    return digits < 0 ? value.toPlainText() : value.toFixedText(digits);
}

QString INumber::formatIntNumber(int64_t n, bool thousandth)
{
    const std::string s = std::to_string(n);
    if (!thousandth)
        return QString::fromLatin1(s);
    return QString::fromLatin1(thousandsForm(s, 0));
}

QString INumber::formatCurrency(double x, int digits, bool thousandth, const QString &currencyName)
{
    Q_UNUSED(currencyName)
    if (!thousandth)
        return formatDoubleNumber(digits, x);
    const double x2 = toDoubleFromDoubleNumber(digits, x);
    digits = clampDigits(digits);
    std::string amount = thousandsForm(std::isfinite(x2) ? fixedHalfAway(x2, std::max(digits, 0)) : shortestText(x2), digits);
    // The locale's currency form puts its code after the minus sign.
    amount.insert(amount[0] == '-' ? 1 : 0, "CNY");
    QString result = QString::fromLatin1(amount);
    MineLogUtil::log(QStringLiteral("金额格式化结果：") + result);
    result.remove(QStringLiteral("CNY"));
    MineLogUtil::log(QStringLiteral("金额格式化后替换结果：") + result);
    return result;
}

double INumber::toDoubleFromCalcDoubles(const QString &operation, double a, double b, int digits, RoundingMode mode)
{
    double r = 0.0;
    if (operation == QLatin1String("+")) {
        r = a + b;
    } else if (operation == QLatin1String("-")) {
        r = a - b;
    } else if (operation == QLatin1String("*")) {
        r = a * b;
    } else if (operation == QLatin1String("/")) {
        r = (b >= -kTolerance && b <= kTolerance) ? 0.0 : a / b;
    } else {
        MineLogUtil::log(QStringLiteral("此运算（") + operation + QStringLiteral("）不支持"));
        return 0.0;
    }
    if (clampDigits(digits) < 0)
        return r;
    return toDoubleFromDoubleNumber(digits, r, mode);
}

QString INumber::toStringFromCalcDoubles(const QString &operation, int digits, double a, double b)
{
    const double r = toDoubleFromCalcDoubles(operation, a, b);
    if (clampDigits(digits) < 0)
        return Check::doubleToString(r);
    return formatDoubleNumber(digits, r);
}

std::optional<QString> INumber::toStringFromCalcStrings(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return QStringLiteral("0");
    const std::optional<Decimal> da = Decimal::parse(removeSpecialCharacter(a));
    const std::optional<Decimal> db = Decimal::parse(removeSpecialCharacter(b));
    if (!da || !db)
        return std::nullopt;
    return (*da + *db).toPlainText();
}

INumber::SeparatedNumber INumber::separateOutDoubleNumber(double x)
{
    const double magnitude = std::fabs(x);
    const std::string text = std::isfinite(magnitude) ? fixedHalfAway(magnitude, 2) : shortestText(magnitude);
    SeparatedNumber out;
    out.sign = x < -kTolerance ? QStringLiteral("-") : QString();
    const size_t dot = text.find('.');
    out.integer = QString::fromLatin1(text.substr(0, dot));
    if (dot != std::string::npos)
        out.decimals = QString::fromLatin1(text.substr(dot + 1));
    return out;
}

QString INumber::removeSpecialCharacter(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char(','));
    out.remove(QLatin1Char(' '));
    return out;
}

Compare INumber::compare(double a, double b)
{
    const double d = a - b;
    if (d > kTolerance)
        return Compare::AMoreThanB;
    if (d >= -kTolerance || std::isnan(d))
        return Compare::AEqualB;
    return Compare::ALessThanB;
}

bool INumber::isLessThanOrEqualZero(double x) { return x <= kTolerance; }

bool INumber::isMoreThanOrEqualZero(double x) { return x >= -kTolerance; }
