/*
 * Turns corner choices into radii, radii into an outline, and an outline into painted shadows.
 * paintBoxShadows moves and grows the outline for each shadow, fills it into a mask image, softens
 * the mask with blurAlpha, colours it and draws it. With almost no blur it fills the outline
 * directly and needs no mask.
 */
#include "ui/component/i_widgets/i_box_decoration.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Three box blurs of the alpha channel come close to a Gaussian of the same radius.
void blurAlpha(QImage &img, int radius)
{
    if (radius < 1)
        return;
    const int w = img.width(), h = img.height();
    // Holds the old values of one row or column, since the pass overwrites the pixels in place
    // while its sum still needs them.
    std::vector<int> line(size_t(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w, n = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto at = [&](int i) -> QRgb & {
                return reinterpret_cast<QRgb *>(img.scanLine(horizontal ? o : i))[horizontal ? i : o];
            };
            for (int i = 0; i < n; ++i)
                line[size_t(i)] = qAlpha(at(i));
            // The sum covers 2 * radius + 1 pixels, and those outside the image count as 0.
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += (i >= 0 && i < n) ? line[size_t(i)] : 0;
            for (int i = 0; i < n; ++i) {
                // With a radius of 1, the alphas 0 0 255 0 0 become 0 85 85 85 0. The window then
                // moves on by adding one pixel and taking one away, so the cost per pixel does not
                // grow with the radius.
                const int a = sum / (2 * radius + 1);
                // Only alpha is kept; the shadow's colour is put in after the blur.
                at(i) = qRgba(0, 0, 0, a);
                const int out = i - radius, in = i + radius + 1;
                sum += (in < n ? line[size_t(in)] : 0) - (out >= 0 ? line[size_t(out)] : 0);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

} // namespace

// The values stand in the order top left, top right, bottom left, bottom right, so the left side
// is the first and the third.
std::optional<CornerRadii> IBoxDecoration::borderRadius(ICorner corner, double r)
{
    switch (corner) {
    case ICorner::all: return CornerRadii{r, r, r, r};
    case ICorner::onlyTopLeft: return CornerRadii{r, 0, 0, 0};
    case ICorner::onlyTopRight: return CornerRadii{0, r, 0, 0};
    case ICorner::onlyBottomLeft: return CornerRadii{0, 0, r, 0};
    case ICorner::onlyBottomRight: return CornerRadii{0, 0, 0, r};
    case ICorner::onlyTop: return CornerRadii{r, r, 0, 0};
    case ICorner::onlyBottom: return CornerRadii{0, 0, r, r};
    case ICorner::onlyLeft: return CornerRadii{r, 0, r, 0};
    case ICorner::onlyRight: return CornerRadii{0, r, 0, r};
    case ICorner::onlyTopLeftAndBottom: return CornerRadii{r, 0, r, r};
    case ICorner::none: return std::nullopt;
    }
    return std::nullopt;
}

QPainterPath IBoxDecoration::roundedPath(const QRectF &rc, const std::optional<CornerRadii> &radii)
{
    QPainterPath path;
    if (!radii) {
        path.addRect(rc);
        return path;
    }
    // Half the shorter side is the limit: in a 100 by 20 box a radius of 30 becomes 10, which
    // gives round ends.
    const double m = std::min(rc.width(), rc.height()) / 2.0;
    const double tl = std::min(radii->topLeft, m), tr = std::min(radii->topRight, m);
    const double bl = std::min(radii->bottomLeft, m), br = std::min(radii->bottomRight, m);
    if (tl == tr && tr == bl && bl == br) {
        path.addRoundedRect(rc, tl, tl);
        return path;
    }
    // Runs clockwise from the top edge. Qt counts angles counter-clockwise, hence the sweeps of
    // -90, and each arc starts where the line before it ends. A radius of 0 skips the arc and
    // leaves a sharp corner.
    path.moveTo(rc.left() + tl, rc.top());
    path.lineTo(rc.right() - tr, rc.top());
    if (tr > 0)
        path.arcTo(QRectF(rc.right() - 2 * tr, rc.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rc.right(), rc.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(rc.right() - 2 * br, rc.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rc.left() + bl, rc.bottom());
    if (bl > 0)
        path.arcTo(QRectF(rc.left(), rc.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rc.left(), rc.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(rc.left(), rc.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

void IBoxDecoration::paintBoxShadows(QPainter &p, const QPainterPath &outline, const QList<IBoxShadow> &shadows)
{
    for (const IBoxShadow &s : shadows) {
        if (s.color.alpha() == 0)
            continue;
        QPainterPath shape = outline.translated(s.offset);
        if (s.spreadRadius > 0) {
            QPainterPathStroker grow;
            // A stroke lies half on each side of the outline, so a spread of 4 needs a width of 8
            // to grow the shape by 4; the union fills the inside again.
            grow.setWidth(2 * s.spreadRadius);
            grow.setJoinStyle(Qt::RoundJoin);
            shape = shape.united(grow.createStroke(shape)).simplified();
        }
        // A blur radius is about twice the spread of the fall-off.
        const int blur = int(std::ceil(s.blurRadius / 2));
        if (blur < 1) {
            p.fillPath(shape, s.color);
            continue;
        }
        // Leaves room for the blur to fade out; without it the shadow would end in a hard edge.
        const QRect area = shape.boundingRect().toAlignedRect().adjusted(-3 * blur, -3 * blur, 3 * blur, 3 * blur);
        QImage mask(area.size(), QImage::Format_ARGB32);
        mask.fill(Qt::transparent);
        {
            // The inner scope ends this painter before blurAlpha writes to the pixels directly.
            QPainter m(&mask);
            m.setRenderHint(QPainter::Antialiasing);
            m.fillPath(shape.translated(-area.topLeft()), Qt::black);
        }
        // A third of blur, rounded up: a blurRadius of 10 gives blur 5 and a radius of 2. Three
        // rounds then reach 6 pixels, inside the margin of 15.
        blurAlpha(mask, std::max(1, blur / 3 + (blur % 3 ? 1 : 0)));
        {
            QPainter m(&mask);
            // Keeps the colour only where the mask has alpha and multiplies the two: a mask value
            // of 128 with a colour alpha of 30 gives about 15.
            m.setCompositionMode(QPainter::CompositionMode_SourceIn);
            m.fillRect(mask.rect(), s.color);
        }
        p.drawImage(area.topLeft(), mask);
    }
}
