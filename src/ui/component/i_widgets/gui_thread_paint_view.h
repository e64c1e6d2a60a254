#pragma once
// The scroll bars' side of painting on the painting thread (see gui_thread_paint.h).
#include "ui/component/i_widgets/gui_thread_paint.h"

class QScrollBar;

namespace GuiThreadPaint {

// The bar keeps the application style's look; its track, which does not move with the value, is
// drawn once for its size and look and copied from then on, so a scroll step fills only the slider
// and the arrow buttons.
void install(QScrollBar *bar);

} // namespace GuiThreadPaint
