#pragma once
// The measurements of ISize that read a control: its screen and its box on the screen.
#include "common/style/i_size.h"

#include <QPointF>

class QWidget;

class ISizeView {
public:
    // The width of the current screen: the control's, else the one the main navigator's current
    // page is on (the primary screen only while there is no navigator).
    static double contentWidth(const QWidget *context = nullptr);
    // Half the current screen's height (found as contentWidth finds it): the tallest bottom sheet.
    static double maxSheetViewHeight(const QWidget *context = nullptr);
    // A point of the control's box in screen coordinates; without a control, of an empty box at 0,0.
    static QPointF findRenderObjectFramePosition(IAlignment alignment, const QWidget *context,
                                                 double offsetVertical = 0);
};
