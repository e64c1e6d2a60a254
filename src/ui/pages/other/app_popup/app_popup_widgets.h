#pragma once
// The widget side of AppPopupViews; the start-up calls it once.
void installAppPopupViews();
