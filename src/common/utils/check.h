#pragma once
#include "common/utils/json_types.h"

#include <cstdint>
#include <memory>
#include <optional>

// While one lives on this thread, the numbers read are the cloud's (an answer being handled):
// beyond Check::maxNumber() they are refused as well. Outside, only a number that is not finite
// is: a copy of a record of our own may hold a total computed beyond the bound, which the step
// that would post it refuses.
class CloudNumbers {
public:
    CloudNumbers() { ++depth(); }
    ~CloudNumbers() { --depth(); }
    CloudNumbers(const CloudNumbers &) = delete;
    CloudNumbers &operator=(const CloudNumbers &) = delete;
    static bool active() { return depth() > 0; }

private:
    static int &depth();
};

// A map or list seen in a caller's value: the value itself when it is of the kind (a write
// through it reaches the caller's value), else a new empty one of the kind that this handle owns
// (writes into it go nowhere else, and each fallback is a value of its own).
class JsonRef {
public:
    JsonRef(JsonRef &&) = default;
    JsonRef &operator=(JsonRef &&) = default;
    Json &operator*() const { return *_at; }
    Json *operator->() const { return _at; }
    Json &get() const { return *_at; }
    template <typename Key>
    Json &operator[](Key &&key) const { return (*_at)[std::forward<Key>(key)]; }
    auto begin() const { return _at->begin(); }
    auto end() const { return _at->end(); }
    bool empty() const { return _at->empty(); }
    std::size_t size() const { return _at->size(); }

private:
    friend class Check;
    explicit JsonRef(Json &value) : _at(&value) {}
    explicit JsonRef(Json::value_t kind) : _fallback(std::make_unique<Json>(kind)), _at(_fallback.get()) {}
    std::unique_ptr<Json> _fallback;
    Json *_at;
};

// Turns one loosely typed JSON value into the type a reader needs, never failing:
// a missing or unusable value becomes 0, 0.0, "", an empty list or an empty map.
class Check {
public:
    // A map is handed back itself; anything else gives an empty map (a new one of its own for
    // the writable form).
    static const Json &checkMapValue(const Json &value);
    [[nodiscard]] static JsonRef checkMapValue(Json &value);
    // A temporary is taken over by value, so the result never refers to a value already gone.
    static Json checkMapValue(Json &&value);
    // The same for lists: a list is handed back itself (no copy: a write into the result reaches
    // the caller's list); anything else gives an empty list. A temporary (const or not, such as
    // `cond ? *it : Json()`) is taken over by value, so a loop over the result never reads a
    // value already gone.
    static const Json &checkListValue(const Json &value);
    [[nodiscard]] static JsonRef checkListValue(Json &value);
    static Json checkListValue(Json &&value);
    static Json checkListValue(const Json &&value);

    static int64_t checkIntValue(const Json &value, std::optional<int64_t> def = std::nullopt);
    // A number that is not sound (isSoundNumber) reads 0, with a log line.
    static double checkDoubleValue(const Json &value);
    // The number as checkDoubleValue reads it, or nullopt for one that is not sound: records refuse
    // those as they refuse a wrong type, never take them as 0.
    static std::optional<double> checkSoundDouble(const Json &value);
    // The same for a number that is a code, not an amount: only one that is not finite is refused.
    static std::optional<double> checkFiniteDouble(const Json &value);
    // The largest magnitude of a number the cloud sends: its widest money field, a bill's amount
    // (999,999,999,999.99). No price, quantity or total it holds goes beyond, and a double still
    // carries every cent there.
    static constexpr double maxNumber() { return 999999999999.99; }
    // Finite ("nan", "inf", 1e400 are not), and while a CloudNumbers lives, within maxNumber().
    static bool isSoundNumber(double value);
    // Finite and within maxNumber(), wherever it came from.
    static bool isMoneyNumber(double value);
    static QString checkStringValue(const Json &value, const std::optional<QString> &def = std::nullopt);
    // Null gives false, a boolean itself, any other value (0 and "false" included) true.
    static bool checkBoolValue(const Json &value);
    // Strict boolean keys: null gives false, a boolean itself; anything else is a type error.
    static std::optional<bool> checkStrictBoolValue(const Json &value);

    static QString isClass(const Json &value, bool isLog = true);

    static QString checkNYScanCode(const QString &text);
    static bool isAvailablePayBarcode(const QString &text);

    // Text forms shared with the readers above.
    static std::optional<int64_t> parseIntText(std::string_view text);
    static std::optional<double> parseDoubleText(std::string_view text);
    static QString doubleToString(double value);
    static std::string doubleToStdString(double value);
};
