/*
 * Checks how the Deskbridge client turns channel answers into results, with either a
 * RecordingDeskbridge in scope or a handler set by hand on the native side. Answers come through
 * callbacks, so the tests wait up to two seconds for them. The channel host is one shared
 * instance, so a handler left in place would also answer later tests.
 */
#include "platform/deskbridge_client.h"
#include "recording_deskbridge.h"
#include "bridge/channel/uncaught_channel_error.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Without an answer in time this returns an empty optional, which equals neither true nor false,
// so the caller's comparison fails.
std::optional<bool> touchScreen()
{
    std::optional<bool> answer;
    Deskbridge::isTouchScreenSupported([&](bool b) { answer = b; });
    testkit::waitUntil([&] { return answer.has_value(); }, 2000);
    return answer;
}

TEST(Deskbridge, TouchScreenAnswer)
{
    // Without the plug-in: no touch screen.
    EXPECT_EQ(touchScreen(), false);
    RecordingDeskbridge plugin;
    EXPECT_EQ(touchScreen(), true);
    // An answer without a value is read as no touch screen.
    plugin.touchScreen = EncodableValue();
    EXPECT_EQ(touchScreen(), false);
    // Two, not three: the first question was asked before the plug-in existed.
    EXPECT_EQ(plugin.count("isTouchScreenSupported"), 2);
}

TEST(Deskbridge, InputModeWithoutAValueFails)
{
    RecordingDeskbridge plugin;
    plugin.modeAnswers = false;
    std::optional<MethodResult> result;
    Deskbridge::getInputMode([&](const MethodResult &r) { result = r; });
    ASSERT_TRUE(testkit::waitUntil([&] { return result.has_value(); }, 2000));
    EXPECT_FALSE(result->ok());
}

} // namespace

namespace {

// A failure or an answer of another kind is not caught: it reaches the fault handler. The
// start-up is handed false all the same, so its window still opens.
TEST(Deskbridge, FailedTouchTestGoesToTheFaultHandler)
{
    struct Row {
        MethodResult answer;
        ChannelError::Kind kind;
    };
    // The integer 1 is not taken for true; it counts as a bad answer.
    const Row rows[] = {
        {MethodResult::failure({ChannelError::Kind::platform, "bridge_down", "no desktop service", {}}), ChannelError::Kind::platform},
        {MethodResult::success(int32_t(1)), ChannelError::Kind::badAnswer},
    };
    for (const Row &row : rows) {
        QStringList reported;
        UncaughtChannelError::setHandler([&](const QString &context, const ChannelError &error) {
            reported << context;
            EXPECT_EQ(error.kind, row.kind);
        });
        const MethodResult answer = row.answer;
        MethodChannel(Deskbridge::channelName, &ChannelHost::instance().nativeSide()).setMethodCallHandler([answer](const MethodCall &) {
            return answer;
        });
        EXPECT_EQ(touchScreen(), false);
        ChannelHost::instance().nativeSide().setMessageHandler(Deskbridge::channelName, {});
        UncaughtChannelError::setHandler({});
        // Comparing the whole list also proves that the error was reported exactly once.
        EXPECT_EQ(reported, QStringList{"Deskbridge.isTouchScreenSupported"});
    }
}

} // namespace
