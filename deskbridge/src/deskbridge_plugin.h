#pragma once
#include "deskbridge_export.h"
#include "deskbridge_system.h"
#include "plugin_registrar.h"

#include <optional>

namespace deskbridge {

inline constexpr char channelName[] = "deskbridge";

class DeskbridgePlugin : public host::Plugin {
public:
    ~DeskbridgePlugin() override;

    static void RegisterWithRegistrar(host::PluginRegistrar *registrar);
    void HandleMethodCall(const codec::MethodCall &call, std::unique_ptr<host::MethodResult> result);

    // The answer to a method, or none for a name the bridge does not serve. Names compare exactly.
    static std::optional<codec::Value> Answer(const std::string &method, System &system);
};

} // namespace deskbridge

extern "C" DESKBRIDGE_EXPORT void DeskbridgePluginExportRegisterWithRegistrar(OrvanePluginRegistrarRef registrar);
