/*
 * Flies a small widget along a curve over the window, as when a product drops into the cart.
 * CartAnimationHelper works out both end points and lays a CartParabolicCurve over the whole
 * window; that overlay owns the flying child and moves it on each animation step. The child may be
 * a product picture, which runs its own scale animation alongside, or a plain ball. At the end the
 * overlay reports completion and the helper disposes of it shortly after.
 */
#include "ui/pages/choose/product/common/cart_animation_helper.h"

#include "common/style/i_colors.h"
#include "ui/component/file_image/i_image.h"

#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <memory>

// A quadratic Bezier curve: t 0 gives begin, t 1 gives end, and the control point only pulls the
// path towards itself. At t 0.5 the weights are 0.25, 0.5 and 0.25.
QPointF _BezierTween::transform(double t) const
{
    const double u = 1.0 - t;
    return u * u * begin + 2 * u * t * control + t * t * end;
}

// The control point lies parabolicWidth to the left of the start and 150 above it, so the path
// first rises. From (400, 600) to (40, 800) with a width of 100 it is (300, 450), and the path
// passes (260, 575) at t 0.5.
CartParabolicCurve::CartParabolicCurve(QPointF start, QPointF end, double parabolicWidth, int durationMs, QWidget *child,
                                       std::function<void()> onComplete, QWidget *overlay)
    : QWidget(overlay), _tween{start, QPointF(start.x() - parabolicWidth, start.y() - 150), end}, _child(child),
      _controller(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("cartParabolicCurve"));
    // The overlay covers the window, so without this it would swallow clicks during the flight.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(overlay->rect());
    // The child's top-left follows the path; a picture puts its box's corner there, not the room
    // it keeps around the box.
    const auto place = [this](QPointF at) {
        if (!_child)
            return;
        const auto *picture = qobject_cast<AnimatedProductImage *>(_child);
        _child->move(at.toPoint() - (picture ? picture->boxOrigin() : QPoint()));
    };
    if (_child) {
        // The overlay becomes the child's owner and deletes it along with itself. Changing the
        // parent hides a widget, so it has to be shown again.
        _child->setParent(this);
        place(start);
        _child->show();
    }
    _controller->setStartValue(0.0);
    _controller->setEndValue(1.0);
    // A duration of zero or less becomes 1 ms, since QVariantAnimation does not accept negative
    // ones.
    _controller->setDuration(std::max(1, durationMs));
    _controller->setEasingCurve(QEasingCurve::OutCubic);
    connect(_controller, &QVariantAnimation::valueChanged, this,
            [this, place](const QVariant &v) { place(_tween.transform(v.toDouble())); });
    connect(_controller, &QVariantAnimation::finished, this, [onComplete = std::move(onComplete)] {
        if (onComplete)
            onComplete();
    });
    raise();
    show();
    _controller->start();
}

AnimatedProductImage::AnimatedProductImage(QString imageUrl, double size, QWidget *parent)
    : QWidget(parent), _url(std::move(imageUrl)), _size(size), _anim(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("animatedProductImage"));
    // Room for the largest scale around the box, and for the shadow below it.
    setFixedSize(int(size * 1.5) + 8, int(size * 1.5) + 8);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(IColors::c_black(Opa::p20));
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(4);
    setGraphicsEffect(shadow);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    _anim->setDuration(kDurationMs);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _scale = scaleAt(v.toDouble());
        update();
    });
    _anim->start();
}

QRectF AnimatedProductImage::boxRect() const
{
    return QRectF((width() - _size) / 2.0, (height() - _size) / 2.0, _size, _size);
}

// For a size of 60 this is (19, 19), the amount the flight subtracts to put the box itself on the
// path.
QPoint AnimatedProductImage::boxOrigin() const { return boxRect().topLeft().toPoint(); }

double AnimatedProductImage::scaleAt(double t)
{
    // Grows from 1.0 to 1.5 over the first half of the eased progress, then shrinks to 0.3. An
    // eased value of 0.75 gives 1.5 - 1.2 * 0.5 = 0.9. Progress outside 0 to 1 is clamped.
    const double e = QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(std::clamp(t, 0.0, 1.0));
    return e <= 0.5 ? 1.0 + (1.5 - 1.0) * (e / 0.5) : 1.5 + (0.3 - 1.5) * ((e - 0.5) / 0.5);
}

void AnimatedProductImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = boxRect().center();
    // The origin moves to the box's centre before scaling, so the box grows evenly on all sides
    // instead of drifting from its corner.
    p.translate(centre);
    p.scale(_scale, _scale);
    const QRectF box(-_size / 2, -_size / 2, _size, _size);
    QPainterPath path;
    path.addRoundedRect(box, 4, 4);
    p.setClipPath(path);
    p.fillPath(path, IColors::c_sub_background());
    const QImage picture = IImage::networkImage(_url, this);
    // Without a picture the rounded background stays visible as a placeholder. A 200 by 100
    // picture in a box of 60 is drawn 120 by 60, with 30 cut off on the left and on the right.
    if (!picture.isNull()) {
        // Covering the box: the picture's shorter side fills it, the rest is cut.
        const QSizeF cover = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(box.center() - QPointF(cover.width() / 2, cover.height() / 2), cover), picture);
    }
}

std::optional<QPointF> CartAnimationHelper::centreOf(const QWidget *key)
{
    if (!key || !key->isVisible() || key->size().isEmpty() || !key->window())
        return std::nullopt;
    // The result is in the key's window coordinates. They match the overlay's only if the key and
    // the context share a window.
    const QPoint topLeft = key->mapTo(key->window(), QPoint(0, 0));
    return QPointF(topLeft) + QPointF(key->width() / 2.0, key->height() / 2.0);
}

bool CartAnimationHelper::showCartAnimation(QWidget *child, QWidget *context, CartAnimationOptions o)
{
    // A key wins over an offset; a key without a laid-out box means no flight.
    const std::optional<QPointF> start = o.startKey ? centreOf(o.startKey) : o.startOffset;
    const std::optional<QPointF> end = o.endKey ? centreOf(o.endKey) : o.endOffset;
    QWidget *overlay = context ? context->window() : nullptr;
    // The helper takes ownership of the child either way: when no flight is possible it is deleted
    // here, and onFinish does not run.
    if (!start || !end || !overlay) {
        delete child;
        return false;
    }
    // The completion callback is made before the overlay's address is known, so it reads the
    // address from this shared holder, filled in once the constructor returns. The QPointer inside
    // does not keep the overlay alive.
    auto entry = std::make_shared<QPointer<CartParabolicCurve>>();
    std::function<void()> onFinish = std::move(o.onFinish);
    *entry = new CartParabolicCurve(*start, *end, o.parabolicWidth, o.duration, child,
                                    [entry, onFinish] {
                                        QPointer<CartParabolicCurve> done = *entry;
                                        // The overlay stays for another 50 ms, while onFinish
                                        // below runs at once. The window may delete the overlay in
                                        // between, which the guarded pointer detects.
                                        QTimer::singleShot(50, [done] {
                                            if (!done)
                                                return; // no longer mounted
                                            done->hide();
                                            done->deleteLater();
                                        });
                                        if (onFinish)
                                            onFinish();
                                    },
                                    overlay);
    return true;
}

AnimatedProductImage *CartAnimationHelper::createProductImageAnimation(const QString &imageUrl)
{
    return new AnimatedProductImage(imageUrl, 60);
}

QWidget *CartAnimationHelper::createDefaultAnimatedBall(const QColor &color)
{
    auto *ball = new QWidget;
    ball->setObjectName(QStringLiteral("cartAnimatedBall"));
    ball->setFixedSize(16, 16);
    // A radius of half the 16 pixel side makes the square a circle.
    ball->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(color.name()));
    auto *shadow = new QGraphicsDropShadowEffect(ball);
    QColor c = color;
    c.setAlphaF(0.3);
    shadow->setColor(c);
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(4);
    ball->setGraphicsEffect(shadow);
    return ball;
}
