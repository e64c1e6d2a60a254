#include "platform/deskbridge_client.h"
#include "recording_deskbridge.h"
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
