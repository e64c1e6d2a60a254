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
    // The configuration with what became of the file: missing, read (blank or broken counts as
    // read, with an empty map) or there but unreadable.
    struct ConfigRead {
        enum State { missing, read, unreadable } state = read;
        Json map = Json::object();
    };
    static ConfigRead readConfigFile();
    // Gives whether the file was written; a failure is logged.
    static bool writeConfig(const Json &map);
    // First-run check: writes the marker, then clears the store through removeAll on a first run.
    // Gives true on a first run. Only a marker that reads as a first run and could be rewritten
    // counts: an unknown or read-only folder, or a marker that cannot be read, clears nothing.
    static bool initCfg(const std::function<void()> &removeAll);
    static QString readChannel();
    static void gotoInstallWebview2();

    // Tests and the sandbox demo point the folder elsewhere; an empty text restores the real one.
    static void setExeDirectoryOverride(const QString &dir);
};
