#include "common/utils/json_reader.h"

#include <simdjson.h>

#include <string_view>
#include <unordered_set>

// parseJson (json_types.h) reads through readJson too: the fast reader first, the reader of record
// for what it refuses.

namespace {

using JsonEntries = std::vector<std::pair<const std::string, Json>>;

// Texts up to this size reuse one parser per thread; a larger one gets its own, so that a rare
// big answer does not keep its buffers alive.
constexpr size_t kJsonKeptParserBytes = 256 * 1024;

bool jsonKeysRepeat(simdjson::dom::object object)
{
    const size_t n = object.size();
    if (n < 2)
        return false;
    if (n <= 12) {
        std::string_view seen[12];
        size_t i = 0;
        for (auto field : object) {
            for (size_t j = 0; j < i; ++j)
                if (seen[j] == field.key)
                    return true;
            seen[i++] = field.key;
        }
        return false;
    }
    std::unordered_set<std::string_view> seen;
    seen.reserve(n);
    for (auto field : object)
        if (!seen.insert(field.key).second)
            return true;
    return false;
}

// Builds our value from the fast reader's. False when an object repeats a key: the reader of
// record then decides which value stands (the last, at the first one's place).
bool jsonFromFast(simdjson::dom::element e, Json &out)
{
    using T = simdjson::dom::element_type;
    switch (e.type()) {
    case T::OBJECT: {
        const simdjson::dom::object object = e.get_object().value_unsafe();
        if (jsonKeysRepeat(object))
            return false;
        out = Json::object();
        // Appended in text order without ordered_json's key search (the keys are known unique).
        auto &entries = static_cast<JsonEntries &>(out.get_ref<Json::object_t &>());
        entries.reserve(object.size());
        for (auto field : object) {
            entries.emplace_back(std::string(field.key), Json());
            if (!jsonFromFast(field.value, entries.back().second))
                return false;
        }
        return true;
    }
    case T::ARRAY: {
        const simdjson::dom::array array = e.get_array().value_unsafe();
        out = Json::array();
        auto &items = out.get_ref<Json::array_t &>();
        items.reserve(array.size());
        for (auto item : array) {
            items.emplace_back();
            if (!jsonFromFast(item, items.back()))
                return false;
        }
        return true;
    }
    case T::STRING: out = std::string(e.get_string().value_unsafe()); return true;
    case T::INT64: {
        // As the reader of record: a number without a sign is unsigned.
        const int64_t v = e.get_int64().value_unsafe();
        if (v >= 0)
            out = uint64_t(v);
        else
            out = v;
        return true;
    }
    case T::UINT64: out = e.get_uint64().value_unsafe(); return true;
    case T::DOUBLE: out = e.get_double().value_unsafe(); return true;
    case T::BOOL: out = e.get_bool().value_unsafe(); return true;
    case T::NULL_VALUE: out = nullptr; return true;
    }
    return false;
}

// The fast reader, for the texts it takes: it refuses nesting beyond jsonMaxDepth itself. Any
// text it refuses or that repeats a key goes to the reader of record, which has the last word
// on what parses and why not.
std::optional<Json> readJsonFast(const char *begin, const char *end)
{
    const size_t size = size_t(end - begin);
    const auto read = [&](simdjson::dom::parser &parser) -> std::optional<Json> {
        if (parser.max_depth() != size_t(jsonMaxDepth) && parser.allocate(parser.capacity(), jsonMaxDepth) != simdjson::SUCCESS)
            return std::nullopt;
        simdjson::dom::element root;
        if (parser.parse(begin, size, true).get(root) != simdjson::SUCCESS)
            return std::nullopt;
        Json out;
        if (!jsonFromFast(root, out))
            return std::nullopt;
        return out;
    };
    if (size <= kJsonKeptParserBytes) {
        thread_local simdjson::dom::parser kept;
        return read(kept);
    }
    simdjson::dom::parser once;
    return read(once);
}

} // namespace

std::optional<Json> readJson(const char *begin, const char *end, std::string *why)
{
    if (std::optional<Json> fast = readJsonFast(begin, end))
        return fast;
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
