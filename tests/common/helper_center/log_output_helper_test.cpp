#include "common/helper_center/log_output_helper.h"
#include "common/utils/mine_log_util.h"
#include "test_support.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class LogOutputTest : public ::testing::Test {
protected:
    void TearDown() override { LogOutputHelper::shutdown(); }
    testkit::ExeDirScope dir;
};

TEST(LogOutputFormat, TimeFractions)
{
    const QDateTime t(QDate(2024, 5, 1), QTime(14, 3, 7, 123));
    EXPECT_EQ(LogOutputHelper::timeText(t, 456), QStringLiteral("2024-05-01 14:03:07.123456"));
    EXPECT_EQ(LogOutputHelper::timeText(QDateTime(QDate(2024, 5, 1), QTime(14, 3, 7, 120)), 0),
              QStringLiteral("2024-05-01 14:03:07.120"));
    EXPECT_EQ(LogOutputHelper::timeText(t, 7), QStringLiteral("2024-05-01 14:03:07.123007"));
    EXPECT_EQ(LogOutputHelper::entryText(t, 0, QStringLiteral("hi")), QStringLiteral("[2024-05-01 14:03:07.123] : hi\n"));
}

TEST_F(LogOutputTest, FileRecordsOnlyWhenAsked)
{
    MineLogUtil::log(QStringLiteral("before init"), QString(), true); // lost: nobody subscribed yet
    LogOutputHelper::initLogOutput();
    MineLogUtil::log(QStringLiteral("console only"));
    MineLogUtil::log(QStringLiteral("to file password=hunter2"), QString(), true);
    testkit::waitUntil([] { return !LogOutputHelper::isWriting(); });
    testkit::spin(450);
    LogOutputHelper::flushNow();
    const QString text = QString::fromUtf8(dir.read(QStringLiteral("log.txt")));
    EXPECT_FALSE(text.contains(QStringLiteral("before init")));
    EXPECT_FALSE(text.contains(QStringLiteral("console only")));
    EXPECT_TRUE(text.contains(QStringLiteral("LogOutputHelper message: initLogOutput")));
    EXPECT_TRUE(text.contains(QStringLiteral("] : to file password=***\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("hunter2")));
    static const QRegularExpression entry(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?\\] : "));
    EXPECT_TRUE(entry.match(text).hasMatch()) << text.toStdString();
}

TEST_F(LogOutputTest, RecordsDuringAWriteGoOutTogether)
{
    LogOutputHelper::initLogOutput();
    testkit::waitUntil([] { return !LogOutputHelper::isWriting(); });
    testkit::spin(450);
    MineLogUtil::log(QStringLiteral("first"), QString(), true); // starts a write
    ASSERT_TRUE(LogOutputHelper::isWriting());
    MineLogUtil::log(QStringLiteral("second"), QString(), true);
    MineLogUtil::log(QStringLiteral("third"), QString(), true);
    testkit::spin(450);
    const QString text = QString::fromUtf8(dir.read(QStringLiteral("log.txt")));
    const qsizetype second = text.indexOf(QStringLiteral("second"));
    const qsizetype third = text.indexOf(QStringLiteral("third"));
    ASSERT_GT(second, text.indexOf(QStringLiteral("first")));
    ASSERT_GT(third, second);
    // Each entry is one line: no empty line between the entries of one flush or between flushes.
    EXPECT_TRUE(text.mid(second).section(QLatin1Char('\n'), 1, 1).endsWith(QStringLiteral("] : third")));
    EXPECT_FALSE(text.contains(QStringLiteral("\n\n")));
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
}

TEST_F(LogOutputTest, SizeLimitAtStart)
{
    const struct {
        qint64 size;
        bool emptied;
    } cases[] = {{LogOutputHelper::kMaxLogBytes, false}, {LogOutputHelper::kMaxLogBytes + 1, true}};
    for (const auto &c : cases) {
        {
            QFile f(dir.file(QStringLiteral("log.txt")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_TRUE(f.resize(c.size));
        }
        LogOutputHelper::initLogOutput();
        LogOutputHelper::flushNow();
        const qint64 size = QFileInfo(dir.file(QStringLiteral("log.txt"))).size();
        if (c.emptied)
            EXPECT_LT(size, 1000) << c.size;
        else
            EXPECT_GT(size, c.size - 1) << c.size;
        LogOutputHelper::shutdown();
    }
}

} // namespace
