#include "ui/component/toast/loading/custom_loader.h"

#include <QConicalGradient>
#include <QPainter>
#include <QVariantAnimation>

void Arc2Painter::paint(QPainter &p, const QSizeF &size, const QColor &color, double strokeWidth)
{
    const QRectF ring(size.width() * 0.1, size.height() * 0.1, size.width() * 0.8, size.height() * 0.8);
    // The sweep turns about the middle of the box's right edge, so the ring takes only the part of
    // it that faces left. A conical gradient runs counter-clockwise from 3 o'clock; the sweep runs
    // clockwise, so the stops are mirrored.
    QConicalGradient g(QPointF(size.width(), size.height() / 2), 0);
    const double stops[] = {0, 0.4, 0.55, 0.75, 1};
    const double alphas[] = {0, 0.05, 0.55, 0.75, 1};
    for (int i = 0; i < 5; ++i) {
        QColor c = color;
        c.setAlphaF(float(color.alphaF() * alphas[i]));
        g.setColorAt(1.0 - stops[i], c);
    }
    QPen pen(QBrush(g), strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
}

CustomLoader::CustomLoader(QSize size, double strokeWidth, QColor color, QWidget *parent)
    : QWidget(parent), _size(size), _stroke(strokeWidth), _color(color), _anim(new QVariantAnimation(this))
{
    setFixedSize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _anim->setStartValue(-1.0);
    _anim->setEndValue(0.0);
    _anim->setDuration(900);
    _anim->setLoopCount(-1);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _turn = v.toDouble();
        update();
    });
}

bool CustomLoader::isSpinning() const { return _anim->state() == QAbstractAnimation::Running; }

void CustomLoader::showEvent(QShowEvent *) { _anim->start(); }
void CustomLoader::hideEvent(QHideEvent *) { _anim->stop(); }

void CustomLoader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(_turn * 360.0);
    p.translate(-width() / 2.0, -height() / 2.0);
    Arc2Painter::paint(p, QSizeF(size()), _color, _stroke);
}
