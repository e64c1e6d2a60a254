#pragma once
// Keys by which the main navigator and the nested navigators are found, one per NestNavID number,
// made at first request and kept for the life of the process.
#include "router/router_arguments.h"

#include "router/navigator.h"

#include <QPointer>

class NavigatorKey {
public:
    explicit NavigatorKey(int number) : _number(number) {}
    int number() const { return _number; }
    // The navigator built with this key, while it exists.
    Navigator *navigator() const { return _navigator.data(); }
    void attach(Navigator *navigator) { _navigator = navigator; }

private:
    int _number;
    QPointer<Navigator> _navigator;
};

class NestNavigator {
public:
    // The key of the main navigator (number 0).
    static NavigatorKey *getNestNavigator();
    // The key of navigator id, made at the first request.
    static NavigatorKey *setNestNavigator(NestNavID id);
    // The key of id only when it was requested before, else nullptr.
    static NavigatorKey *existingKey(NestNavID id);
};
