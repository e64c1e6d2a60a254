#pragma once
// The marketing controllers' screen: the confirmation alert, the activity type dialog and the
// range sheets.

#include "ui/pages/marketing/common/marketing_ports.h"

// The real ports: the alert, the type dialog, the range sheets and the main navigator.
MarketingPorts marketingScreenPorts();
