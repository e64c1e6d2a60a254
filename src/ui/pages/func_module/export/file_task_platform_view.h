#pragma once
// The file dialogs and the open-file question of the export and import sheets, as the desktop
// shows them.

// Fills FileTaskPlatform::dialogs(); the start-up calls it.
void installFileTaskDialogs();
