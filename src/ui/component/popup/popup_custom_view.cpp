/*
 * Draws a white rounded panel inside a pop-up route and turns one left tap in the route area into
 * a callback followed by the route's close. Each resize places the box from the stored edges and
 * its size hint, and stretches the ripple layer over the whole area. A press only arms the tap and
 * starts the ripple; the release ends the ripple, runs the callback and then closes the route
 * found from the widget.
 */
#include "ui/component/popup/popup_custom_view.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/i_widgets/box_shadow_effect.h"
#include "router/nest_navigator.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/size_adapt.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

PopupPanelBox::PopupPanelBox(QWidget *parent) : QWidget(parent)
{
    setGraphicsEffect(new BoxShadowEffect({IBoxShadow{.color = QColor(0, 0, 0, IColors::alphaOf(0.12)),
                                                      .offset = QPointF(),
                                                      .blurRadius = SizeAdapt::iw(20),
                                                      .spreadRadius = 2}},
                                          IBoxDecoration::borderRadius(ICorner::all, kRadius), this));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, kPaddingTB, 0, kPaddingTB);
    col->setSpacing(0);
}

void PopupPanelBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

QRect PopupPlacement::boxRect(const QSize &area, const QSize &natural) const
{
    const int y = int(top + 10);
    // With both edges set the natural width is ignored: left 20 and right 30 in an area 400 wide
    // give 350. Overlapping edges give 0, not a negative width.
    if (left && right)
        return QRect(int(*left), y, std::max(0, area.width() - int(*left) - int(*right)), natural.height());
    if (left)
        return QRect(int(*left), y, natural.width(), natural.height());
    // Measured back from the right: area 400, natural width 120 and the default 8 put x at 272.
    const int r = int(right.value_or(8));
    return QRect(area.width() - r - natural.width(), y, natural.width(), natural.height());
}

void closePopupRouteOf(QWidget *w)
{
    Route *route = Route::of(w);
    Navigator *nav = route ? route->navigator() : nullptr;
    if (!nav) {
        IRouter::pop();
        return;
    }
    // The router's pop (keyboard hidden, logged) on the navigator that holds the route.
    NavigatorKey *key = nav->key();
    // The router's pop is used only when its lookup by number returns this very navigator.
    // Otherwise the navigator is popped directly, and only while this route is current, so that a
    // route above it is not closed instead.
    if (key && IRouter::navigatorOf(NestNavID(key->number())) == nav)
        IRouter::pop(std::nullopt, NestNavID(key->number()));
    else if (route->isCurrent())
        nav->pop();
}

RippleLayer::RippleLayer(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RippleLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QPainterPath area;
    area.addRect(QRectF(rect()));
    _ripple.paint(p, area);
}

PopupCustomView::PopupCustomView(double top, std::optional<double> left, std::optional<double> right, QWidget *content,
                                 std::function<void()> onTap, QWidget *parent)
    : OrvanePopupChild(parent), _place{top, left, right}, _box(new PopupPanelBox(this)), _ripple(new RippleLayer(this)),
      _onTap(std::move(onTap))
{
    if (content)
        _box->layout()->addWidget(content);
    _ripple->raise(); // the feedback shows over the panel too
}

OrvanePopupRoute *PopupCustomView::show(QWidget *content, QWidget *context, std::function<void()> onTap, QPointF point,
                                        std::optional<double> left, std::optional<double> right)
{
    auto *view = new PopupCustomView(point.y() - SizeAdapt::iw(10), left, right, content, std::move(onTap));
    return OrvanePopup::show(context, view, false);
}

void PopupCustomView::resizeEvent(QResizeEvent *)
{
    _box->setGeometry(_place.boxRect(size(), _box->sizeHint()));
    _ripple->setGeometry(rect());
}

void PopupCustomView::mousePressEvent(QMouseEvent *e)
{
    _pressed = e->button() == Qt::LeftButton;
    if (_pressed)
        _ripple->ripple().press(e->position());
    e->accept();
}

void PopupCustomView::mouseReleaseEvent(QMouseEvent *e)
{
    // Comes before the checks, so the ripple also ends when the button is released outside the
    // area.
    _ripple->ripple().release();
    if (!_pressed || !rect().contains(e->position().toPoint()))
        return;
    _pressed = false;
    if (_onTap)
        _onTap();
    closePopupRouteOf(this);
}
