/*
 * Paints box shadows beneath a widget as a Qt graphics effect: boundingRectFor tells Qt how far
 * the painting may reach, and draw paints the shadows first and the widget over them.
 */
#include "ui/component/i_widgets/box_shadow_effect.h"

#include <QPainter>
#include <cmath>

BoxShadowEffect::BoxShadowEffect(QList<IBoxShadow> shadows, std::optional<CornerRadii> radii, QObject *parent)
    : QGraphicsEffect(parent), _shadows(std::move(shadows)), _radii(radii)
{
}

QRectF BoxShadowEffect::boundingRectFor(const QRectF &rect) const
{
    QRectF all = rect;
    // A blur of 10 with a spread of 2 reaches 2 + 3 * 5 + 1 = 18 pixels past the moved box.
    for (const IBoxShadow &s : _shadows) {
        // What paintBoxShadows may reach: the spread, then three times half the blur.
        const double reach = s.spreadRadius + 3 * std::ceil(s.blurRadius / 2) + 1;
        all |= rect.translated(s.offset).adjusted(-reach, -reach, reach, reach);
    }
    return all;
}

void BoxShadowEffect::draw(QPainter *painter)
{
    const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    IBoxDecoration::paintBoxShadows(*painter, IBoxDecoration::roundedPath(box, _radii), _shadows);
    painter->restore();
    drawSource(painter);
}
