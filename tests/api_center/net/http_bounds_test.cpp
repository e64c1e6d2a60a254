// What an answer may not do: send the client (and its tokens) to another host; and a large one
// is read whole.
#include "net_fixture.h"

#include <QTemporaryDir>
#include <QThread>

using namespace nettest;

namespace {

constexpr const char *kBoundsPath = "/v1/goods/list";

class HttpBounds : public NetFixture {
protected:
    // A second server on another loopback address: a host that is not the cloud's.
    sandbox::SandboxCloud other;
    std::string otherUrl(const std::string &path) const { return "http://127.0.0.2:" + std::to_string(other.port()) + path; }
};

TEST_F(HttpBounds, RedirectsAreNotFollowedAndCarryNoCredentials)
{
    ASSERT_TRUE(other.start(0, "127.0.0.2"));
    other.setData("/v1/steal", Json{{"stolen", 1}});
    for (const int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        other.clearRequests();
        // To another host, and to the cloud itself: an answer is never taken from where a redirect points.
        for (const std::string &to : {otherUrl("/v1/steal"), cloud.baseUrl() + "/v1/shop/list"}) {
            SCOPED_TRACE(to);
            cloud.setRedirect(kBoundsPath, to, status);
            const auto got = post(base + kBoundsPath, Json{{"page", 1}});
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].code, BackCode::fail);
            EXPECT_EQ(got[0].msg, QStringLiteral("服务不可用，请稍后再试"));
            EXPECT_EQ(got[0].result, Json::object());
        }
        EXPECT_EQ(other.requestCount(), 0u) << "nothing, no token, no device code, reached the other host";
    }
    EXPECT_EQ(cloud.requestCount("/v1/shop/list"), 0u);

    // A download and a form upload the same way. (Code the program runs follows a move to https,
    // without our credentials: the download route's tests.)
    QTemporaryDir dir;
    cloud.setRedirect("/files/report.xlsx", otherUrl("/files/report.xlsx"));
    other.setFile("/files/report.xlsx", "moved bytes");
    std::vector<ResponseData> got;
    Http().download(base + "/files/report.xlsx", dir.filePath("report.xlsx"), [&](const ResponseData &r) { got.push_back(r); });
    ASSERT_TRUE(testkit::waitUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got[0].code, BackCode::fail);
    EXPECT_FALSE(QFile::exists(dir.filePath("report.xlsx")));
    EXPECT_EQ(other.requestCount(), 0u);
    const QString upload = dir.filePath("a.txt");
    {
        QFile f(upload);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc");
    }
    cloud.setRedirect("/v1/object/upload", otherUrl("/v1/steal"), 307);
    got.clear();
    Http().uploadFile(base + "/v1/object/upload", {upload}, [&](const ResponseData &r) { got.push_back(r); });
    ASSERT_TRUE(testkit::waitUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got[0].code, BackCode::fail);
    EXPECT_EQ(other.requestCount(), 0u);
}

// A valid envelope of at least that many bytes.
std::string boundsEnvelope(size_t bytes)
{
    std::string big = R"({"code":"00000","msg":"成功","data":{"rows":[)";
    const std::string row = R"({"name":"有机菠菜有机菠菜有机菠菜有机菠菜","qty":12345},)";
    while (big.size() < bytes)
        big += row;
    big += R"({"name":"end","qty":0}]}})";
    return big;
}

// A 4 MiB answer of goods rows ending in {"name":"end"}: long enough to be read on the worker.
std::string fourMebibyteRows()
{
    std::string big = R"({"code":"00000","msg":"成功","data":{"rows":[)";
    while (big.size() < 4u * 1024 * 1024)
        big += R"({"name":"有机菠菜","qty":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16]},)";
    big += R"({"name":"end"}]}})";
    return big;
}

TEST_F(HttpBounds, AnswerOfAnySizeReadsWhole)
{
    const std::string body = boundsEnvelope(17u * 1024 * 1024);
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "with a length");
        sandbox::Behaviour b;
        b.rawBody = body;
        b.chunked = chunked;
        cloud.setBehaviour(kBoundsPath, b);
        const auto got = post(base + kBoundsPath, Json::object(), 20000);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].code, BackCode::success) << got[0].msg.toStdString();
        EXPECT_EQ(got[0].result["rows"].back()["name"], "end");
    }
}

TEST_F(HttpBounds, LargeAnswerReadsOffTheUiThread)
{
    // Over the size read on a worker thread, brackets inside a text that are only text.
    std::string big = R"({"code":"00000","msg":"成功","data":{"rows":[)";
    while (big.size() < 1024u * 1024)
        big += R"({"name":"有机菠菜","qty":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16]},)";
    big += R"({"name":"end"}],"deep":")" + std::string(300000, '[') + R"("}})";
    sandbox::Behaviour b;
    b.rawBody = big;
    cloud.setBehaviour(kBoundsPath, b);
    const auto got = post(base + kBoundsPath, Json::object(), 20000);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, BackCode::success) << got[0].msg.toStdString();
    EXPECT_EQ(got[0].result["rows"].back()["name"], "end");
    EXPECT_EQ(got[0].result["deep"].get<std::string>().size(), 300000u);
}

TEST_F(HttpBounds, AnswersArrivingWhileALargeOneIsReadWaitTheirTurn)
{
    const std::string big = fourMebibyteRows();
    sandbox::Behaviour large;
    large.rawBody = big;
    large.delayMs = 200;
    cloud.setBehaviour(kBoundsPath, large);
    // The small answers leave the cloud after the large one, one after the other.
    for (const auto &[path, delay] : {std::pair{"/v1/shop/list", 500}, std::pair{"/v1/unit/list", 800}}) {
        sandbox::Behaviour small;
        small.envelope = Json{{"code", "00000"}, {"msg", "成功"}, {"data", Json{{"path", path}}}};
        small.delayMs = delay;
        cloud.setBehaviour(path, small);
    }
    std::vector<std::string> order;
    const auto ask = [&](const char *path) {
        Http().request(base + QString::fromLatin1(path), [&order, path](const ResponseData &r) {
            EXPECT_EQ(r.code, BackCode::success) << path << " " << r.msg.toStdString();
            order.emplace_back(path);
        });
    };
    ask(kBoundsPath);
    ask("/v1/shop/list");
    ask("/v1/unit/list");
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount() >= 3; }));
    // A busy UI thread: all three answers are in before it reads the first, which then goes to
    // the worker while the two small ones are taken at once.
    QThread::msleep(1500);
    ASSERT_TRUE(testkit::waitUntil([&] { return order.size() == 3; }, 20000));
    EXPECT_EQ(order, (std::vector<std::string>{kBoundsPath, "/v1/shop/list", "/v1/unit/list"}));

    // Once the queue is empty, an answer goes straight on.
    order.clear();
    ask("/v1/shop/list");
    ASSERT_TRUE(testkit::waitUntil([&] { return order.size() == 1; }));
}

TEST_F(HttpBounds, ACancelledLargeAnswerLetsTheNextOnesGoOn)
{
    const std::string big = fourMebibyteRows();
    sandbox::Behaviour large;
    large.rawBody = big;
    cloud.setBehaviour(kBoundsPath, large);
    sandbox::Behaviour small;
    small.delayMs = 300;
    small.envelope = Json{{"code", "00000"}, {"msg", "成功"}, {"data", Json::object()}};
    cloud.setBehaviour("/v1/shop/list", small);
    bool largeCalled = false;
    std::vector<ResponseData> got;
    const auto token = std::make_shared<CancelToken>();
    Http().request(base + kBoundsPath, [&](const ResponseData &) { largeCalled = true; }, {.cancelToken = token});
    Http().request(base + "/v1/shop/list", [&](const ResponseData &r) { got.push_back(r); });
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount() >= 2; }));
    QThread::msleep(1000);
    // Both answers are taken (the large one's reading starts, the small one waits behind it);
    // then the large one is cancelled.
    QCoreApplication::sendPostedEvents();
    token->cancel();
    ASSERT_TRUE(testkit::waitUntil([&] { return !got.empty(); }));
    EXPECT_FALSE(largeCalled);
}

} // namespace
