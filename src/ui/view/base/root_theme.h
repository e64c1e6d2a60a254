#pragma once
// The program's one palette, set at start (and by the ui tests, so their pages look the same).

// Light theme with the main colour; the selection in the main colour at alpha 60.
void applyRootTheme();
