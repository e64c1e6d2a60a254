#pragma once
// A controller's ports are the callables its feature's registration hands it when it is made.
// A port it cannot work without is checked there: one missing is a program fault naming the
// controller and the port (a development or test build stops at once; a shipped build logs it).
#include <QString>
#include <initializer_list>
#include <utility>

namespace Ports {
// Each pair is a port's name and whether it is set.
void require(const char *controller, std::initializer_list<std::pair<const char *, bool>> ports);
} // namespace Ports

#define ORVANE_PORT(ports, name) std::pair<const char *, bool>(#name, bool((ports).name))
