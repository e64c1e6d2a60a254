#pragma once
// What a saved change makes stale, in one place: each notice, of the endpoints or of a feature,
// reaches the controllers that show the changed data. A marked controller (the untagged one
// of its type) reloads when it is shown again; the goods lists and the collection's
// accounts reload at once.
#include "api_center/api/api_hooks.h"

struct StartupPorts;

// The endpoints' notice (ApiHooks::cloudChanged).
void markStaleControllers(CloudChange change);
// The features' notices, into the ports the start-up hands them before the first one is made.
void addChangeNotices(StartupPorts &ports);
