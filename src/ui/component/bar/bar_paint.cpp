/*
 * Builds one-line text blocks from styled runs and paints SVG icons at the painter's own pixel
 * density, so bar controls can draw both straight from their paint events.
 */
#include "ui/component/bar/bar_paint.h"

#include "ui/component/file_image/i_image.h"

#include <cmath>

TextBlock barpaint::line(const QList<TextSet> &runs, Qt::Alignment align, TextOverflow overflow)
{
    QList<TextSpan> spans;
    for (const TextSet &r : runs)
        spans.append(TextSpan{r.text, TextSet::toTextStyleFromTextSet(r), false, std::nullopt});
    const TextStyle strut = runs.isEmpty() ? TextStyle{} : TextSet::toStrutStyleFromTextSet(runs.first());
    return TextBlock(spans, strut, align, overflow, 1);
}

void barpaint::icon(QPainter &p, const QString &name, const QRectF &rect, const std::optional<QColor> &tint,
                    double turns)
{
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Sized in device pixels and rounded up: a 16-wide rect at ratio 1.25 asks for 20 pixels, at
    // 1.3 for 21.
    const QSize px(int(std::ceil(rect.width() * dpr)), int(std::ceil(rect.height() * dpr)));
    const QPixmap pm = IImage::renderedSvg(name, px, tint);
    if (pm.isNull())
        return;
    if (turns == 0) {
        p.drawPixmap(rect, pm, QRectF(QPointF(0, 0), QSizeF(pm.size())));
        return;
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(rect.center());
    // One turn is a full circle, so 0.25 rotates by 90 degrees around the rect's centre, the
    // origin set above.
    p.rotate(turns * 360);
    p.drawPixmap(QRectF(-rect.width() / 2, -rect.height() / 2, rect.width(), rect.height()), pm,
                 QRectF(QPointF(0, 0), QSizeF(pm.size())));
    p.restore();
}
