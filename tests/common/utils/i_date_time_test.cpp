/*
 * Checks how IDateTime reads, prints, counts and compares dates, and how it limits repeated loads
 * by elapsed time. The fixture opens Storage in a temporary folder and points IDateTime's clock at
 * _now, so "today" is fixed until a test calls setNow. Results that depend on the current time can
 * therefore be written as literal texts. The load limit is the part that needs Storage: it builds
 * its record's name from the logged-in merchant and user, and compares the kept time with the
 * clock.
 */
#include "common/utils/i_date_time.h"
#include "common/utils/mine_log_util.h"

#include "storage/storage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A clock the test moves by hand.
class DateTimeTest : public ::testing::Test {
protected:
    // The order matters: the old store state is dropped first, then the folder is set, and only
    // then does init open the store there. A failed ASSERT here keeps the test body from running,
    // so no test writes outside the temporary folder.
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        Storage::resetForTest();
        Storage::setFolderForTest(_dir.path());
        Storage::init();
        // The lambda reads _now when it is called, not when it is installed, so a later setNow
        // takes effect without setting the clock again.
        IDateTime::setClockForTest([this] { return _now; });
    }
    void TearDown() override
    {
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    // The text has to match the whole pattern, milliseconds included. "2024-03-05 10:00:00"
    // without ".000" would give an invalid QDateTime, and with it an invalid "now".
    void setNow(const char *text) { _now = QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm:ss.zzz"); }

    QTemporaryDir _dir;
    // Month, day, hour and minute are different single digits, so a missing leading zero or two
    // swapped fields show up in the formatted text.
    QDateTime _now = QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10, 123));
};

TEST_F(DateTimeTest, EveryFormatOfOneDate)
{
    struct Row {
        IDateFormat format;
        const char *text;
    };
    const Row rows[] = {
        {IDateFormat::full, "2024-03-05 08:09:10"},
        {IDateFormat::y_mo_d_h_m, "2024-03-05 08:09"},
        {IDateFormat::y_mo_d, "2024-03-05"},
        {IDateFormat::y_mo, "2024-03"},
        {IDateFormat::mo_d, "03-05"},
        {IDateFormat::mo_d_h_m, "03-05 08:09"},
        {IDateFormat::h_m_s, "08:09:10"},
        {IDateFormat::zh_full, "2024年03月05日 08时09分10秒"},
        {IDateFormat::zh_y_mo_d_h_m, "2024年03月05日 08时09分"},
        {IDateFormat::zh_y_mo_d, "2024年03月05日"},
        {IDateFormat::zh_y_mo, "2024年03月"},
        {IDateFormat::zh_mo_d, "03月05日"},
        {IDateFormat::zh_mo_d_h_m, "03月05日 08时09分"},
        {IDateFormat::zh_h_m_s, "08时09分10秒"},
        {IDateFormat::zh_h_m, "08时09分"},
        {IDateFormat::ex_none_full, "20240305080910"},
        {IDateFormat::ex_none_y_mo_d, "20240305"},
        {IDateFormat::ex_dot_full, "2024.03.05 08:09:10"},
        {IDateFormat::ex_dot_y_mo_d_h_m, "2024.03.05 08:09"},
        {IDateFormat::ex_dot_mo_d_h_m, "03.05 08:09"},
        {IDateFormat::ex_dot_y_mo_d, "2024.03.05"},
        {IDateFormat::ex_dot_y_mo, "2024.03"},
        {IDateFormat::ex_dot_mo_d, "03.05"},
        {IDateFormat::ex_slash_y_mo_d, "2024/03/05"},
    };
    // Ties the table to the enum: a format added without a row stops the test here, before the
    // loop.
    ASSERT_EQ(std::size(rows), enumCount<IDateFormat>());
    for (const Row &r : rows) {
        EXPECT_EQ(IDateTime::commonFormatDateTime("2024-03-05 08:09:10", r.format), QString::fromUtf8(r.text))
            << enumName(r.format).toStdString();
        // The clock gives the same moment when no date is passed.
        EXPECT_EQ(IDateTime::commonFormatDateTime(QString(), r.format), QString::fromUtf8(r.text))
            << enumName(r.format).toStdString();
    }
    // Without a format the date alone is printed, as with y_mo_d.
    EXPECT_EQ(IDateTime::commonFormatDateTime("2024-03-05 08:09:10"), "2024-03-05");
    // This format's result is the enumerator's own name, while full gives a real Qt pattern. Code
    // that passes the result on to Qt has to allow for both.
    EXPECT_EQ(IFormatHelper::transferEnumDateFormat(IDateFormat::ex_dot_mo_d), "ex_dot_mo_d");
    EXPECT_EQ(IFormatHelper::transferEnumDateFormat(IDateFormat::full), "yyyy-MM-dd HH:mm:ss");
    // Here an empty text stays empty, unlike the null text given to commonFormatDateTime above,
    // which stands for the current time.
    EXPECT_EQ(IDateTime::commonExtendFormatDateTime(""), "");
    EXPECT_EQ(IDateTime::commonExtendFormatDateTime("2024-03-05"), "2024.03.05");
    EXPECT_EQ(IDateTime::formatToDateTimeNow(), "2024-03-05 08:09:10");
}

TEST_F(DateTimeTest, ReadableAndUnreadableDateTexts)
{
    struct Row {
        const char *in;
        const char *full; // "" when the text is not a date
    };
    // Parts left out become zero, so "2024-03-05T08" is 08:00:00, and fractions of a second are
    // cut off, not rounded. A zone is accepted but does not shift the printed time: "T08:09:10Z"
    // and "T08:09:10+08:00" both print 08:09:10. Separators must be used throughout the date or
    // not at all, which is why "2024-0305" is refused.
    const Row rows[] = {
        {"20240305", "2024-03-05 00:00:00"},
        {"2024-03-05T08", "2024-03-05 08:00:00"},
        {"2024-03-05 08:09", "2024-03-05 08:09:00"},
        {"2024-03-05 080910", "2024-03-05 08:09:10"},
        {"2024-03-05 08:09:10,5", "2024-03-05 08:09:10"},
        {"2024-03-05 08:09:10.123456", "2024-03-05 08:09:10"},
        {"2024-03-05T08:09:10Z", "2024-03-05 08:09:10"},
        {"2024-03-05T08:09:10+08:00", "2024-03-05 08:09:10"},
        {"2024-02-29", "2024-02-29 00:00:00"},
        {"2023-02-29", ""},
        {"2024-13-01", ""},
        {"2024-0305", ""},
        {"2024-03-05 25:00", ""},
        {"yesterday", ""},
        // Only the listed forms: a zone after a time, as "Z" or "+hh:mm", and no blanks around.
        {"2024-03-05T08:09-05:30", "2024-03-05 08:09:00"},
        {"2024-03-05Z", ""},
        {"2024-03-05+08:00", ""},
        {"2024-03-05T08:09:10+08", ""},
        {"2024-03-05T08:09:10+0800", ""},
        {" 2024-03-05", ""},
        {"2024-03-05 ", ""},
        {"2024-03-05 08:09:10\n", ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(IDateTime::commonFormatDateTime(r.in, IDateFormat::full), QString::fromLatin1(r.full)) << r.in;
    // An unreadable date raises no error: the difference is 0, the same as for two equal dates,
    // and the parts are four empty texts. Callers that must tell the cases apart have to check the
    // text first.
    EXPECT_EQ(IDateTime::dateDifference("nonsense", TimeDiffer::day, "2024-03-05"), 0);
    EXPECT_EQ(IDateTime::partsFromSegmentDate("nonsense"), QStringList({"", "", "", ""}));
}

TEST_F(DateTimeTest, MonthEndsAndLeapYears)
{
    struct Days {
        int year, month, days;
    };
    // 1900 is divisible by 100 but not by 400, so its February has 28 days, while that of 2000 has
    // 29. Month 13 is not refused but answers 31.
    for (const Days &d : {Days{2000, 2, 29}, Days{1900, 2, 28}, Days{2024, 2, 29}, Days{2023, 2, 28}, Days{2024, 4, 30},
                          Days{2024, 11, 30}, Days{2024, 12, 31}, Days{2024, 1, 31}, Days{2024, 13, 31}})
        EXPECT_EQ(IDateTime::daysInMonth(d.year, d.month), d.days) << d.year << "-" << d.month;

    // The two dates come back without dashes, unlike the result of firstDayOfMonth. With no
    // argument the month is taken from the clock, here March 2024.
    EXPECT_EQ(IDateTime::fetchFirstAndLastDate("2023-02-10"), QStringList({"20230201", "20230228"}));
    EXPECT_EQ(IDateTime::fetchFirstAndLastDate("2024-02-10"), QStringList({"20240201", "20240229"}));
    EXPECT_EQ(IDateTime::fetchFirstAndLastDate("1900-02-01"), QStringList({"19000201", "19000228"}));
    EXPECT_EQ(IDateTime::fetchFirstAndLastDate(), QStringList({"20240301", "20240331"}));
    EXPECT_EQ(IDateTime::firstDayOfMonth(), "2024-03-01");

    struct Before {
        const char *base;
        int days;
        const char *out;
    };
    // A negative count moves forward: -1 from 2024-12-31 is 2025-01-01. An empty base means the
    // clock's day.
    for (const Before &b : {Before{"2024-03-01", 1, "2024-02-29"}, Before{"2023-03-01", 1, "2023-02-28"},
                            Before{"2024-01-01 15:00:00", 1, "2023-12-31"}, Before{"2024-12-31", -1, "2025-01-01"},
                            Before{"2024-03-31", 31, "2024-02-29"}, Before{"", 0, "2024-03-05"}})
        EXPECT_EQ(IDateTime::beforeDaysStrDate(b.base, b.days), QString::fromLatin1(b.out)) << b.base << " " << b.days;
    // The base's time of day is dropped before counting, so 15:30:00 comes out as 00:00:00.
    EXPECT_EQ(IDateTime::beforeDaysStrDate("2024-03-01 15:30:00", 1, IDateFormat::full), "2024-02-29 00:00:00");

    setNow("2024-02-28 10:30:45.000");
    EXPECT_EQ(IDateTime::afterDaysStrDate(1), "2024-02-29");
    // Counting forward treats the time differently from counting back: the hour stays while
    // minutes and seconds become zero, so 10:30:45 gives 10:00:00.
    EXPECT_EQ(IDateTime::afterDaysStrDate(2, IDateFormat::full), "2024-03-01 10:00:00");
    // With no argument the step is seven days, from 28 February over the leap day to 6 March, and
    // the time is kept down to the second.
    EXPECT_EQ(IDateTime::afterDaysDate(), QDateTime(QDate(2024, 3, 6), QTime(10, 30, 45)));
}

TEST_F(DateTimeTest, DateDifferenceCutsTowardsZeroWithSign)
{
    struct Row {
        const char *a;
        TimeDiffer unit;
        const char *b;
        qint64 n;
    };
    // The sign follows from second date minus first, and the remainder is cut towards zero:
    // -2:59:59 is -2 hours, not -3, and -1.5 seconds is -1. Microseconds count before the cut:
    // .000999 to .002 is 1001 microseconds, so 1 ms, whereas cutting both to milliseconds first
    // would give 2. Zones count here too: 10:00+08:00 is 02:00 UTC, eight hours before 10:00Z.
    const Row rows[] = {
        {"2024-03-05 10:00:00", TimeDiffer::hour, "2024-03-05 12:59:59", 2},
        {"2024-03-05 12:59:59", TimeDiffer::hour, "2024-03-05 10:00:00", -2},
        {"2024-02-28", TimeDiffer::day, "2024-03-01", 2},
        {"2023-02-28", TimeDiffer::day, "2023-03-01", 1},
        {"2024-03-01 00:00:00", TimeDiffer::day, "2024-02-29 00:00:01", 0},
        {"2024-03-05 10:00:00", TimeDiffer::minute, "2024-03-05 10:04:59", 4},
        {"2024-03-05 10:00:00", TimeDiffer::second, "2024-03-05 09:59:58.5", -1},
        {"2024-03-05 10:00:00.000999", TimeDiffer::millisecond, "2024-03-05 10:00:00.002", 1},
        {"2024-03-05T10:00:00Z", TimeDiffer::hour, "2024-03-05T10:00:00+08:00", -8},
    };
    for (const Row &r : rows)
        EXPECT_EQ(IDateTime::dateDifference(r.a, r.unit, r.b), r.n) << r.a << " -> " << r.b;

    // An empty text is today at 00:00, not the current time.
    setNow("2024-03-05 08:09:10.000");
    // From 00:00 to 08:59 is 8 whole hours; counted from the clock's 08:09:10 it would be 0.
    EXPECT_EQ(IDateTime::dateDifference("", TimeDiffer::hour, "2024-03-05 08:59:00"), 8);
    EXPECT_EQ(IDateTime::dateDifference("2024-03-04 12:00:00", TimeDiffer::hour, ""), 12);
}

TEST_F(DateTimeTest, SmallHelpers)
{
    // The sign does not count towards the two digits, so -5 becomes "-05".
    for (auto [n, text] : {std::pair{7, "07"}, {-5, "-05"}, {12, "12"}, {0, "00"}, {-12, "-12"}})
        EXPECT_EQ(IDateTime::dateFillZero(n), QString::fromLatin1(text)) << n;
    // Month and day come without leading zeros. The fourth part is the weekday from Monday as 1 to
    // Sunday as 7: 5 March 2024 is a Tuesday, so 2. An empty text gives empty parts here, not
    // today's.
    EXPECT_EQ(IDateTime::partsFromSegmentDate("2024-03-05"), QStringList({"2024", "3", "5", "2"}));
    EXPECT_EQ(IDateTime::partsFromSegmentDate("2024-03-10"), QStringList({"2024", "3", "10", "7"}));
    EXPECT_EQ(IDateTime::partsFromSegmentDate(""), QStringList({"", "", "", ""}));
    EXPECT_EQ(IDateTime::chineseWeekNames().size(), 7);
    EXPECT_EQ(IDateTime::chineseWeekNames().last(), "周日");
    EXPECT_EQ(IDateTime::currentStrDateTime(), "2024-03-05 08:09:10.123");
    EXPECT_EQ(IDateTime::defaultDateTime(), QDateTime(QDate(1970, 1, 1), QTime(0, 0)));

    // The system clock also gives microseconds, in the same text form.
    IDateTime::setClockForTest({});
    const QString real = IDateTime::currentStrDateTime();
    // "yyyy-MM-dd HH:mm:ss.zzz" is 23 characters long, and three more digits for microseconds make
    // 26.
    EXPECT_TRUE(real.size() == 23 || real.size() == 26) << real.toStdString();
    // The text has to be readable again, because isOverLimitTime keeps the time in this form and
    // parses it on the next call.
    EXPECT_TRUE(IDateTime::parseDate(real).has_value());
}

TEST_F(DateTimeTest, OverLimitTimeIsKeptPerMerchantAndUser)
{
    const TimeIntervalCfg cfg{"operators", 5, TimeDiffer::minute};
    // These two store entries supply the "1200.77" in front of the record's name, so switching
    // login switches the record.
    const auto login = [](int corp, int uid) {
        Storage::setMap("baseCorpInfo", Json{{"corp_id", corp}});
        Storage::setMap("user", Json{{"uid", uid}});
    };
    login(1200, 77);
    setNow("2024-03-05 10:00:00.000");
    // With no record yet the answer is true, and the same call writes the current time as the new
    // record.
    EXPECT_TRUE(IDateTime::isOverLimitTime(cfg));
    EXPECT_EQ(Storage::getMap("1200.77.last_load_time")["operators"], "2024-03-05 10:00:00.000");
    setNow("2024-03-05 10:04:59.999");
    // 4 min 59.999 s is 4 whole minutes, still below 5. A refused call leaves the record's time
    // alone, so the wait is not extended.
    EXPECT_FALSE(IDateTime::isOverLimitTime(cfg));
    // Another load has its own record.
    EXPECT_TRUE(IDateTime::isOverLimitTime(TimeIntervalCfg{"setting", 3, TimeDiffer::minute}));

    // Another user of the merchant, and another merchant of the user, start afresh.
    login(1200, 78);
    EXPECT_TRUE(IDateTime::isOverLimitTime(cfg));
    login(1300, 77);
    EXPECT_TRUE(IDateTime::isOverLimitTime(cfg));
    login(1200, 77);
    EXPECT_FALSE(IDateTime::isOverLimitTime(cfg));
    setNow("2024-03-05 10:05:00.000");
    // Exactly five minutes is enough. This call also renews the record, so at 10:06 only one
    // minute has passed.
    EXPECT_TRUE(IDateTime::isOverLimitTime(cfg));
    setNow("2024-03-05 10:06:00.000");
    EXPECT_FALSE(IDateTime::isOverLimitTime(cfg));

    // A damaged record lets the load run rather than block it.
    Storage::setMap("1200.77.last_load_time", Json{{"operators", "garbage"}});
    const bool consoleWas = MineLogUtil::consoleEnabled();
    QStringList logs;
    MineLogUtil::setConsoleEnabled(true);
    // The sink holds a reference to the local list, so it has to be removed before the test ends.
    // The console switch is put back to its earlier state as well.
    MineLogUtil::setConsoleSink([&logs](const QString &l) { logs << l; });
    EXPECT_TRUE(IDateTime::isOverLimitTime(cfg));
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(consoleWas);
    EXPECT_TRUE(logs.join('\n').contains(QStringLiteral("isOverLimitTime: not a date: garbage")));
}

} // namespace
