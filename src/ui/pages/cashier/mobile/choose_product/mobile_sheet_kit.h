#pragma once
// Small pieces the phone chooser's sheets and pages share: their text label, the header picture
// that opens the photo browser, and the white sheet panel that keeps clear of the keyboard.
#include <QColor>
#include <QString>
#include <functional>

class QLabel;
class Route;
class QScrollArea;
class QWidget;

// A label in the app's text font, px pixels high, medium weight when asked.
QLabel *mobileLabel(const QString &text, int px, const QColor &color, bool medium = false, QWidget *parent = nullptr);

// The 56-wide product picture of a sheet's header: a photo cell opening the photo browser.
QWidget *mobileSheetPicture(const QString &picture, QWidget *parent);

// The scrolled body of a sheet: as high as the body it holds needs at the sheet's width (a sheet
// is as high as its content asks, up to its panel's limit), and scrolled beyond that.
QScrollArea *mobileSheetScroll(QWidget *parent);

// A sheet's panel: white with rounded top corners, at most maxHeight high, moving up with the
// on-screen keyboard (the focused field of scroll stays in view).
void mobileSheetPanel(QWidget *panel, int maxHeight, QScrollArea *scroll = nullptr);

// Pops w's route when it is the top one (a page, sheet or dialog closing itself).
void mobileCloseRoute(QWidget *w);

// Shows a line sheet (the line or the stocktake count) over the chooser; the sheet's controller
// goes when it closes, then onClosed runs.
Route *mobileShowLineSheet(QWidget *view, std::function<void()> onClosed);
