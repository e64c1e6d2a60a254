// Work left for a page's first frame: nothing before that paint, once after it, nothing when the
// one who asked is gone by then.
#include "ui/base/first_frame.h"

#include "test_support.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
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
    const struct {
        const char *name;
        std::function<void(QWidget *, QObject *, std::function<void()>)> ask;
    } ways[] = {
        {"the page's first frame", [](QWidget *page, QObject *c, std::function<void()> w) { FirstFrame::after(page, c, std::move(w)); }},
        {"the program's next frame", [](QWidget *, QObject *c, std::function<void()> w) { FirstFrame::afterNextFrame(c, std::move(w)); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        QWidget page;
        page.resize(200, 100);
        int runs = 0;
        auto context = std::make_unique<QObject>();
        way.ask(&page, context.get(), [&] { ++runs; });
        context.reset();
        page.show();
        testkit::spin(200);
        EXPECT_EQ(runs, 0);
    }
}

// The program's next frame is any window's: work asked for while nothing is drawn waits for it,
// runs once after that paint, and never again for later frames.
TEST(FirstFrame, TheProgramsNextFrameIsAnyWindowsNextPaint)
{
    QObject context;
    int runs = 0;
    bool painted = false;
    bool paintedBeforeWork = false;
    struct Probe : QObject {
        bool *painted;
        explicit Probe(bool *p) : painted(p) { qApp->installEventFilter(this); }
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && o->isWidgetType())
                *painted = true;
            return false;
        }
    } probe(&painted);
    FirstFrame::afterNextFrame(&context, [&] {
        ++runs;
        paintedBeforeWork = painted;
    });
    testkit::spin(100);
    EXPECT_EQ(runs, 0);
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(testkit::waitUntil([&] { return runs == 1; }, 3000));
    EXPECT_TRUE(paintedBeforeWork);
    window.repaint();
    testkit::spin(100);
    EXPECT_EQ(runs, 1);
}

} // namespace
