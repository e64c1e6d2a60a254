#pragma once
// A native plug-in library loaded into the program: the host's side of plugin_api.h. Its
// handlers serve the native end of the channel host, so the program's channels reach it exactly
// as they would reach any other native side.
#include "bridge/channel/plugin_api.h"

#include <QLibrary>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class NativePlugin {
public:
    // Loads the library and calls its registration function; none (and the reason) when the
    // library or the function is missing.
    static std::unique_ptr<NativePlugin> load(const QString &path, const char *registerFunction, QString *error = nullptr);
    // Removes the plug-in's channels, destroys what it handed over (last first) and unloads it.
    ~NativePlugin();

    // Channels the plug-in serves now.
    QStringList channels() const { return _channels; }
    QString fileName() const { return _library.fileName(); }

private:
    NativePlugin() = default;
    static void setMessageHandler(void *host, const char *channel, OrvaneMessageHandler handler, void *userData);
    static void sendReply(OrvanePluginReply *reply, const uint8_t *message, size_t size);
    static void addPlugin(void *host, void *object, void (*destroy)(void *));

    QLibrary _library;
    OrvanePluginRegistrar _registrar{};
    QStringList _channels;
    std::vector<std::pair<void *, void (*)(void *)>> _objects;
};
