/*
 * Puts a child widget on a navigator as a route whose page draws a fading mask behind it.
 * OrvanePopup finds the navigator and pushes the route, the route's builder makes the
 * PopRouteWidget, and that page takes over the child and sizes it to its own rectangle. Closing
 * runs through dismiss(), which reverses the fade and informs the child, and then a pop of the
 * route. The route's leftNavigator signal calls dismiss() as well, so a child's dismiss() must
 * tolerate repeats.
 */
#include "ui/component/popup/orvane_popup.h"

#include "common/utils/mine_log_util.h"
#include "router/nest_navigator.h"
#include "ui/view/router/navigator_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

// Subtracting the rounded rectangle from the full one leaves the hole unpainted, so the control
// underneath keeps its full brightness. Both paths use the painter's current coordinates.
void MaskingPainter::paint(QPainter &p, const QSizeF &size) const
{
    QPainterPath full;
    full.addRect(QRectF(QPointF(0, 0), size));
    QPainterPath hole;
    hole.addRoundedRect(_hole.rect, _hole.radius, _hole.radius);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(full.subtracted(hole), _color);
    p.restore();
}

PopRouteWidget::PopRouteWidget(OrvanePopupRoute *route, QWidget *parent)
    : QWidget(parent), _route(route), _child(route->child()), _darkEnable(route->darkEnable()),
      _highlights(route->highlights()), _offsetLT(route->offsetLT()), _anim(new QVariantAnimation(this))
{
    _anim->setDuration(OrvanePopupRoute::kTransitionMs);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _opacity = v.toDouble();
        update();
    });
    if (_child) {
        _child->setParent(this);
        _child->show();
    }
    // Any pop of the route, whatever its cause.
    connect(route, &Route::leftNavigator, this, [this] {
        MineLogUtil::log(QStringLiteral("cancelable"));
        dismiss();
    });
}

PopRouteWidget *PopRouteWidget::of(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (auto *page = qobject_cast<PopRouteWidget *>(const_cast<QWidget *>(p)))
            return page;
    return nullptr;
}

void PopRouteWidget::dismiss()
{
    // Reversing a running fade continues it from its present opacity; a fade that has ended needs
    // a start to run back from 1 to 0.
    _anim->setDirection(QAbstractAnimation::Backward);
    if (_anim->state() != QAbstractAnimation::Running)
        _anim->start();
    if (_child)
        _child->dismiss();
}

void PopRouteWidget::showEvent(QShowEvent *)
{
    // Starts the fade only for a first appearance: a page shown again at opacity 1, or one already
    // closing, keeps its state.
    if (_anim->direction() == QAbstractAnimation::Forward && _anim->state() != QAbstractAnimation::Running &&
        _opacity == 0)
        _anim->start();
}

QRectF PopRouteWidget::maskRect() const
{
    // An offset of (0, 48) in an 800 by 600 page gives a mask from y 48 with height 552; the strip
    // above stays clear.
    return QRectF(rect()).adjusted(_offsetLT.x(), _offsetLT.y(), 0, 0);
}

void PopRouteWidget::paintEvent(QPaintEvent *)
{
    if (!_darkEnable)
        return;
    QPainter p(this);
    // The fade runs over the transition; the mask itself is 40 % black.
    p.setOpacity(_opacity);
    const QColor color(0, 0, 0, qRound(255 * OrvanePopupRoute::kMaskOpacity));
    const QRectF area = maskRect();
    if (_highlights.isEmpty()) {
        p.fillRect(area, color);
        return;
    }
    // Highlights are in window coordinates; the painter covers the window from the mask's corner.
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    p.translate(area.topLeft());
    IRoundedRect hole = _highlights.first();
    // Goes from window to painter coordinates: with the page at x 200 in the window and no offset,
    // a hole at window x 250 is drawn at 50.
    hole.rect.translate(-QPointF(origin) - area.topLeft());
    MaskingPainter(hole, color).paint(p, window()->size());
}

void PopRouteWidget::resizeEvent(QResizeEvent *)
{
    if (_child)
        _child->setGeometry(rect());
}

// Presses that no control of the child takes arrive here (the child's own background included),
// and so do presses where no mask is drawn: the barrier is clear and closes the route as well.
void PopRouteWidget::mousePressEvent(QMouseEvent *e)
{
    _pressed = e->button() == Qt::LeftButton;
    e->accept();
}

void PopRouteWidget::mouseReleaseEvent(QMouseEvent *e)
{
    const bool tap = _pressed && rect().contains(e->position().toPoint());
    _pressed = false;
    if (tap)
        outsideTap();
}

void PopRouteWidget::outsideTap()
{
    MineLogUtil::log(QStringLiteral("outsideTouchCancelable"));
    dismiss();
    // The pop takes the navigator's top route, so it runs only while this route is the top one;
    // otherwise it would remove another.
    if (_route && _route->isCurrent())
        _route->navigator()->pop();
}

OrvanePopupRoute::OrvanePopupRoute(OrvanePopupChild *child, bool darkEnable, QList<IRoundedRect> highlights,
                                   QPointF offsetLT)
    : Route(RouteKind::popup, RouteSettings{}, nullptr), _child(child), _darkEnable(darkEnable),
      _highlights(std::move(highlights)), _offsetLT(offsetLT)
{
    slide = RouteSlide::none;
    transitionMs = kTransitionMs;
    barrierDismissible = true;
    // The page is built when the navigator installs the route.
    QPointer<OrvanePopupRoute> self(this);
    // The weak pointer makes the builder return null when the route has been deleted before it
    // runs.
    setBuilder([self]() -> QWidget * { return self ? new PopRouteWidget(self) : nullptr; });
}

void OrvanePopupRoute::pop(QWidget *context)
{
    PopRouteWidget *page = PopRouteWidget::of(context);
    Route *route = Route::of(context);
    if (!page || !route) {
        MineLogUtil::log(QStringLiteral("OrvanePopupRoute.pop: the context is not inside a pop-up route"));
        return;
    }
    page->dismiss();
    if (route->navigator() && route->isCurrent())
        route->navigator()->pop();
}

Navigator *OrvanePopup::navigatorOf(const QWidget *w)
{
    // Ancestors come first, so a navigator nested in another yields the outer one; w itself counts
    // only when no ancestor is a navigator.
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *nav = qobject_cast<Navigator *>(p))
            return nav;
    if (auto *nav = qobject_cast<Navigator *>(const_cast<QWidget *>(w)))
        return nav;
    return nullptr;
}

QPointF OrvanePopup::fromWindow(const QWidget *context, QPointF windowPoint)
{
    Navigator *nav = context ? navigatorOf(context) : nullptr;
    return nav ? nav->mapFrom(context->window(), windowPoint) : windowPoint;
}

OrvanePopupRoute *OrvanePopup::show(QWidget *context, OrvanePopupChild *child, bool darkEnable, QPointF offsetLT)
{
    Navigator *nav = navigatorOf(context);
    if (!nav || !child) {
        MineLogUtil::log(QStringLiteral("OrvanePopup.show: no navigator"));
        // No route takes the child over on this path, so it is released here; deleteLater leaves
        // it valid until control returns to the event loop.
        if (child)
            child->deleteLater();
        return nullptr;
    }
    auto *route = new OrvanePopupRoute(child, darkEnable, {}, offsetLT);
    nav->push(route, {});
    return route;
}

OrvanePopupRoute *OrvanePopup::showGuidePop(OrvanePopupChild *guide, double radius)
{
    if (!guide)
        return nullptr;
    QWidget *target = guide->highlightKey();
    MineLogUtil::log(QStringLiteral("child.highlightKey?.currentContext ") +
                     (target ? QString::fromLatin1(target->metaObject()->className()) : QStringLiteral("null")));
    // The guide goes on the nested navigator, not on one looked up from its target, and the hole
    // stays in window coordinates for the page to convert.
    Navigator *nav = NestNavigator::getNestNavigator()->navigator();
    if (!target || !nav) {
        guide->deleteLater();
        return nullptr;
    }
    auto *route = new OrvanePopupRoute(guide, true, _getHighlightRects(getHighlightRectFromContext(target), radius));
    nav->push(route, {});
    return route;
}

QRectF OrvanePopup::getHighlightRectFromContext(const QWidget *context)
{
    if (!context)
        return QRectF();
    return QRectF(QPointF(context->mapTo(context->window(), QPoint(0, 0))), QSizeF(context->size()));
}

QList<IRoundedRect> OrvanePopup::_getHighlightRects(const QRectF &rect, double radius)
{
    return {IRoundedRect{rect, radius}};
}
