#pragma once
// The device plug-ins beside the executable (printing.so, media.so; .dll on Windows): the Qt
// modules and system libraries behind printers, the camera, sounds and speech are mapped only
// when one of them is first used, not at start. Each plug-in links only Qt and its system
// libraries and offers one C function that hands out its interface.
#include <QString>

class DevicePlugin {
public:
    // The file's path: beside the executable, else in the folder set for the process (the test
    // executables take the built ones).
    static QString path(const QString &baseName);
    static void setFolder(const QString &folder);

    // Loads the plug-in once and asks its entry for the interface of this version; null (and the
    // reason logged once) when the file, the entry or the version is missing. Never unloaded.
    static void *open(const QString &baseName, const char *entryName, int version);
};
