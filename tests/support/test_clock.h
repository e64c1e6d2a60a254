#pragma once
// The one clock tests read. The program's clock (IDateTime) and the demo cloud's (the dates it
// seeds its bills from and stamps new records with) are pinned together on an instant the test
// owns and moves; "today" in a test is always this clock's day, never the machine's, so the suite
// gives the same result on any date. scripts/check-clock keeps the machine's clock out of tests.
#include "common/utils/i_date_time.h"
#include "demo_data.h"

#include <QDate>
#include <QDateTime>
#include <atomic>
#include <ctime>

namespace testkit {

// A fixed working morning the fixtures start from (any day would do: none is compared with the
// machine's).
inline QDateTime workMorning() { return QDateTime(QDate(2026, 12, 15), QTime(10, 30, 0)); }

// The demo cloud answers on a thread of its own, so it reads a copy of the instant, set here and
// by moveDemoClock; the program reads *now at every call (`now` must outlive releaseClocks()).
inline std::atomic<qint64> &demoSecs()
{
    static std::atomic<qint64> secs{0};
    return secs;
}
inline void moveDemoClock(const QDateTime &at) { demoSecs() = at.toSecsSinceEpoch(); }
inline void pinClocks(const QDateTime *now)
{
    moveDemoClock(*now);
    IDateTime::setClockForTest([now] { return *now; });
    sandbox::DemoData::setClockForTest([] { return std::time_t(demoSecs().load()); });
}

// Back to the machine's clock for both (a fixture's TearDown).
inline void releaseClocks()
{
    IDateTime::setClockForTest({});
    sandbox::DemoData::setClockForTest({});
}

// The test clock's day, and a day counted from it, as texts of the given pattern.
inline QDate testToday() { return IDateTime::currentDateTime().date(); }
inline QString testDay(int offset, const QString &pattern = QStringLiteral("yyyy-MM-dd"))
{
    return testToday().addDays(offset).toString(pattern);
}

} // namespace testkit
