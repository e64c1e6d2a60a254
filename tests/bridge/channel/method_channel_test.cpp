/*
 * Exercises method and event channels over the shared ChannelHost, with the test itself playing
 * the native end. A call is encoded, carried to the handler registered under the channel's name on
 * the other end, and answered later through the event loop, which is why the tests wait instead of
 * reading results directly. Handlers stay in the host beyond the channel object that set them, so
 * each test uses its own channel name and handlers are removed afterwards. Errors with no caller
 * to receive them go to the UncaughtChannelError handler, which the event tests record.
 */
#include "bridge/channel/method_channel.h"
#include "bridge/channel/uncaught_channel_error.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// A native side on the host's native end, answering calls from a table and recording them.
class NativeSide {
public:
    // The MethodChannel is a temporary; the registration outlives it in the host. The handler
    // captures this, so the object must stay in place until its destructor removes the handler.
    explicit NativeSide(const QString &channel) : _channel(channel)
    {
        MethodChannel(channel, &ChannelHost::instance().nativeSide()).setMethodCallHandler([this](const MethodCall &call) {
            // Recorded before answering, so calls that end in failure are listed too.
            calls.push_back(call.method);
            return answer ? answer(call) : MethodResult::success();
        });
    }
    ~NativeSide() { ChannelHost::instance().nativeSide().setMessageHandler(_channel, {}); }

    // While this is empty, calls succeed with a null value, which is enough for listen and cancel.
    std::function<MethodResult(const MethodCall &)> answer;
    QStringList calls;

private:
    QString _channel;
};

// Also checks that the answer is not delivered inside invokeMethod. With no answer within two
// seconds the result is empty, so callers assert on it before reading it.
std::optional<MethodResult> callAndWait(const MethodChannel &channel, const QString &method, const EncodableValue &args = {})
{
    std::optional<MethodResult> result;
    channel.invokeMethod(method, args, [&](const MethodResult &r) { result = r; });
    EXPECT_FALSE(result.has_value()) << "answers must come later, not inside the call";
    testkit::waitUntil([&] { return result.has_value(); }, 2000);
    return result;
}

TEST(MethodChannel, NoNativeSideGivesTheMissingImplementationError)
{
    const auto result = callAndWait(MethodChannel("test/none"), "initSdk");
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->ok());
    EXPECT_EQ(result->error->kind, ChannelError::Kind::missingImplementation);
    EXPECT_EQ(result->error->message, "No implementation found for method initSdk on channel test/none");
}

TEST(MethodChannel, NativeAnswersReachTheCaller)
{
    NativeSide native("test/answers");
    native.answer = [](const MethodCall &call) {
        if (call.method == "fail")
            return MethodResult::failure({ChannelError::Kind::platform, "240068", "expired", {}});
        // 1 shifted by 40 is 1099511627776, too large for 32 bits, so the round trip proves that
        // 64-bit integers survive; the echoed 2.5 does the same for doubles.
        return MethodResult::success(EncodableValue(EncodableList{call.arguments["k"], int64_t(1) << 40}));
    };
    const MethodChannel channel("test/answers");

    const auto ok = callAndWait(channel, "echo", EncodableMap{{"k", 2.5}});
    ASSERT_TRUE(ok && ok->ok());
    EXPECT_TRUE(ok->value == EncodableValue(EncodableList{2.5, int64_t(1) << 40}));

    const auto failed = callAndWait(channel, "fail");
    ASSERT_TRUE(failed && !failed->ok());
    EXPECT_EQ(failed->error->kind, ChannelError::Kind::platform);
    EXPECT_EQ(failed->error->code, "240068");
    EXPECT_EQ(failed->error->message, "expired");
    EXPECT_EQ(native.calls, QStringList({"echo", "fail"}));
}

TEST(MethodChannel, GarbageFromTheNativeSideIsAFormatError)
{
    // Sets a raw message handler, so the reply skips the method codec on the native end and the
    // caller's decoder meets the bytes as they are. The decoding failure must arrive as an
    // ordinary failed result.
    ChannelHost::instance().nativeSide().setMessageHandler(
        "test/garbage", [](const QByteArray &, const BinaryReply &reply) { reply(QByteArray::fromHex("0007ff")); });
    const auto result = callAndWait(MethodChannel("test/garbage"), "x");
    // Removed before the assertions, since a fatal one would leave the test with the handler still
    // registered.
    ChannelHost::instance().nativeSide().setMessageHandler("test/garbage", {});
    ASSERT_TRUE(result && !result->ok());
    EXPECT_EQ(result->error->kind, ChannelError::Kind::format);
}

// The direction is reversed here: the program end holds the handler and a channel built on the
// native side makes the calls.
TEST(MethodChannel, IncomingCallsAreAnswered)
{
    const MethodChannel program("test/incoming");
    program.setMethodCallHandler([](const MethodCall &call) {
        if (call.method == "known")
            return MethodResult::success();
        return MethodResult::failure(MethodChannel::missingImplementation(call.method, "test/incoming"));
    });
    const MethodChannel native("test/incoming", &ChannelHost::instance().nativeSide());
    const auto known = callAndWait(native, "known", int32_t(1));
    const auto unknown = callAndWait(native, "other");
    program.setMethodCallHandler({});
    ASSERT_TRUE(known && known->ok());
    EXPECT_TRUE(known->value.isNull());
    ASSERT_TRUE(unknown && !unknown->ok());
    EXPECT_EQ(unknown->error->kind, ChannelError::Kind::missingImplementation);
}

// The handler is shared by the whole process and captures the fixture, so TearDown must clear it
// before the fixture is destroyed.
class EventChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UncaughtChannelError::setHandler([this](const QString &context, const ChannelError &) { uncaught << context; });
    }
    void TearDown() override { UncaughtChannelError::setHandler({}); }
    QStringList uncaught;
};

TEST_F(EventChannelTest, EventsErrorsAndEndArriveInOrder)
{
    NativeSide native("test/events");
    EventChannel events("test/events");
    QStringList seen;
    events.listen([&](const EncodableValue &e) { seen << "event " + *e.get<QString>(); },
                  [&](const ChannelError &e) { seen << "error " + e.code; }, [&] { seen << "done"; });
    // The listen call travels asynchronously; events are sent only once the native end has
    // received it.
    ASSERT_TRUE(testkit::waitUntil([&] { return native.calls == QStringList{"listen"}; }, 2000));

    auto &side = ChannelHost::instance().nativeSide();
    side.send("test/events", StandardMethodCodec::encodeSuccessEnvelope("a"));
    side.send("test/events", StandardMethodCodec::encodeErrorEnvelope("e1"));
    side.send("test/events", QByteArray::fromHex("0007")); // broken: not delivered as an error
    side.send("test/events", StandardMethodCodec::encodeSuccessEnvelope("b"));
    // An empty message marks the end of the stream and becomes "done". Of the five messages sent,
    // four reach the listener, and the broken one goes to the uncaught handler without ending the
    // stream.
    side.send("test/events", QByteArray());
    ASSERT_TRUE(testkit::waitUntil([&] { return seen.size() == 4; }, 2000));
    EXPECT_EQ(seen, QStringList({"event a", "error e1", "event b", "done"}));
    EXPECT_EQ(uncaught, QStringList{"event on channel test/events"});

    // Cancelling still tells the native end, even after the stream has ended, so its calls grow
    // from one to two.
    events.cancel();
    ASSERT_TRUE(testkit::waitUntil([&] { return native.calls.size() == 2; }, 2000));
    EXPECT_EQ(native.calls.last(), "cancel");
}

// A listen call that nobody answers is a failure of activation, not an event, so it is reported as
// uncaught and the listener's error callback stays untouched.
TEST_F(EventChannelTest, ListeningWithoutANativeSideIsNotAnEventError)
{
    EventChannel events("test/no_events");
    int errors = 0;
    events.listen([](const EncodableValue &) {}, [&](const ChannelError &) { ++errors; });
    ASSERT_TRUE(testkit::waitUntil([&] { return !uncaught.isEmpty(); }, 2000));
    EXPECT_EQ(uncaught.first(), "while activating platform stream on channel test/no_events");
    EXPECT_EQ(errors, 0);
    events.cancel();
    // The cancel's own unanswered call is reported too; wait for it so it lands in this test.
    ASSERT_TRUE(testkit::waitUntil([&] { return uncaught.size() == 2; }, 2000));
    EXPECT_EQ(uncaught.last(), "while de-activating platform stream on channel test/no_events");
}

} // namespace
