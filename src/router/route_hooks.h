#pragma once
// What navigation needs of the layers above it. The controller container ties the controllers made
// while a route is built to that route and removes them with it; the screen hides the keyboard and
// the loading overlay before a navigation; the navigator's widgets make the page a key shows until
// its real page is registered. The start-up (and the tests' main) has each fill its entries first
// thing (route_hooks_setup.h, installNavigatorViews).
#include <QtGlobal>
#include <functional>

class QString;
class QWidget;

struct RouteHooks {
    std::function<void(quint64 routeId)> buildBegins;
    std::function<void()> buildEnds;
    std::function<void(quint64 routeId)> routeRemoved;
    // A route that the navigation under way removes once the new route is built: what it registered
    // is not found by the new route's page, which makes its own (the old ones still go with it).
    std::function<void(quint64 routeId)> routeLeaving;
    std::function<void()> hideKeyboard;
    std::function<void()> dismissLoading;
    // Unset: a key without a page builds none (the navigator shows an empty page).
    std::function<QWidget *(const QString &routerKey, const QString &pageName)> placeholderPage;

    static RouteHooks &instance();
    static void callRouteRemoved(quint64 routeId);
    static void callRouteLeaving(quint64 routeId);

    // Entries made while it lives belong to the route being built.
    class BuildScope {
    public:
        explicit BuildScope(quint64 routeId);
        ~BuildScope();
        BuildScope(const BuildScope &) = delete;
        BuildScope &operator=(const BuildScope &) = delete;
    };
};
