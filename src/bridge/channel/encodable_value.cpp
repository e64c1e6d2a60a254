#include "bridge/channel/encodable_value.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

EncodableValue EncodableValue::integer(int64_t v)
{
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return EncodableValue(int32_t(v));
    return EncodableValue(v);
}

EncodableValue EncodableValue::fromJson(const Json &json)
{
    switch (json.type()) {
    case Json::value_t::boolean:
        return EncodableValue(json.get<bool>());
    case Json::value_t::number_integer:
        return integer(json.get<int64_t>());
    case Json::value_t::number_unsigned: {
        const auto u = json.get<uint64_t>();
        // The codec has no unsigned kind; beyond the signed range only a real can carry it.
        if (u > uint64_t(std::numeric_limits<int64_t>::max()))
            return EncodableValue(double(u));
        return integer(int64_t(u));
    }
    case Json::value_t::number_float:
        return EncodableValue(json.get<double>());
    case Json::value_t::string:
        return EncodableValue(QString::fromStdString(json.get<std::string>()));
    case Json::value_t::array: {
        EncodableList list;
        list.reserve(json.size());
        for (const auto &item : json)
            list.push_back(fromJson(item));
        return EncodableValue(std::move(list));
    }
    case Json::value_t::object: {
        EncodableMap map;
        map.reserve(json.size());
        for (auto it = json.begin(); it != json.end(); ++it)
            map.emplace_back(EncodableValue(QString::fromStdString(it.key())), fromJson(it.value()));
        return EncodableValue(std::move(map));
    }
    default:
        return EncodableValue();
    }
}

std::optional<int64_t> EncodableValue::toInteger() const
{
    if (const auto *v = get<int32_t>())
        return *v;
    if (const auto *v = get<int64_t>())
        return *v;
    return std::nullopt;
}

EncodableValue EncodableValue::operator[](const QString &key) const
{
    if (const auto *map = get<EncodableMap>())
        for (const auto &[k, v] : *map)
            if (const auto *text = k.get<QString>(); text && *text == key)
                return v;
    return EncodableValue();
}

namespace {

template <typename T>
Json arrayOf(const std::vector<T> &items)
{
    Json out = Json::array();
    for (const auto &item : items)
        out.push_back(item);
    return out;
}

// The text of a map key that is not a text: its compact JSON text, cut at kMaxKeyText bytes, the
// entries of maps inside it as they come. A key inside such a key is a JSON string in its text,
// so that inner key's text is escaped once more for every key it sits in: a quote turns into two,
// four, eight characters. Each character is therefore written straight through the escapings of
// its level, and nothing is written past the cut: an inner key text is never made on its own and
// escaped again at every level above it, which cost a kilobyte per level of nesting.
constexpr size_t kMaxKeyText = 1024;

class EncodableKeyTextWriter {
public:
    explicit EncodableKeyTextWriter(JsonCost *cost) : _cost(cost) {}

    std::string of(const EncodableValue &key)
    {
        value(key, 0);
        if (_out.size() > kMaxKeyText) {
            size_t cut = kMaxKeyText;
            while (cut > 0 && (static_cast<unsigned char>(_out[cut]) & 0xC0) == 0x80)
                --cut; // never inside a UTF-8 sequence
            _out.resize(cut);
        }
        return std::move(_out);
    }

private:
    // One byte past the cut tells whether the cut falls inside a UTF-8 sequence.
    bool full() const { return _out.size() > kMaxKeyText; }
    void step() const
    {
        if (_cost)
            ++_cost->steps;
    }

    // The character c of a text that is escaped `level` times over.
    void put(char c, int level)
    {
        if (full())
            return;
        step();
        const auto u = static_cast<unsigned char>(c);
        if (level == 0 || (u >= 0x20 && c != '"' && c != '\\')) {
            _out.push_back(c);
            return;
        }
        char escaped[7] = {'\\', c, 0, 0, 0, 0, 0};
        switch (u) {
        case '\b': escaped[1] = 'b'; break;
        case '\t': escaped[1] = 't'; break;
        case '\n': escaped[1] = 'n'; break;
        case '\f': escaped[1] = 'f'; break;
        case '\r': escaped[1] = 'r'; break;
        case '"':
        case '\\': break;
        default: std::snprintf(escaped + 1, 6, "u%04x", unsigned(u)); break;
        }
        for (const char *e = escaped; *e; ++e)
            put(*e, level - 1);
    }
    void put(std::string_view s, int level)
    {
        for (const char c : s) {
            if (full())
                return;
            put(c, level);
        }
    }
    void string(const QString &text, int level)
    {
        put('"', level);
        put(text.toStdString(), level + 1);
        put('"', level);
    }
    template <typename T>
    void number(T v, int level)
    {
        if constexpr (std::is_floating_point_v<T>) {
            put(Json(double(v)).dump(), level); // the same digits as the JSON of a value
        } else {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
            put(std::string_view(digits, size_t(end - digits)), level);
        }
    }

    void value(const EncodableValue &v, int level)
    {
        if (full())
            return;
        step();
        std::visit(
            [this, level](const auto &x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    put("null", level);
                } else if constexpr (std::is_same_v<T, bool>) {
                    put(x ? "true" : "false", level);
                } else if constexpr (std::is_same_v<T, QString>) {
                    string(x, level);
                } else if constexpr (std::is_same_v<T, EncodableList>) {
                    put('[', level);
                    for (size_t i = 0; i < x.size() && !full(); ++i) {
                        if (i > 0)
                            put(',', level);
                        value(x[i], level);
                    }
                    put(']', level);
                } else if constexpr (std::is_same_v<T, EncodableMap>) {
                    put('{', level);
                    for (size_t i = 0; i < x.size() && !full(); ++i) {
                        if (i > 0)
                            put(',', level);
                        if (const auto *text = x[i].first.template get<QString>()) {
                            string(*text, level);
                        } else {
                            put('"', level);
                            value(x[i].first, level + 1);
                            put('"', level);
                        }
                        put(':', level);
                        value(x[i].second, level);
                    }
                    put('}', level);
                } else if constexpr (std::is_arithmetic_v<T>) {
                    number(x, level);
                } else {
                    put('[', level);
                    for (size_t i = 0; i < x.size() && !full(); ++i) {
                        if (i > 0)
                            put(',', level);
                        step();
                        number(x[i], level);
                    }
                    put(']', level);
                }
            },
            v.data());
    }

    JsonCost *_cost;
    std::string _out;
};

std::string encodableKeyText(const EncodableValue &key, JsonCost *cost)
{
    if (const auto *text = key.get<QString>())
        return text->toStdString();
    return EncodableKeyTextWriter(cost).of(key);
}

// A map's entries by key text; a later entry with the same text replaces the earlier one, as a
// JSON object keeps one value per key. Looked up through an index, not the object's linear search.
Json encodableObject(const EncodableMap &map, JsonCost *cost)
{
    Json out = Json::object();
    auto &entries = static_cast<std::vector<std::pair<const std::string, Json>> &>(out.get_ref<Json::object_t &>());
    std::unordered_map<std::string, size_t> index;
    index.reserve(map.size());
    for (const auto &[key, value] : map) {
        std::string k = encodableKeyText(key, cost);
        auto [it, added] = index.emplace(k, entries.size());
        if (added)
            entries.emplace_back(std::move(k), value.toJson(cost));
        else
            entries[it->second].second = value.toJson(cost);
    }
    return out;
}

} // namespace

Json EncodableValue::toJson(JsonCost *cost) const
{
    if (cost)
        ++cost->steps;
    return std::visit(
        [cost](const auto &v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return Json();
            else if constexpr (std::is_same_v<T, QString>)
                return v.toStdString();
            else if constexpr (std::is_same_v<T, EncodableList>) {
                Json out = Json::array();
                for (const auto &item : v)
                    out.push_back(item.toJson(cost));
                return out;
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                return encodableObject(v, cost);
            } else if constexpr (std::is_same_v<T, std::vector<uint8_t>> || std::is_same_v<T, std::vector<int32_t>>
                                 || std::is_same_v<T, std::vector<int64_t>> || std::is_same_v<T, std::vector<double>>
                                 || std::is_same_v<T, std::vector<float>>) {
                if (cost)
                    cost->steps += v.size();
                return arrayOf(v);
            }
            else
                return Json(v);
        },
        _data);
}

bool EncodableValue::operator==(const EncodableValue &other) const
{
    return _data == other._data;
}
