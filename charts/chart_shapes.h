// What the two charts plug-ins share, so the painted one keeps drawing as the Qt Charts one lays out.
#pragma once

#include "ui/component/trend/charts_api.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <cmath>

namespace chartshapes {

constexpr double kLeftGap = 3;   // between a left title's tick and the axis
constexpr double kTickWidth = 3;
constexpr double kTickHeight = 0.2;
constexpr double kBottomGap = 2; // between the axis and the bottom titles
constexpr int kMoveMs = 150;     // a data change moves the line this long

// The height of a polyline (sorted by x) at x, held flat beyond its ends.
inline double heightAt(const QList<QPointF> &line, double x)
{
    if (line.isEmpty())
        return 0;
    if (x <= line.first().x())
        return line.first().y();
    for (int i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1], b = line[i];
        if (x <= b.x())
            return b.x() > a.x() ? a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()) : b.y();
    }
    return line.last().y();
}

// A section title's centre: on the section's middle line (radians, clockwise from twelve
// o'clock), the hole's radius plus twice the section's thickness from the ring's centre.
inline QPointF sectionTitleCentre(QPointF centre, double holeRadius, const PieSection &s, double middle)
{
    const double r = holeRadius + 2 * s.thickness;
    return centre + QPointF(std::sin(middle) * r, -std::cos(middle) * r);
}

// The box of the text in the ring's hole.
inline QRect centreTextBox(QPointF centre, double holeRadius)
{
    return QRect(int(centre.x() - holeRadius), int(centre.y() - 10), int(2 * holeRadius), 20);
}

} // namespace chartshapes
