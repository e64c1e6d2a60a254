#pragma once
// The widget side of AppPopupPorts: this area's own (the upgrade reminder, the guide sheet) added
// to the login's (the agreement update, the industry chooser, handed by the start-up), handed to
// the pop-up helpers and returned whole for the login.
#include "ui/pages/other/app_popup/app_popup_ports.h"

AppPopupPorts installAppPopupViews(AppPopupPorts loginViews);
