#pragma once
// A product picture (or a small ball) flying from a tap to the cart along a curve, drawn in the
// window's overlay above everything else; the page beneath is not touched.
#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

// The quadratic Bezier point between begin and end, pulled towards control.
struct _BezierTween {
    QPointF begin, control, end;
    QPointF transform(double t) const;
};

// The flying control: its child's top-left corner follows the curve from start to end.
class CartParabolicCurve : public QWidget {
    Q_OBJECT
public:
    CartParabolicCurve(QPointF start, QPointF end, double parabolicWidth, int durationMs, QWidget *child,
                       std::function<void()> onComplete, QWidget *overlay);
    const _BezierTween &tween() const { return _tween; }
    QWidget *child() const { return _child; }
    QVariantAnimation *controller() const { return _controller; }

private:
    _BezierTween _tween;
    QWidget *_child;
    QVariantAnimation *_controller;
};

// A product's web picture in a rounded 60 x 60 box that grows to 1.5 times and shrinks to 0.3 in
// 500 ms, about the box's centre.
class AnimatedProductImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 500;
    explicit AnimatedProductImage(QString imageUrl, double size = 60, QWidget *parent = nullptr);
    QString imageUrl() const { return _url; }
    double scale() const { return _scale; }
    // The scale at t of its own run (0..1).
    static double scaleAt(double t);
    // Where the unscaled box's top-left sits in the widget: the widget leaves room around the box
    // for the grown picture and its shadow.
    QPoint boxOrigin() const;
    QRectF boxRect() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString _url;
    double _size;
    double _scale = 1.0;
    QVariantAnimation *_anim;
};

struct CartAnimationOptions {
    int duration = 500;
    QPointer<QWidget> endKey;
    std::optional<QPointF> endOffset;
    std::function<void()> onFinish;
    double parabolicWidth = 250;
    QPointer<QWidget> startKey;
    std::optional<QPointF> startOffset;
};

class CartAnimationHelper {
public:
    // Returns at once; false when no flight was started (a key without a laid-out box, no window).
    static bool showCartAnimation(QWidget *child, QWidget *context, CartAnimationOptions options = {});
    static AnimatedProductImage *createProductImageAnimation(const QString &imageUrl);
    static QWidget *createDefaultAnimatedBall(const QColor &color);
    // The centre of the key's box in its window, when it is laid out.
    static std::optional<QPointF> centreOf(const QWidget *key);
};
