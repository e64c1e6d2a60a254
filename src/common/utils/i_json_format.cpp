/*
 * Renders a JSON tree by recursion: a container writes its entries one level deeper and then
 * closes on its own level. Because texts and keys are copied without escaping, the result is meant
 * for reading and may not parse again, for instance when a text contains a quotation mark.
 */
#include "common/utils/i_json_format.h"

#include "common/utils/check.h"

namespace {

QString indent(int level, bool isExpand) { return isExpand ? QString(level, QLatin1Char('\t')) : QString(); }

} // namespace

QString IJsonFormat::convert(const Json &value, int deep, bool isExpand, bool isObject)
{
    Q_UNUSED(isObject)
    const QString separator = isExpand ? QStringLiteral(",\n") : QStringLiteral(",");
    // Uses the container's own level, not that of its entries, so at level 0 the closing bracket
    // has no tab before it.
    const QString closing = isExpand ? QLatin1Char('\n') + indent(deep, true) : QString();
    switch (value.type()) {
    case Json::value_t::object: {
        // Returns before the closing line break is added, so an empty object stays "{}" in
        // expanded form too.
        if (value.empty())
            return QStringLiteral("{}");
        QString out = QStringLiteral("{");
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            // The separator goes before an entry, the first excepted, so no comma is left at the
            // end.
            if (!first)
                out += separator;
            first = false;
            out += indent(deep + 1, isExpand) + QLatin1Char('"') + toQString(it.key()) + QStringLiteral("\":")
                + convert(it.value(), deep + 1, isExpand, true);
        }
        return out + closing + QLatin1Char('}');
    }
    case Json::value_t::array: {
        if (value.empty())
            return QStringLiteral("[]");
        QString out = QStringLiteral("[");
        bool first = true;
        for (const Json &item : value) {
            if (!first)
                out += separator;
            first = false;
            out += convert(item, deep + 1, isExpand, true);
        }
        return out + closing + QLatin1Char(']');
    }
    case Json::value_t::string:
        // Reads the stored string by reference without a copy; get_ref throws on another type,
        // which this case rules out.
        return QLatin1Char('"') + toQString(value.get_ref<const std::string &>()) + QLatin1Char('"');
    case Json::value_t::boolean:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return Check::checkStringValue(value);
    default:
        return QStringLiteral("null");
    }
}
