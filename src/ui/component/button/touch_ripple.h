#pragma once
#include <QPointF>

class QPainter;
class QPainterPath;
class QVariantAnimation;
class QWidget;

// The press ripple of the tappable controls: a circle spreads from the press over 250 ms and
// fades once released. The host forwards its press and release and paints it inside its shape.
class TouchRipple {
public:
    explicit TouchRipple(QWidget *host) : _host(host) {}

    void press(QPointF pos);
    void release();
    bool pressed() const { return _pressed; }
    // Paints over whatever the host drew, clipped to `shape`.
    void paint(QPainter &p, const QPainterPath &shape) const;

private:
    QWidget *_host;
    bool _pressed = false;
    QPointF _pos;
    double _progress = 0;
    QVariantAnimation *_anim = nullptr; // a child of the host
};
