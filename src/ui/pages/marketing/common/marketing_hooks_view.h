#pragma once
// The marketing controllers' screen: the confirmation alert, the activity type dialog and the
// range sheets.

// Fills MarketingHooks::screen(); the start-up calls it.
void installMarketingViews();
