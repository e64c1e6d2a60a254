// The fly-in to the cart: the curve's points, the picture's scale over its run, flights that find
// no start, and the order of the finish call and the overlay's removal.
#include "sandbox_cloud.h"
#include "test_support.h"
#include "ui/component/file_image/i_image.h"
#include "ui/pages/choose/product/common/cart_animation_helper.h"

#include <QBuffer>
#include <QPointer>
#include <QTemporaryDir>
#include <QVariantAnimation>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the flight of a picture or ball into the cart, from the bare curve up to whole flights in
// a window. A flight takes its ends from laid-out widgets or from plain offsets, moves its child
// along a quadratic curve inside an overlay, calls the finish callback and then removes the
// overlay together with the child. Tests therefore read the child's end position at the finish or
// right after it, and hold the child in a guarded pointer.
TEST(CartAnimation, CurveBulgesLeftAndUpOfTheStart)
{
    const struct {
        double width;
        QPointF control;
    } cases[] = {{250, {150, 250}}, {0, {400, 250}}, {150, {250, 250}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        QWidget overlay;
        overlay.resize(800, 600);
        CartParabolicCurve curve(QPointF(400, 400), QPointF(40, 560), c.width, 500, new QWidget, {}, &overlay);
        const _BezierTween &t = curve.tween();
        EXPECT_EQ(t.control, c.control);
        EXPECT_EQ(t.transform(0), QPointF(400, 400));
        EXPECT_EQ(t.transform(1), QPointF(40, 560));
        const QPointF mid = t.transform(0.5);
        EXPECT_DOUBLE_EQ(mid.x(), 0.25 * 400 + 0.5 * c.control.x() + 0.25 * 40);
        EXPECT_DOUBLE_EQ(mid.y(), 0.25 * 400 + 0.5 * 250 + 0.25 * 560);
        if (c.width == 0) { // bends only vertically: x runs straight from start to end
            for (double s = 0; s <= 1.0; s += 0.1)
                EXPECT_LE(t.transform(s).x(), 400 + 1e-9);
        }
    }
}

TEST(CartAnimation, PictureGrowsThenShrinks)
{
    // The scale runs from 1.0 up to 1.5 at half time and down to 0.3 at the end. The two
    // comparisons below check the direction on either side of the peak, which the three points
    // alone would not show.
    EXPECT_DOUBLE_EQ(AnimatedProductImage::scaleAt(0), 1.0);
    EXPECT_NEAR(AnimatedProductImage::scaleAt(0.5), 1.5, 1e-9);
    EXPECT_NEAR(AnimatedProductImage::scaleAt(1), 0.3, 1e-9);
    EXPECT_GT(AnimatedProductImage::scaleAt(0.4), AnimatedProductImage::scaleAt(0.1));
    EXPECT_LT(AnimatedProductImage::scaleAt(0.9), AnimatedProductImage::scaleAt(0.6));
    std::unique_ptr<AnimatedProductImage> pic(CartAnimationHelper::createProductImageAnimation(QStringLiteral("https://img/p.png")));
    EXPECT_EQ(pic->imageUrl(), QStringLiteral("https://img/p.png"));
    // The picture's scale runs by itself once it is created; no flight is started here. The wait
    // ends just above the final 0.3.
    ASSERT_TRUE(testkit::waitUntil([&] { return pic->scale() < 0.31; }, 2000));
}

TEST(CartAnimation, FinishRunsBeforeTheOverlayEntryGoes)
{
    QWidget window;
    window.resize(800, 600);
    auto *start = new QWidget(&window);
    start->setGeometry(500, 100, 40, 40);
    auto *cart = new QWidget(&window);
    cart->setGeometry(20, 540, 40, 40);
    window.show();
    testkit::spin(10);

    int finished = 0;
    bool entryAtFinish = false;
    CartAnimationOptions o;
    o.startKey = start;
    o.endKey = cart;
    o.duration = 120;
    o.onFinish = [&] {
        ++finished;
        // Looks for the overlay from inside the callback, as this is the moment at which it must
        // still exist.
        entryAtFinish = window.findChild<CartParabolicCurve *>() != nullptr;
    };
    QPointer<QWidget> ball = CartAnimationHelper::createDefaultAnimatedBall(Qt::red);
    ASSERT_TRUE(CartAnimationHelper::showCartAnimation(ball, start, o));
    auto *curve = window.findChild<CartParabolicCurve *>();
    ASSERT_NE(curve, nullptr);
    // Both ends are widget centres: 500 + 40 / 2 = 520 and 100 + 40 / 2 = 120 for the start, 20 +
    // 20 = 40 and 540 + 20 = 560 for the cart.
    EXPECT_EQ(curve->tween().begin, QPointF(520, 120));
    EXPECT_EQ(curve->tween().end, QPointF(40, 560));
    ASSERT_TRUE(testkit::waitUntil([&] { return finished == 1; }, 2000));
    EXPECT_TRUE(entryAtFinish);
    EXPECT_EQ(ball->pos(), QPoint(40, 560)); // the child's corner sits on the end point
    ASSERT_TRUE(testkit::waitUntil(
        [&] {
            // Deferred deletions are delivered by hand, so the overlay's removal does not depend
            // on when the event loop gets round to them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.findChild<CartParabolicCurve *>() == nullptr;
        },
        1000));
    EXPECT_TRUE(ball.isNull());
    EXPECT_EQ(finished, 1);

    // A start key that is not laid out: no flight, no finish.
    start->hide();
    EXPECT_FALSE(CartAnimationHelper::showCartAnimation(CartAnimationHelper::createDefaultAnimatedBall(Qt::red), cart, o));
    // With both keys cleared the offsets alone give the path, so this flight starts although the
    // start widget is still hidden.
    o.startKey = nullptr;
    o.startOffset = QPointF(10, 10);
    o.endKey = nullptr;
    o.endOffset = QPointF(100, 100);
    EXPECT_TRUE(CartAnimationHelper::showCartAnimation(new QWidget, cart, o));
    testkit::spin(400);
    // One finish from the first flight and one from the flight by offsets; the refused flight
    // added none.
    EXPECT_EQ(finished, 2);
}

// The flying picture is the product's web picture, its box's top-left corner on the path.
TEST(CartAnimation, PictureShowsTheWebImageWithItsCornerOnThePath)
{
    sandbox::SandboxCloud cloud;
    ASSERT_TRUE(cloud.start());
    QTemporaryDir cache;
    // A fresh folder holds no earlier copy, so the picture has to come from the sandbox server.
    IImage::setNetworkCacheFolder(cache.path());
    QImage red(40, 80, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    cloud.setFile("/pictures/tea.png", png.toStdString());

    QWidget window;
    window.resize(800, 600);
    window.show();
    testkit::spin(10);
    int finished = 0;
    QPoint cornerAtEnd;
    // Guarded, because the overlay takes the picture with it when the flight is over, and the wait
    // below may still test the pointer.
    QPointer<AnimatedProductImage> pic =
        CartAnimationHelper::createProductImageAnimation(QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/pictures/tea.png"));
    CartAnimationOptions o;
    o.startOffset = QPointF(400, 120);
    o.endOffset = QPointF(30, 500);
    o.duration = 4000; // long enough to look at the picture on its way
    o.onFinish = [&] {
        ++finished;
        // Measured inside the callback, while the picture still exists. The box's corner is mapped
        // to the window, since the box need not start at the widget's own corner.
        cornerAtEnd = pic->mapTo(&window, pic->boxOrigin());
    };
    ASSERT_TRUE(CartAnimationHelper::showCartAnimation(pic, &window, o));
    // Once landed, the box's centre shows the picture (covering the box), not the empty grey.
    ASSERT_TRUE(testkit::waitUntil(
        [&] { return pic && pic->grab().toImage().pixelColor(pic->boxRect().center().toPoint()) == QColor(Qt::red); }, 3000));
    // The limit of 5 s leaves room for the whole 4 s flight, of which the wait for the picture has
    // already used a part.
    ASSERT_TRUE(testkit::waitUntil([&] { return finished == 1; }, 5000));
    EXPECT_EQ(cornerAtEnd, QPoint(30, 500));
    IImage::setNetworkCacheFolder(QString());
    cloud.stop();
}

} // namespace
