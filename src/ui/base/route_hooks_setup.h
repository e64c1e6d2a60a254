#pragma once
// Navigation stands below the container and the framework: it reaches them through the route
// hooks, which these fill. The start-up (and the tests' main) calls both first thing.

// The container hears of each route's build and removal (di.cpp).
void installContainerRouteHooks();
// A navigation hides the keyboard and the loading overlay through the framework's hooks
// (framework_hooks.cpp).
void installNavigationRouteHooks();
