/*
 * Finds a device plug-in's library, loads it and hands out the interface pointer its entry
 * function returns. The outcome is kept per name and version for the life of the process, failures
 * included, so later calls are answered from the table under one mutex.
 */
#include "platform/devices/device_plugin.h"

#include "common/utils/mine_log_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

namespace {

QString &devicePluginFolder()
{
    static QString folder;
    return folder;
}

using DevicePluginEntry = void *(*)(int version);

struct DevicePluginLoaded {
    void *api = nullptr;
};

QMutex &devicePluginMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, DevicePluginLoaded> &devicePlugins()
{
    static QHash<QString, DevicePluginLoaded> loaded;
    return loaded;
}

} // namespace

// The file beside the executable wins over the folder. With no folder set that path is returned
// even if nothing is there, so the load error names it.
QString DevicePlugin::path(const QString &baseName)
{
#ifdef Q_OS_WIN
    const QString file = baseName + QStringLiteral(".dll");
#else
    const QString file = baseName + QStringLiteral(".so");
#endif
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(file);
    if (devicePluginFolder().isEmpty() || QFileInfo::exists(beside))
        return beside;
    return QDir(devicePluginFolder()).filePath(file);
}

void DevicePlugin::setFolder(const QString &folder) { devicePluginFolder() = folder; }

void *DevicePlugin::open(const QString &baseName, const char *entryName, int version)
{
    // Printers are asked from worker threads, the camera and sounds from the UI thread.
    QMutexLocker lock(&devicePluginMutex());
    // The version is part of the key: "printing" at version 1 is stored as "printing/1", apart
    // from any other version.
    const QString key = baseName + QLatin1Char('/') + QString::number(version);
    if (auto it = devicePlugins().constFind(key); it != devicePlugins().constEnd())
        return it->api;
    const QString file = path(baseName);
    QLibrary library(file);
    library.setLoadHints(QLibrary::PreventUnloadHint); // what it made lives until the process ends
    QString error;
    void *api = nullptr;
    if (!library.load()) {
        error = library.errorString();
    } else if (auto entry = reinterpret_cast<DevicePluginEntry>(library.resolve(entryName)); !entry) {
        error = QStringLiteral("%1 has no %2").arg(file, QLatin1String(entryName));
    } else if (!(api = entry(version))) {
        error = QStringLiteral("%1 does not offer interface %2").arg(file).arg(version);
    }
    if (api)
        MineLogUtil::log(QStringLiteral("device plug-in loaded: ") + file);
    else
        MineLogUtil::log(QStringLiteral("device plug-in not loaded: ") + error, QString(), true);
    // A null result is stored too, so a failed plug-in is neither tried nor logged again before
    // the process restarts.
    devicePlugins().insert(key, DevicePluginLoaded{api});
    return api;
}
