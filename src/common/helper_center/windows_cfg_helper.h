#pragma once
#include "common/utils/json_types.h"

#include <QString>
#include <functional>

// The plain files beside the executable: "config.json" (first-run marker) and "data/channel.txt";
// only "log.txt" moves to the user's data folder when the executable's cannot be written.
class WindowsCfgHelper {
public:
    static inline const QString kDefaultChannel = QStringLiteral("retail.app.win.site.download");

    // The executable's folder, or a text beginning "Error:" when it cannot be found.
    static QString getExeDirectory();
    static bool isExeDirectoryError(const QString &dir);
    // Where log.txt lives: the executable's folder when files can be made there, else the user's
    // data folder (an install owned by another user or on a read-only disk). config.json stays
    // beside the executable.
    static QString getFilesDirectory();
    static QString getConfigPath();
    static Json readConfig();
    // The configuration with what became of the file: missing, read (a JSON object, or only blanks:
    // the map is empty), damaged (not UTF-8, not JSON or not an object: the map is empty, the error
    // is logged) or there but unreadable.
    struct ConfigRead {
        enum State { missing, read, damaged, unreadable } state = read;
        Json map = Json::object();
    };
    static ConfigRead readConfigFile();
    // Replaces the file at once (a cut write leaves the old file); gives whether it was written, a
    // failure is logged.
    static bool writeConfig(const Json &map);
    // First-run check: writes the marker, then clears the store through removeAll on a first run.
    // Gives true on a first run. A marker that is missing, unreadable or damaged is a first run; an
    // unknown folder, or one where the marker cannot be rewritten, clears nothing.
    static bool initCfg(const std::function<void()> &removeAll);
    static QString readChannel();
    static void gotoInstallWebview2();

    // Tests and the sandbox demo point the folder elsewhere; an empty text restores the real one.
    static void setExeDirectoryOverride(const QString &dir);
};
