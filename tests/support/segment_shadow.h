#pragma once
// What a sliding segment control draws just under its thumb: the track, or the thumb's shadow.
#include "ui/component/segment/i_sliding_segment_control.h"

#include <QImage>
#include <cmath>

namespace testkit {

inline QColor underTheThumb(ISlidingSegmentBase *segment)
{
    QImage image(segment->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    segment->render(&image);
    const QRectF thumb = segment->thumbRect();
    return image.pixelColor(int(thumb.center().x()), int(std::floor(thumb.bottom())));
}

// The shadow of black at 26 % laid on the track darkens it by about a quarter.
inline bool thumbCastsItsShadow(ISlidingSegmentBase *segment)
{
    return underTheThumb(segment).lightness() < 0xEE - 40;
}

} // namespace testkit
