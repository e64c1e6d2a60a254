#include "common/utils/json_reader.h"

#include <simdjson.h>

#include <cstring>
#include <string_view>
#include <vector>

// parseJson (json_types.h) reads through readJson too: the fast reader first, the reader of record
// for what it refuses.

namespace {

using JsonEntries = std::vector<std::pair<const std::string, Json>>;

// Each thread keeps its parser for texts of any size: a fresh one costs more than reading a
// large answer (its buffers are allocated and faulted in on every call). One that grew past this
// for a big answer gives its buffers back at the first text under a quarter of its size, so that
// a rare big answer does not keep them alive (large answers are read on pool threads, which
// end when idle and take theirs along). The program gives the main thread's back when it goes
// idle (releaseJsonReaderBuffers).
constexpr size_t kJsonParserShrinkBytes = 1024 * 1024;

// Where a key lands in the table of jsonKeysRepeat: the first and last 8 bytes and the length
// tell the keys of a record apart well enough, and a clash costs only a comparison.
size_t jsonKeySlot(std::string_view key, int bits)
{
    uint64_t a = 0, b = 0;
    if (key.size() >= 8) {
        std::memcpy(&a, key.data(), 8);
        std::memcpy(&b, key.data() + key.size() - 8, 8);
    } else {
        for (const char c : key)
            a = (a << 8) | uint8_t(c);
    }
    const uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ull) ^ key.size()) * 0xC2B2AE3D27D4EB4Full;
    return size_t(h >> (64 - bits));
}

// Whether a key of the object just built repeats: an open table of entry positions, on the stack
// for objects up to 128 keys (a sale line has about 90), one probe per key. Never inlined: its
// table must not sit in every frame of the recursive jsonFill.
[[gnu::noinline]] bool jsonKeysRepeat(const JsonEntries &entries)
{
    const size_t n = entries.size();
    if (n < 2)
        return false;
    if (n <= 4) {
        for (size_t i = 1; i < n; ++i)
            for (size_t j = 0; j < i; ++j)
                if (entries[j].first == entries[i].first)
                    return true;
        return false;
    }
    constexpr size_t kInlineKeys = 128;
    int bits = 4;
    while ((size_t(1) << bits) < 2 * n)
        ++bits;
    const size_t tableSize = size_t(1) << bits;
    uint32_t slotInline[2 * kInlineKeys];
    std::vector<uint32_t> slotHeap;
    uint32_t *slot = slotInline;
    if (n > kInlineKeys) {
        slotHeap.resize(tableSize);
        slot = slotHeap.data();
    }
    std::fill_n(slot, tableSize, 0u); // 0 empty, else the position of the key + 1
    for (size_t i = 0; i < n; ++i) {
        const std::string &key = entries[i].first;
        size_t at = jsonKeySlot(key, bits);
        while (const uint32_t s = slot[at]) {
            if (entries[s - 1].first == key)
                return true;
            at = (at + 1) & (tableSize - 1);
        }
        slot[at] = uint32_t(i + 1);
    }
    return false;
}

// What one read keeps while it builds the tree: per depth, the last object found free of repeated
// keys. The records of a list have the same keys in the same order, so an object with its
// sibling's keys is free of repeats too, known by comparing the keys instead of hashing them.
struct JsonBuild {
    const JsonEntries *cleared[jsonMaxDepth + 1] = {};
};

bool jsonSameKeys(const JsonEntries &a, const JsonEntries &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].first != b[i].first)
            return false;
    return true;
}

// One value of the parsed text, read off the DOM with its getters inlined: left out of line, they
// cost a tenth of the time of a large answer. Only this small reader is flattened; flattening the
// tree walk as well inlines the JSON type's whole construction into it and costs the compiler
// minutes for nothing measurable.
struct JsonScalar {
    simdjson::dom::element_type type;
    union {
        int64_t i;
        uint64_t u;
        double d;
        bool b;
    };
    std::string_view s;
};

[[gnu::flatten, gnu::always_inline]] inline JsonScalar jsonScalar(simdjson::dom::element e)
{
    using T = simdjson::dom::element_type;
    JsonScalar v{e.type(), {0}, {}};
    switch (v.type) {
    case T::STRING: v.s = e.get_string().value_unsafe(); break;
    case T::INT64: v.i = e.get_int64().value_unsafe(); break;
    case T::UINT64: v.u = e.get_uint64().value_unsafe(); break;
    case T::DOUBLE: v.d = e.get_double().value_unsafe(); break;
    case T::BOOL: v.b = e.get_bool().value_unsafe(); break;
    default: break;
    }
    return v;
}

// Makes the value of `e` where `place` puts it (an entry of an object or an item of a list),
// built there and never moved: a scalar as the reader of record makes it, a list or a map as an
// empty one that jsonFill then fills.
template <typename Place>
Json &jsonPlace(simdjson::dom::element e, Place &&place)
{
    using T = simdjson::dom::element_type;
    const JsonScalar v = jsonScalar(e);
    switch (v.type) {
    case T::OBJECT: return place(Json::value_t::object);
    case T::ARRAY: return place(Json::value_t::array);
    case T::STRING: return place(v.s);
    // As the reader of record: a number without a sign is unsigned.
    case T::INT64: return v.i >= 0 ? place(uint64_t(v.i)) : place(v.i);
    case T::UINT64: return place(v.u);
    case T::DOUBLE: return place(v.d);
    case T::BOOL: return place(v.b);
    case T::NULL_VALUE: break;
    }
    return place(nullptr);
}

// Fills the list or map `out` that jsonPlace made for `e`. False when an object repeats a key: the
// reader of record then decides which value stands (the last, at the first one's place).
bool jsonFill(simdjson::dom::element e, Json &out, JsonBuild &build, size_t depth)
{
    if (out.is_object()) {
        const simdjson::dom::object object = e.get_object().value_unsafe();
        // Appended in text order without ordered_json's key search; a repeated key is looked
        // for once the object is built.
        auto &entries = static_cast<JsonEntries &>(out.get_ref<Json::object_t &>());
        entries.reserve(object.size());
        for (auto field : object) {
            Json &value = jsonPlace(field.value, [&](auto &&v) -> Json & {
                return entries.emplace_back(field.key, std::forward<decltype(v)>(v)).second;
            });
            if (!value.is_primitive() && !jsonFill(field.value, value, build, depth + 1))
                return false;
        }
        const JsonEntries *&cleared = build.cleared[std::min(depth, size_t(jsonMaxDepth))];
        if (cleared && jsonSameKeys(*cleared, entries))
            return true;
        if (jsonKeysRepeat(entries))
            return false;
        cleared = &entries;
        return true;
    }
    if (out.is_array()) {
        const simdjson::dom::array array = e.get_array().value_unsafe();
        auto &items = out.get_ref<Json::array_t &>();
        items.reserve(array.size());
        for (auto item : array) {
            Json &value = jsonPlace(item, [&](auto &&v) -> Json & { return items.emplace_back(std::forward<decltype(v)>(v)); });
            if (!value.is_primitive() && !jsonFill(item, value, build, depth + 1))
                return false;
        }
        return true;
    }
    return true;
}

// The fast reader, for the texts it takes: it refuses nesting beyond jsonMaxDepth itself. Any
// text it refuses or that repeats a key goes to the reader of record, which has the last word
// on what parses and why not.
thread_local simdjson::dom::parser jsonParser;

std::optional<Json> readJsonFast(const char *begin, const char *end)
{
    const size_t size = size_t(end - begin);
    simdjson::dom::parser &parser = jsonParser;
    if (parser.capacity() > kJsonParserShrinkBytes && size < parser.capacity() / 4) {
        if (parser.allocate(size, jsonMaxDepth) != simdjson::SUCCESS)
            return std::nullopt;
    } else if (parser.max_depth() != size_t(jsonMaxDepth)
               && parser.allocate(parser.capacity(), jsonMaxDepth) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    simdjson::dom::element root;
    if (parser.parse(begin, size, true).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    std::optional<Json> out;
    Json &value = jsonPlace(root, [&](auto &&v) -> Json & { return out.emplace(std::forward<decltype(v)>(v)); });
    if (!value.is_primitive()) {
        JsonBuild build;
        if (!jsonFill(root, value, build, 0))
            return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<Json> readJson(const char *begin, const char *end, std::string *why)
{
    // JSON has no place for a NUL byte, not even inside a string, and the reader of record takes
    // one as the end of the text: "123" and a NUL, then anything, would read as 123.
    if (const void *nul = std::memchr(begin, 0, size_t(end - begin))) {
        if (why)
            *why = "NUL byte in JSON text at offset " + std::to_string(static_cast<const char *>(nul) - begin);
        return std::nullopt;
    }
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

void releaseJsonReaderBuffers() { jsonParser = simdjson::dom::parser(); }

std::optional<Json> parseJson(const QByteArray &bytes) { return readJson(bytes.constBegin(), bytes.constEnd(), nullptr); }

std::optional<Json> parseJson(const QString &text) { return parseJson(text.toUtf8()); }
