#pragma once
#include "common/enum/enum_names.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <optional>

class QPainter;

// One shadow of a box: the box's outline moved by offset, grown by spreadRadius and blurred.
struct IBoxShadow {
    QColor color = QColor(0, 0, 0, 30);
    QPointF offset;
    double blurRadius = 0;
    double spreadRadius = 0;
};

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
    // Paints the shadows of the outline, first listed at the bottom; only what falls inside the
    // painter's device shows.
    static void paintBoxShadows(QPainter &p, const QPainterPath &outline, const QList<IBoxShadow> &shadows);
};
