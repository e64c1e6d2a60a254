#pragma once
// The widget side of AppPopupViews that this area holds (the upgrade reminder, the guide sheet);
// the start-up calls it once. The login's pop-ups are installed by installLoginPopupViews.
void installAppPopupViews();
