#pragma once
// The plug-in's side of the host's plug-in interface (bridge/channel/plugin_api.h): the
// registrar, its messenger, method channels with the standard method codec and the reply object.
#include "message_codec.h"
#include "plugin_api.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace deskbridge::host {

class Plugin {
public:
    virtual ~Plugin() = default;
};

// The answer to one message, sent once; left unanswered it says "not implemented".
class MethodResult {
public:
    MethodResult(OrvanePluginRegistrar *registrar, OrvanePluginReply *reply) : _registrar(registrar), _reply(reply) {}
    ~MethodResult();
    MethodResult(const MethodResult &) = delete;
    MethodResult &operator=(const MethodResult &) = delete;

    void Success(const codec::Value &result = {});
    void Error(const std::string &code, const std::string &message);
    void NotImplemented();

private:
    void send(const uint8_t *bytes, size_t size);

    OrvanePluginRegistrar *_registrar;
    OrvanePluginReply *_reply;
};

using MessageHandler = std::function<void(const uint8_t *message, size_t size, OrvanePluginReply *reply)>;

class BinaryMessenger {
public:
    explicit BinaryMessenger(OrvanePluginRegistrar *registrar) : _registrar(registrar) {}
    ~BinaryMessenger();
    // Empty removes the channel's handler. The handler lives as long as the messenger.
    void SetMessageHandler(const std::string &channel, MessageHandler handler);
    OrvanePluginRegistrar *registrar() const { return _registrar; }

private:
    OrvanePluginRegistrar *_registrar;
    std::map<std::string, std::unique_ptr<MessageHandler>> _handlers;
};

class MethodChannel {
public:
    using Handler = std::function<void(const codec::MethodCall &call, std::unique_ptr<MethodResult> result)>;
    MethodChannel(BinaryMessenger *messenger, std::string name) : _messenger(messenger), _name(std::move(name)) {}
    // A message that is not a method call is answered as an unknown method is; the handler never sees it.
    void SetMethodCallHandler(Handler handler) const;

private:
    BinaryMessenger *_messenger;
    std::string _name;
};

class PluginRegistrar {
public:
    explicit PluginRegistrar(OrvanePluginRegistrarRef ref) : _ref(ref), _messenger(ref) {}
    BinaryMessenger *messenger() { return &_messenger; }
    // The host's registrar owns the plug-in from now on.
    void AddPlugin(std::unique_ptr<Plugin> plugin);

private:
    OrvanePluginRegistrarRef _ref;
    BinaryMessenger _messenger;
};

// One registrar object per host reference. The host owns it like a plug-in and destroys it
// when its registrar goes.
class PluginRegistrarManager {
public:
    static PluginRegistrarManager &instance();
    // Null for a reference the library cannot use (null, older or smaller than it needs).
    PluginRegistrar *GetRegistrar(OrvanePluginRegistrarRef ref);

private:
    std::map<OrvanePluginRegistrarRef, PluginRegistrar *> _registrars;
};

} // namespace deskbridge::host
