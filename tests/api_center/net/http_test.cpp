/*
 * Sends requests through Http() to the fixture's sandbox cloud and checks both ends: the
 * ResponseData handed to the callback, and what the cloud counted and recorded. A test first tells
 * the cloud how a path is to answer, then sends, then runs the event loop until the callback has
 * come. Tests that claim something does not happen run the loop a little longer before they count.
 * The fixture's cloud, base address and online switch, the client's base options and the captured
 * log are shared state, so paths are numbered and logs are read from a remembered position. The
 * code table and the proxy rule are checked by direct calls, without a cloud.
 */
#include "api_center/net/http.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "net_fixture.h"
#include "sandbox_faults.h"

#include <QElapsedTimer>
#include <QNetworkReply>

using namespace nettest;

namespace {

// For a read: nothing was changed by it, so the clerk is simply told to try again later.
const QString kUnreadable = QStringLiteral("数据解析错误 服务器的应答无法读取，请稍后再试");
// For a post that may change data: the work may already be done, so the clerk is told to check
// before repeating it. Both texts are compared whole, so a change of wording in the client must be
// made here too.
const QString kUnreadableAfterPost = QStringLiteral("数据解析错误 服务器的应答无法读取，可能已处理，请核对后再操作");

// One case of the table: serve prepares the cloud for the path it is given, the other fields are
// what the callback must receive.
struct EnvelopeRow {
    const char *name;
    std::function<void(sandbox::SandboxCloud &, const std::string &)> serve;
    BackCode code;
    QString msg; // a message that must be the start of the answer's message
    Json result;
    // Left out, the whole message is compared. Set to false, the answer must begin with msg and
    // also be longer than it.
    bool exactMsg = true;
};

} // namespace

class HttpEnvelope : public NetFixture {
protected:
    // A read ("…/query/…" paths, which the network stack may send again) or a post that may
    // change data, sent once.
    std::vector<ResponseData> ask(const QString &url, bool read)
    {
        // Shared with the callback, so an answer that comes after the wait has given up still
        // writes to living memory. In that case the returned list is empty, which the callers
        // catch by asserting a size of 1 before they index it.
        auto got = std::make_shared<std::vector<ResponseData>>();
        Http().request(url, [got](const ResponseData &r) { got->push_back(r); }, {.data = Json{{"n", 1}}, .read = read});
        testkit::waitUntil([&] { return !got->empty(); });
        testkit::spin(30); // a second callback, were there one, would come now
        return *got;
    }
};

// Fixes how an envelope turns into a result: a map is handed on as it is, a list goes under
// "list", a bare value under "value", and null becomes an empty map. A failure code drops its
// data, as the A0307 row shows: {"x":1} is sent and an empty map arrives. Codes are matched
// exactly, so a small letter or a trailing blank makes a code unknown.
TEST_F(HttpEnvelope, RepliesBecomeResponseData)
{
    // An empty object and a JSON null are not equal, so the rows with this value also prove that
    // callers get a map they can look keys up in.
    const Json empty = Json::object();
    const std::vector<EnvelopeRow> rows = {
        {"null data", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"00000","msg":"成功","data":null})")); },
         BackCode::success, "成功", empty},
        {"number code 200, int", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":200,"data":5})")); },
         BackCode::success, "", Json::parse(R"({"value":5})")},
        {"list", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"00000","data":[1,2]})")); },
         BackCode::success, "", Json::parse(R"({"list":[1,2]})")},
        {"text", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"00000","data":"abc"})")); },
         BackCode::success, "", Json::parse(R"({"value":"abc"})")},
        {"bool", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"00000","data":true})")); },
         BackCode::success, "", Json::parse(R"({"value":true})")},
        {"real", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"00000","data":2.5})")); },
         BackCode::success, "", Json::parse(R"({"value":2.5})")},
        {"map", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"00000","msg":"ok","data":{"id":7}})")); },
         BackCode::success, "ok", Json::parse(R"({"id":7})")},
        {"known code", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"A0307","msg":"没有商品","data":{"x":1}})")); },
         BackCode::a0307, "没有商品", empty},
        {"lower-case code", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"a0307","msg":"m"})")); },
         BackCode::fail, "m", empty},
        {"unknown code", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"B9999","msg":"未知错误"})")); },
         BackCode::fail, "未知错误", empty},
        {"code with a blank", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"00000 ","msg":"x"})")); },
         BackCode::fail, "x", empty},
        // A post's 2xx answer that does not read leaves it open whether the post was carried out:
        // as a time-out, never as a refusal, and in the client's own words.
        {"html body", [](auto &c, auto &p) { c.setMalformed(p, "<html><body>gateway</body></html>"); },
         BackCode::timeout, kUnreadableAfterPost, empty},
        {"array body", [](auto &c, auto &p) {
             // Valid JSON, but a list at the top has no code to read, so it counts as unreadable
             // just like the HTML page.
             sandbox::Behaviour b;
             b.rawBody = "[1,2,3]";
             c.setBehaviour(p, b);
         },
         BackCode::timeout, kUnreadableAfterPost, empty},
        {"empty body", [](auto &c, auto &p) {
             sandbox::Behaviour b;
             b.rawBody = "";
             c.setBehaviour(p, b);
         },
         BackCode::timeout, kUnreadableAfterPost, empty},
        {"body of a line break", [](auto &c, auto &p) {
             // White space alone is a body with bytes in it that still holds no JSON value.
             sandbox::Behaviour b;
             b.rawBody = " \r\n";
             c.setBehaviour(p, b);
         },
         BackCode::timeout, kUnreadableAfterPost, empty},
        {"status 500", [](auto &c, auto &p) { c.setHttpStatus(p, 500, R"({"code":"00000"})"); }, BackCode::fail,
         "服务不可用，请稍后再试", empty},
        {"status 404", [](auto &c, auto &p) { c.setHttpStatus(p, 404); }, BackCode::fail, "服务不可用，请稍后再试", empty},
        // The request left and what came back does not say whether it was carried out: as a
        // time-out, never as a refusal.
        {"status 502", [](auto &c, auto &p) { c.setHttpStatus(p, 502, "bad gateway"); }, BackCode::timeout,
         "服务不可用，请稍后再试", empty},
        {"status 504", [](auto &c, auto &p) { c.setHttpStatus(p, 504); }, BackCode::timeout,
         "服务不可用，请稍后再试", empty},
        {"connection dropped after the work", [](auto &c, auto &p) {
             // The post arrived before the connection was lost, so its outcome is open and the
             // code is timeout. A refused connection, where nothing arrived, ends as fail instead
             // (see RefusedConnectionGivesTheGeneralFailure).
             c.setHandler(p, sandbox::faults::droppedAfterWork([](const sandbox::RecordedRequest &) {
                              return sandbox::SandboxCloud::ok(Json{{"id", 1}});
                          }));
         },
         BackCode::timeout, "服务不可用，请稍后再试", empty},
        {"failure code, null msg", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"A0400","msg":null})")); },
         BackCode::fail, "", empty},
        {"failure code, no msg", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"B0001"})")); },
         BackCode::fail, "", empty},
        {"known code, no msg", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"A0307"})")); },
         BackCode::a0307, "", empty},
        {"failure code, msg of another type", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"A0307","msg":404})")); },
         BackCode::a0307, "404", empty},
        {"status 201", [](auto &c, auto &p) { c.setHttpStatus(p, 201, R"({"code":"00000"})"); },
         BackCode::timeout, kUnreadableAfterPost, empty},
        {"compliance", [](auto &c, auto &p) { c.setEnvelope(p, Json::parse(R"({"code":"A5602","msg":"内容不合规"})")); },
         BackCode::a5602, "内容不合规", empty},
    };
    // Gives each row a path of its own, so what one row set up on the cloud cannot answer for the
    // next.
    int i = 0;
    for (const EnvelopeRow &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = "/v1/test/envelope/" + std::to_string(i++);
        row.serve(cloud, path);
        const auto got = post(base + QString::fromStdString(path));
        ASSERT_EQ(got.size(), 1u);
        // Compared by name so that a failed row prints the codes in words.
        EXPECT_EQ(enumName(got[0].code), enumName(row.code));
        if (row.exactMsg)
            EXPECT_EQ(got[0].msg, row.msg);
        else
            EXPECT_TRUE(got[0].msg.startsWith(row.msg) && got[0].msg.size() > row.msg.size()) << got[0].msg.toStdString();
        EXPECT_EQ(got[0].result, row.result);
        // The flag in the answer must agree with the function's verdict on the expected code, for
        // successes and failures alike.
        EXPECT_EQ(got[0].isComplianceError, Http::isComplianceError(row.code));
    }
}

// A 200 answer whose body does not read: a read fails, a post that may change data is undecided
// (it reached the cloud, which may have carried it out), sent once either way. The clerk reads
// Chinese words, never the JSON reader's; the log keeps the reader's.
TEST_F(HttpEnvelope, AnswersThatDoNotReadAreTheClientsOwnWords)
{
    using sandbox::faults::Garbled;
    const struct {
        const char *body;
        Garbled how;
    } bodies[] = {
        {"plain text", Garbled::plainText},
        {"html page", Garbled::html},
        {"empty", Garbled::empty},
        {"json cut short", Garbled::cutShort},
    };
    // Counts across both loops, so create and query take turns: "plain text" uses create/0 and
    // query/1, "json cut short" create/6 and query/7.
    int i = 0;
    for (const auto &b : bodies)
        for (const bool read : {false, true}) {
            SCOPED_TRACE(std::string(b.body) + (read ? ", read" : ", create"));
            const std::string path = std::string(read ? "/v1/test/garbled/query/" : "/v1/test/garbled/create/") + std::to_string(i++);
            // Counts how often the work was really done, apart from how often the path was asked.
            // It is atomic so that the handler may count on another thread than the one that reads
            // it here.
            auto stored = std::make_shared<std::atomic<int>>(0);
            cloud.setHandler(path, sandbox::faults::garbledAfterWork(
                                       [stored](const sandbox::RecordedRequest &) {
                                           ++*stored;
                                           return sandbox::SandboxCloud::ok(Json{{"id", 3000000001LL}, {"code", "XS1"}});
                                       },
                                       b.how));
            // Taken before the call, so a log line left by an earlier round cannot satisfy the
            // check at the end.
            const qsizetype logsFrom = capturedLogs().size();
            const auto got = ask(base + QString::fromStdString(path), read);
            ASSERT_EQ(got.size(), 1u);
            // The same body gives two codes: a failed read can simply be asked again, while a
            // create that may have been carried out must not look like a refusal.
            EXPECT_EQ(enumName(got[0].code), enumName(read ? BackCode::fail : BackCode::timeout));
            EXPECT_EQ(got[0].msg, read ? kUnreadable : kUnreadableAfterPost);
            EXPECT_EQ(got[0].result, Json::object());
            EXPECT_EQ(cloud.requestCount(path), 1u);
            EXPECT_EQ(*stored, 1);
            EXPECT_TRUE(capturedLogs().mid(logsFrom).join('\n').contains(QStringLiteral("应答无法读取")));
        }
}

// No answer is set here: the uid comes from what the sandbox already serves for the login path.
TEST_F(HttpEnvelope, PostsTheBodyAsJsonFromAFixture)
{
    const auto got = post(base + "/v1/user/auth/login", Json{{"phone", "13800000000"}});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, BackCode::success);
    EXPECT_EQ(Check::checkIntValue(got[0].result["uid"]), 10001);
    const auto req = cloud.lastRequest("/v1/user/auth/login");
    // The recorded request is optional; without this stop the lines below would read through an
    // empty one.
    ASSERT_TRUE(req);
    EXPECT_EQ(req->method, "POST");
    // Compares parsed values, so key order and spacing in the body do not matter. The content type
    // is checked by its start only, which leaves room for a charset after it.
    EXPECT_EQ(req->json(), Json({{"phone", "13800000000"}}));
    EXPECT_TRUE(req->header("Content-Type").starts_with("application/json"));
}

// An address under the release prefix is not treated as an envelope: the body has neither code nor
// data, yet the call succeeds and the whole body becomes the result.
TEST_F(HttpEnvelope, ReleaseFilesAnswerWholeMapWhateverTheCode)
{
    // Must be set before the post. The function holds the fixture and builds the prefix from base
    // each time it is called.
    HttpContext::current().releaseFilesPrefix = [this] { return base + "/retail/electron/"; };
    cloud.setEnvelope("/retail/electron/latest", Json::parse(R"({"version":"2.0.1","msg":"新版本"})"));
    const auto got = post(base + "/retail/electron/latest");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, BackCode::success);
    EXPECT_EQ(got[0].msg, "新版本");
    EXPECT_EQ(got[0].result["version"], "2.0.1");
}

// Whole codes are compared, not their beginnings: "A0230" and "A02301" differ by one last digit
// and give different values. A text that matches nothing, the empty one included, gives fail.
TEST(HttpCodes, ServerCodeTableIsExact)
{
    EXPECT_EQ(Http::_needApartSpecialErrorResponseCode("408"), BackCode::timeout);
    EXPECT_EQ(Http::_needApartSpecialErrorResponseCode("A02301"), BackCode::a02301);
    EXPECT_EQ(Http::_needApartSpecialErrorResponseCode("A0230"), BackCode::a0230);
    EXPECT_EQ(Http::_needApartSpecialErrorResponseCode("60112"), BackCode::t60112);
    EXPECT_EQ(Http::_needApartSpecialErrorResponseCode("00024"), BackCode::t00024);
    EXPECT_EQ(Http::_needApartSpecialErrorResponseCode("00000"), BackCode::fail); // success is decided before
    EXPECT_EQ(Http::_needApartSpecialErrorResponseCode(""), BackCode::fail);
    // Walks the whole enum by number, which needs its values to run from 0 without gaps. The fixed
    // total makes an added or lost compliance code show up even if nobody wrote a check for it, so
    // the number has to be changed along with the list.
    int compliance = 0;
    for (size_t i = 0; i < enumCount<BackCode>(); ++i)
        compliance += Http::isComplianceError(static_cast<BackCode>(i)) ? 1 : 0;
    EXPECT_EQ(compliance, 10);
    EXPECT_TRUE(Http::isComplianceError(BackCode::a9001));
    EXPECT_FALSE(Http::isComplianceError(BackCode::fail));
    EXPECT_FALSE(Http::isComplianceError(BackCode::t00024));
}

// A hostile or broken server: answers nested far deeper than any record.
TEST_F(HttpEnvelope, DeeplyNestedAnswersFailQuickly)
{
    // Builds maps and lists in turn, the outermost a map, and closes them in reverse order. With
    // depth 2 and leaf "1" the text is {"a":[1]}. A map level takes 6 characters and a list level
    // 2, so reserving 6 for each level is enough.
    const auto nested = [](int depth, const std::string &leaf) {
        std::string s;
        s.reserve(size_t(depth) * 6 + leaf.size());
        for (int i = 0; i < depth; ++i)
            s += i % 2 ? "[" : "{\"a\":";
        s += leaf;
        for (int i = depth - 1; i >= 0; --i)
            s += i % 2 ? "]" : "}";
        return s;
    };
    // The console switch outlives a single test, so its state is kept and put back straight after
    // each call, before an assertion can leave the function.
    const bool console = MineLogUtil::consoleEnabled();
    int i = 0;
    for (const bool consoleOn : {false, true})
        for (const int depth : {1000, 100000})
            for (const bool inData : {false, true}) {
                SCOPED_TRACE(std::to_string(depth) + (inData ? " inside data" : " at the top")
                             + (consoleOn ? ", console on" : ", console off"));
                const std::string deep = nested(depth, "1");
                sandbox::Behaviour b;
                // The nesting is tried as the whole body and as the data of an otherwise good
                // envelope, so a success code in front must not let the answer through.
                b.rawBody = inData ? R"({"code":"00000","msg":"成功","data":)" + deep + "}" : deep;
                const std::string path = "/v1/test/deep/" + std::to_string(i++);
                cloud.setBehaviour(path, b);
                MineLogUtil::setConsoleEnabled(consoleOn);
                const qsizetype logsFrom = capturedLogs().size();
                QElapsedTimer t;
                t.start();
                // Asked as a read, hence fail and kUnreadable below; a post would end as timeout
                // with the other text.
                const auto got = ask(base + QString::fromStdString(path), true);
                const qint64 ms = t.elapsed();
                MineLogUtil::setConsoleEnabled(console);
                ASSERT_EQ(got.size(), 1u);
                EXPECT_EQ(got[0].code, BackCode::fail);
                // The program's one JSON reader stops at its depth bound (its build recurses): the
                // log says so, the clerk reads the client's own words.
                EXPECT_EQ(got[0].msg, kUnreadable);
                EXPECT_TRUE(capturedLogs().mid(logsFrom).join('\n').contains(QStringLiteral("JSON nested deeper than ")));
                EXPECT_EQ(got[0].result, Json::object());
                // The time includes the 30 ms that ask() keeps waiting after the answer.
                EXPECT_LT(ms, 2000);
            }
    // A nesting well inside the bound still reads.
    cloud.setBehaviour("/v1/test/deep/ok", [&] {
        sandbox::Behaviour b;
        // The leaf is a list holding a string full of closing brackets. A depth count that took
        // brackets inside strings for real ones would go wrong here. The 200 levels, the leaf's
        // list and the envelope make 202. The outermost level is a map, so its key "a" is found
        // directly in the result.
        b.rawBody = R"({"code":"00000","data":)" + nested(200, "[\"]]]}}}\"]") + "}";
        return b;
    }());
    const auto got = post(base + "/v1/test/deep/ok");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, BackCode::success);
    EXPECT_TRUE(got[0].result.contains("a"));
}

class HttpRoad : public NetFixture {};

TEST_F(HttpRoad, OfflineSendsNothing)
{
    // The client must see this before it sends: the callback still comes, with a failure, but the
    // cloud's count over all paths stays 0.
    online = false;
    const auto got = post(base + "/v1/user/auth/login");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, BackCode::fail);
    EXPECT_EQ(got[0].msg, "网络不稳定，请检查您的网络");
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(), 0u);
}

TEST_F(HttpRoad, LateAnswerAfterTimeOutIsIgnored)
{
    const qsizetype from = capturedLogs().size();
    // With the answer held for 2500 ms, the time-out at 1000 ms comes first by a wide margin.
    Http().baseOptions().receiveTimeoutMs = 1000;
    auto hits = std::make_shared<std::atomic<int>>(0);
    // The handler is kept by the cloud, which lives longer than this function's locals, so it
    // holds the counter by shared ownership.
    cloud.setHandler("/v1/test/slow", [hits](const sandbox::RecordedRequest &) {
        ++*hits;
        return sandbox::SandboxCloud::ok(Json{{"late", true}});
    });
    cloud.setDelay("/v1/test/slow", 2500);
    auto got = std::make_shared<std::vector<ResponseData>>();
    QElapsedTimer t;
    t.start();
    qint64 at = 0;
    Http().request(base + "/v1/test/slow", [got, &t, &at](const ResponseData &r) {
        got->push_back(r);
        at = t.elapsed();
    });
    ASSERT_TRUE(testkit::waitUntil([&] { return !got->empty(); }, 5000));
    // The post was not cancelled: the server answers, late, and that answer reaches the client,
    // which drops it.
    EXPECT_TRUE(testkit::waitUntil([&] { return hits->load() == 1; }, 6000));
    // Waiting for this line matters: only once the late answer has been dropped does a count of
    // one callback prove that it was not delivered as a second.
    EXPECT_TRUE(testkit::waitUntil([&] { return capturedLogs().mid(from).join('\n').contains("/v1/test/slow)超时后的应答已丢弃"); }, 6000));
    ASSERT_EQ(got->size(), 1u);
    EXPECT_EQ((*got)[0].code, BackCode::timeout);
    EXPECT_EQ((*got)[0].msg, "请求超时");
    // The 50 ms below the time-out allow for timer coarseness; the upper bound stays under the
    // server's 2500 ms.
    EXPECT_GE(at, 950);
    EXPECT_LT(at, 2400); // before the server answers
}

// Each call times out at its own time: a later call with a shorter time-out ends first, and the
// earlier one still ends at its own.
TEST_F(HttpRoad, EachCallTimesOutAtItsOwnTime)
{
    auto hits = std::make_shared<std::atomic<int>>(0);
    cloud.setHandler("/v1/test/slow", [hits](const sandbox::RecordedRequest &) {
        ++*hits;
        return sandbox::SandboxCloud::ok(Json{{"late", true}});
    });
    cloud.setDelay("/v1/test/slow", 5000);
    QElapsedTimer t;
    t.start();
    struct Ended {
        int calls = 0;
        BackCode code = BackCode::success;
        qint64 at = 0;
    };
    Ended longer, shorter;
    // The time-out is shared by all calls and set anew before each. The second call's 1000 ms must
    // not shorten the first one's 3000 ms, so each call has to keep the value it was sent with.
    const auto send = [&](int timeoutMs, Ended &ended) {
        Http().baseOptions().receiveTimeoutMs = timeoutMs;
        Http().request(base + "/v1/test/slow", [&ended, &t](const ResponseData &r) {
            ++ended.calls;
            ended.code = r.code;
            ended.at = t.elapsed();
        });
    };
    send(3000, longer); // whole seconds
    send(1000, shorter);
    ASSERT_TRUE(testkit::waitUntil([&] { return longer.calls > 0; }, 9000));
    // The server does answer both, late; a loaded machine may take a while to get there.
    EXPECT_TRUE(testkit::waitUntil([&] { return hits->load() == 2; }, 9000));
    // Gives both late answers time to come back; a client that delivered them would raise a call
    // count to 2.
    testkit::spin(300);
    EXPECT_EQ(shorter.calls, 1);
    EXPECT_EQ(longer.calls, 1);
    EXPECT_EQ(shorter.code, BackCode::timeout);
    EXPECT_EQ(longer.code, BackCode::timeout);
    EXPECT_GE(shorter.at, 950);
    EXPECT_LT(shorter.at, 2400);
    EXPECT_GE(longer.at, 2950);
    EXPECT_LT(longer.at, 4900); // before the server answers
}

TEST_F(HttpRoad, CancelledRequestNeverCallsBack)
{
    // Holds the answer back long enough for the cancel to fall between the request's arrival and
    // its reply.
    cloud.setDelay("/v1/user/auth/login", 400);
    int calls = 0;
    auto token = std::make_shared<CancelToken>();
    Http().request(base + "/v1/user/auth/login", [&](const ResponseData &) { ++calls; }, {.cancelToken = token});
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/user/auth/login") == 1; }));
    token->cancel();
    // A token already cancelled stops the next request before it leaves.
    Http().request(base + "/v1/corporation/list", [&](const ResponseData &) { ++calls; }, {.cancelToken = token});
    // Twice the delay, so the held answer has had time to return before the callbacks are counted.
    testkit::spin(800);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(cloud.requestCount("/v1/corporation/list"), 0u);
}

// A page that goes away in the same turn it asked (a tap and at once a close): nothing leaves.
TEST_F(HttpRoad, CancelledBeforeItLeftNeverReachesTheCloud)
{
    int calls = 0;
    auto token = std::make_shared<CancelToken>();
    Http().request(base + "/v1/corporation/list", [&](const ResponseData &) { ++calls; }, {.cancelToken = token});
    // Cancelled before the event loop has run again, while the request has not yet gone out.
    token->cancel();
    // A later request on the same connection shows when the cancelled one would have arrived.
    bool later = false;
    Http().request(base + "/v1/user/auth/login", [&](const ResponseData &) { later = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return later; }));
    testkit::spin(200);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(cloud.requestCount("/v1/corporation/list"), 0u);
}

// An exception from a page must not escape into the event loop, nor be taken for a failed request
// and reported to the same callback again. Its text must reach the log.
TEST_F(HttpRoad, ThrowingCallbackIsCalledOnceAndLogged)
{
    auto calls = std::make_shared<int>(0);
    Http().request(base + "/v1/user/auth/login", [calls](const ResponseData &) {
        ++*calls;
        throw std::runtime_error("page went away");
    });
    testkit::waitUntil([&] { return *calls > 0; });
    testkit::spin(200);
    EXPECT_EQ(*calls, 1);
    EXPECT_TRUE(capturedLogs().join('\n').contains("page went away"));
}

TEST_F(HttpRoad, RefusedConnectionGivesTheGeneralFailure)
{
    // Nothing listens any more, so the post cannot have been carried out and plain fail is the
    // right answer, not timeout.
    cloud.stop();
    const auto got = post(base + "/v1/user/auth/login");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, BackCode::fail);
    EXPECT_EQ(got[0].msg, "服务不可用，请稍后再试");
}

// The cloud's refusal without a text hands on none; the log says what came.
TEST_F(HttpRoad, FailureWithoutTextIsLoggedWithItsStatusAndCode)
{
    const qsizetype from = capturedLogs().size();
    // Reads the log afresh at each use, from the position where this test began.
    const auto logs = [from] { return capturedLogs().mid(from).join('\n'); };
    cloud.setEnvelope("/v1/test/nomsg", Json::parse(R"({"code":"A0400","msg":""})"));
    auto got = post(base + "/v1/test/nomsg");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, "");
    EXPECT_TRUE(logs().contains("/v1/test/nomsg)失败，应答没有提示信息：HTTP 200，code A0400")) << logs().toStdString();
    cloud.setHttpStatus("/v1/test/down", 502, "<html>bad gateway</html>");
    got = post(base + "/v1/test/down");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, "服务不可用，请稍后再试");
    EXPECT_TRUE(logs().contains(",502,")) << logs().toStdString();
}

TEST_F(HttpRoad, ParallelRequestsEachAnswerOnce)
{
    // Delays the odd calls only, so the answers come back in another order than the requests were
    // sent.
    cloud.setDelay("/v1/corporation/list", 200);
    std::vector<int> calls(8, 0);
    for (int i = 0; i < 8; ++i)
        Http().request(base + (i % 2 ? "/v1/corporation/list" : "/v1/user/auth/login"),
                       [&calls, i](const ResponseData &r) { calls[i] += r.code == BackCode::success ? 1 : 100; });
    testkit::waitUntil([&] { return std::all_of(calls.begin(), calls.end(), [](int c) { return c > 0; }); });
    testkit::spin(100);
    EXPECT_EQ(calls, std::vector<int>(8, 1));
}

// An answered post lets go of its callback (and what that holds) and, by the time the next post
// ends, of its reply: a run of posts keeps at most the last one.
TEST_F(HttpRoad, AnsweredPostsLetGoOfWhatTheyHold)
{
    cloud.setEnvelope("/v1/test/held", sandbox::SandboxCloud::ok(Json{{"n", 1}}));
    const auto repliesLeft = [] {
        int n = 0;
        for (const QNetworkReply *r : Http().manager()->findChildren<QNetworkReply *>())
            n += r->url().path() == QLatin1String("/v1/test/held");
        return n;
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto held = std::make_shared<int>(i);
        const std::weak_ptr<int> watch = held;
        bool answered = false;
        Http().request(base + "/v1/test/held", [held = std::move(held), &answered](const ResponseData &r) {
            answered = r.code == BackCode::success;
        });
        ASSERT_TRUE(testkit::waitUntil([&] { return answered; }));
        EXPECT_TRUE(watch.expired());
        EXPECT_LE(repliesLeft(), 1);
    }
}

TEST(HttpProxy, UsedOnlyWhenSwitchedOnWithAddressAndPort)
{
    EXPECT_FALSE(Http::_proxyFor({0, "10.0.0.2", "8888"}));
    EXPECT_FALSE(Http::_proxyFor({1, "", "8888"}));
    EXPECT_FALSE(Http::_proxyFor({1, "10.0.0.2", ""}));
    const auto p = Http::_proxyFor({1, "10.0.0.2", "8888"});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(p->hostName(), "10.0.0.2");
    EXPECT_EQ(p->port(), 8888);
    // Any address and port text counts; one that is no port number leads nowhere.
    for (const char *port : {"abc", "70000"}) {
        SCOPED_TRACE(port);
        const auto q = Http::_proxyFor({1, "10.0.0.2", port});
        ASSERT_TRUE(q);
        EXPECT_EQ(q->port(), 0);
    }
}
