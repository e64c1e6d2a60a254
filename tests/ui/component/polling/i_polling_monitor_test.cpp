/*
 * Checks the polling timer, the load counter and the window listener, each on its own. The monitor
 * hands its callback a poll number and a done function, and the wait for the next poll begins only
 * when done is called; pausing, stopping or destroying the monitor in between is what the cases
 * try. Some cases wait in real time, while the clock case holds the monotonic clock and moves it
 * by hand.
 */
#include "ui/component/polling/i_load_change_notifier.h"
#include "ui/component/polling/i_polling_monitor.h"

#include "common/utils/i_date_time.h"
#include "common/utils/mono_clock.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Each poll works for 100 ms before calling done and the period is 200, so starts lie about 300 ms
// apart. Counted from start to start they would be about 200 apart and fail the lower bound; 280
// leaves a little room for timer inaccuracy.
TEST(IPollingMonitor, PeriodRunsFromTheEndOfOnePollToTheNext)
{
    IPollingMonitor m;
    QList<int> counts;
    QList<qint64> starts;
    QElapsedTimer clock;
    clock.start();
    m.setStreamMonitor([&](int n, std::function<void()> done) {
        counts << n;
        starts << clock.elapsed();
        QTimer::singleShot(100, &m, done); // the callback's own work
    }, 200);
    m.start();
    m.start(); // ignored
    ASSERT_TRUE(testkit::waitUntil([&] { return counts.size() >= 3; }, 3000));
    m.stop();
    EXPECT_EQ(counts.mid(0, 3), (QList<int>{1, 2, 3}));
    EXPECT_GE(starts[1] - starts[0], 280);
    EXPECT_LT(starts[1] - starts[0], 600);
}

// The first poll runs inside start() itself. Reaching the maximum of 3 ends the polling but not
// the running state, which lasts until stop(); a new start() then counts from 1 again.
TEST(IPollingMonitor, PauseResumeAndMaxCount)
{
    IPollingMonitor m;
    QList<int> counts;
    m.setStreamMonitor([&](int n, std::function<void()> done) { counts << n; done(); }, 300, 3);
    m.start();
    EXPECT_EQ(counts, QList<int>{1});
    m.pause();
    // Longer than the 300 ms period, so a poll that ignored the pause would show up here.
    testkit::spin(400);
    EXPECT_EQ(counts.size(), 1);
    m.resume(); // more than the period has passed: the next poll runs at once
    testkit::spin(20);
    EXPECT_EQ(counts.size(), 2);
    ASSERT_TRUE(testkit::waitUntil([&] { return counts.size() == 3; }, 2000));
    testkit::spin(500);
    EXPECT_EQ(counts.size(), 3); // maxCount reached
    EXPECT_TRUE(m.isRunning());
    m.stop();
    m.start();
    EXPECT_EQ(counts.last(), 1);
    m.stop();
}

// The wait left after a pause is measured on the monotonic clock: the PC's clock moved by hours
// meanwhile neither runs the next poll early nor holds it back.
TEST(IPollingMonitor, APcClockMovedByHoursMovesNoPoll)
{
    for (const qint64 stepS : {5 * 3600, -5 * 3600}) {
        SCOPED_TRACE(stepS);
        MonoClock::holdForTest();
        QDateTime wall(QDate(2026, 3, 1), QTime(9, 0));
        // The lambda reads wall by reference, so changing the variable moves the program's clock
        // without another call.
        IDateTime::setClockForTest([&] { return wall; });
        IPollingMonitor m;
        QList<int> counts;
        m.setStreamMonitor([&](int n, std::function<void()> done) { counts << n; done(); }, 60000);
        m.start();
        ASSERT_EQ(counts, QList<int>{1});
        m.pause();
        // Five hours are 18000 s against a period of 60 s. Measured on this clock, the forward
        // step would make the poll due at once, and the backward step would hold back the one
        // expected further down.
        wall = wall.addSecs(stepS);
        m.resume();
        testkit::spin(50);
        EXPECT_EQ(counts.size(), 1) << "not run early";
        m.pause();
        // One millisecond more than the period of 60000, so the remaining wait is used up.
        MonoClock::advanceForTest(60001);
        m.resume(); // the whole period has passed on the monotonic clock
        testkit::spin(20);
        EXPECT_EQ(counts.size(), 2);
        m.stop();
        // The installed function refers to wall, which ends with this pass of the loop, so it is
        // removed first.
        IDateTime::setClockForTest({});
    }
}

// done may be kept and called late. It must do nothing both when its monitor is destroyed and when
// the run it belongs to was stopped.
TEST(IPollingMonitor, ACallbackFinishingAfterStopOrDestructionDoesNothing)
{
    std::function<void()> late;
    QList<int> counts;
    {
        IPollingMonitor m;
        m.setStreamMonitor([&](int n, std::function<void()> done) { counts << n; late = done; }, 10);
        m.start();
    }
    late(); // the monitor is gone
    IPollingMonitor m;
    m.setStreamMonitor([&](int n, std::function<void()> done) { counts << n; late = done; }, 10);
    m.start();
    m.stop();
    late(); // a stale poll: schedules nothing
    // Five periods of 10 ms: a poll scheduled by the stale call would add a third count.
    testkit::spin(50);
    EXPECT_EQ(counts, (QList<int>{1, 1}));
}

// The signal comes with the third answer. A fourth is one too many: isDone() turns false and no
// further signal is sent. After a need of 0, the next answer signals straight away.
TEST(ILoadChangeNotifier, NotifiesOnceAllAreBack)
{
    ILoadChangeNotifier n;
    QSignalSpy spy(&n, &ILoadChangeNotifier::changed);
    n.needLoadApis(3);
    n.loadNext("a");
    n.loadNext("b");
    EXPECT_EQ(spy.count(), 0);
    n.loadNext("c");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(n.isDone());
    n.loadNext("d");
    EXPECT_FALSE(n.isDone());
    EXPECT_EQ(spy.count(), 1);
    n.needLoadApis(0);
    n.loadNext("none");
    EXPECT_EQ(spy.count(), 2);
}

} // namespace

#include "common/utils/mine_log_util.h"
#include "ui/component/polling/i_window_listener.h"

#include <QCloseEvent>
#include <QLabel>
#include <QWindowStateChangeEvent>

namespace {

TEST(IWindowListener, LogsCloseFocusBlurAndRestoreOnly)
{
    QStringList logs;
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&](const QString &l) { logs << l.trimmed(); });
    QWidget window;
    auto *content = new QLabel(QStringLiteral("内容"));
    auto *listener = new IWindowListener(content, &window);
    window.show();
    EXPECT_EQ(content->parentWidget(), listener);
    // Showing the window can log events of its own, so only those sent below are counted.
    logs.clear();

    QEvent activate(QEvent::WindowActivate);
    QEvent deactivate(QEvent::WindowDeactivate);
    // The event carries the state the window had before. Coming back from minimised is logged as a
    // restore; coming from maximised is not.
    QWindowStateChangeEvent fromMinimised(Qt::WindowMinimized);
    QWindowStateChangeEvent fromMaximised(Qt::WindowMaximized);
    QEvent move(QEvent::Move);
    QCloseEvent close;
    for (QEvent *e : std::initializer_list<QEvent *>{&activate, &deactivate, &fromMinimised, &fromMaximised, &move, &close})
        QCoreApplication::sendEvent(&window, e);
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(false);
    QStringList seen;
    for (const QString &l : logs)
        for (const char *w : {"窗口获得焦点", "窗口失去焦点", "窗口恢复", "窗口关闭"})
            if (l.contains(QString::fromUtf8(w)))
                seen << QString::fromUtf8(w);
    // Six events give four entries, in the order sent; the change from maximised and the move
    // leave none.
    EXPECT_EQ(seen, (QStringList{"窗口获得焦点", "窗口失去焦点", "窗口恢复", "窗口关闭"}));
}

} // namespace
