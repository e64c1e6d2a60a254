#include "bridge/channel/encodable_value.h"

#include <limits>
#include <string>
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

// The text of a key that is not a text: its JSON text, cut at kMaxKeyText bytes. A key that
// holds maps keyed by containers escapes its inner keys' texts once more at every level, so the
// whole text doubles with each one; a message of a few hundred bytes would need gigabytes.
constexpr size_t kMaxKeyText = 1024;

std::string encodableKeyText(const EncodableValue &key)
{
    if (const auto *text = key.get<QString>())
        return text->toStdString();
    std::string s = key.toJson().dump();
    if (s.size() > kMaxKeyText) {
        size_t cut = kMaxKeyText;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
            --cut; // never inside a UTF-8 sequence
        s.resize(cut);
    }
    return s;
}

// A map's entries by key text; a later entry with the same text replaces the earlier one, as a
// JSON object keeps one value per key. Looked up through an index, not the object's linear search.
Json encodableObject(const EncodableMap &map)
{
    Json out = Json::object();
    auto &entries = static_cast<std::vector<std::pair<const std::string, Json>> &>(out.get_ref<Json::object_t &>());
    std::unordered_map<std::string, size_t> index;
    index.reserve(map.size());
    for (const auto &[key, value] : map) {
        std::string k = encodableKeyText(key);
        auto [it, added] = index.emplace(k, entries.size());
        if (added)
            entries.emplace_back(std::move(k), value.toJson());
        else
            entries[it->second].second = value.toJson();
    }
    return out;
}

} // namespace

Json EncodableValue::toJson() const
{
    return std::visit(
        [](const auto &v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return Json();
            else if constexpr (std::is_same_v<T, QString>)
                return v.toStdString();
            else if constexpr (std::is_same_v<T, EncodableList>) {
                Json out = Json::array();
                for (const auto &item : v)
                    out.push_back(item.toJson());
                return out;
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                return encodableObject(v);
            } else if constexpr (std::is_same_v<T, std::vector<uint8_t>> || std::is_same_v<T, std::vector<int32_t>>
                                 || std::is_same_v<T, std::vector<int64_t>> || std::is_same_v<T, std::vector<double>>
                                 || std::is_same_v<T, std::vector<float>>)
                return arrayOf(v);
            else
                return Json(v);
        },
        _data);
}

bool EncodableValue::operator==(const EncodableValue &other) const
{
    return _data == other._data;
}
