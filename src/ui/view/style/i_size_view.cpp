// The measurements of ISize that read a control: its screen and its box on the screen.
#include "common/style/i_size.h"

#include "common/utils/mine_log_util.h"
#include "router/nest_navigator.h"
#include "ui/view/router/navigator_view.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// The context's screen, else that of the main navigator's current page, else of the navigator.
const QScreen *currentScreen(const QWidget *context)
{
    if (context && context->screen())
        return context->screen();
    if (RouteStack *stack = NestNavigator::getNestNavigator()->stack()) {
        if (Route *top = stack->topRoute(); top && top->widget())
            return top->widget()->screen();
        if (Navigator *nav = stack->view())
            return nav->screen();
    }
    return QGuiApplication::primaryScreen();
}
} // namespace

double ISize::contentWidth(const QWidget *context)
{
    const QScreen *s = currentScreen(context);
    const double w = s ? s->geometry().width() : ISize::tabletSize().width();
    MineLogUtil::log(QStringLiteral("height height height: ") + QString::number(w));
    return w;
}

double ISize::maxSheetViewHeight(const QWidget *context)
{
    const QScreen *s = currentScreen(context);
    return (s ? s->geometry().height() : ISize::tabletSize().height()) / 2.0;
}

QPointF ISize::findRenderObjectFramePosition(IAlignment alignment, const QWidget *context, double offsetVertical)
{
    QRectF box(0, 0, 0, 0);
    if (context)
        box = QRectF(QPointF(context->mapToGlobal(QPoint(0, 0))), QSizeF(context->size()));
    return ISize::framePosition(alignment, box, offsetVertical);
}
