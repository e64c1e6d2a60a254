/*
 * Connects the host's method channel to the bridge. The exported C function finds the registrar
 * wrapper, registration installs a handler on the channel, and each call then goes through
 * HandleMethodCall to Answer, which matches the name and runs the bridge on the current System.
 */
#include "deskbridge_plugin.h"

#include "deskbridge.h"

namespace deskbridge {

DeskbridgePlugin::~DeskbridgePlugin() = default;

void DeskbridgePlugin::RegisterWithRegistrar(host::PluginRegistrar *registrar)
{
    host::MethodChannel channel(registrar->messenger(), channelName);
    auto plugin = std::make_unique<DeskbridgePlugin>();
    DeskbridgePlugin *raw = plugin.get();
    // The handler keeps a plain pointer. Moving the unique_ptr below hands over ownership without
    // moving the object, so the pointer still names the same plugin afterwards.
    channel.SetMethodCallHandler([raw](const codec::MethodCall &call, std::unique_ptr<host::MethodResult> result) {
        raw->HandleMethodCall(call, std::move(result));
    });
    registrar->AddPlugin(std::move(plugin));
}

void DeskbridgePlugin::HandleMethodCall(const codec::MethodCall &call, std::unique_ptr<host::MethodResult> result)
{
    const std::string method = call.method;
    // Tests whether there is an answer, not what it holds: an input mode of 0 or a false still
    // goes out as a success.
    if (auto answer = Answer(method, System::current()))
        result->Success(*answer);
    else
        result->NotImplemented();
}

std::optional<codec::Value> DeskbridgePlugin::Answer(const std::string &method, System &system)
{
    Deskbridge bridge(system);
    // The reply for calls that return nothing. It says that the name was served, not that the
    // window or process reacted.
    const codec::Value handled = codec::Value::int32(1);
    if (method == "getPlatformVersion")
        return codec::Value::string(PlatformVersion(system));
    // The comma operator runs the void call first and then yields the value to return.
    if (method == "showMainWindow")
        return bridge.ShowMainWindow(), handled;
    if (method == "hideMainWindow")
        return bridge.HideMainWindow(), handled;
    if (method == "showFullMainWindow")
        return bridge.ShowFullMainWindow(), handled;
    if (method == "restoreShowMainWindow")
        return bridge.RestoreShowMainWindow(), handled;
    if (method == "disableKeyboard")
        return bridge.DisableKeyboard(), handled;
    if (method == "restoreKeyboard")
        return bridge.RestoreKeyboard(), handled;
    if (method == "hideKeyboard")
        return bridge.HideKeyboard(), handled;
    if (method == "getInputMode")
        return codec::Value::int32(bridge.GetInputMode());
    if (method == "closeApp")
        return bridge.CloseApp(), handled;
    if (method == "isTouchScreenSupported")
        return codec::Value::of(bridge.IsTouchScreenSupported());
    if (method == "changeInputMode")
        return bridge.ChangeInputMode(), handled;
    return std::nullopt;
}

} // namespace deskbridge

void DeskbridgePluginExportRegisterWithRegistrar(OrvanePluginRegistrarRef registrar)
{
    // A null registrar means the host's table was refused; nothing is registered then.
    if (auto *r = deskbridge::host::PluginRegistrarManager::instance().GetRegistrar(registrar))
        deskbridge::DeskbridgePlugin::RegisterWithRegistrar(r);
}
