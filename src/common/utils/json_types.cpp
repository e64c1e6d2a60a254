#include "common/utils/json_types.h"

template class nlohmann::basic_json<nlohmann::ordered_map>;

std::optional<Json> parseJson(const QByteArray &bytes)
{
    Json j = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

std::optional<Json> parseJson(const QString &text) { return parseJson(text.toUtf8()); }

QString jsonText(const Json &value, int indent)
{
    return toQString(value.dump(indent, ' ', false, Json::error_handler_t::replace));
}
