/*
 * Holds the one shared set of hooks and forwards route events to it. An unset hook is skipped, so
 * routes can be built and removed without a listener.
 */
#include "router/route_hooks.h"

RouteHooks &RouteHooks::instance()
{
    static RouteHooks hooks;
    return hooks;
}

void RouteHooks::callRouteRemoved(quint64 routeId)
{
    if (instance().routeRemoved)
        instance().routeRemoved(routeId);
}

void RouteHooks::callRouteLeaving(quint64 routeId)
{
    if (instance().routeLeaving)
        instance().routeLeaving(routeId);
}

RouteHooks::BuildScope::BuildScope(quint64 routeId)
{
    if (instance().buildBegins)
        instance().buildBegins(routeId);
}

RouteHooks::BuildScope::~BuildScope()
{
    if (instance().buildEnds)
        instance().buildEnds();
}
