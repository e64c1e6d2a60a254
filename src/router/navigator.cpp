#include "router/navigator.h"

#include "common/utils/mine_log_util.h"
#include "router/route_hooks.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVariant>
#include <algorithm>

namespace {

quint64 nextRouteId()
{
    static quint64 n = 0;
    return ++n;
}

// The page's property that names its route (set by the navigator that builds it).
const char *kRouteProperty = "_orvaneRoute";

} // namespace

Route::Route(RouteKind kind, RouteSettings settings, Builder builder)
    : _id(nextRouteId()), _kind(kind), _settings(std::move(settings)), _builder(std::move(builder))
{
}

Route::~Route()
{
    if (_widgetObject)
        delete _widgetObject.data();
}

void Route::setPage(QWidget *page, QObject *sameObject)
{
    sameObject->setProperty(kRouteProperty, QVariant::fromValue<QObject *>(this));
    _widget = page;
    _widgetObject = sameObject;
}

QString Route::text() const
{
    const QString kind = _kind == RouteKind::page     ? QStringLiteral("PageRoute")
                         : _kind == RouteKind::dialog ? QStringLiteral("DialogRoute")
                         : _kind == RouteKind::popup  ? QStringLiteral("PopupRoute")
                                                      : QStringLiteral("BottomSheetRoute");
    return kind + QLatin1Char('(') + (_settings.hasName ? _settings.name : QStringLiteral("null")) + QLatin1Char(')');
}

Navigator *Route::navigator() const { return _stack ? _stack->view() : nullptr; }

bool Route::isFirst() const { return _stack && !_stack->routes().empty() && _stack->routes().front() == this; }

bool Route::isCurrent() const { return _stack && _stack->topRoute() == this; }

void Route::addLocalHistoryEntry(std::function<void()> onRemove) { _localHistory.push_back(std::move(onRemove)); }

Route *Route::of(const QObject *w)
{
    if (const auto *route = qobject_cast<const Route *>(w))
        return const_cast<Route *>(route);
    for (const QObject *p = w; p; p = p->parent()) {
        const QVariant v = p->property(kRouteProperty);
        if (v.isValid())
            return qobject_cast<Route *>(v.value<QObject *>());
    }
    return nullptr;
}

RouteStack::RouteStack(NavigatorKey *key, RouteFactory factory, Navigator *view)
    : _key(key), _factory(std::move(factory)), _view(view)
{
    if (_key)
        _key->attach(this);
}

RouteStack::~RouteStack()
{
    if (_key && _key->stack() == this)
        _key->attach(nullptr);
}

void RouteStack::removeAllRoutes()
{
    // Routes still on the stack go with the navigator; their controllers with them.
    auto routes = std::move(_routes);
    _routes.clear();
    for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
        RouteHooks::callRouteRemoved((*it)->id());
        delete *it;
    }
}

bool RouteStack::start(const QString &initialRoute, QString *error)
{
    Route *route = nullptr;
    {
        RouteSettings s;
        s.name = initialRoute;
        s.hasName = true;
        QString err;
        route = _factory ? _factory(s, &err) : nullptr;
        if (!route) {
            if (error)
                *error = err;
            return false;
        }
    }
    install(route, {}, false);
    return true;
}

void RouteStack::addObserver(NavigatorObserver *observer) { _observers.push_back(observer); }

void RouteStack::removeObserver(NavigatorObserver *observer)
{
    _observers.erase(std::remove(_observers.begin(), _observers.end(), observer), _observers.end());
}

Route *RouteStack::build(const QString &name, std::any arguments, QString *error)
{
    QString err;
    Route *route = _factory ? _factory(RouteSettings::named(name, std::move(arguments)), &err) : nullptr;
    if (!route && error)
        *error = err.isEmpty() ? name + QStringLiteral(" has not been implemented.") : err;
    return route;
}

void RouteStack::install(Route *route, Route::Completion onComplete, bool animate)
{
    Route *previous = topRoute();
    route->_stack = this;
    route->_completion = std::move(onComplete);
    route->_below = previous;
    route->_hasBelow = previous != nullptr;
    {
        // Controllers registered by the binding or the page belong to this route.
        RouteHooks::BuildScope scope(route->id());
        if (route->binding)
            route->binding();
        buildPage(route);
    }
    _routes.push_back(route);
    showPage(route, animate);
    for (auto *o : std::vector<NavigatorObserver *>(_observers))
        o->didPush(route, previous);
    notifyStackChanged();
}

void RouteStack::push(Route *route, Route::Completion onComplete) { install(route, std::move(onComplete), true); }

bool RouteStack::pushInitial(const QString &name, QString *error)
{
    Route *route = build(name, std::any(), error);
    if (!route)
        return false;
    install(route, {}, false);
    return true;
}

bool RouteStack::pushNamed(const QString &name, std::any arguments, Route::Completion onComplete, QString *error)
{
    Route *route = build(name, std::move(arguments), error);
    if (!route)
        return false;
    push(route, std::move(onComplete));
    return true;
}

bool RouteStack::canPop() const
{
    if (_routes.empty())
        return false;
    return _routes.size() > 1 || _routes.back()->willHandlePopInternally();
}

void RouteStack::finish(Route *route, const std::any &result)
{
    route->_stack = nullptr;
    emit route->leftNavigator();
    // The page is taken down before the controllers it was built from (both on a later turn, in
    // the order asked): whatever it does on its way out still finds them.
    if (route->_widgetObject)
        route->_widgetObject->deleteLater();
    RouteHooks::callRouteRemoved(route->id());
    if (route->widget())
        hidePage(route);
    // Completion comes after the route is gone, on a later turn of the event loop, in pop order.
    if (!route->_completed) {
        route->_completed = true;
        if (auto done = std::move(route->_completion)) {
            // The completion is the code of the page below; if that page left first, nobody waits.
            // (popUntil removes from the top, so each removed route still hands its result down.)
            if (route->_hasBelow && (!route->_below || !route->_below->stack()))
                MineLogUtil::log(QStringLiteral("route completion dropped: the page that asked is gone"));
            else
                // Tied to the page below: if it goes before that turn (its navigator closed in the
                // same turn), the completion goes with it rather than reaching a gone caller.
                QTimer::singleShot(0, route->_hasBelow ? static_cast<QObject *>(route->_below.data()) : QCoreApplication::instance(),
                                   [done, result] { done(result); });
        }
    }
    route->setParent(nullptr);
    route->deleteLater();
}

bool RouteStack::pop(const std::any &result)
{
    if (!canPop())
        return false;
    Route *top = _routes.back();
    if (top->willHandlePopInternally()) {
        auto onRemove = std::move(top->_localHistory.back());
        top->_localHistory.pop_back();
        if (onRemove)
            onRemove();
        return true;
    }
    _routes.pop_back();
    Route *previous = topRoute();
    updateVisibility();
    for (auto *o : std::vector<NavigatorObserver *>(_observers))
        o->didPop(top, previous);
    finish(top, result);
    notifyStackChanged();
    return true;
}

bool RouteStack::maybePop()
{
    Route *top = topRoute();
    if (top && top->onPopRequest && !top->onPopRequest())
        return false;
    return pop(std::any());
}

void RouteStack::popUntil(const std::function<bool(Route *)> &predicate)
{
    while (Route *top = topRoute()) {
        if (predicate(top))
            return;
        // The first route stays: a navigator is never left without a route.
        if (_routes.size() == 1 && !top->willHandlePopInternally())
            return;
        if (!pop())
            return;
    }
}

bool RouteStack::pushNamedAndRemoveUntil(const QString &name, std::any arguments,
                                         const std::function<bool(Route *)> &predicate, Route::Completion onComplete,
                                         QString *error)
{
    Route *route = build(name, std::move(arguments), error);
    if (!route)
        return false;
    // From the top downwards until a route is accepted: the routes that go. The new page is built
    // before they are removed, so their controllers are set aside first: a page got-or-creating
    // one of the same type makes its own instead of taking one that is closed a moment later.
    size_t leaving = 0;
    for (auto it = _routes.rbegin(); it != _routes.rend() && !(predicate && predicate(*it)); ++it)
        ++leaving;
    for (size_t i = 0; i < leaving; ++i)
        RouteHooks::callRouteLeaving(_routes[_routes.size() - 1 - i]->id());
    push(route, std::move(onComplete));
    // Remove from just below the new route downwards.
    for (; leaving > 0 && _routes.size() > 1; --leaving) {
        Route *below = _routes[_routes.size() - 2];
        _routes.erase(_routes.end() - 2);
        Route *previous = _routes.size() > 1 ? _routes[_routes.size() - 2] : nullptr;
        for (auto *o : std::vector<NavigatorObserver *>(_observers))
            o->didRemove(below, previous);
        finish(below, std::any());
    }
    // What is left below the new route is the page its completion returns to.
    route->_below = _routes.size() > 1 ? _routes[_routes.size() - 2] : nullptr;
    route->_hasBelow = _routes.size() > 1;
    updateVisibility();
    notifyStackChanged();
    return true;
}

bool RouteStack::pushReplacementNamed(const QString &name, std::any arguments, Route::Completion onComplete,
                                      const std::any &result, QString *error)
{
    Route *route = build(name, std::move(arguments), error);
    if (!route)
        return false;
    Route *old = topRoute();
    if (!old) {
        push(route, std::move(onComplete));
        return true;
    }
    _routes.pop_back();
    // As above: the replaced route's controllers are not the new page's.
    RouteHooks::callRouteLeaving(old->id());
    // Observers hear of a replace, not of a push and a pop.
    auto observers = std::move(_observers);
    _observers.clear();
    install(route, std::move(onComplete), true);
    _observers = std::move(observers);
    for (auto *o : std::vector<NavigatorObserver *>(_observers))
        o->didReplace(route, old);
    finish(old, result);
    updateVisibility();
    notifyStackChanged();
    return true;
}

bool RouteStack::popAndPushNamed(const QString &name, std::any arguments, Route::Completion onComplete,
                                 const std::any &result, QString *error)
{
    Route *route = build(name, std::move(arguments), error);
    if (!route)
        return false;
    if (canPop()) {
        pop(result);
    } else if (Route *only = topRoute()) {
        // The new route follows at once, so the only route may go.
        _routes.pop_back();
        for (auto *o : std::vector<NavigatorObserver *>(_observers))
            o->didPop(only, nullptr);
        finish(only, result);
    }
    push(route, std::move(onComplete));
    return true;
}

QStringList RouteStack::routeNames() const
{
    QStringList names;
    for (Route *r : _routes)
        names << (r->hasName() ? r->name() : QStringLiteral("<") + r->text() + QStringLiteral(">"));
    return names;
}
