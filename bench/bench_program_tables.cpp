// The benchmarks that build pages fill the navigation's tables from the container and the
// framework as the program's start does.
#include "ui/base/route_hooks_setup.h"

namespace {

const bool benchProgramTablesFilled = [] {
    installContainerRouteHooks();
    installNavigationRouteHooks();
    return true;
}();

} // namespace
