#pragma once
#include "common/enum/enum_names.h"

#include <QPainterPath>
#include <QRectF>
#include <optional>

enum class ICorner {
    all, onlyTopLeft, onlyTopRight, onlyBottomLeft, onlyBottomRight, onlyTop, onlyBottom, onlyLeft, onlyRight,
    onlyTopLeftAndBottom, none
};
ORVANE_ENUM_NAMES(ICorner, "all", "onlyTopLeft", "onlyTopRight", "onlyBottomLeft", "onlyBottomRight", "onlyTop",
                  "onlyBottom", "onlyLeft", "onlyRight", "onlyTopLeftAndBottom", "none");

struct CornerRadii {
    double topLeft = 0, topRight = 0, bottomLeft = 0, bottomRight = 0;
    bool operator==(const CornerRadii &) const = default;
};

class IBoxDecoration {
public:
    // none gives no radii at all (an empty optional).
    static std::optional<CornerRadii> borderRadius(ICorner corner = ICorner::all, double radius = 8);
    // The outline of a box with these radii (radii larger than half a side are cut down).
    static QPainterPath roundedPath(const QRectF &rect, const std::optional<CornerRadii> &radii);
};
