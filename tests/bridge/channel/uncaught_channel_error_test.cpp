/*
 * Checks what is logged when a channel error reaches nobody. The fixture captures console lines
 * and removes any handler, so reports end up in the log. A missing native side is logged once for
 * a channel, while real failures are logged each time. The set of channels already reported is
 * shared state and must be cleared around each test.
 */
#include "bridge/channel/method_channel.h"
#include "bridge/channel/uncaught_channel_error.h"
#include "common/utils/mine_log_util.h"

#include <gtest/gtest.h>

namespace {

class UncaughtLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _console = MineLogUtil::consoleEnabled();
        MineLogUtil::setConsoleEnabled(true);
        MineLogUtil::setConsoleSink([this](const QString &line) { lines << line; });
        UncaughtChannelError::setHandler({});
        UncaughtChannelError::_resetReported();
    }
    // The sink captures this fixture, so it has to go before the fixture is destroyed.
    void TearDown() override
    {
        MineLogUtil::setConsoleSink({});
        MineLogUtil::setConsoleEnabled(_console);
        UncaughtChannelError::_resetReported();
    }
    QStringList lines;

private:
    bool _console = false;
};

TEST_F(UncaughtLogTest, NoNativeSideIsSaidOncePerChannel)
{
    // Three reports about one channel, with two different methods, leave a single line, which
    // names the first method.
    for (const char *method : {"hideKeyboard", "getInputMode", "hideKeyboard"})
        UncaughtChannelError::report(QStringLiteral("IKeyboard.x"),
                                     MethodChannel::missingImplementation(QLatin1String(method), QStringLiteral("deskbridge")));
    UncaughtChannelError::report(QStringLiteral("y"), MethodChannel::missingImplementation(QStringLiteral("m"), QStringLiteral("other")));
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("deskbridge")) && lines[0].contains(QStringLiteral("hideKeyboard")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("other")));
    EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("Exception")));

    // Real failures are each logged as they come.
    const ChannelError failed{ChannelError::Kind::platform, QStringLiteral("busy"), QStringLiteral("device busy"), {}};
    // The same failure twice adds two lines, taking the total from 2 to 4.
    UncaughtChannelError::report(QStringLiteral("IKeyboard.hide"), failed);
    UncaughtChannelError::report(QStringLiteral("IKeyboard.hide"), failed);
    EXPECT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.last().contains(QStringLiteral("device busy")));
}

} // namespace
