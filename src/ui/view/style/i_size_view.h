#pragma once
// The measurements of ISize that read a control: its screen and its box on the screen.
#include "common/style/i_size.h"

#include <QPointF>

class QWidget;

class ISizeView {
public:
    // The width of the control's screen (the primary screen without a control).
    static double contentWidth(const QWidget *context);
    // A point of the control's box in screen coordinates; without a control, of an empty box at 0,0.
    static QPointF findRenderObjectFramePosition(IAlignment alignment, const QWidget *context,
                                                 double offsetVertical = 0);
};
