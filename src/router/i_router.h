#pragma once
// The one facade through which pages navigate. Results reach the caller through callbacks on the
// UI thread after the route is gone; build errors (bad arguments, unknown key, missing navigator)
// reach onError and change nothing on any stack.
#include "common/enum/shared_enums.h"
#include "router/router_arguments.h"

#include <any>
#include <functional>
#include <optional>

class Navigator;
class Route;
class RouteStack;

class IRouter {
public:
    using PopCallback = std::function<void(const PopArguments &result)>;
    using ErrorCallback = std::function<void(const QString &error)>;

    static bool jumpToNextPage(const SendArguments &arguments, NestNavID id = NestNavID::appMain,
                               PopCallback popCallback = {}, ErrorCallback onError = {});
    // args empty: pop without a value.
    static void pop(const std::optional<PopArguments> &args = std::nullopt, NestNavID id = NestNavID::appMain);
    // Pops the route that shows page (or the route itself), on whichever navigator holds it (a page
    // of the main or of a nested navigator, or a sheet); nothing when that route is not the top one
    // of its navigator.
    static void popPageOf(const QObject *page);
    // Pops with a value of any kind; only for system paths and tests (pages pop PopArguments).
    static void popRaw(const std::any &value, NestNavID id = NestNavID::appMain);
    static bool popUntil(const PopArguments &arguments, NestNavID id = NestNavID::appMain, ErrorCallback onError = {});
    static bool pushNamedAndRemoveUntil(const SendArguments &arguments, PopCallback done = {}, ErrorCallback onError = {});
    static bool pushReplacementNamed(const SendArguments &arguments, PopCallback done = {}, ErrorCallback onError = {});
    static bool popAndPushNamed(const SendArguments &arguments, PopCallback done = {}, ErrorCallback onError = {});

    // The navigator with id, or nullptr (with the reason) when it was never created or is gone.
    static Navigator *navigatorOf(NestNavID id, QString *error = nullptr);
    // The SendArguments the top route of that navigator was opened with; none when it has no
    // route or was opened with other arguments. For controllers, which see no navigator.
    static std::optional<SendArguments> topSendArguments(NestNavID id = NestNavID::appMain);

    // The result popUntil hands to the routes it removes (held by Global); emptied by every operation.
    static const PopArguments *pendingPopArguments();

    // Normalises the raw value a route completed with.
    static PopArguments _installPopArguments(const std::any &raw);
    static void _logSendArguments(const SendArguments &arguments);
    static void _logPopArguments(const std::any &value, ArgsLoc loc, int index = 0);
    // The stop rule of popUntil for one route.
    static bool _popUntilAccepts(Route *route, const QString &removeToRouterKey);
    // A type name for a value of any kind, as the route logs write it.
    static QString typeNameOf(const std::any &value);

private:
    static void beforeNavigation(bool dismissLoading);
    // The stack of navigator id, or nullptr with the reason.
    static RouteStack *stackOf(NestNavID id, QString *error = nullptr);
};
