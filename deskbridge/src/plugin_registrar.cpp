/*
 * Wraps the host's C function table in C++ objects. A message arrives at forward, which calls the
 * stored handler; the channel's handler decodes it and passes on the call with a MethodResult that
 * owes the host one reply. Plugins, and the registrar wrapper itself, are handed to the host
 * together with a deleter. The manager keeps only an index from host table to wrapper, so a
 * repeated lookup finds the same one.
 */
#include "plugin_registrar.h"

namespace deskbridge::host {

// A handler that drops its result without answering still produces a reply here.
MethodResult::~MethodResult()
{
    if (_reply)
        NotImplemented();
}

void MethodResult::send(const uint8_t *bytes, size_t size)
{
    if (!_reply)
        return;
    // The reply is cleared before sending, so it is used at most once: a second Success or Error
    // returns early, and the destructor finds nothing left to do.
    OrvanePluginReply *reply = _reply;
    _reply = nullptr;
    _registrar->send_reply(reply, bytes, size);
}

void MethodResult::Success(const codec::Value &result)
{
    const codec::Bytes bytes = codec::encodeSuccessEnvelope(result);
    send(bytes.data(), bytes.size());
}

void MethodResult::Error(const std::string &code, const std::string &message)
{
    const codec::Bytes bytes = codec::encodeErrorEnvelope(code, message);
    send(bytes.data(), bytes.size());
}

// A reply of no bytes at all, distinct from both envelopes, which have at least a status byte.
void MethodResult::NotImplemented() { send(nullptr, 0); }

namespace {
// The user data is the MessageHandler pointer given to the host in SetMessageHandler, so that
// object must live as long as the registration.
void forward(void *userData, const uint8_t *message, size_t size, OrvanePluginReply *reply)
{
    (*static_cast<MessageHandler *>(userData))(message, size, reply);
}
} // namespace

BinaryMessenger::~BinaryMessenger()
{
    for (const auto &entry : _handlers)
        _registrar->set_message_handler(_registrar->host, entry.first.c_str(), nullptr, nullptr);
}

void BinaryMessenger::SetMessageHandler(const std::string &channel, MessageHandler handler)
{
    if (!handler) {
        // The host lets go of the pointer before erase destroys the handler behind it.
        _registrar->set_message_handler(_registrar->host, channel.c_str(), nullptr, nullptr);
        _handlers.erase(channel);
        return;
    }
    auto stored = std::make_unique<MessageHandler>(std::move(handler));
    // The host gets the new handler first; the assignment below then frees the one it replaces. In
    // the other order the host would briefly hold a pointer to a destroyed handler.
    _registrar->set_message_handler(_registrar->host, channel.c_str(), &forward, stored.get());
    _handlers[channel] = std::move(stored);
}

void MethodChannel::SetMethodCallHandler(Handler handler) const
{
    if (!handler) {
        _messenger->SetMessageHandler(_name, {});
        return;
    }
    // The lambda captures the registrar and not this channel, which may be a local object gone
    // before the first message.
    OrvanePluginRegistrar *registrar = _messenger->registrar();
    _messenger->SetMessageHandler(_name, [registrar, handler = std::move(handler)](const uint8_t *message, size_t size,
                                                                                 OrvanePluginReply *reply) {
        // Made before decoding, so that every way out of the handler answers the host.
        auto result = std::make_unique<MethodResult>(registrar, reply);
        // Bytes that are no method call name no method of the table: answered as an unknown name
        // is, and never with an error reply.
        auto call = codec::decodeMethodCall(message, size, nullptr);
        if (!call) {
            result->NotImplemented();
            return;
        }
        handler(*call, std::move(result));
    });
}

void PluginRegistrar::AddPlugin(std::unique_ptr<Plugin> plugin)
{
    _ref->add_plugin(_ref->host, plugin.release(), [](void *object) { delete static_cast<Plugin *>(object); });
}

PluginRegistrarManager &PluginRegistrarManager::instance()
{
    static PluginRegistrarManager manager;
    return manager;
}

namespace {
// Lets the host's registrar own our registrar object, which then leaves the manager with it.
struct OwnedRegistrar : Plugin {
    OwnedRegistrar(OrvanePluginRegistrarRef ref, std::map<OrvanePluginRegistrarRef, PluginRegistrar *> *index)
        : registrar(ref), ref(ref), index(index) {}
    // Removes the index entry, so a later lookup cannot return a registrar that has been
    // destroyed.
    ~OwnedRegistrar() override { index->erase(ref); }
    PluginRegistrar registrar;
    OrvanePluginRegistrarRef ref;
    std::map<OrvanePluginRegistrarRef, PluginRegistrar *> *index;
};
} // namespace

PluginRegistrar *PluginRegistrarManager::GetRegistrar(OrvanePluginRegistrarRef ref)
{
    // The version and size are checked before the function pointers are read, since a smaller
    // table might not contain them.
    if (!ref || ref->api_version < ORVANE_PLUGIN_API_VERSION || ref->struct_size < sizeof(OrvanePluginRegistrar)
        || !ref->set_message_handler || !ref->send_reply || !ref->add_plugin)
        return nullptr;
    if (auto found = _registrars.find(ref); found != _registrars.end())
        return found->second;
    auto owned = std::make_unique<OwnedRegistrar>(ref, &_registrars);
    PluginRegistrar *registrar = &owned->registrar;
    _registrars[ref] = registrar;
    // Cast to Plugin before it becomes a void pointer, because the deleter casts back to Plugin;
    // both sides must use the same type.
    ref->add_plugin(ref->host, static_cast<Plugin *>(owned.release()),
                    [](void *object) { delete static_cast<Plugin *>(object); });
    return registrar;
}

} // namespace deskbridge::host
