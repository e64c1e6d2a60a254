#pragma once
// The web page's entries as the desktop shows them.

// Fills CommonWebUrl::halfScreenOpener (the right-hand panel); the start-up calls it.
void installCommonWebUrlViews();
