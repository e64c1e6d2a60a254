#include "common/utils/i_debounce.h"

#include "common/helper_center/global.h"
#include "common/utils/i_date_time.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

struct Tap {
    qint64 atMs; // on the fake clock
    const char *mark;
    double seconds;
    bool runs;
};

TEST(IDebounce, TapsOnAFakeClock)
{
    const struct {
        const char *name;
        std::vector<Tap> taps;
    } cases[] = {
        {"a held-back tap restarts the wait",
         {{0, "", 1, true}, {500, "", 1, false}, {1400, "", 1, false}, {2500, "", 1, true}}},
        {"other marks are never held back",
         {{0, "a", 1, true}, {100, "b", 1, true}, {200, "a", 1, true}, {300, "b", 1, true}}},
        {"no interval runs every tap", {{0, "x", 0, true}, {0, "x", 0, true}, {10, "x", 0, true}}},
        {"strictly more than the interval",
         {{0, "s", 0.4, true}, {400, "s", 0.4, false}, {801, "s", 0.4, true}, {1200, "s", 0.4, false}}},
        {"an interval cut to 0 ms runs every tap", {{0, "c", 0.0009, true}, {0, "c", 0.0009, true}}},
        // A clock set back holds one tap: that tap restarts the wait from the new time.
        {"a clock set back holds one tap", {{5000, "k", 1, true}, {1000, "k", 1, false}, {2100, "k", 1, true}}},
    };
    const QDateTime base(QDate(2026, 3, 1), QTime(9, 0));
    qint64 clockMs = 0;
    IDateTime::setClockForTest([&] { return base.addMSecs(clockMs); });
    for (const auto &c : cases) {
        Global::instance().reset();
        for (size_t i = 0; i < c.taps.size(); ++i) {
            const Tap &t = c.taps[i];
            clockMs = t.atMs;
            bool ran = false;
            IDebounce::debounce([&] { ran = true; }, QString::fromUtf8(t.mark), t.seconds);
            EXPECT_EQ(ran, t.runs) << c.name << ", tap " << i;
        }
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
