/*
 * Reads loosely typed JSON values as the type a caller wants, falling back to an empty or zero
 * value instead of throwing on a wrong kind. Numbers in text form go through two strict parsers
 * that take the whole text or nothing. Doubles pass two gates: checkFiniteDouble turns away
 * infinities and NaN, then checkSoundDouble adds a size limit while CloudNumbers is active on the
 * thread. checkDoubleValue sits on top and turns a refusal into a logged 0.
 */
#include "common/utils/check.h"

#include "common/utils/json_display.h"
#include "common/utils/mine_log_util.h"
#include "common/utils/utf8_text.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Only the view shrinks; nothing is copied, so the result lives as long as the caller's text.
std::string_view trimAscii(std::string_view s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

int64_t clampToInt64(double d)
{
    if (std::isnan(d))
        return 0;
    // As a double this literal is 2^63, one more than the largest int64, hence ">=". Casting a
    // double outside the range would be undefined behaviour, so both ends saturate first.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d); // cuts towards zero
}

// The reference forms of checkMapValue and checkListValue: the value itself when it is of the
// kind, else an empty one of the kind (a new one for the writable form).
template <Json::value_t Kind>
struct Coerced {
    static const Json &read(const Json &value)
    {
        // Static, so the returned reference outlives the call; it is shared and must stay empty.
        static const Json empty(Kind);
        return value.type() == Kind ? value : empty;
    }
    static Json take(Json &&value) { return value.type() == Kind ? std::move(value) : Json(Kind); }
};
using CoercedMap = Coerced<Json::value_t::object>;
using CoercedList = Coerced<Json::value_t::array>;

} // namespace

const Json &Check::checkMapValue(const Json &value) { return CoercedMap::read(value); }

// For another kind the caller's value is left as it is; it is not turned into an object.
JsonRef Check::checkMapValue(Json &value) { return value.is_object() ? JsonRef(value) : JsonRef(Json::value_t::object); }

Json Check::checkMapValue(Json &&value) { return CoercedMap::take(std::move(value)); }

const Json &Check::checkListValue(const Json &value) { return CoercedList::read(value); }

JsonRef Check::checkListValue(Json &value) { return value.is_array() ? JsonRef(value) : JsonRef(Json::value_t::array); }

Json Check::checkListValue(Json &&value) { return CoercedList::take(std::move(value)); }

// Catches const temporaries, which cannot be moved from. Returning by value copies the list, so no
// reference to the dying temporary escapes.
Json Check::checkListValue(const Json &&value) { return CoercedList::read(value); }

std::optional<int64_t> Check::parseIntText(std::string_view text)
{
    std::string_view s = trimAscii(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    // The sign is already off, so "-0x10" reads as -16. A bare "0x" stays decimal and fails at the
    // "x".
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return std::nullopt;
    uint64_t mag = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), mag, base);
    // Requiring the end pointer refuses partial numbers such as "12a" or "1.5". The unsigned parse
    // takes no sign, so "+-5" fails too.
    if (ec != std::errc() || ptr != s.data() + s.size())
        return std::nullopt;
    if (negative) {
        // The smallest int64 has a magnitude one above the largest, 9223372036854775808. It is
        // accepted here but returned as a constant, because that magnitude does not fit an int64
        // to be negated.
        if (mag > uint64_t(std::numeric_limits<int64_t>::max()) + 1)
            return std::nullopt;
        return mag == uint64_t(std::numeric_limits<int64_t>::max()) + 1 ? std::numeric_limits<int64_t>::min()
                                                                       : -int64_t(mag);
    }
    if (mag > uint64_t(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    return int64_t(mag);
}

std::optional<double> Check::parseDoubleText(std::string_view text)
{
    std::string_view s = trimAscii(text);
    bool negative = false;
    std::string_view body = s;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // The spellings of the non-numbers, in any case, so that they are known and turned away, not
    // mistaken for a text that reads 0.
    const auto named = [body](std::string_view name) {
        return body.size() == name.size() && std::equal(body.begin(), body.end(), name.begin(), [](char a, char b) {
                   return (a >= 'A' && a <= 'Z' ? char(a | 0x20) : a) == b;
               });
    };
    if (named("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (named("inf") || named("infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // Only plain decimal forms: digits, one point, an exponent.
    size_t i = 0, digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; ++digits; }
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; ++digits; }
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." and "e5" do not.
    if (digits == 0)
        return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; ++expDigits; }
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != body.size())
        return std::nullopt;
    double out = 0;
    std::string leadingZero;
    std::string_view num = body;
    if (num.front() == '.') {
        // from_chars wants a digit first.
        leadingZero = "0";
        leadingZero.append(num);
        num = leadingZero;
    }
    auto r = std::from_chars(num.data(), num.data() + num.size(), out);
    if (r.ec == std::errc::invalid_argument)
        return std::nullopt;
    // from_chars leaves the output untouched when out of range, which would read as 0 even for
    // "1e999"; strtod tells overflow from underflow.
    if (r.ec == std::errc::result_out_of_range)
        out = std::strtod(std::string(num).c_str(), nullptr); // gives inf or 0 as the value says
    // The sign was removed before parsing and is put back here, so "-0" gives negative zero.
    return negative ? -out : out;
}

std::string Check::doubleToStdString(double d) { return displayDouble(d); }

QString Check::doubleToString(double value) { return QString::fromLatin1(doubleToStdString(value)); }

int64_t Check::checkIntValue(const Json &value, std::optional<int64_t> def)
{
    int64_t result = 0;
    // get_ptr after the switch: get<T>() would ask the type once more, out of line.
    switch (value.type()) {
    case Json::value_t::number_integer: result = *value.get_ptr<const Json::number_integer_t *>(); break;
    case Json::value_t::number_unsigned: {
        const uint64_t u = *value.get_ptr<const Json::number_unsigned_t *>();
        // Larger unsigned values saturate; a plain cast would turn them negative.
        result = u > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max() : int64_t(u);
        break;
    }
    case Json::value_t::number_float: result = clampToInt64(*value.get_ptr<const Json::number_float_t *>()); break;
    // Text must be a whole number: "1.5" gives 0 here, although the number 1.5 gives 1.
    case Json::value_t::string: result = parseIntText(value.get_ref<const std::string &>()).value_or(0); break;
    default: break;
    }
    // The default also replaces a genuine 0: with a default of 5, the number 0 reads as 5.
    if (result == 0 && def)
        return *def;
    return result;
}

int &CloudNumbers::depth()
{
    // One counter per thread, returned by reference so that it can be raised and lowered in place;
    // work on one thread does not switch the limit on for another.
    thread_local int d = 0;
    return d;
}

// Applies the limit whether or not CloudNumbers is active, unlike isSoundNumber.
bool Check::isMoneyNumber(double value) { return std::isfinite(value) && std::abs(value) <= maxNumber(); }

bool Check::isSoundNumber(double value)
{
    return std::isfinite(value) && (!CloudNumbers::active() || std::abs(value) <= maxNumber());
}

std::optional<double> Check::checkSoundDouble(const Json &value)
{
    const std::optional<double> d = checkFiniteDouble(value);
    // A refusal by the finite check passes through as nullopt; the size limit is tested only on a
    // value that exists.
    if (d && CloudNumbers::active() && std::abs(*d) > maxNumber())
        return std::nullopt;
    return d;
}

std::optional<double> Check::checkFiniteDouble(const Json &value)
{
    double d = 0.0;
    switch (value.type()) {
    case Json::value_t::number_float: d = *value.get_ptr<const Json::number_float_t *>(); break;
    case Json::value_t::number_integer: d = double(*value.get_ptr<const Json::number_integer_t *>()); break;
    case Json::value_t::number_unsigned: d = double(*value.get_ptr<const Json::number_unsigned_t *>()); break;
    // Unreadable text counts as 0, but "nan" and "inf" parse to non-numbers and are refused below.
    case Json::value_t::string: d = parseDoubleText(value.get_ref<const std::string &>()).value_or(0.0); break;
    // Null, booleans, lists and maps read as 0.0, not as a refusal, so a caller cannot tell them
    // from a real zero.
    default: return 0.0;
    }
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

double Check::checkDoubleValue(const Json &value)
{
    if (const std::optional<double> d = checkSoundDouble(value))
        return *d;
    MineLogUtil::log(QStringLiteral("数值无效或超出范围，按0读取：") + checkStringValue(value));
    return 0.0;
}

QString Check::checkStringValue(const Json &value, const std::optional<QString> &def)
{
    // A text is read straight (records read tens of thousands of them); the rest as displayed.
    QString result = value.is_string() ? utf8Text(*value.get_ptr<const Json::string_t *>()) : displayText(value);
    // The default stands in for an empty text as well, not just for an absent value.
    if (result.isEmpty() && def)
        return *def;
    return result;
}

bool Check::checkBoolValue(const Json &value)
{
    // Only a boolean speaks for itself: any other value that is there (0 and "false" too) is true.
    if (value.is_null())
        return false;
    if (value.is_boolean())
        return *value.get_ptr<const Json::boolean_t *>();
    return true;
}

std::optional<bool> Check::checkStrictBoolValue(const Json &value)
{
    if (value.is_null())
        return false;
    if (value.is_boolean())
        return value.get<bool>();
    // Values such as 1 or "true" give nullopt, so the caller can tell a wrong kind from false;
    // checkBoolValue would call them true.
    return std::nullopt;
}

QString Check::isClass(const Json &value, bool isLog)
{
    QString name;
    switch (value.type()) {
    case Json::value_t::null: name = QStringLiteral("Null"); break;
    case Json::value_t::string: name = QStringLiteral("String"); break;
    case Json::value_t::boolean: name = QStringLiteral("bool"); break;
    case Json::value_t::number_integer:
    // Signed and unsigned storage share one name, since the difference is only how the JSON
    // library holds the number.
    case Json::value_t::number_unsigned: name = QStringLiteral("int"); break;
    case Json::value_t::number_float: name = QStringLiteral("double"); break;
    case Json::value_t::array: name = QStringLiteral("List<dynamic>"); break;
    case Json::value_t::object: name = QStringLiteral("Map<String, dynamic>"); break;
    default: name = QStringLiteral("Object"); break;
    }
    if (isLog)
        MineLogUtil::log(QStringLiteral("对象的类型是：") + name);
    return name;
}

QString Check::checkNYScanCode(const QString &text)
{
    // Text that does not begin with "http", in any letter case, is taken as a plain code and
    // returned unchanged.
    if (!text.toLower().startsWith(QLatin1String("http")))
        return text;
    static const QRegularExpression twenty(QStringLiteral("[0-9]{20}"));
    const QRegularExpressionMatch m = twenty.match(text);
    MineLogUtil::log(QStringLiteral("match.group(0) ") + (m.hasMatch() ? m.captured(0) : QStringLiteral("null")));
    if (!m.hasMatch())
        return text;
    // The first run of 20 digits is cut to its leading 11: 12345678901234567890 gives 12345678901.
    // A longer run matches on its first 20 digits.
    return m.captured(0).left(11);
}

bool Check::isAvailablePayBarcode(const QString &text)
{
    // \z, not $: "$" would also match before a final line break, so a code that kept its Enter
    // would pass for a pay code.
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("^(?:2[5-9]|30)[0-9]{14,22}\\z")),
        QRegularExpression(QStringLiteral("^1[0-5][0-9]{16}\\z")),
        QRegularExpression(QStringLiteral("^62[0-9]{17}\\z")),
        QRegularExpression(QStringLiteral("^01[0-9]{17}\\z")),
    };
    // The text must fit one pattern from start to end, so spaces or letters rule it out. The
    // accepted lengths are 16 to 24 digits for the first pattern, then 18, 19 and 19.
    for (const auto &p : patterns)
        if (p.match(text).hasMatch())
            return true;
    return false;
}
