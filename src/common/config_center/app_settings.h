#pragma once
#include "common/utils/json_types.h"

#include <QString>

// Deployment settings shipped beside the executable in "settings.json" (hosts, keys, addresses).
// A copy of the shipped file is built in, so a missing or broken file still gives the shipped values.
class AppSettings {
public:
    static const Json &all();
    static Json value(const char *key);
    static QString text(const char *key);
    // Tests replace the settings; an empty optional reloads the files.
    static void overrideForTest(const std::optional<Json> &settings);
    // Bumped whenever the settings are replaced: what is built from them can be kept until then.
    static quint64 generation();
};
