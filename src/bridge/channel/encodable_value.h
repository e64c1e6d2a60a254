#pragma once
#include "common/utils/json_types.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

// One value of the standard message codec. It keeps the exact wire kind (a 32-bit and a 64-bit
// integer are different values, maps keep their order), so decoding and encoding again gives the
// same bytes.
class EncodableValue;
// What making JSON of a value cost: one step per value visited and per byte of key text written.
// Checks use it to see that the cost follows the size of the value and of the text made.
struct JsonCost {
    size_t steps = 0;
};
using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::vector<std::pair<EncodableValue, EncodableValue>>;

class EncodableValue {
public:
    using Data = std::variant<std::monostate, bool, int32_t, int64_t, double, QString, std::vector<uint8_t>,
                              std::vector<int32_t>, std::vector<int64_t>, std::vector<double>, EncodableList,
                              EncodableMap, std::vector<float>>;

    EncodableValue() = default;
    EncodableValue(std::nullptr_t) {}
    EncodableValue(bool v) : _data(v) {}
    EncodableValue(int32_t v) : _data(v) {}
    EncodableValue(int64_t v) : _data(v) {}
    EncodableValue(double v) : _data(v) {}
    EncodableValue(const QString &v) : _data(v) {}
    EncodableValue(const char *utf8) : _data(QString::fromUtf8(utf8)) {}
    EncodableValue(std::vector<uint8_t> v) : _data(std::move(v)) {}
    EncodableValue(std::vector<int32_t> v) : _data(std::move(v)) {}
    EncodableValue(std::vector<int64_t> v) : _data(std::move(v)) {}
    EncodableValue(std::vector<double> v) : _data(std::move(v)) {}
    EncodableValue(std::vector<float> v) : _data(std::move(v)) {}
    EncodableValue(EncodableList v) : _data(std::move(v)) {}
    EncodableValue(EncodableMap v) : _data(std::move(v)) {}

    // An integer in the smallest of the two integer kinds that holds it, as senders write them.
    static EncodableValue integer(int64_t v);
    // Objects become maps with text keys, arrays lists, integers as integer() does.
    static EncodableValue fromJson(const Json &json);

    const Data &data() const { return _data; }
    bool isNull() const { return std::holds_alternative<std::monostate>(_data); }
    template <typename T>
    bool is() const { return std::holds_alternative<T>(_data); }
    template <typename T>
    const T *get() const { return std::get_if<T>(&_data); }
    // Either integer kind.
    std::optional<int64_t> toInteger() const;
    // Map entry by text key; null when absent or this is not a map.
    EncodableValue operator[](const QString &key) const;

    // For readers that coerce through Check: maps with non-text keys use the key's JSON text.
    Json toJson(JsonCost *cost = nullptr) const;

    bool operator==(const EncodableValue &other) const;
    bool operator!=(const EncodableValue &other) const { return !(*this == other); }

private:
    Data _data;
};
