// The benchmarks that build pages fill the navigation's tables from the container and the
// framework as the program's start does. (A file of each such benchmark's own, so it is always
// linked.)
#include "ui/base/route_hooks_setup.h"

namespace {

const bool benchProgramTablesFilled = [] {
    installContainerRouteHooks();
    installNavigationRouteHooks();
    return true;
}();

} // namespace
