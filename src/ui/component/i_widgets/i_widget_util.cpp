/*
 * Holds a label that answers taps, a way to empty layouts, and a background painter that works as
 * an event filter. The filter object is a child of the widget it paints, and that link is the only
 * record of it: later calls search the children to change the fill or to report it.
 */
#include "ui/component/i_widgets/i_widget_util.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Fills the area its widget is about to paint before the widget's own painting.
class BackgroundFill : public QObject {
public:
    // With w as its parent the fill is deleted together with w, and fillOf() can find it.
    BackgroundFill(const QColor &color, int radius, QWidget *w) : QObject(w), color(color), radius(radius)
    {
        w->installEventFilter(this);
    }
    QColor color;
    int radius;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // The filter sees the event before the widget does, and returning false lets the widget
        // paint on top. The painter ends with this block, since two painters may not be active on
        // one widget at once.
        if (e->type() == QEvent::Paint && watched == parent()) {
            auto *w = static_cast<QWidget *>(watched);
            QPainter p(w);
            // Corners that do not fit are dropped, and the rounded outline is the one the style
            // sheet draws, so both give the same pixels.
            const QRectF r(w->rect());
            // A radius of 8 fits a height of 16 exactly, but at a height of 12 it needs 16, so the
            // corners become square.
            const qreal k = 2 * radius <= r.width() && 2 * radius <= r.height() ? radius : 0;
            if (k > 0) {
                QPainterPath path;
                path.moveTo(r.x() + k, r.y());
                path.lineTo(r.right() - k, r.y());
                // arcTo() counts angles anticlockwise from three o'clock, so 90 with a sweep of
                // -90 goes clockwise from the top to the right side.
                path.arcTo(r.right() - 2 * k, r.y(), 2 * k, 2 * k, 90, -90);
                path.lineTo(r.right(), r.bottom() - k);
                path.arcTo(r.right() - 2 * k, r.bottom() - 2 * k, 2 * k, 2 * k, 0, -90);
                path.lineTo(r.x() + k, r.bottom());
                path.arcTo(r.x(), r.bottom() - 2 * k, 2 * k, 2 * k, 270, -90);
                path.lineTo(r.x(), r.y() + k);
                path.arcTo(r.x(), r.y(), 2 * k, 2 * k, 180, -90);
                path.closeSubpath();
                p.setRenderHint(QPainter::Antialiasing);
                p.fillPath(path, color);
            } else {
                // Only the part to be repainted is filled; the rounded path above covers the whole
                // widget.
                p.fillRect(static_cast<QPaintEvent *>(e)->rect(), color);
            }
        }
        return false;
    }
};

} // namespace

ITapLabel::ITapLabel(const QString &text, std::function<void()> onTap, QWidget *parent) : QLabel(text, parent), _onTap(std::move(onTap))
{
    if (_onTap)
        setCursor(Qt::PointingHandCursor);
}

void ITapLabel::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && _onTap && rect().contains(e->position().toPoint()))
        _onTap();
}

// takeAt() hands each item over, so it is deleted here. Deleting a widget's item leaves the widget
// alive, hence deleteLater(); a nested layout is its own item and goes with the delete once
// emptied. The layout must not be null.
void IWidgetUtil::clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide(); // out of sight at once, deleted when the event loop comes back
            w->deleteLater();
        }
        else if (QLayout *l = item->layout())
            clearLayout(l);
        delete item;
    }
}

namespace {
BackgroundFill *fillOf(const QWidget *w)
{
    for (QObject *child : w->children()) {
        // The class has no Q_OBJECT, so qobject_cast could not recognise it.
        if (auto *fill = dynamic_cast<BackgroundFill *>(child))
            return fill;
    }
    return nullptr;
}
} // namespace

void IWidgetUtil::fillBackground(QWidget *w, const QColor &color, int radius)
{
    // Reuses the existing fill, so a widget filled through here keeps a single one.
    if (BackgroundFill *fill = fillOf(w)) {
        fill->color = color;
        fill->radius = radius;
        w->update();
        return;
    }
    new BackgroundFill(color, radius, w);
}

bool IWidgetUtil::hasBackgroundFill(const QWidget *w)
{
    return fillOf(w) != nullptr;
}
