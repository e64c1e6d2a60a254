/*
 * Gives the cashier pop-ups their common labels and card, and ties them to the navigator's route
 * stack. The stack helpers act only for a view whose route is on top.
 */
#include "ui/pages/cashier/common/view/cashier_view_kit.h"

#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/text/text_set.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace CashierViewKit {

// The text is shown as plain text, so markup in it appears literally; to show the result of
// colored, a caller must change the label's text format.
QLabel *label(const QString &text, int px, QColor color, int weight, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

// Both values go into one arg call, so a "%1" inside the text is not replaced. "<5" comes out as
// "&lt;5".
QString colored(const QString &text, QColor color)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color.name(), text.toHtmlEscaped());
}

RoundedCard::RoundedCard(QColor fill, double radius, QWidget *parent) : QWidget(parent), _fill(fill), _radius(radius) {}

void RoundedCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is drawn centred on its path, so a border of 1 moves the shape in by 0.5 to stay
    // inside the widget.
    const double inset = _borderWidth / 2;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setPen(_borderWidth > 0 ? QPen(_border, _borderWidth) : Qt::NoPen);
    p.setBrush(_fill);
    p.drawRoundedRect(r, _radius, _radius);
}

void listenAgainWhenOnTop(IKeyEventHandler *scope)
{
    Navigator *nav = IRouter::navigatorOf(NestNavID::appMain);
    if (!nav || !scope)
        return;
    QPointer<IKeyEventHandler> guard(scope);
    // With scope as the receiver the connection ends when scope is destroyed.
    QObject::connect(nav, &Navigator::stackChanged, scope, [guard] {
        if (!guard)
            return;
        Route *route = Route::of(guard);
        if (route && route->isCurrent())
            guard->setListener();
    });
}

bool closeOwnRoute(const QWidget *w)
{
    Route *route = Route::of(w);
    if (!route)
        return false;
    Navigator *nav = route->navigator();
    // pop() takes whichever route is on top, so a covered view must stop here or it would close
    // another one.
    if (!nav || nav->topRoute() != route)
        return false;
    nav->pop();
    return true;
}

} // namespace CashierViewKit
