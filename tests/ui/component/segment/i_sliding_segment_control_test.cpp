/*
 * Drives a two-segment sliding control with mouse events and through the notifier it hands back,
 * then checks the selection, where the thumb stands and which values get reported. Outside the
 * shadow test the controls come from the fixture's make(), which logs reports in changes and
 * stores the notifier. A tap or drag to the other segment adds one report, a change through the
 * notifier adds none. Checks on a running slide have to come before the wait for its end.
 */
#include "ui/component/segment/i_sliding_segment_control.h"

#include "segment_shadow.h"
#include "test_support.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The callbacks capture this, so a control must not outlive its fixture; the tests hold it in a
// local. A second make() overwrites notifier and reports into the same changes.
struct SegmentFixture : ::testing::Test {
    QList<int> changes;
    Rx<int> *notifier = nullptr;
    std::unique_ptr<ISlidingSegmentControl<int>> make(std::optional<int> initial = std::nullopt, int duration = 120)
    {
        ISlidingSegmentArgs<int> a;
        a.children = {{0, "进货"}, {1, "退货"}};
        a.initialValue = initial;
        a.onValueChanged = [this](const int &v) { changes << v; };
        a.look.duration = duration;
        a.onControllerCreated = [this](Rx<int> *n) { notifier = n; };
        auto c = std::make_unique<ISlidingSegmentControl<int>>(a);
        c->show();
        return c;
    }
    static QPoint centreOf(const ISlidingSegmentBase &c, int i) { return c.segmentRect(i).center().toPoint(); }
};

TEST_F(SegmentFixture, StartsUnderFirstSegmentAndSizesFromWidestLabel)
{
    auto c = make();
    ASSERT_NE(notifier, nullptr);
    EXPECT_EQ(notifier->value(), 0);
    EXPECT_EQ(c->selectedIndex(), 0);
    // Positions count in segments, not pixels: 0 is the first, 1 the second.
    EXPECT_DOUBLE_EQ(c->thumbPosition(), 0);
    // Rounded up after doubling: a segment 40.3 wide gives ceil(80.6) = 81, not 2 x 41 = 82.
    EXPECT_EQ(c->width(), int(std::ceil(2 * c->itemSize().width())));
    EXPECT_EQ(c->height(), int(std::ceil(c->itemSize().height())));
    auto second = make(1);
    EXPECT_DOUBLE_EQ(second->thumbPosition(), 1);
}

TEST_F(SegmentFixture, ThumbShadowOnlyWhenGiven)
{
    for (const bool shadow : {false, true}) {
        SCOPED_TRACE(shadow);
        ISlidingSegmentArgs<int> a;
        a.children = {{0, "进货"}, {1, "退货"}};
        if (shadow)
            a.look.thumbShadow = SegmentThumbShadow{};
        ISlidingSegmentControl<int> c(a);
        c.show();
        EXPECT_EQ(testkit::thumbCastsItsShadow(&c), shadow) << testkit::underTheThumb(&c).name().toStdString();
        if (!shadow) {
            EXPECT_EQ(testkit::underTheThumb(&c), QColor(0xEE, 0xEE, 0xEE));
        }
    }
}

TEST_F(SegmentFixture, TapSlidesOnceAndRepeatTapDoesNothing)
{
    auto c = make(std::nullopt, 120);
    const double w = c->itemSize().width();
    QTest::mouseClick(c.get(), Qt::LeftButton, {}, centreOf(*c, 1));
    EXPECT_EQ(changes, QList<int>{1});
    EXPECT_EQ(c->selectedIndex(), 1);
    // The selected label takes its style at once; the thumb is still on its way.
    EXPECT_TRUE(c->isSliding());
    EXPECT_LT(c->thumbPosition(), 1.0);
    ASSERT_TRUE(testkit::waitUntil([&] { return !c->isSliding(); }, 2000));
    EXPECT_DOUBLE_EQ(c->thumbPosition(), 1);
    EXPECT_NEAR(c->thumbRect().left(), w + 2, 1e-9); // one segment width plus the inset
    QTest::mouseClick(c.get(), Qt::LeftButton, {}, centreOf(*c, 1));
    EXPECT_EQ(changes, QList<int>{1});
}

TEST_F(SegmentFixture, DragSelectsSecondAndIgnoresPastTheEnd)
{
    auto c = make(std::nullopt, 0);
    const QPoint start = centreOf(*c, 0);
    QTest::mousePress(c.get(), Qt::LeftButton, {}, start);
    // A move has no button of its own; the held left button goes in the buttons argument, which
    // makes this a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(c->segmentRect(1).center()), c->mapToGlobal(c->segmentRect(1).center()),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c.get(), &move);
    QTest::mouseRelease(c.get(), Qt::LeftButton, {}, c->segmentRect(1).center().toPoint());
    EXPECT_EQ(changes, QList<int>{1});

    // From the last segment past the right end: out of range, nothing changes.
    changes.clear();
    // Back to the first segment through the notifier, which adds no report, so an entry in changes
    // could only come from the drag below.
    notifier->set(0);
    testkit::spin(5);
    QTest::mousePress(c.get(), Qt::LeftButton, {}, start);
    // 30 pixels past the right edge at the height of the press, so only x is out of range.
    const QPointF beyond(c->width() + 30, start.y());
    QMouseEvent far(QEvent::MouseMove, beyond, c->mapToGlobal(beyond), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c.get(), &far);
    QTest::mouseRelease(c.get(), Qt::LeftButton, {}, beyond.toPoint());
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(c->selectedIndex(), 0);
}

TEST_F(SegmentFixture, OwnerChangeSlidesWithoutReporting)
{
    auto c = make(std::nullopt, 60);
    // The slide has to begin inside set() itself, since isSliding() is asked before events run
    // again.
    notifier->set(1);
    EXPECT_TRUE(c->isSliding());
    ASSERT_TRUE(testkit::waitUntil([&] { return !c->isSliding(); }, 2000));
    EXPECT_DOUBLE_EQ(c->thumbPosition(), 1);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(SegmentFixture, NewChildrenRemeasureAndJump)
{
    auto c = make(1, 200);
    const double before = c->itemSize().width();
    // Key 1 is in the new list too, so the selection stays while the longer first label widens the
    // segments. A slide of 200 would still be running at the isSliding() check.
    c->setChildren({{0, "选商品（很长的标签）"}, {1, "扫码"}});
    EXPECT_GT(c->itemSize().width(), before);
    EXPECT_FALSE(c->isSliding());
    EXPECT_DOUBLE_EQ(c->thumbPosition(), 1);
    EXPECT_EQ(c->value(), 1);
}

} // namespace
