/*
 * Checks how IKeyboard drives the on-screen keyboard and the input mode through the desktop
 * plug-in. RecordingDeskbridge stands in for the plug-in, noting the calls it gets and holding a
 * pretend input mode. The operations finish asynchronously, so the fixture's run waits for either
 * their callback or an error at the uncaught-error handler. IKeyboard keeps its state in statics,
 * which the fixture resets before each test.
 */
#include "common/utils/i_keyboard.h"

#include "../../platform/recording_deskbridge.h"
#include "bridge/channel/uncaught_channel_error.h"
#include "common/utils/mine_log_util.h"
#include "test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class IKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last hide time and the remembered mode are shared by the whole process, so a value
        // left by one test would change the next one's result.
        IKeyboard::lastHideTime.reset();
        IKeyboard::lastInputMode = 0;
        _programClock = IKeyboard::now;
        IKeyboard::now = [this] { return clock; };
        UncaughtChannelError::setHandler([this](const QString &context, const ChannelError &) { uncaught << context; });
        MineLogUtil::setRecordSink([this](const QDateTime &, qint64, const QString &message) { fileLog << message; });
    }
    void TearDown() override
    {
        // The clock, the handler and the sink all capture this fixture, so they must be gone
        // before it is destroyed.
        IKeyboard::now = _programClock;
        UncaughtChannelError::setHandler({});
        MineLogUtil::setRecordSink({});
    }

    // Runs one operation to its end (or to its failure).
    template <typename Op>
    bool run(Op op)
    {
        // True means the callback came; an error or three seconds without an answer gives false.
        // The failures are counted before the operation starts, so errors left from earlier runs
        // don't end the wait.
        bool done = false;
        const auto failures = uncaught.size();
        op([&] { done = true; });
        return testkit::waitUntil([&] { return done || uncaught.size() > failures; }, 3000) && done;
    }

    qint64 clock = 9 * 3600 * 1000; // the rate limit's monotonic clock
    std::function<qint64()> _programClock; // the keyboard's own clock, back after each case
    QStringList uncaught;
    QStringList fileLog;
};

TEST_F(IKeyboardTest, HideIsRateLimitedToOnePerThreeSeconds)
{
    RecordingDeskbridge plugin;
    const qint64 start = clock;
    // 6400 is 2900 ms after the hide at 3500, too soon. 6500 is exactly 3000 ms after it, which is
    // enough.
    for (int ms : {0, 1000, 3500, 4000, 6400, 6500}) {
        clock = start + ms;
        ASSERT_TRUE(run([](auto done) { IKeyboard::hideWindowsKeyboard(done); }));
    }
    // Every call disables; the first call starts the clock, so hides go out at 3.5 s and 6.5 s.
    EXPECT_EQ(plugin.count("disableKeyboard"), 6);
    // Each disable reads the input mode after it.
    QStringList hides = plugin.calls;
    // The mode reads are taken out so that the list shows just the order that matters: a hide
    // follows the disable of its own call.
    hides.removeAll("getInputMode");
    EXPECT_EQ(plugin.count("getInputMode"), 6);
    EXPECT_EQ(hides, QStringList({"disableKeyboard", "disableKeyboard", "disableKeyboard", "hideKeyboard",
                                  "disableKeyboard", "disableKeyboard", "disableKeyboard", "hideKeyboard"}));
    EXPECT_EQ(IKeyboard::lastHideTime, start + 6500);
}

TEST_F(IKeyboardTest, InputModeSwitching)
{
    struct Row {
        const char *name;
        int remembered;
        int current;
        bool restore; // restoreInputMode, else becomeEnglishInputMode
        int toggles;
        int after;
    };
    // The plug-in can only toggle, so the current mode decides. Restoring toggles only from 0 with
    // 1 remembered, and becoming English only from 1. Mode 2 is left alone both ways, since a
    // toggle there would not be a plain switch between the two.
    const Row rows[] = {
        {"english stays english on a field", 0, 0, true, 0, 0},
        {"chinese comes back on a field", 1, 0, true, 1, 1},
        {"chinese is left alone", 1, 1, true, 0, 1},
        {"full-width is not toggled on a field", 0, 2, true, 0, 2},
        {"chinese becomes english", 0, 1, false, 1, 0},
        {"english stays english", 1, 0, false, 0, 0},
        {"full-width changes nothing", 0, 2, false, 0, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        RecordingDeskbridge plugin;
        plugin.inputMode = row.current;
        IKeyboard::lastInputMode = row.remembered;
        if (row.restore)
            ASSERT_TRUE(run([](auto done) { IKeyboard::restoreInputMode(done); }));
        else
            ASSERT_TRUE(run([](auto done) { IKeyboard::becomeEnglishInputMode(done); }));
        EXPECT_EQ(plugin.count("changeInputMode"), row.toggles);
        EXPECT_EQ(plugin.inputMode, row.after);
    }
    // Matches a whole log entry, trailing blank included.
    EXPECT_TRUE(fileLog.contains("becomeEnglishInputMode: 1 "));
}

TEST_F(IKeyboardTest, SaveRemembersAnyModeAndLogsItsName)
{
    RecordingDeskbridge plugin;
    // Mode 5 has no name, so its line ends in blanks, yet it is remembered like the others.
    for (auto [mode, line] : {std::pair{1, "saveLastInputHKL: 1  中文"}, std::pair{5, "saveLastInputHKL: 5  "}}) {
        plugin.inputMode = mode;
        ASSERT_TRUE(run([](auto done) { IKeyboard::saveLastInputMode(done); }));
        EXPECT_EQ(IKeyboard::lastInputMode, mode);
        EXPECT_EQ(fileLog.last(), QString::fromUtf8(line));
    }
}

TEST_F(IKeyboardTest, FailedModeReadChangesNothing)
{
    {
        RecordingDeskbridge plugin;
        plugin.modeAnswers = false;
        plugin.inputMode = 1;
        IKeyboard::lastInputMode = 1;
        // An unknown mode must not be toggled, as that could turn English into Chinese.
        EXPECT_FALSE(run([](auto done) { IKeyboard::becomeEnglishInputMode(done); }));
        EXPECT_EQ(plugin.count("changeInputMode"), 0);
    }
    // Without the plug-in at all (this desktop's stand-in): the mode stays as it was.
    IKeyboard::lastInputMode = 1;
    EXPECT_FALSE(run([](auto done) { IKeyboard::saveLastInputMode(done); }));
    // This fails as well, and all three failures reach the handler under the name of their
    // operation, in call order.
    EXPECT_FALSE(run([](auto done) { IKeyboard::hideWindowsKeyboard(done); }));
    EXPECT_EQ(IKeyboard::lastInputMode, 1);
    EXPECT_EQ(uncaught, QStringList({"IKeyboard.becomeEnglishInputMode", "IKeyboard.saveLastInputMode",
                                     "IKeyboard.hideWindowsKeyboard"}));
}

TEST_F(IKeyboardTest, RestoreThenForcedHideAfterSixTenths)
{
    RecordingDeskbridge plugin;
    QElapsedTimer timer;
    timer.start();
    bool done = false;
    IKeyboard::restoreKeyboard([&] { done = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return plugin.count("restoreKeyboard") == 1; }, 2000));
    // Half of the 600 ms wait: the hide must not have gone out yet.
    testkit::spin(300);
    EXPECT_EQ(plugin.count("hideKeyboard"), 0);
    ASSERT_TRUE(testkit::waitUntil([&] { return done; }, 2000));
    EXPECT_GE(timer.elapsed(), 600);
    EXPECT_EQ(plugin.calls, QStringList({"restoreKeyboard", "hideKeyboard"}));

    // The forced hide ignores the rate limit.
    plugin.calls.clear();
    // Sets the last hide to this very moment, so a rate-limited hide would be held back.
    IKeyboard::lastHideTime = clock;
    ASSERT_TRUE(run([](auto d) { IKeyboard::forceHideKeyboard(d); }));
    ASSERT_TRUE(run([](auto d) { IKeyboard::restoreLastKeyboard(d); }));
    EXPECT_EQ(plugin.calls, QStringList({"hideKeyboard", "restoreKeyboard"}));
}

TEST_F(IKeyboardTest, HideTakesTheFocusAndSwitchesToEnglish)
{
    RecordingDeskbridge plugin;
    plugin.inputMode = 1;
    QWidget window;
    auto *edit = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    // A field gets keyboard focus only in an active window, so setFocus has to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());

    IKeyboard::hide();
    EXPECT_FALSE(edit->hasFocus());
    // hide takes no callback, so the test watches the plug-in for both effects. The focus, in
    // contrast, is gone as soon as hide returns.
    ASSERT_TRUE(testkit::waitUntil([&] { return plugin.count("changeInputMode") == 1 && plugin.count("disableKeyboard") == 1; }, 2000));
    EXPECT_EQ(plugin.inputMode, 0);
}

} // namespace
