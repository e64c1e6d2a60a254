#pragma once
// The login's own pop-ups of AppPopupViews (the agreement update, the industry chooser), added to
// the pop-up area's own and handed to its helpers and the login center (installLoginPopupViews).
#include "ui/pages/other/app_popup/app_popup_views.h"

AppPopupViews loginPopupViews();
void installLoginPopupViews();
