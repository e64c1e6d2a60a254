/*
 * Shows a check box as an SVG picture over a filled circle or rectangle and reports taps. A tap
 * does not change the box's own state: mouseReleaseEvent passes the opposite of selected to onTap,
 * and the look stays as it is until the caller acts on it.
 */
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/accessible/component_accessible.h"

#include "common/style/i_colors.h"
#include "ui/component/file_image/i_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

ICheckBox::ICheckBox(ICheckBoxArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    componentAccessible::install();
    setFixedSize(sizeHint());
    if (_args.enable)
        setCursor(Qt::PointingHandCursor);
}

QSize ICheckBox::sizeHint() const
{
    // Fractions of the icon size are rounded up so that the icon is not cut: 20.5 with 4 on each
    // side gives 29.
    const QMargins m = _args.margin + _args.padding;
    return QSize(int(std::ceil(_args.iconSize.width())) + m.left() + m.right(),
                 int(std::ceil(_args.iconSize.height())) + m.top() + m.bottom());
}

QString ICheckBox::pictureName() const
{
    if (_args.iconStyle == CheckIconStyle::circle)
        return _args.selected ? QStringLiteral("icon_check_select_circle") : QStringLiteral("icon_check_normal_circle");
    return _args.selected ? QStringLiteral("icon_check_select") : QStringLiteral("icon_check_normal");
}

QColor ICheckBox::backFill() const
{
    // A given fill colour comes before the state; without one, only a disabled and unselected box
    // turns grey.
    if (_args.fillColor)
        return *_args.fillColor;
    return (_args.enable || _args.selected) ? IColors::c_white() : IColors::c_black(Opa::p5);
}

std::optional<QColor> ICheckBox::pictureTint() const
{
    // An enabled box shows the picture in its own colours, so iconColor matters only when it is
    // disabled.
    if (_args.enable)
        return std::nullopt;
    if (_args.selected)
        return _args.iconColor.value_or(IColors::c_black(Opa::p20));
    return _args.iconColor;
}

void ICheckBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QMargins m = _args.margin + _args.padding;
    const QRectF icon(m.left(), m.top(), _args.iconSize.width(), _args.iconSize.height());
    const QRectF back = icon.adjusted(2.5, 2.5, -2.5, -2.5); // 5 smaller in each direction
    p.setPen(Qt::NoPen);
    p.setBrush(backFill());
    if (_args.iconStyle == CheckIconStyle::circle)
        p.drawEllipse(back);
    else
        p.drawRect(back);
    const qreal dpr = devicePixelRatioF();
    // Rendered in device pixels to stay sharp: an icon of 20 at a ratio of 1.5 gets a picture of
    // 30, drawn back into the 20.
    const QPixmap pm = IImage::renderedSvg(
        pictureName(), QSize(int(std::ceil(icon.width() * dpr)), int(std::ceil(icon.height() * dpr))), pictureTint());
    p.drawPixmap(icon, pm, QRectF(pm.rect()));
}

void ICheckBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()) || !_args.enable)
        return;
    // The copy keeps the function alive while it runs, and no member is read after the call.
    const auto onTap = _args.onTap; // the caller usually rebuilds, deleting this box
    if (onTap)
        onTap(!_args.selected);
}
