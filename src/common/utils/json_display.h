#pragma once
// How a JSON value reads as text to a person: what Check hands a reader that wants a string, and
// what the log prints for a value.
#include "common/utils/json_types.h"

#include <string>

// The shortest text that reads back as d, always with a point or an exponent: "1.0", "0.1",
// "1e+21", "-0.0", "NaN", "Infinity".
std::string displayDouble(double d);
// null gives "", a string itself, numbers and true/false as written; lists and maps as
// "[a, b]" and "{key: value}", with null inside them as "null".
QString displayText(const Json &value);
