/*
 * Draws a straight separator. The constructor fixes the widget's size across the line from margin,
 * padding and line height, lineRect() places the line inside those insets, and paintEvent() fills
 * the background and then the line over it.
 */
#include "ui/component/line/i_line_solid.h"

#include "common/style/i_colors.h"

#include <QPainter>
#include <cmath>

ILineSolid::ILineSolid(const ILineSolidArgs &args, QWidget *parent) : QWidget(parent), _args(args)
{
    const QMargins m = _args.margin + _args.padding;
    // Rounded up so a fractional height still reserves whole pixels: 0.5 takes 1, 1.5 takes 2.
    const int thick = int(std::ceil(_args.lineSet.height));
    if (_args.axis == Qt::Horizontal) {
        setFixedHeight(m.top() + m.bottom() + thick);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(m.left() + m.right() + thick);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

QColor ILineSolid::lineColor() const { return _args.lineSet.color.value_or(IColors::c_line()); }

QRectF ILineSolid::lineRect() const
{
    const QRectF inner = QRectF(rect()).marginsRemoved(QMarginsF(_args.margin + _args.padding));
    const LineSet &l = _args.lineSet;
    if (_args.axis == Qt::Horizontal) {
        // Indents wider than the space give length 0, not a negative rectangle.
        double len = std::max(0.0, inner.width() - l.indent - l.endIndent);
        if (l.maxExtent)
            len = std::min(len, *l.maxExtent);
        const double y = inner.top() + (l.height - 1) / 2.0; // a 1-thick line centred in the band
        return QRectF(inner.left() + l.indent, y, len, 1);
    }
    double len = std::max(0.0, inner.height() - l.indent - l.endIndent);
    if (l.maxExtent)
        len = std::min(len, *l.maxExtent);
    // Here height is the drawn thickness itself, while a horizontal line stays 1 thick.
    return QRectF(inner.left(), inner.top() + l.indent, l.height, len);
}

void ILineSolid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Only the margin is left out, so the padding shows the background.
    p.fillRect(QRectF(rect()).marginsRemoved(QMarginsF(_args.margin)), _args.backgroundColor.value_or(Qt::white));
    p.fillRect(lineRect(), lineColor());
}
