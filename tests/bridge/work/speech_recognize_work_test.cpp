/*
 * Drives the speech bridge against stubbed native channels, one for method calls and one for
 * events. Starting the SDK needs a token, and the native answer decides between true, false and an
 * error. Recognised text comes back as JSON inside event envelopes, and an expired token triggers
 * a reload followed by a new start. Errors with no caller waiting go to the uncaught handler,
 * which the fixture replaces with a recorder of contexts.
 */
#include "bridge/work/speech_recognize_work.h"

#include "native_stub.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

class SpeechWorkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UncaughtChannelError::setHandler([this](const QString &context, const ChannelError &) { uncaught << context; });
    }
    // The handler captures this fixture, so it must not outlive it.
    void TearDown() override { UncaughtChannelError::setHandler({}); }

    // Both members stay empty if neither callback came within the wait, so a timeout fails the
    // checks on either one.
    struct Outcome {
        std::optional<bool> value;
        std::optional<ChannelError> error;
    };
    Outcome initSdk()
    {
        Outcome out;
        bool finished = false;
        work.initSdk([&](bool b) { out.value = b; finished = true; },
                     [&](const ChannelError &e) { out.error = e; finished = true; });
        testkit::waitUntil([&] { return finished; }, 2000);
        return out;
    }

    BridgeSources sources;
    // Tests fill in sources after work has been built and expect it to notice, so work has to see
    // this very object. Declaring sources first also means it is constructed before work and
    // destroyed after it.
    SpeechRecognizeWork work{sources};
    QStringList uncaught;
};

TEST_F(SpeechWorkTest, InitSdkWithoutATokenMakesNoCall)
{
    NativeStub native(SpeechRecognizeWork::channelName);
    EXPECT_EQ(initSdk().value, false);
    // Leaves time for a stray call to arrive; checking at once could miss one still on its way.
    testkit::spin(20);
    EXPECT_TRUE(native.calls.empty());
}

TEST_F(SpeechWorkTest, InitSdkAnswers)
{
    sources.voiceToken = [] { return QStringLiteral("tok"); };
    NativeStub native(SpeechRecognizeWork::channelName);
    EncodableValue answer;
    native.answer = [&](const MethodCall &) { return MethodResult::success(answer); };

    // Zero means success in either integer width, and another number, such as the int64 7 below,
    // means false. The text "0" is not converted and counts as a bad answer.
    answer = int32_t(0);
    EXPECT_EQ(initSdk().value, true);
    ASSERT_EQ(native.calls.size(), 1u);
    EXPECT_EQ(native.calls[0].method, "initSdk");
    EXPECT_TRUE(native.calls[0].arguments["access_token"] == EncodableValue("tok"));
    EXPECT_TRUE(native.calls[0].arguments["app_key"].is<QString>());

    answer = int64_t(7);
    EXPECT_EQ(initSdk().value, false);
    answer = "0";
    const auto wrongType = initSdk();
    ASSERT_TRUE(wrongType.error.has_value());
    EXPECT_EQ(wrongType.error->kind, ChannelError::Kind::badAnswer);
}

TEST_F(SpeechWorkTest, WithoutANativeSideTheCallerGetsTheMissingImplementationError)
{
    sources.voiceToken = [] { return QStringLiteral("tok"); };
    // No stub exists in this test, so nothing handles the channel. The caller has an error
    // callback and receives the error there, not through the uncaught handler.
    const auto out = initSdk();
    ASSERT_TRUE(out.error.has_value());
    EXPECT_EQ(out.error->kind, ChannelError::Kind::missingImplementation);
    EXPECT_EQ(out.error->message,
              "No implementation found for method initSdk on channel orvane_aliyun_speach_trans");

    // Nobody waiting: it still surfaces rather than vanishing.
    work.start();
    EXPECT_TRUE(testkit::waitUntil([&] { return uncaught == QStringList{"SpeechRecognizeWork.start"}; }, 2000));
}

TEST_F(SpeechWorkTest, EventsAndErrors)
{
    sources.voiceToken = [] { return QStringLiteral("tok"); };
    int reloads = 0;
    sources.reloadVoiceToken = [&](std::function<void()> finished) {
        ++reloads;
        finished();
    };
    NativeStub events(SpeechRecognizeWork::eventChannelName);
    NativeStub methods(SpeechRecognizeWork::channelName);
    methods.answer = [](const MethodCall &) { return MethodResult::success(int32_t(0)); };

    std::vector<std::pair<int64_t, QString>> results;
    int errors = 0;
    work.transListen([&] { ++errors; }, [&](int64_t index, const QString &text) { results.emplace_back(index, text); });
    // The listen call has to reach the native side before events are sent back.
    ASSERT_TRUE(testkit::waitUntil([&] { return events.calls.size() == 1; }, 2000));

    auto send = [](const QByteArray &message) {
        ChannelHost::instance().nativeSide().send(SpeechRecognizeWork::eventChannelName, message);
    };
    // Index and result may each arrive as text or number: "3" is read as 3, and 5 becomes the text
    // "5".
    send(StandardMethodCodec::encodeSuccessEnvelope(R"({"payload":{"index":"3","result":5}})"));
    // Three unusable events: not JSON, JSON but not an object, and not a text at all. Each is
    // reported as uncaught, giving the 3 below, and the stream goes on to deliver the next good
    // event.
    send(StandardMethodCodec::encodeSuccessEnvelope("not json"));
    send(StandardMethodCodec::encodeSuccessEnvelope("[1]"));
    send(StandardMethodCodec::encodeSuccessEnvelope(int32_t(4)));
    send(StandardMethodCodec::encodeSuccessEnvelope(R"({"payload":{"index":4,"result":"你好"}})"));
    send(StandardMethodCodec::encodeErrorEnvelope("1", QString("other")));
    ASSERT_TRUE(testkit::waitUntil([&] { return errors == 1; }, 2000));
    EXPECT_EQ(results, (std::vector<std::pair<int64_t, QString>>{{3, "5"}, {4, "你好"}}));
    EXPECT_EQ(uncaught.size(), 3);
    // An error with another code reaches onError without touching the token.
    EXPECT_EQ(reloads, 0);

    // An expired token: one reload, one new initSdk, and the error still reaches onError.
    send(StandardMethodCodec::encodeErrorEnvelope(SpeechRecognizeWork::expiredTokenCode, QString("expired")));
    // This test made no initSdk call of its own, so the one counted here comes from the reload.
    ASSERT_TRUE(testkit::waitUntil([&] { return errors == 2 && methods.calls.size() == 1; }, 2000));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(methods.calls[0].method, "initSdk");
}

} // namespace
