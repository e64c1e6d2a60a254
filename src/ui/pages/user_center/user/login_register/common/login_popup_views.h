#pragma once
// The login's own pop-ups of AppPopupViews (the agreement update, the industry chooser); the
// start-up hands them to installAppPopupViews.
#include "ui/pages/other/app_popup/app_popup_views.h"

AppPopupViews loginPopupViews();
