/*
 * Follows the route events of a navigator and uses them to stop and restart camera scanners. The
 * events keep _currentRoute up to date; scanners register under that route's name, a push stops
 * the covered page's scanner, and a pop starts the uncovered one after a delay. The controllers
 * are held as raw pointers and not owned, so each must be dropped with forgetScanner before it is
 * destroyed.
 */
#include "router/i_router_observer.h"

#include "common/utils/mine_log_util.h"

#include <QTimer>

namespace {
QString nameOf(Route *r) { return r && r->hasName() ? r->name() : QStringLiteral("null"); }
QString textOf(Route *r) { return r ? r->text() : QStringLiteral("null"); }
} // namespace

// The instance is never deleted, so the reference stays valid during static destruction.
IRouterObserver &routerObserver()
{
    static IRouterObserver *observer = new IRouterObserver;
    return *observer;
}

void IRouterObserver::didPush(Route *route, Route *previousRoute)
{
    _currentRoute = route;
    if (previousRoute && previousRoute->hasName())
        _stopCamera(previousRoute->name());
    MineLogUtil::log(QStringLiteral("0-0-0-0-0-0-0-0--didPush route: ") + nameOf(route) + QStringLiteral(",  previousRoute:") +
                     nameOf(previousRoute));
    if (!isPurEditOpen && route && route->name() == QLatin1String("/pur_edit"))
        isPurEditOpen = true;
}

void IRouterObserver::didPop(Route *route, Route *previousRoute)
{
    _currentRoute = previousRoute;
    // Set equal to _currentRoute here; the delayed restart in _startCamera goes ahead only if the
    // two still match.
    _lastUncoveredRoute = previousRoute;
    if (isPurEditOpen && route && route->name() == QLatin1String("/pur_edit"))
        isPurEditOpen = false;
    removeMobileScannerRouter(route);
    if (previousRoute && previousRoute->hasName())
        _startCamera(previousRoute->name());
    MineLogUtil::log(QStringLiteral("0-0-0-0-0-0-0-0--didPop route: ") + nameOf(route) + QStringLiteral(",  previousRoute:") +
                     nameOf(previousRoute));
}

void IRouterObserver::didReplace(Route *newRoute, Route *oldRoute)
{
    // _lastUncoveredRoute stays as it was, so a restart still waiting finds the two routes
    // different and does nothing.
    _currentRoute = newRoute;
    MineLogUtil::log(QStringLiteral("0-0-0-0-0-0-0-0--didReplace newRoute: ") + textOf(newRoute) + QStringLiteral(",oldRoute:") +
                     textOf(oldRoute));
}

void IRouterObserver::didRemove(Route *route, Route *previousRoute)
{
    _currentRoute = previousRoute;
    MineLogUtil::log(QStringLiteral("0-0-0-0-0-0-0-0--didRemove route: ") + textOf(route) + QStringLiteral(",previousRoute:") +
                     textOf(previousRoute));
}

void IRouterObserver::didStartUserGesture(Route *route, Route *previousRoute)
{
    MineLogUtil::log(QStringLiteral("0-0-0-0-0-0-0-0--didStartUserGesture route: ") + textOf(route) +
                     QStringLiteral(",previousRoute:") + textOf(previousRoute));
}

void IRouterObserver::didStopUserGesture() { MineLogUtil::log(QStringLiteral("0-0-0-0-0-0-0-0--didStopUserGesture")); }

// RouteStack reports didPush only after the page is built, so a call made during the build files
// the controller under the previous route's name. A second registration under one name replaces
// the first.
void IRouterObserver::setMobileScannerRouter(ICameraScannerController *controller)
{
    const QString name = _currentRoute && _currentRoute->hasName() ? _currentRoute->name() : QString();
    MineLogUtil::log(QStringLiteral("IRouterObserver 注册扫码相关页面 _mobileScannerRoute =") + name);
    _scanners[name] = controller;
}

void IRouterObserver::removeMobileScannerRouter(Route *route)
{
    if (!route || route->name().isEmpty())
        return;
    auto it = _scanners.find(route->name());
    if (it == _scanners.end())
        return;
    MineLogUtil::log(QStringLiteral("IRouterObserver 移除扫码相关页面 ") + route->name());
    _scanners.erase(it);
}

void IRouterObserver::forgetScanner(ICameraScannerController *controller)
{
    // One controller may stand under several names, so the whole map is searched.
    for (auto it = _scanners.begin(); it != _scanners.end();)
        it = it->second == controller ? _scanners.erase(it) : std::next(it);
}

void IRouterObserver::_stopCamera(const QString &routeName)
{
    if (ICameraScannerController *c = _getMobileScannerController(routeName)) {
        MineLogUtil::log(QStringLiteral("IRouterObserver 暂停相机 routeName: ") + routeName);
        c->stop();
    }
}

void IRouterObserver::_startCamera(const QString &routeName)
{
    // The controller is looked up when the timer fires, as it may be unregistered by then. Say a
    // pop uncovers A at 0 ms: a push of B at 100 ms changes _currentRoute, so at 300 ms the
    // comparison fails. If A is popped instead, its registration is gone and the lookup gives
    // nullptr.
    QTimer::singleShot(kCameraRestartMs, this, [this, routeName] {
        ICameraScannerController *c = _getMobileScannerController(routeName);
        // Another route event in the meantime (a new push) keeps the camera stopped.
        if (_lastUncoveredRoute && _lastUncoveredRoute == _currentRoute && c) {
            MineLogUtil::log(QStringLiteral("IRouterObserver 开始相机 routeName: ") + routeName);
            c->start();
        }
    });
}

ICameraScannerController *IRouterObserver::_getMobileScannerController(const QString &routeName) const
{
    if (routeName.isEmpty())
        return nullptr;
    auto it = _scanners.find(routeName);
    return it == _scanners.end() ? nullptr : it->second;
}

void IRouterObserver::reset()
{
    _currentRoute = nullptr;
    // Also disarms a restart that is still waiting, since its check needs this route to be
    // non-null.
    _lastUncoveredRoute = nullptr;
    _scanners.clear();
    isPurEditOpen = false;
}
