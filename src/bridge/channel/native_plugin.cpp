/*
 * Loads a plug-in library, gives it a C table of functions and relays channel messages between the
 * native side of the channel host and the plug-in's handlers. The host pointer in that table is
 * the NativePlugin itself, which the static functions cast back to reach the channel list and the
 * owned objects. Each message travels with a heap-allocated reply record that comes back through
 * sendReply.
 */
#include "bridge/channel/native_plugin.h"

#include "bridge/channel/binary_messenger.h"

struct OrvanePluginReply {
    BinaryReply reply;
};

std::unique_ptr<NativePlugin> NativePlugin::load(const QString &path, const char *registerFunction, QString *error)
{
    std::unique_ptr<NativePlugin> plugin(new NativePlugin());
    plugin->_library.setFileName(path);
    if (!plugin->_library.load()) {
        if (error)
            *error = plugin->_library.errorString();
        return nullptr;
    }
    auto registerWith = reinterpret_cast<OrvanePluginRegisterFunction>(plugin->_library.resolve(registerFunction));
    if (!registerWith) {
        if (error)
            *error = QStringLiteral("%1 has no %2").arg(path, QLatin1String(registerFunction));
        plugin->_library.unload();
        return nullptr;
    }
    // The registrar lives inside the heap-allocated NativePlugin, so its address and the host
    // pointer stay valid after load returns, until the plug-in object is destroyed.
    OrvanePluginRegistrar &r = plugin->_registrar;
    r.struct_size = sizeof(OrvanePluginRegistrar);
    r.api_version = ORVANE_PLUGIN_API_VERSION;
    r.host = plugin.get();
    r.set_message_handler = &NativePlugin::setMessageHandler;
    r.send_reply = &NativePlugin::sendReply;
    r.add_plugin = &NativePlugin::addPlugin;
    registerWith(&r);
    return plugin;
}

NativePlugin::~NativePlugin()
{
    BinaryMessenger &native = ChannelHost::instance().nativeSide();
    // The loop walks a detached list, so a change to _channels meanwhile cannot disturb it. The
    // library stays loaded until the end because the handlers and destroy functions are its code.
    for (const QString &channel : std::exchange(_channels, {}))
        native.setMessageHandler(channel, {});
    while (!_objects.empty()) {
        // The entry is removed before its destroy function runs, so an object added from inside
        // that function is simply the next one to go.
        auto [object, destroy] = _objects.back();
        _objects.pop_back();
        if (destroy)
            destroy(object);
    }
    _library.unload();
}

void NativePlugin::setMessageHandler(void *host, const char *channel, OrvaneMessageHandler handler, void *userData)
{
    auto *self = static_cast<NativePlugin *>(host);
    const QString name = QString::fromUtf8(channel ? channel : "");
    BinaryMessenger &native = ChannelHost::instance().nativeSide();
    if (!handler) {
        self->_channels.removeAll(name);
        native.setMessageHandler(name, {});
        return;
    }
    // A channel is listed once, however often its handler is replaced.
    if (!self->_channels.contains(name))
        self->_channels << name;
    native.setMessageHandler(name, [handler, userData](const QByteArray &message, const BinaryReply &reply) {
        // The plug-in answers through send_reply, now or later; the record goes with the answer.
        auto *pending = new OrvanePluginReply{reply};
        handler(userData, reinterpret_cast<const uint8_t *>(message.constData()), size_t(message.size()), pending);
    });
}

void NativePlugin::sendReply(OrvanePluginReply *reply, const uint8_t *message, size_t size)
{
    if (!reply)
        return;
    // Ownership is taken back here, so the record is freed on each way out, including when it
    // holds no callback.
    const std::unique_ptr<OrvanePluginReply> owned(reply);
    if (!owned->reply)
        return;
    // The bytes are copied into the QByteArray, so the plug-in's buffer need only last for this
    // call. The pointer, not the size, tells "not handled" from an empty answer.
    if (message)
        owned->reply(QByteArray(reinterpret_cast<const char *>(message), qsizetype(size)));
    else
        owned->reply(std::nullopt);
}

void NativePlugin::addPlugin(void *host, void *object, void (*destroy)(void *))
{
    static_cast<NativePlugin *>(host)->_objects.emplace_back(object, destroy);
}
