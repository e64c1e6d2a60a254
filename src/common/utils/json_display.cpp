/*
 * Turns JSON values into text for people, not for a parser: strings and keys come out without
 * quotes or escapes. displayText handles scalars itself and hands lists and maps to appendDisplay,
 * which recurses while appending to one std::string, converted to QString once at the end. Both
 * send floating-point numbers through displayDouble, so a number looks the same alone or inside a
 * list. They differ on null: empty alone, the word inside a container.
 */
#include "common/utils/json_display.h"

#include "common/utils/utf8_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

void appendDisplay(std::string &out, const Json &v)
{
    switch (v.type()) {
    case Json::value_t::null: out += "null"; break;
    case Json::value_t::string: out += v.get_ref<const std::string &>(); break;
    case Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: out += std::to_string(v.get<int64_t>()); break;
    case Json::value_t::number_unsigned: out += std::to_string(v.get<uint64_t>()); break;
    case Json::value_t::number_float: out += displayDouble(v.get<double>()); break;
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const auto &e : v) {
            if (!first)
                out += ", ";
            first = false;
            appendDisplay(out, e);
        }
        out += ']';
        break;
    }
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                out += ", ";
            first = false;
            out += it.key();
            out += ": ";
            appendDisplay(out, it.value());
        }
        out += '}';
        break;
    }
    // Binary and discarded values, the only types without a case above, end up here.
    default: out += "Instance"; break;
    }
}

} // namespace

std::string displayDouble(double d)
{
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d > 0 ? "Infinity" : "-Infinity";
    if (d == 0)
        return std::signbit(d) ? "-0.0" : "0.0";
    char buf[64];
    // Without a precision, to_chars writes the fewest digits that read back as d: 1234.5 gives
    // "1.2345e+03". The code below splits that and places the point anew.
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string_view sci(buf, size_t(r.ptr - buf));
    bool negative = sci.front() == '-';
    if (negative)
        sci.remove_prefix(1);
    size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.')
            digits += c;
    int exp = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
    std::string out = negative ? "-" : "";
    // Plain notation runs from 1e-6 up to but not including 1e21: 1e-7 stays "1e-7", while 1e20 is
    // written out with its zeros.
    if (exp < -6 || exp >= 21) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'e';
        out += exp < 0 ? '-' : '+';
        out += std::to_string(std::abs(exp));
        return out;
    }
    if (exp >= 0) {
        // 1234.5 has digits 12345 and exp 3, so four digits go before the point; 1500 has digits
        // 15 and is padded with two zeros, then ".0".
        size_t intLen = size_t(exp) + 1;
        if (digits.size() <= intLen) {
            out += digits;
            out.append(intLen - digits.size(), '0');
            out += ".0";
        } else {
            out.append(digits, 0, intLen);
            out += '.';
            out.append(digits, intLen);
        }
    } else {
        out += "0.";
        // 0.00012 has digits 12 and exp -4, so three zeros follow the point.
        out.append(size_t(-exp - 1), '0');
        out += digits;
    }
    return out;
}

QString displayText(const Json &value)
{
    QString result;
    switch (value.type()) {
    case Json::value_t::null: break;
    case Json::value_t::string: result = utf8Text(value.get_ref<const std::string &>()); break;
    case Json::value_t::number_integer: result = QString::number(value.get<int64_t>()); break;
    case Json::value_t::number_unsigned: result = QString::number(value.get<uint64_t>()); break;
    case Json::value_t::number_float: result = QString::fromLatin1(displayDouble(value.get<double>())); break;
    case Json::value_t::boolean: result = value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false"); break;
    default: {
        std::string s;
        appendDisplay(s, value);
        result = toQString(s);
        break;
    }
    }
    return result;
}
