#include "ui/view/style/i_size_view.h"

#include "common/utils/mine_log_util.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

double ISizeView::contentWidth(const QWidget *context)
{
    const QScreen *s = context && context->screen() ? context->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return ISize::contentWidth();
    const double w = s->geometry().width();
    MineLogUtil::log(QStringLiteral("height height height: ") + QString::number(w));
    return w;
}

QPointF ISizeView::findRenderObjectFramePosition(IAlignment alignment, const QWidget *context, double offsetVertical)
{
    QRectF box(0, 0, 0, 0);
    if (context)
        box = QRectF(QPointF(context->mapToGlobal(QPoint(0, 0))), QSizeF(context->size()));
    return ISize::framePosition(alignment, box, offsetVertical);
}
