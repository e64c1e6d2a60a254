/*
 * Checks how the voice token for speech recognition is loaded, stored and renewed. A successful
 * reply runs the finish callback and stores a non-empty token; a refusal does neither. The fixture
 * installs the dispatcher in the bridge's global sources, so an expired-token error on the event
 * channel leads to a token request and then to another initialise call on the method channel.
 * Stubs play the native side and the sandbox plays the cloud. As a refusal gives no sign of its
 * own, tests send one more load and take its finish as proof that the earlier reply was handled.
 */
#include "home_ai_fixture.h"
#include "../../../bridge/work/native_stub.h"
#include "bridge/channel/standard_codec.h"
#include "bridge/common_bridge_center.h"
#include "bridge/work/speech_recognize_work.h"
#include "ui/pages/func_module/func_module_pages.h"
#include "ui/pages/func_module/web/common_web_logic.h"
#include "ui/pages/func_module/web/common_web_send.h"
#include "ui/pages/home_ai/home_ai_pages.h"
#include "ui/pages/shared/ai_speech_dispatcher.h"

#include <deque>
#include <mutex>

namespace {

using homeaitest::HomeAiFixture;
using homeaitest::kVoiceToken;

class AISpeechDispatcherTest : public HomeAiFixture {
protected:
    void SetUp() override
    {
        HomeAiFixture::SetUp();
        // Makes the bridge sources use the dispatcher. They are global, so TearDown puts back a
        // default set; otherwise later tests would keep these sources.
        AISpeechDispatcher::installBridgeSources();
    }
    void TearDown() override
    {
        CommonBridgeCenter::sources() = BridgeSources();
        HomeAiFixture::TearDown();
    }

    // Loads once and waits for finishCallBack.
    bool speechLoad()
    {
        // False means that the callback did not come in time, which is also how a refused load
        // looks. Callers therefore use this where the cloud will answer with success.
        bool finished = false;
        AISpeechDispatcher().loadVoiceTransToken([&finished] { finished = true; });
        return testkit::waitUntil([&] { return finished; });
    }
};

TEST_F(AISpeechDispatcherTest, RepliesStoreOnlyANonEmptyToken)
{
    // The cloud answers each request with the next envelope of the script (its thread, hence the lock).
    std::mutex lock;
    // When the script is used up, the handler answers with an empty token. That reply finishes a
    // load without touching the stored token, so the extra load after a refusal cannot spoil the
    // row's result.
    std::deque<sandbox::Json> script;
    cloud.setHandler(kVoiceToken, [&](const sandbox::RecordedRequest &) {
        std::lock_guard<std::mutex> guard(lock);
        sandbox::Json next = script.empty() ? sandbox::SandboxCloud::ok({{"token", ""}}) : script.front();
        if (!script.empty())
            script.pop_front();
        return next;
    });
    const sandbox::Json refused{{"code", "A0400"}, {"msg", "参数错误"}, {"data", nullptr}};
    AIStorage::saveVoiceToken(QStringLiteral("old-token"));
    // The stored column carries over from row to row: tok-a replaces old-token and survives three
    // replies without a usable token, then the number 4711 is stored as the text "4711", and the
    // refusal leaves that in place.
    const struct {
        const char *what;
        sandbox::Json envelope;
        const char *stored;
        bool finished;
    } rows[] = {
        {"new token", sandbox::SandboxCloud::ok({{"token", "tok-a"}}), "tok-a", true},
        {"empty token", sandbox::SandboxCloud::ok({{"token", ""}}), "tok-a", true},
        {"missing token", sandbox::SandboxCloud::ok({{"expire_time", 1}}), "tok-a", true},
        {"no data", sandbox::SandboxCloud::ok(nullptr), "tok-a", true},
        {"number token", sandbox::SandboxCloud::ok({{"token", 4711}}), "4711", true},
        {"cloud refuses", refused, "4711", false},
    };
    for (const auto &r : rows) {
        {
            std::lock_guard<std::mutex> guard(lock);
            script = {r.envelope};
        }
        // Requests add up over the rows, so the count is taken before the load and the wait looks
        // for a rise above it.
        const size_t before = cloud.requestCount(kVoiceToken);
        bool finished = false;
        AISpeechDispatcher().loadVoiceTransToken([&finished] { finished = true; });
        ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kVoiceToken) > before; })) << r.what;
        if (r.finished) {
            ASSERT_TRUE(testkit::waitUntil([&finished] { return finished; })) << r.what;
        } else { // a second load, sent once the first was answered, marks that the refusal was handled
            ASSERT_TRUE(speechLoad()) << r.what;
        }
        EXPECT_EQ(finished, r.finished) << r.what;
        EXPECT_EQ(AIStorage::getVoiceToken(), QString::fromUtf8(r.stored)) << r.what;
    }
    EXPECT_TRUE(cloud.lastRequest(kVoiceToken)->json().empty());
}

TEST_F(AISpeechDispatcherTest, EachExpiredTokenErrorRenewsAndInitialisesAgain)
{
    // Counts the requests and names the tokens after them, so a token's text tells which request
    // produced it: tok-1, tok-2, a refusal for the third, and tok-4 for the load that follows.
    int issued = 0;
    cloud.setHandler(kVoiceToken, [&issued](const sandbox::RecordedRequest &) {
        // The third renewal is refused.
        if (++issued == 3)
            return sandbox::Json{{"code", "A0400"}, {"msg", "参数错误"}, {"data", nullptr}};
        return sandbox::SandboxCloud::ok({{"token", "tok-" + std::to_string(issued)}});
    });
    NativeStub events(SpeechRecognizeWork::eventChannelName);
    NativeStub methods(SpeechRecognizeWork::channelName);
    methods.answer = [](const MethodCall &) { return MethodResult::success(int32_t(0)); };
    SpeechRecognizeWork work(CommonBridgeCenter::sources());
    int errors = 0;
    work.transListen([&errors] { ++errors; }, {});
    // The call on the event channel shows that listening has reached the native side. An error
    // sent before that might find no listener.
    ASSERT_TRUE(testkit::waitUntil([&] { return events.calls.size() == 1; }));

    // Each round must end in the nth call on the method channel, carrying tok-n. That shows the
    // new initialise uses the token just fetched rather than the one that expired.
    for (int n = 1; n <= 2; ++n) {
        ChannelHost::instance().nativeSide().send(
            SpeechRecognizeWork::eventChannelName,
            StandardMethodCodec::encodeErrorEnvelope(SpeechRecognizeWork::expiredTokenCode, QString("expired")));
        ASSERT_TRUE(testkit::waitUntil([&] { return methods.calls.size() == size_t(n); })) << n;
        EXPECT_EQ(errors, n);
        EXPECT_TRUE(methods.calls.back().arguments["access_token"] == EncodableValue(QStringLiteral("tok-%1").arg(n))) << n;
    }
    EXPECT_EQ(cloud.requestCount(kVoiceToken), 2u);
    EXPECT_EQ(AIStorage::getVoiceToken(), "tok-2");

    // A refused renewal leaves the recogniser alone; the error still reaches the listener.
    ChannelHost::instance().nativeSide().send(
        SpeechRecognizeWork::eventChannelName,
        StandardMethodCodec::encodeErrorEnvelope(SpeechRecognizeWork::expiredTokenCode, QString("expired")));
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kVoiceToken) == 3u && errors == 3; }));
    // This load gets the fourth reply, tok-4. With the refusal handled by then, a method count
    // still at 2 shows that no initialise followed it.
    ASSERT_TRUE(speechLoad()); // answered after the refusal
    EXPECT_EQ(methods.calls.size(), 2u);
    EXPECT_EQ(AIStorage::getVoiceToken(), "tok-4");
}

// One token serves every account on the machine: the log-out leaves it, a reply that lands
// after the log-out still stores its token, and the next account reads it.
TEST_F(AISpeechDispatcherTest, OneTokenOutlastsLogoutsAndServesTheNextAccount)
{
    cloud.setData(kVoiceToken, {{"token", "tok-account"}});
    ASSERT_TRUE(speechLoad());
    EXPECT_EQ(CommonBridgeCenter::sources().voiceToken(), "tok-account");
    UserStorage::clearLoginInfo();
    EXPECT_EQ(AIStorage::getVoiceToken(), "tok-account");

    signIn(2001);
    EXPECT_EQ(CommonBridgeCenter::sources().voiceToken(), "tok-account");
    cloud.setData(kVoiceToken, {{"token", "tok-late"}});
    // The 150 ms delay leaves room for the log-out between request and reply. The wait for a
    // second request, after the one from speechLoad(), makes sure the request went out while the
    // account was still signed in.
    cloud.setDelay(kVoiceToken, 150);
    bool finished = false;
    AISpeechDispatcher().loadVoiceTransToken([&finished] { finished = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kVoiceToken) == 2u; }));
    UserStorage::clearLoginInfo();
    ASSERT_TRUE(testkit::waitUntil([&] { return finished; }));
    EXPECT_EQ(AIStorage::getVoiceToken(), "tok-late");
    signIn(2002);
    EXPECT_EQ(CommonBridgeCenter::sources().voiceToken(), "tok-late");
}

TEST_F(AISpeechDispatcherTest, OnlyTheAiEntrancesOfTheWebPageFetchAToken)
{
    // The page is handed the AI home's token load, as the start-up hands it.
    CommonWebPorts web;
    web.loadVoiceTransToken = &HomeAiLinks::loadVoiceTransToken;
    const CommonWebPorts ports = registerFuncModulePages(web);
    // Entrance and address both decide: aiChat with an empty address fetches nothing, and the
    // poster and activity entrances fetch nothing even with an address.
    const struct {
        WebEntrance entrance;
        const char *url;
        bool fetches;
    } rows[] = {
        {WebEntrance::aiChat, "https://ai.retail.example/chat", true},
        {WebEntrance::aiChatHistory, "https://ai.retail.example/h", true},
        {WebEntrance::aiReport, "https://ai.retail.example/r", true},
        {WebEntrance::aiReportSaleAnalyse, "https://ai.retail.example/r", true},
        {WebEntrance::aiReportProductAnalyse, "https://ai.retail.example/r", true},
        {WebEntrance::aiReportInvAnalyse, "https://ai.retail.example/r", true},
        {WebEntrance::aiReportAcctAnalyse, "https://ai.retail.example/r", true},
        {WebEntrance::aiProductDisc, "https://ai.retail.example/d", true},
        {WebEntrance::aiChat, "", false},
        {WebEntrance::aiPoster, "https://ai.retail.example/p", false},
        {WebEntrance::aiActivity, "https://ai.retail.example/a", false},
        {WebEntrance::helperCenter, "https://help.retail.example", false},
        {WebEntrance::none, "https://x.retail.example", false},
    };
    for (const auto &r : rows) {
        // Starts each row from zero, so the counts below belong to this row's page and the closing
        // load alone.
        cloud.clearRequests();
        CommonWebLogic logic(ports);
        auto send = std::make_shared<CommonWebSend>();
        send->entrance = r.entrance;
        send->url = QString::fromUtf8(r.url);
        logic.open(SendArguments(QStringLiteral("/common_web"), ITransition::push, FromWhere::none, QString(), QString(), send));
        if (r.fetches) {
            ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kVoiceToken) == 1u; })) << enumName(r.entrance).toStdString();
        }
        // A load of our own, sent after anything the page asked, marks the end.
        ASSERT_TRUE(speechLoad());
        // 2 is the page's request plus our own load, 1 is our own load alone. Without that later
        // load, a row that must not fetch would pass before an unwanted request had time to
        // arrive.
        EXPECT_EQ(cloud.requestCount(kVoiceToken), r.fetches ? 2u : 1u) << enumName(r.entrance).toStdString();
    }
}

} // namespace
