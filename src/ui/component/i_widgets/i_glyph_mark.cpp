#include "ui/component/i_widgets/i_glyph_mark.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>

namespace {
double pixelSize(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

// Two square-ended arms crossing at the glyph's centre, as twelve corners.
IGlyphMark crossMark()
{
    // Advance, centre above the baseline, each arm's reach from the centre along x and y, and
    // its width, as the glyph has them.
    constexpr double advance = 0.6133, rise = 0.3535, reach = 0.2110, arm = 0.0718;
    const QPointF c(advance / 2, -rise);
    const double l = reach, d = arm / (2 * std::sqrt(2.0)), h = 2 * d;
    IGlyphMark m{advance, {}};
    for (const QPointF &k : {QPointF(-h, 0), QPointF(-l - d, -l + d), QPointF(-l + d, -l - d), QPointF(0, -h),
                             QPointF(l - d, -l - d), QPointF(l + d, -l + d), QPointF(h, 0), QPointF(l + d, l - d),
                             QPointF(l - d, l + d), QPointF(0, h), QPointF(-l + d, l + d), QPointF(-l - d, l - d)})
        m.outline.append(c + k);
    return m;
}
} // namespace

const IGlyphMark &IGlyphMark::closeCross()
{
    static const IGlyphMark m = crossMark();
    return m;
}

const IGlyphMark &IGlyphMark::downTriangle()
{
    static const IGlyphMark m{0.502, {{0.0029, -0.5088}, {0.4990, -0.5088}, {0.2510, -0.0108}}};
    return m;
}

double IGlyphMark::width(const QFont &font) const { return advance * pixelSize(font); }

void IGlyphMark::paint(QPainter &p, const QRectF &rect, const QFont &font, const QColor &color, Qt::Alignment alignment) const
{
    const double em = pixelSize(font);
    const QFontMetricsF fm(font);
    const double w = advance * em;
    double left = rect.left();
    if (alignment & Qt::AlignHCenter)
        left += (rect.width() - w) / 2;
    else if (alignment & Qt::AlignRight)
        left += rect.width() - w;
    // Glyphs are placed at quarter pixels across (rounded down, plus 1/64), on a whole-pixel
    // baseline, its line centred by the text font's ascent and descent
    // (they are larger than the fallback font's, so they made the line).
    left = std::floor(left) + std::floor((left - std::floor(left)) * 4) / 4 + 1.0 / 64;
    const double baseline = std::round(rect.top() + (rect.height() - fm.ascent() - fm.descent()) / 2 + fm.ascent());
    QPainterPath path;
    for (int i = 0; i < outline.size(); ++i) {
        const QPointF at(left + outline[i].x() * em, baseline + outline[i].y() * em);
        i ? path.lineTo(at) : path.moveTo(at);
    }
    path.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
    p.restore();
}
