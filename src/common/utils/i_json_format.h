#pragma once
#include "common/utils/json_types.h"

#include <QString>

// Writes a JSON value as text for the log: keys in their order, texts unescaped, one line by
// default; with isExpand a tab per level and a line break between entries.
class IJsonFormat {
public:
    static QString convert(const Json &value, int deep = 0, bool isExpand = false, bool isObject = false);
};
