#include "bridge/common_bridge_center.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(CommonBridgeCenter, IncomingChannelsAreAnsweredAndForwarded)
{
    auto &center = CommonBridgeCenter::instance();
    std::vector<QString> received;
    center.aiFreshWork.listen([&](const MethodCall &call) { received.push_back(call.method); });
    center.androidSerialPortWork.listen([&](const MethodCall &call) { received.push_back(call.method); });

    std::vector<MethodResult> answers;
    for (const QString &channel : {AiFreshWork::channelName, AndroidSerialPortWork::channelName})
        MethodChannel(channel, &ChannelHost::instance().nativeSide())
            .invokeMethod("onData", EncodableMap{{"w", 1.5}}, [&](const MethodResult &r) { answers.push_back(r); });
    ASSERT_TRUE(testkit::waitUntil([&] { return answers.size() == 2; }, 2000));
    for (const auto &answer : answers) {
        EXPECT_TRUE(answer.ok());
        EXPECT_TRUE(answer.value.isNull());
    }
    EXPECT_EQ(received, (std::vector<QString>{"onData", "onData"}));
}

TEST(CommonBridgeCenter, AccessorsAndDeviceInfo)
{
    EXPECT_EQ(&IOtherWork(), &CommonBridgeCenter::instance().otherWork);
    EXPECT_EQ(&ISpeechWork(), &CommonBridgeCenter::instance().speechRecognizeWork);
    EXPECT_EQ(&IImagePickerWork(), &CommonBridgeCenter::instance().imagePickerWork);
    bool stored = false;
    IOtherWork().storeCurrentDeviceInfo([&] { stored = true; });
    EXPECT_TRUE(stored);
}

} // namespace
