#include "ui/component/i_widgets/i_box_decoration.h"

#include <algorithm>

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
    const double m = std::min(rc.width(), rc.height()) / 2.0;
    const double tl = std::min(radii->topLeft, m), tr = std::min(radii->topRight, m);
    const double bl = std::min(radii->bottomLeft, m), br = std::min(radii->bottomRight, m);
    if (tl == tr && tr == bl && bl == br) {
        path.addRoundedRect(rc, tl, tl);
        return path;
    }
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
