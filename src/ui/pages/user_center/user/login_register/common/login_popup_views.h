#pragma once
// The login's own pop-ups in AppPopupViews (the agreement update, the industry chooser); the
// start-up calls it once, beside installAppPopupViews.
void installLoginPopupViews();
