/*
 * Chooses the System the bridge works on: the replacement while one is set, otherwise the
 * platform's own.
 */
#include "deskbridge_system.h"

namespace deskbridge {

System &platformSystem(); // system_win32.cpp or system_desktop.cpp

namespace {
System *replacement = nullptr;
}

System &System::current() { return replacement ? *replacement : platformSystem(); }

void System::setCurrent(System *system) { replacement = system; }

} // namespace deskbridge
