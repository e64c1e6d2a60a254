#include "common/utils/i_debounce.h"

#include "common/helper_center/global.h"
#include "common/utils/i_date_time.h"
#include "common/utils/mono_clock.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

struct Tap {
    qint64 atMs;      // on the monotonic clock, from the case's start
    qint64 wallStepS; // the PC's clock is moved by this many seconds just before the tap
    const char *mark;
    double seconds;
    bool runs;
};

// The taps run on the monotonic clock: the PC's clock moved back or forward by hours between two
// taps neither holds a tap that comes late enough nor lets one through that comes too soon.
TEST(IDebounce, TapsOnTheMonotonicClockWhateverThePcClockDoes)
{
    const struct {
        const char *name;
        std::vector<Tap> taps;
    } cases[] = {
        {"a held-back tap restarts the wait",
         {{0, 0, "", 1, true}, {500, 0, "", 1, false}, {1400, 0, "", 1, false}, {2500, 0, "", 1, true}}},
        {"other marks are never held back",
         {{0, 0, "a", 1, true}, {100, 0, "b", 1, true}, {200, 0, "a", 1, true}, {300, 0, "b", 1, true}}},
        {"no interval runs every tap", {{0, 0, "x", 0, true}, {0, 0, "x", 0, true}, {10, 0, "x", 0, true}}},
        {"strictly more than the interval",
         {{0, 0, "s", 0.4, true}, {400, 0, "s", 0.4, false}, {801, 0, "s", 0.4, true}, {1200, 0, "s", 0.4, false}}},
        {"an interval cut to 0 ms runs every tap", {{0, 0, "c", 0.0009, true}, {0, 0, "c", 0.0009, true}}},
        {"the PC's clock set back 3 h: the next tap a second later runs",
         {{0, 0, "k", 1, true}, {1100, -3 * 3600, "k", 1, true}, {1200, 0, "k", 1, false}}},
        {"the PC's clock set forward 5 h: a double tap is still one",
         {{0, 0, "f", 1, true}, {100, 5 * 3600, "f", 1, false}, {1200, 0, "f", 1, true}}},
    };
    MonoClock::holdForTest();
    QDateTime wall(QDate(2026, 3, 1), QTime(9, 0));
    IDateTime::setClockForTest([&] { return wall; });
    for (const auto &c : cases) {
        Global::instance().reset();
        qint64 atMs = 0;
        for (size_t i = 0; i < c.taps.size(); ++i) {
            const Tap &t = c.taps[i];
            MonoClock::advanceForTest(t.atMs - atMs);
            atMs = t.atMs;
            wall = wall.addSecs(t.wallStepS);
            bool ran = false;
            IDebounce::debounce([&] { ran = true; }, QString::fromUtf8(t.mark), t.seconds);
            EXPECT_EQ(ran, t.runs) << c.name << ", tap " << i;
        }
        MonoClock::advanceForTest(10000); // the next case starts long after
    }
    IDateTime::setClockForTest({});
    Global::instance().reset();
}

TEST(IDebounce, ValueChangeRunsOnlyTheLastOfABurst)
{
    std::vector<int> ran;
    QElapsedTimer sinceLast;
    qint64 delay = -1;
    for (int i = 1; i <= 5; ++i) {
        IDebounce::debounceValueChange([&, i] {
            ran.push_back(i);
            delay = sinceLast.elapsed();
        });
        sinceLast.start();
        if (i < 5)
            testkit::spin(100);
    }
    EXPECT_TRUE(ran.empty());
    ASSERT_TRUE(testkit::waitUntil([&] { return !ran.empty(); }, 2000));
    testkit::spin(350);
    EXPECT_EQ(ran, std::vector<int>{5});
    EXPECT_GE(delay, IDebounce::kValueChangeDelayMs - 5);
}

} // namespace
