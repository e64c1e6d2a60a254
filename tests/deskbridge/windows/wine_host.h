#pragma once
// The host side of the plug-in interface for the programs that run under wine: a registrar of
// the C interface whose channel "deskbridge" is called synchronously, and deskbridge.dll loaded
// from beside the test program and registered on it, as the program's host does.
#include "message_codec.h"
#include "plugin_api.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace deskbridge::wine {

struct WineHost {
    struct Reply {
        bool answered = false;
        std::optional<codec::Bytes> bytes;
    };
    OrvanePluginRegistrar registrar{};
    std::map<std::string, std::pair<OrvaneMessageHandler, void *>> handlers;
    std::vector<std::pair<void *, void (*)(void *)>> objects;

    WineHost()
    {
        registrar.struct_size = sizeof(registrar);
        registrar.api_version = ORVANE_PLUGIN_API_VERSION;
        registrar.host = this;
        registrar.set_message_handler = [](void *host, const char *channel, OrvaneMessageHandler h, void *data) {
            auto *self = static_cast<WineHost *>(host);
            if (h)
                self->handlers[channel] = {h, data};
            else
                self->handlers.erase(channel);
        };
        registrar.send_reply = [](OrvanePluginReply *reply, const uint8_t *message, size_t size) {
            auto *r = reinterpret_cast<Reply *>(reply);
            r->answered = true;
            if (message)
                r->bytes = codec::Bytes(message, message + size);
        };
        registrar.add_plugin = [](void *host, void *object, void (*destroy)(void *)) {
            static_cast<WineHost *>(host)->objects.push_back({object, destroy});
        };
    }
    void close()
    {
        handlers.clear();
        while (!objects.empty()) {
            auto entry = objects.back();
            objects.pop_back();
            entry.second(entry.first);
        }
    }
    Reply send(const codec::Bytes &message)
    {
        Reply reply;
        auto h = handlers.find("deskbridge");
        if (h != handlers.end())
            h->second.first(h->second.second, message.data(), message.size(), reinterpret_cast<OrvanePluginReply *>(&reply));
        return reply;
    }
    std::optional<codec::Envelope> call(const std::string &method)
    {
        const Reply r = send(codec::encodeMethodCall({method, codec::Value::null()}));
        if (!r.answered || !r.bytes)
            return std::nullopt;
        return codec::decodeEnvelope(r.bytes->data(), r.bytes->size());
    }
    // The answer as a 32-bit integer; -1000 for anything else.
    int64_t callInt(const std::string &method)
    {
        auto e = call(method);
        return e && e->success && e->result.kind == codec::Value::Kind::int32 ? e->result.integer : -1000;
    }
};

// deskbridge.dll beside this program, registered on the host; null when it cannot be loaded or
// has no registration function.
inline HMODULE loadBridge(WineHost &host)
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dll(exe);
    dll = dll.substr(0, dll.rfind(L'\\') + 1) + L"deskbridge.dll";
    HMODULE library = LoadLibraryW(dll.c_str());
    if (!library)
        return nullptr;
    auto registerWith = reinterpret_cast<OrvanePluginRegisterFunction>(
        reinterpret_cast<void *>(GetProcAddress(library, "DeskbridgePluginExportRegisterWithRegistrar")));
    if (!registerWith) {
        FreeLibrary(library);
        return nullptr;
    }
    registerWith(&host.registrar);
    return library;
}

} // namespace deskbridge::wine
