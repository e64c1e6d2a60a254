#pragma once
#include "common/utils/json_types.h"

#include <QString>
#include <functional>

// The plain files beside the executable: "config.json" (first-run marker) and "data/channel.txt".
class WindowsCfgHelper {
public:
    static inline const QString kDefaultChannel = QStringLiteral("retail.app.win.site.download");

    // The executable's folder, or a text beginning "Error:" when it cannot be found.
    static QString getExeDirectory();
    static bool isExeDirectoryError(const QString &dir);
    static QString getConfigPath();
    static Json readConfig();
    static void writeConfig(const Json &map);
    // First-run check: clears the store through removeAll on a first run, then writes the marker.
    // Gives true on a first run. A folder that cannot be found is not a first run and clears nothing.
    static bool initCfg(const std::function<void()> &removeAll);
    static QString readChannel();
    static void gotoInstallWebview2();

    // Tests and the sandbox demo point the folder elsewhere; an empty text restores the real one.
    static void setExeDirectoryOverride(const QString &dir);
};
