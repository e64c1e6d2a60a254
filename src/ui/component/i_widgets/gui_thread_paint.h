#pragma once
// Painting that stays on the painting thread. Qt's raster engine hands every fill of 96 spans or
// more (a span is a run within one row, so any shape 96 rows tall) to the global thread pool in
// pieces of 64 rows and waits for all of them. For the tall, narrow shapes of a scroll bar or a
// button that is a few thousand pixels sent to other threads, and a frame that waits until the
// machine runs them: on a busy machine often far longer than the frame's own work.
#include <QRect>
#include <functional>

class QPainter;

namespace GuiThreadPaint {

// Rows of a band of anti-aliased curves: the edge pixels of a rounded corner are spans of their own.
inline constexpr int kBandRows = 16;

// Runs draw once for each band of kBandRows rows of area (in the painter's coordinates), the
// painter clipped to the band, so that no fill reaches the pool. draw paints inside area and sets
// no clip of its own (a replaced clip would paint a pixel once per band). Drawn once as it is
// where the painter scales: clipped rows of a scaled curve can differ in a pixel's last bit.
void inBands(QPainter &p, const QRect &area, const std::function<void()> &draw);

} // namespace GuiThreadPaint
