/*
 * Repeats a drawing callback under a clip that moves down the area, one band at a time.
 */
#include "ui/component/i_widgets/gui_thread_paint.h"

#include <QPainter>
#include <algorithm>

void GuiThreadPaint::inBands(QPainter &p, const QRect &area, const std::function<void()> &draw)
{
    p.save();
    if (p.deviceTransform().type() > QTransform::TxTranslate || area.height() <= kBandRows) {
        draw();
        p.restore();
        return;
    }
    // 40 rows from 0 give bands at 0, 16 and 32, the last 8 rows high.
    for (int y = area.top(); y <= area.bottom(); y += kBandRows) {
        p.save();
        p.setClipRect(QRect(area.left(), y, area.width(), std::min(kBandRows, area.bottom() + 1 - y)), Qt::IntersectClip);
        draw();
        p.restore();
    }
    p.restore();
}
