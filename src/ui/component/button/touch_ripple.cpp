/*
 * Grows a circle from the last press: press() restarts one reused animation whose ticks store the
 * progress and ask for a repaint, release() clears the pressed flag, and paint() derives radius
 * and opacity from both.
 */
#include "ui/component/button/touch_ripple.h"

#include "common/style/i_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>

void TouchRipple::press(QPointF pos)
{
    _pressed = true;
    _pos = pos;
    if (!_anim) {
        _anim = new QVariantAnimation(_host);
        _anim->setStartValue(0.0);
        _anim->setEndValue(1.0);
        _anim->setDuration(250);
        QWidget *host = _host;
        QObject::connect(_anim, &QVariantAnimation::valueChanged, host, [this, host](const QVariant &v) {
            _progress = v.toDouble();
            host->update();
        });
    }
    _anim->stop();
    _anim->start();
}

void TouchRipple::release()
{
    _pressed = false;
    _host->update();
}

void TouchRipple::paint(QPainter &p, const QPainterPath &shape) const
{
    // Released at progress 0.4, the ripple drops to 0.6 and fades as it grows on; after the end it
    // vanishes at once.
    const double fade = _pressed ? 1.0 : 1.0 - _progress;
    if (!_anim || _progress <= 0 || fade <= 0)
        return;
    const QRectF box = shape.boundingRect();
    // The reach to the farthest corner, so the full circle covers the box.
    const double maxR = std::hypot(std::max(_pos.x() - box.left(), box.right() - _pos.x()),
                                   std::max(_pos.y() - box.top(), box.bottom() - _pos.y()));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(shape, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(IColors::c_black(Opa::p10));
    p.setOpacity(0.8 * fade);
    p.drawEllipse(_pos, maxR * _progress, maxR * _progress);
    p.restore();
}
