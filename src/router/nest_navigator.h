#pragma once
// The keys (NavigatorKey, navigator.h) by which the main navigator and the nested navigators are
// found, one per NestNavID number, made at first request and kept for the life of the process.
#include "router/navigator.h"
#include "router/router_arguments.h"

class NestNavigator {
public:
    // The key of the main navigator (number 0).
    static NavigatorKey *getNestNavigator();
    // The key of navigator id, made at the first request.
    static NavigatorKey *setNestNavigator(NestNavID id);
    // The key of id only when it was requested before, else nullptr.
    static NavigatorKey *existingKey(NestNavID id);
};
