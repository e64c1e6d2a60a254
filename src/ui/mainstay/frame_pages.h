#pragma once
// The frame's registration: "/common_tab" with its controller, the user pages it opens, and the
// frame's helper that loads the operator and the industries for the other areas.
#include "ui/mainstay/common_tab_logic.h"

void registerFramePages(CommonTabPorts ports);
