#include "ui/component/i_widgets/i_widget_util.h"

#include <QLayout>
#include <QMouseEvent>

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
