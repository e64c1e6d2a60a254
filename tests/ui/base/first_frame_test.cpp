// Work left for a page's first frame: nothing before that paint, once after it, nothing when the
// one who asked is gone by then.
#include "ui/view/base/first_frame.h"

#include "test_support.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(FirstFrame, RunsOnceOneTurnAfterThePagesFirstPaint)
{
    QWidget page;
    page.resize(200, 100);
    QObject context;
    int runs = 0;
    bool paintedFirst = false;
    bool paintedBeforeWork = false;
    FirstFrame::after(&page, &context, [&] {
        ++runs;
        paintedBeforeWork = paintedFirst;
    });
    struct Probe : QObject {
        bool *painted;
        explicit Probe(bool *p) : painted(p) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                *painted = true;
            return false;
        }
    } probe(&paintedFirst);
    page.installEventFilter(&probe);

    testkit::spin(100); // built but never shown: no frame, no work
    EXPECT_EQ(runs, 0);
    page.show();
    ASSERT_TRUE(testkit::waitUntil([&] { return runs == 1; }, 3000));
    EXPECT_TRUE(paintedBeforeWork);
    page.repaint();
    page.hide();
    page.show();
    testkit::spin(100);
    EXPECT_EQ(runs, 1);
}

TEST(FirstFrame, NothingRunsWhenTheContextIsGoneByThePaint)
{
    QWidget page;
    page.resize(200, 100);
    int runs = 0;
    auto context = std::make_unique<QObject>();
    FirstFrame::after(&page, context.get(), [&] { ++runs; });
    context.reset();
    page.show();
    testkit::spin(200);
    EXPECT_EQ(runs, 0);
}

} // namespace
