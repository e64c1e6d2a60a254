#pragma once
#include "common/utils/json_types.h"

#include <cstdint>
#include <optional>

// Turns one loosely typed JSON value into the type a reader needs, never failing:
// a missing or unusable value becomes 0, 0.0, "", an empty list or an empty map.
class Check {
public:
    // A map is handed back itself; anything else gives an empty map. For the mutable form,
    // writes into the fallback go to a scratch value that nobody reads.
    static const Json &checkMapValue(const Json &value);
    static Json &checkMapValue(Json &value);
    // A temporary is taken over by value, so the result never refers to a value already gone.
    static Json checkMapValue(Json &&value);
    // A list is always handed back as a value of its own (a temporary is moved): a reference
    // could point into a temporary that reached here through a helper taking `const Json &`,
    // and a loop over it would read freed memory. Readers that must not copy test is_array().
    static Json checkListValue(const Json &value);
    static Json checkListValue(Json &&value);

    static int64_t checkIntValue(const Json &value, std::optional<int64_t> def = std::nullopt);
    static double checkDoubleValue(const Json &value);
    static QString checkStringValue(const Json &value, const std::optional<QString> &def = std::nullopt);
    // Numbers read true when not 0; texts read true for "true" and "1" in any case.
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
