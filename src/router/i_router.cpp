/*
 * Turns static navigation calls into operations on one navigator's stack and brings each route's
 * result back as a PopArguments. The push calls and popUntil first run beforeNavigation, then look
 * the stack up by id, and report a missing stack through fail. Pushes wrap the caller's callback
 * in completion, which runs on a later event loop turn and normalises the raw value. The result of
 * popUntil travels apart from the routes, in Global's pendingPopArguments, so it has to outlast
 * the call that set it.
 */
#include "router/i_router.h"

#include "common/helper_center/global.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "router/navigator.h"
#include "router/nest_navigator.h"
#include "router/route_hooks.h"

namespace {

void log(const QString &text) { MineLogUtil::log(text); }

QString dumpText(const Json &j) { return QString::fromStdString(j.dump()); }

// The raw value is logged before it is normalised, so the log still shows the type of a wrong
// value. loc only chooses the log banner, and done may be empty.
Route::Completion completion(IRouter::PopCallback done, ArgsLoc loc)
{
    return [done = std::move(done), loc](const std::any &raw) {
        IRouter::_logPopArguments(raw, loc, 0);
        const PopArguments result = IRouter::_installPopArguments(raw);
        if (done)
            done(result);
    };
}

bool fail(const IRouter::ErrorCallback &onError, const QString &error)
{
    MineLogUtil::log(error);
    if (onError)
        onError(error);
    return false;
}

} // namespace

// Borrowed from Global's shared pointer, and null when no popUntil result is held. Copy it before
// anything navigates, since beforeNavigation drops it.
const PopArguments *IRouter::pendingPopArguments() { return Global::instance().pendingPopArguments.get(); }

void IRouter::beforeNavigation(bool dismissLoading)
{
    const RouteHooks &hooks = RouteHooks::instance();
    if (hooks.hideKeyboard)
        hooks.hideKeyboard();
    // Completions read this before their own value, so a result left by an earlier popUntil would
    // otherwise answer the route popped next.
    Global::instance().pendingPopArguments.reset();
    if (dismissLoading && hooks.dismissLoading)
        hooks.dismissLoading();
}

std::optional<SendArguments> IRouter::topSendArguments(NestNavID id)
{
    RouteStack *nav = stackOf(id);
    Route *top = nav ? nav->topRoute() : nullptr;
    if (!top)
        return std::nullopt;
    if (const auto *args = std::any_cast<SendArguments>(&top->settings().arguments))
        return *args;
    return std::nullopt;
}

RouteStack *IRouter::stackOf(NestNavID id, QString *error)
{
    NavigatorKey *key = NestNavigator::existingKey(id);
    RouteStack *nav = key ? key->stack() : nullptr;
    if (!nav && error)
        *error = QStringLiteral("navigator ") + nestNavName(id) + QStringLiteral(" is not available");
    return nav;
}

Navigator *IRouter::navigatorOf(NestNavID id, QString *error)
{
    RouteStack *nav = stackOf(id, error);
    return nav ? nav->view() : nullptr;
}

bool IRouter::jumpToNextPage(const SendArguments &arguments, NestNavID id, PopCallback popCallback, ErrorCallback onError)
{
    beforeNavigation(true);
    _logSendArguments(arguments);
    QString error;
    RouteStack *nav = stackOf(id, &error);
    if (!nav)
        return fail(onError, error);
    // The arguments are copied into the any, so the caller's object may go at once. On failure no
    // route was built and the stack is as it was.
    if (!nav->pushNamed(arguments.routerKey, std::any(arguments), completion(std::move(popCallback), ArgsLoc::pop), &error))
        return fail(onError, error);
    return true;
}

void IRouter::pop(const std::optional<PopArguments> &args, NestNavID id)
{
    // With an empty any and no pending result, the opener's callback receives
    // PopArguments::emptyResult().
    popRaw(args ? std::any(*args) : std::any(), id);
}

void IRouter::popRaw(const std::any &value, NestNavID id)
{
    log(QStringLiteral("pop-----pop"));
    beforeNavigation(false);
    QString error;
    RouteStack *nav = stackOf(id, &error);
    if (!nav) {
        log(error);
        return;
    }
    // False for a lone route without a local history entry, so the first page stays. When the top
    // route has such an entry, pop removes just that entry and value reaches nobody.
    if (nav->canPop())
        nav->pop(value);
}

void IRouter::popPageOf(const QObject *page)
{
    log(QStringLiteral("pop-----pop"));
    Route *route = Route::of(page);
    RouteStack *nav = route ? route->stack() : nullptr;
    // Checked before beforeNavigation, so a refused call leaves the pending result alone. A route
    // that has already left has no stack, which makes a second call for the same page do nothing.
    if (!nav || nav->topRoute() != route || !nav->canPop())
        return;
    beforeNavigation(false);
    nav->pop();
}

bool IRouter::popUntil(const PopArguments &arguments, NestNavID id, ErrorCallback onError)
{
    beforeNavigation(false);
    QString error;
    RouteStack *nav = stackOf(id, &error);
    if (!nav)
        return fail(onError, error);
    // Has to follow beforeNavigation, which clears the slot. The routes pop with an empty value;
    // their completions run later and find this one result instead, provided no other navigation
    // has cleared it by then.
    Global::instance().pendingPopArguments = std::make_shared<PopArguments>(_installPopArguments(std::any(arguments)));
    const QString key = arguments.removeToRouterKey;
    nav->popUntil([key](Route *route) { return _popUntilAccepts(route, key); });
    return true;
}

// Asked about the top route again after each pop. With /home, /list, /detail and the key /list,
// /detail is refused and popped, then /list is accepted and stays. A key that matches nothing ends
// at the first route, which RouteStack::popUntil does not remove.
bool IRouter::_popUntilAccepts(Route *route, const QString &removeToRouterKey)
{
    log(QStringLiteral("route.isFirst RoutePredicate: ") + route->text() + QLatin1Char(' ') +
        (route->isFirst() ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", ") +
        (route->hasName() ? route->name() : QStringLiteral("null")));
    if (!route->hasName())
        return !route->isDialogOrSheet(); // a light pop-up route stops the popping like a page
    if (!removeToRouterKey.isEmpty() && removeToRouterKey != QLatin1String("/root")) {
        // A route with a local history entry is refused even if its name matches: the next pop
        // takes the entry off, and the route is then asked again.
        if (route->willHandlePopInternally())
            return false;
        return route->name() == removeToRouterKey;
    }
    return route->isFirst();
}

bool IRouter::pushNamedAndRemoveUntil(const SendArguments &arguments, PopCallback done, ErrorCallback onError)
{
    beforeNavigation(true);
    _logSendArguments(arguments);
    QString error;
    RouteStack *nav = stackOf(NestNavID::appMain, &error);
    if (!nav)
        return fail(onError, error);
    // The predicate accepts no old route, so the new page ends up alone on the stack.
    if (!nav->pushNamedAndRemoveUntil(arguments.routerKey, std::any(arguments), [](Route *) { return false; },
                                      completion(std::move(done), ArgsLoc::pop), &error))
        return fail(onError, error);
    return true;
}

bool IRouter::pushReplacementNamed(const SendArguments &arguments, PopCallback done, ErrorCallback onError)
{
    beforeNavigation(true);
    QString error;
    RouteStack *nav = stackOf(NestNavID::appMain, &error);
    if (!nav)
        return fail(onError, error);
    // done waits for the new page; the replaced one completes with the empty any passed here.
    if (!nav->pushReplacementNamed(arguments.routerKey, std::any(arguments), completion(std::move(done), ArgsLoc::recPop),
                                   std::any(), &error))
        return fail(onError, error);
    return true;
}

bool IRouter::popAndPushNamed(const SendArguments &arguments, PopCallback done, ErrorCallback onError)
{
    beforeNavigation(true);
    _logSendArguments(arguments);
    QString error;
    RouteStack *nav = stackOf(NestNavID::appMain, &error);
    if (!nav)
        return fail(onError, error);
    if (!nav->popAndPushNamed(arguments.routerKey, std::any(arguments), completion(std::move(done), ArgsLoc::recPop),
                              std::any(), &error))
        return fail(onError, error);
    return true;
}

// Order of choice: the pending popUntil result, then a PopArguments value, then an empty result
// for a wrong type or no value. The number given to the log tells which branch ran.
PopArguments IRouter::_installPopArguments(const std::any &raw)
{
    if (const PopArguments *held = pendingPopArguments()) {
        const PopArguments pending = *held;
        _logPopArguments(std::any(pending), ArgsLoc::recPop, 4);
        return pending;
    }
    if (const auto *p = std::any_cast<PopArguments>(&raw)) {
        _logPopArguments(raw, ArgsLoc::recPop, 1);
        return *p;
    }
    if (raw.has_value()) {
        log(QStringLiteral("返回参数类型不正确"));
        const PopArguments empty = PopArguments::emptyResult();
        _logPopArguments(std::any(empty), ArgsLoc::recPop, 2);
        return empty;
    }
    const PopArguments empty = PopArguments::emptyResult();
    _logPopArguments(std::any(empty), ArgsLoc::recPop, 3);
    return empty;
}

QString IRouter::typeNameOf(const std::any &value)
{
    if (!value.has_value())
        return QStringLiteral("Null");
    if (const auto *j = std::any_cast<Json>(&value))
        return Check::isClass(*j, false);
    if (value.type() == typeid(int) || value.type() == typeid(qint64))
        return QStringLiteral("int");
    if (value.type() == typeid(double))
        return QStringLiteral("double");
    if (value.type() == typeid(bool))
        return QStringLiteral("bool");
    if (value.type() == typeid(QString))
        return QStringLiteral("String");
    if (value.type() == typeid(PopArguments))
        return QStringLiteral("PopArguments");
    if (value.type() == typeid(SendArguments))
        return QStringLiteral("SendArguments");
    return QString::fromLatin1(value.type().name());
}

void IRouter::_logSendArguments(const SendArguments &arguments)
{
    const QString banner = QStringLiteral("================== 路由传递参数 ==================");
    log(QStringLiteral("\n\n\n"));
    log(banner);
    log(QStringLiteral("arguments: ") + dumpText(arguments.toJson()));
    log(QStringLiteral("对象的类型是：") + (arguments.params ? arguments.params->typeName() : QStringLiteral("IParams")));
    log(banner);
}

// index shows only for a PopArguments value: recPop with 4 prints pop4 in the banner. Other
// values, an empty one included, are logged by type name alone.
void IRouter::_logPopArguments(const std::any &value, ArgsLoc loc, int index)
{
    const auto *p = std::any_cast<PopArguments>(&value);
    log(QStringLiteral("\n\n\n"));
    if (p) {
        const QString banner = loc == ArgsLoc::pop
                                   ? QStringLiteral("================ 路由返回参数【%1】================").arg(index)
                                   : QStringLiteral("============== 路由接收参数【pop%1】==============").arg(index);
        log(banner);
        log(QStringLiteral("router key New : ") + p->routerKey);
        log(QStringLiteral("result New: ") + dumpText(p->toJson()));
        log(banner);
    } else {
        const QString banner = loc == ArgsLoc::pop ? QStringLiteral("==================== 路由返回参数 ====================")
                                                   : QStringLiteral("================== 路由接收参数【pop】==================");
        log(banner);
        log(QStringLiteral("对象的类型是：") + typeNameOf(value));
        log(banner);
    }
}
