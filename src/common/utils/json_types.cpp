#include "common/utils/json_types.h"
#include "common/utils/json_reader.h"

template class nlohmann::basic_json<nlohmann::ordered_map>;

bool jsonNestsDeeperThan(const char *begin, const char *end, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (const char *p = begin; p < end; ++p) {
        const char c = *p;
        if (inString) {
            if (c == '\\')
                ++p; // the escaped character, whatever it is
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

std::optional<Json> readJson(const char *begin, const char *end, std::string *why)
{
    if (jsonNestsDeeperThan(begin, end)) {
        if (why)
            *why = "JSON nested deeper than " + std::to_string(jsonMaxDepth) + " levels";
        return std::nullopt;
    }
    if (why) {
        try {
            return Json::parse(begin, end);
        } catch (const std::exception &e) {
            *why = e.what();
            return std::nullopt;
        }
    }
    Json j = Json::parse(begin, end, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

std::optional<Json> readJson(const std::string &text, std::string *why)
{
    return readJson(text.data(), text.data() + text.size(), why);
}

std::optional<Json> parseJson(const QByteArray &bytes) { return readJson(bytes.constBegin(), bytes.constEnd(), nullptr); }

std::optional<Json> parseJson(const QString &text) { return parseJson(text.toUtf8()); }

QString jsonText(const Json &value, int indent)
{
    return toQString(value.dump(indent, ' ', false, Json::error_handler_t::replace));
}
