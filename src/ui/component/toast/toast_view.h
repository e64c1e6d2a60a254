#pragma once
// The widgets behind IToast and LoadingManager: the overlay over the application, the spinner and
// the progress bar. The start-up installs them; the facades the controllers call make none.

// Fills LoadingViews with this file's makers.
void installToastViews();
