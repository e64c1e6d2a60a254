#pragma once
// The login's own pop-ups of AppPopupPorts (the agreement update, the industry chooser), added to
// the pop-up area's own and handed to its helpers and the login center (installLoginPopupViews).
#include "ui/pages/other/app_popup/app_popup_ports.h"

AppPopupPorts loginPopupPorts();
void installLoginPopupViews();
