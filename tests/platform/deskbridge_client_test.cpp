#include "platform/deskbridge_client.h"
#include "recording_deskbridge.h"
#include "common/utils/mine_log_util.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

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
    plugin.touchScreen = EncodableValue();
    EXPECT_EQ(touchScreen(), false);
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

TEST(Deskbridge, FailedTouchTestIsLoggedAndCountsAsNoTouch)
{
    QStringList records;
    MineLogUtil::setRecordSink([&](const QDateTime &, qint64, const QString &message) { records << message; });
    MethodChannel(Deskbridge::channelName, &ChannelHost::instance().nativeSide()).setMethodCallHandler([](const MethodCall &) {
        return MethodResult::failure({ChannelError::Kind::platform, "bridge_down", "no desktop service", {}});
    });
    EXPECT_EQ(touchScreen(), false);
    ChannelHost::instance().nativeSide().setMessageHandler(Deskbridge::channelName, {});
    MineLogUtil::setRecordSink({});
    ASSERT_FALSE(records.isEmpty());
    EXPECT_TRUE(records.last().contains("isTouchScreenSupported")) << records.last().toStdString();
    EXPECT_TRUE(records.last().contains("bridge_down"));
}

} // namespace
