/*
 * Checks how a web address is prepared before its page opens: which hosts count as white-listed,
 * when a login code is fetched, how the standard parameters join the address, and how an entrance
 * builds its address and title. The fixture collects the log and works against the sandbox cloud.
 * Its prepare() runs the asynchronous installWebLink until a callback fires and returns what the
 * page would be handed. Tests compare that outcome with the number of code requests and with the
 * log. The pair's JSON test needs no fixture.
 */
#include "../func_module_fixture.h"
#include "common/utils/mine_log_util.h"
#include "storage/other_storage.h"
#include "ui/pages/func_module/web/common_web_url.h"

#include <vector>

#include <QWidget>
#include <memory>

namespace {

using functest::FuncModuleFixture;

class CommonWebUrlTest : public FuncModuleFixture {
protected:
    static constexpr const char *kCodePath = "/v1/user/auth/auth_code/get";
    // Filled by the record sink. Tests search these lines for the code's value, so a log statement
    // that prints it makes them fail.
    QStringList logged;

    void SetUp() override
    {
        FuncModuleFixture::SetUp();
        // Set after the base set-up, so lines logged during that set-up are not collected. The
        // lambda holds a raw this, which is why TearDown must replace it before the fixture is
        // destroyed.
        MineLogUtil::setRecordSink([this](const QDateTime &, qint64, const QString &line) { logged << line; });
    }
    void TearDown() override
    {
        // The sink goes first, so nothing logged by the base tear-down is appended here. The
        // loopback switch is set through a static call and would outlive the test that turned it
        // on, changing the white list for later tests.
        MineLogUtil::setRecordSink({});
        CommonWebUrl::setLoopbackAllowed(false);
        FuncModuleFixture::TearDown();
    }

    // What the page would be handed. The called flag tells a callback that never came from a
    // successful one, because failed is false in both cases.
    struct Outcome {
        bool failed = false;
        bool called = false;
        QString url;
        QString authCode;
    };
    // Waits up to 3000 ms for either callback. A timeout is not reported here: the result then has
    // called false and empty strings, so a test has to check called or a non-empty url itself.
    Outcome prepare(const QString &address, bool needCode)
    {
        CommonWebSend send;
        send.title = QStringLiteral("标题");
        send.url = address;
        send.needApiLoadAuthCode = needCode;
        // Shared rather than a plain local, because the callbacks keep a reference too: one that
        // ran after a timeout would still write to a living object.
        auto out = std::make_shared<Outcome>();
        // Builds both callbacks from one body and binds which of them it is. installWebLink takes
        // the failure callback first and the success callback second, so take(true) must stay
        // ahead of take(false).
        auto take = [out](bool failed) {
            return [out, failed](BackCode, const QString &, const SendArguments &a) {
                out->called = true;
                out->failed = failed;
                EXPECT_EQ(a.routerKey, QStringLiteral("/common_web"));
                if (const auto *s = a.paramsAs<CommonWebSend>()) {
                    out->url = s->url;
                    out->authCode = s->authCode;
                }
            };
        };
        QObject owner;
        CommonWebUrl::installWebLink(&owner, take(true), take(false), send);
        testkit::waitUntil([out] { return out->called; }, 3000);
        return *out;
    }
};

TEST_F(CommonWebUrlTest, StandardParametersJoinAfterTheLastHash)
{
    // The joiner depends on the part after the last '#': "/chat?" needs none, "/chat?type=1" gets
    // '&', and "/chat" gets '?' even when a query stands before the hash, as in "ai?x=1#/chat". An
    // empty code leaves out both code parameters, while "ac1" is sent under auth_code and authCode
    // alike.
    const struct {
        const char *address;
        const char *code;
        const char *expected;
    } rows[] = {
        {"https://retail.example/ai/#/chat?", "", "https://retail.example/ai/#/chat?version=1.2.0&fromWhere=qtx"},
        {"https://retail.example/ai/#/chat?type=1", "", "https://retail.example/ai/#/chat?type=1&version=1.2.0&fromWhere=qtx"},
        {"https://retail.example/ai?x=1#/chat", "", "https://retail.example/ai?x=1#/chat?version=1.2.0&fromWhere=qtx"},
        {"https://retail.example/a#b#/c?d=1", "", "https://retail.example/a#b#/c?d=1&version=1.2.0&fromWhere=qtx"},
        {"https://retail.example/page", "ac1", "https://retail.example/page?version=1.2.0&fromWhere=qtx&auth_code=ac1&authCode=ac1"},
    };
    for (const auto &r : rows) {
        const auto built = CommonWebUrl::_jsonHttpStandardUrlParameters(QStringLiteral("t"), QString::fromUtf8(r.address),
                                                                        QString::fromUtf8(r.code));
        ASSERT_TRUE(built) << r.address;
        EXPECT_EQ(built->url, QString::fromUtf8(r.expected)) << r.address;
        EXPECT_EQ(built->authCode, QString::fromUtf8(r.code));
    }
    // For a scheme that is no web address the result is empty, and the reason, with the refused
    // address in it, comes back through the last argument.
    QString error;
    EXPECT_FALSE(CommonWebUrl::_jsonHttpStandardUrlParameters(QStringLiteral("t"), QStringLiteral("ftp://retail.example/a"),
                                                              QString(), &error));
    EXPECT_EQ(error, QStringLiteral("无效的协议: ftp://retail.example/a, 请检查"));
}

TEST_F(CommonWebUrlTest, OnlyAnAllowedHostIsWhiteListedAndNeverOverPlainHttp)
{
    const struct {
        const char *address;
        bool white;
    } rows[] = {
        {"https://retail.example/x", true},
        {"https://shop.orvane.example/x?y=1", true},
        {"HTTPS://Retail.Example/x", true},
        {"http://retail.example/x", false},
        {"ftp://retail.example/x", true}, // white-listed, and then refused as no web address
        {"https://retail.example.evil.test/x", false},
        {"https://evilretail.example/x", false},
        {"https://evil.test/retail.example/x", false},
        {"https://evil.test/?next=https://retail.example", false},
        {"https://retail.example@evil.test/x", false},
        {"javascript:alert('retail.example')", false},
        {"", false},
        {"http://127.0.0.1:8080/page.html", false}, // loopback only in the sandbox
    };
    for (const auto &r : rows)
        EXPECT_EQ(CommonWebUrl::isWhiteDomains(QString::fromUtf8(r.address)), r.white) << r.address;
    CommonWebUrl::setLoopbackAllowed(true);
    EXPECT_TRUE(CommonWebUrl::isWhiteDomains(QStringLiteral("http://127.0.0.1:8080/page.html")));
    EXPECT_FALSE(CommonWebUrl::isWhiteDomains(QStringLiteral("http://127.0.0.2:8080/page.html")));
    // The notes site: any address that holds its host.
    for (const char *a : {"https://www.xiaohongshu.com/explore/1", "xhslink:xiaohongshu.com/1"})
        EXPECT_TRUE(CommonWebUrl::isNotebook(QString::fromUtf8(a))) << a;
    EXPECT_FALSE(CommonWebUrl::isNotebook(QStringLiteral("https://retail.example/share/1")));
}

TEST_F(CommonWebUrlTest, ALoginCodeIsFetchedForAllowedHostsOnlyAndNeverLogged)
{
    // The address already ends in '?' after its hash, so the parameters follow without a joiner.
    // The request count of 1 is the baseline that the later addresses in this test must not raise.
    const Outcome coded = prepare(QStringLiteral("https://retail.example/apply#/form?"), true);
    EXPECT_FALSE(coded.failed);
    EXPECT_EQ(coded.url, QStringLiteral("https://retail.example/apply#/form?version=1.2.0&fromWhere=qtx"
                                        "&auth_code=ac-5d1f0e9b7c&authCode=ac-5d1f0e9b7c"));
    EXPECT_EQ(cloud.requestCount(kCodePath), 1u);

    // Look-alike hosts, the suffix in a path and pages that need no code open unchanged.
    for (const QString &address : {QStringLiteral("https://retail.example.evil.test/a"), QStringLiteral("https://evil.test/retail.example"),
                                   QStringLiteral("http://retail.example/a")}) {
        const Outcome plain = prepare(address, true);
        EXPECT_TRUE(plain.called);
        EXPECT_EQ(plain.url, address);
        EXPECT_TRUE(plain.authCode.isEmpty());
    }
    const Outcome noCode = prepare(QStringLiteral("https://retail.example/agreement"), false);
    EXPECT_EQ(noCode.url, QStringLiteral("https://retail.example/agreement"));
    // Still 1 after four more addresses: three ask for a code but are not white-listed, and the
    // agreement page is on an allowed host but asks for none.
    EXPECT_EQ(cloud.requestCount(kCodePath), 1u);

    for (const QString &line : logged)
        EXPECT_FALSE(line.contains(QStringLiteral("ac-5d1f0e9b7c"))) << line.toStdString();
}

// A white-listed address that is no web address: the code is asked for, then the address is
// refused and no page opens.
TEST_F(CommonWebUrlTest, AWhiteListedAddressOfAnotherProtocolIsRefusedAfterTheCode)
{
    CommonWebSend send;
    send.url = QStringLiteral("ftp://retail.example/a");
    send.needApiLoadAuthCode = true;
    int calls = 0;
    // The same counter serves as failure and success callback, so zero at the end shows that
    // neither was called.
    const auto count = [&calls](BackCode, const QString &, const SendArguments &) { ++calls; };
    QObject owner;
    CommonWebUrl::installWebLink(&owner, count, count, send);
    // The waits follow the order of events: request received, reply answered, refusal logged.
    // Checking calls before the refusal is in the log would pass simply because nothing had
    // happened yet.
    ASSERT_TRUE(waitCount(kCodePath, 1));
    ASSERT_TRUE(testkit::waitAnswered(5000, kCodePath));
    ASSERT_TRUE(testkit::waitUntil([this] { return logged.join('\n').contains(QStringLiteral("无效的协议: ftp://retail.example/a, 请检查")); }));
    EXPECT_EQ(calls, 0);
    for (const QString &line : logged)
        EXPECT_FALSE(line.contains(QStringLiteral("ac-5d1f0e9b7c"))) << line.toStdString();
}

TEST_F(CommonWebUrlTest, AFailedCodeFetchStillOpensThePageWithoutACode)
{
    // A refusal with null data takes the failure callback, yet the address still gets version and
    // fromWhere; just the two code parameters are missing.
    cloud.setEnvelope(kCodePath, Json{{"code", "B0001"}, {"msg", "授权失败"}, {"data", nullptr}});
    const Outcome out = prepare(QStringLiteral("https://retail.example/apply"), true);
    ASSERT_TRUE(out.called);
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(out.url, QStringLiteral("https://retail.example/apply?version=1.2.0&fromWhere=qtx"));
    EXPECT_TRUE(out.authCode.isEmpty());
}

// A pair's JSON form is {"k", "v"}, read back leniently.
TEST(UrlOtherKVJson, PairsWriteAndReadTheirKeys)
{
    EXPECT_EQ(UrlOtherKV({QStringLiteral("type"), QStringLiteral("5")}).toJson(), (Json{{"k", "type"}, {"v", "5"}}));
    // Reading does not reject these inputs: the number 12 becomes the text "12", a missing "v"
    // gives an empty string, and an empty object or a null value gives a default pair.
    const struct {
        Json json;
        UrlOtherKV pair;
    } rows[] = {
        {Json{{"k", "id"}, {"v", "12"}}, {QStringLiteral("id"), QStringLiteral("12")}},
        {Json{{"k", "id"}, {"v", 12}}, {QStringLiteral("id"), QStringLiteral("12")}},
        {Json{{"k", "guide"}}, {QStringLiteral("guide"), QString()}},
        {Json::object(), {}},
        {Json(), {}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(UrlOtherKV::fromJson(r.json), r.pair) << r.json.dump();
    const UrlOtherKV back = UrlOtherKV::fromJson(UrlOtherKV{QStringLiteral("type"), QStringLiteral("促销")}.toJson());
    EXPECT_EQ(back, (UrlOtherKV{QStringLiteral("type"), QStringLiteral("促销")}));
}

TEST_F(CommonWebUrlTest, EntriesCarryTheirPairsAndTheDebugFlag)
{
    const QList<UrlOtherKV> type3 = {{QStringLiteral("type"), QStringLiteral("3")}};
    const QList<UrlOtherKV> blanks = {{QString(), QStringLiteral("x")}, {QString(), QStringLiteral("y")}};
    // The tail is matched against the end of the address, so the host before it is not checked.
    // Pairs with an empty key are dropped: blanks gives the same address as no pairs at all. The
    // user agreement ignores the debug flag.
    const struct {
        WebEntrance entrance;
        QList<UrlOtherKV> pairs;
        bool debug;
        const char *tail;
        const char *title;
    } rows[] = {
        {WebEntrance::aiPoster, type3, true, "/aiservice/#/poster/edit?type=3&vconsole=1", "AI海报设计"},
        {WebEntrance::aiPoster, {}, true, "/aiservice/#/poster/edit&vconsole=1", "AI海报设计"},
        {WebEntrance::aiPoster, blanks, false, "/aiservice/#/poster/edit", "AI海报设计"},
        {WebEntrance::aiPoster, blanks, true, "/aiservice/#/poster/edit&vconsole=1", "AI海报设计"},
        {WebEntrance::aiChat, {}, true, "/aiservice/#/chat?vconsole=1", "AI生意助理"},
        {WebEntrance::aiActivity, {}, true, "/aiservice/#/chat?type=activity&vconsole=1", "AI生意助理"},
        {WebEntrance::aiShare, {}, false, "/aiservice/#/operation", "发布抖红朋"},
        {WebEntrance::userAgreement, {}, true, "/license/user-agreement.html", "Velmora用户协议"},
    };
    for (const auto &r : rows) {
        // The builder takes the debug flag from storage, not as an argument, so it has to be saved
        // before each call.
        OtherStorage::saveWebDebugLog(r.debug);
        const CommonWebSend send = CommonWebUrl::_installWebEntranceSend(r.entrance, QString(), r.pairs, std::nullopt);
        EXPECT_TRUE(send.url.endsWith(QString::fromUtf8(r.tail))) << send.url.toStdString();
        EXPECT_EQ(send.title, QString::fromUtf8(r.title));
        EXPECT_EQ(send.entrance, r.entrance);
    }
    // A title that is passed in wins over the entrance's own, which for aiChat would be "AI生意助理"
    // as in the table above.
    const CommonWebSend named = CommonWebUrl::_installWebEntranceSend(WebEntrance::aiChat, QStringLiteral("你好"), {},
                                                                      QStringLiteral("分析"));
    EXPECT_EQ(named.title, QStringLiteral("分析"));
    EXPECT_EQ(named.defMessage, QStringLiteral("你好"));
    EXPECT_FALSE(named.needApiLoadAuthCode);
}

TEST_F(CommonWebUrlTest, EveryCloudRequestCarriesTheUserAgent)
{
    const QString ua = WebUserAgent::httpUserAgent();
    EXPECT_TRUE(ua.startsWith(QString::fromLatin1(WebUserAgent::kDefaultUserAgent) + QStringLiteral(" Origin/")));
    EXPECT_TRUE(ua.contains(QStringLiteral(" QTXOrvane/1.2.0 BuildNumber/10200 ")));
    EXPECT_TRUE(ua.endsWith(QStringLiteral(" Product/retail Device/tablet")));

    // The hook supplies the header for the net layer. The address matters little here: prepare()
    // is called with a code wanted because that sends a request whose header the sandbox records.
    HttpContext::current().userAgent = [] { return WebUserAgent::httpUserAgent(); };
    prepare(QStringLiteral("https://retail.example/apply"), true);
    const auto sent = cloud.lastRequest(kCodePath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(QString::fromStdString(sent->header("User-Agent")), ua);

    // The privacy page's web view controller: nothing laid out, nothing stored.
    std::unique_ptr<QWidget> empty(WebUserAgent::layoutWebView(nullptr));
    EXPECT_EQ(empty->size(), QSize(0, 0));
    WebUserAgent::initAndSaveUserAgent(nullptr);
    EXPECT_EQ(WebUserAgent::httpUserAgent(), ua);
}

} // namespace
