#include "ui/component/i_widgets/i_widget_util.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Fills the area its widget is about to paint before the widget's own painting.
class BackgroundFill : public QObject {
public:
    BackgroundFill(const QColor &color, QWidget *w) : QObject(w), color(color) { w->installEventFilter(this); }
    QColor color;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && watched == parent()) {
            QPainter p(static_cast<QWidget *>(watched));
            p.fillRect(static_cast<QPaintEvent *>(e)->rect(), color);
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
        if (auto *fill = dynamic_cast<BackgroundFill *>(child))
            return fill;
    }
    return nullptr;
}
} // namespace

void IWidgetUtil::fillBackground(QWidget *w, const QColor &color)
{
    if (BackgroundFill *fill = fillOf(w)) {
        fill->color = color;
        w->update();
        return;
    }
    new BackgroundFill(color, w);
}

bool IWidgetUtil::hasBackgroundFill(const QWidget *w)
{
    return fillOf(w) != nullptr;
}
