#pragma once
// The program's one palette, set at start (and by the ui tests, so their pages look the same).

class QWidget;

// Light theme with the main colour; the selection in the main colour at alpha 60.
void applyRootTheme();

// A platform control (Qt's own check box) in the theme's primary colour: checked, its box is filled
// with the main colour and ticked in white. Qt keeps one highlight colour, which the theme gives to
// the text selection, so the control takes a style of its own.
void usePrimaryColour(QWidget *control);
