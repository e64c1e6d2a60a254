// A slow cloud that answers every call within the time-out: however many calls are asked of it at
// once, none is told "请求超时", and a post waiting for its turn reaches the cloud once. The
// client's time-out is scaled down with the answers (30 s and 8 s become 3 s and 0.8 s), so the
// proportions of a real burst hold: more calls than the host's connections can carry within one
// time-out.
#include "api_center/net/open_calls.h"
#include "net_fixture.h"

#include <QElapsedTimer>
#include <chrono>

using namespace nettest;

namespace {

const QString kSlowTimeout = QStringLiteral("请求超时");

struct Asked {
    std::vector<ResponseData> got;
    qint64 answeredAfterMs = -1;
};

} // namespace

class SlowCloud : public NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        // Whole seconds: the client reads its time-out so.
        Http().baseOptions().receiveTimeoutMs = testkit::stretched(3000);
    }
    void TearDown() override
    {
        cloud.setAnswerHold(0);
        NetFixture::TearDown();
    }

    // n calls asked in one go, the last of them a post that creates; each one's answers and when
    // it came, from the moment all were asked.
    std::vector<std::shared_ptr<Asked>> askAtOnce(int n, const std::string &readPath, const std::string &createPath,
                                                  int waitMs)
    {
        std::vector<std::shared_ptr<Asked>> asked;
        QElapsedTimer since;
        since.start();
        for (int i = 0; i < n; ++i) {
            auto a = std::make_shared<Asked>();
            asked.push_back(a);
            const bool create = i == n - 1;
            const ResponseCallback done = [a, since](const ResponseData &r) {
                a->got.push_back(r);
                a->answeredAfterMs = since.elapsed();
            };
            if (create)
                Http().request(base + QString::fromStdString(createPath), done, {.data = Json{{"total_amt", 2.0}}});
            else
                Http().request(base + QString::fromStdString(readPath), done, {.data = Json{{"page", i}}, .read = true});
        }
        EXPECT_TRUE(testkit::waitUntil([] { return HttpCalls::open() == 0; }, waitMs));
        testkit::spin(50); // a second post, were there one, would reach the sandbox now
        return asked;
    }
};

TEST_F(SlowCloud, EveryCallAnsweredInTimeIsTakenAndACreateIsSentOnce)
{
    const struct {
        const char *burst;
        int calls;
        int holdMs;
    } bursts[] = {
        {"frame loads, 8 s answers of 30", 24, 800},
        {"40 calls, 12 s answers of 30", 40, 1200},
    };
    int round = 0;
    for (const auto &burst : bursts) {
        SCOPED_TRACE(burst.burst);
        const std::string read = "/v1/slow/read/" + std::to_string(round);
        const std::string create = "/v1/slow/create/" + std::to_string(round++);
        cloud.setData(read, {{"list", Json::array()}});
        cloud.setData(create, {{"id", 77}});
        const int hold = testkit::stretched(burst.holdMs);
        cloud.setAnswerHold(hold);
        const int waves = (burst.calls + 5) / 6;
        const auto asked = askAtOnce(burst.calls, read, create, waves * hold + testkit::stretched(10000));
        int timedOut = 0;
        for (int i = 0; i < burst.calls; ++i) {
            ASSERT_EQ(asked[i]->got.size(), 1u) << "call " << i;
            const ResponseData &r = asked[i]->got[0];
            timedOut += r.msg == kSlowTimeout;
            EXPECT_EQ(r.code, BackCode::success) << "call " << i << ": " << r.msg.toStdString() << " after "
                                                 << asked[i]->answeredAfterMs << " ms";
        }
        EXPECT_EQ(timedOut, 0);
        EXPECT_EQ(cloud.requestCount(create), 1u);
        EXPECT_EQ(cloud.requestCount(read), size_t(burst.calls - 1));
        EXPECT_EQ(asked.back()->got[0].result.value("id", 0), 77);
        // The burst took longer than one time-out: the last calls were asked well before it ended.
        EXPECT_GT(asked.back()->answeredAfterMs, testkit::stretched(3000));
    }
}

// A cloud slower than the time-out: every call ends at its own time-out as "请求超时", a time-out
// after it was handed to the host. The calls waiting for a connection go when the calls before
// them end, and then wait out a time-out of their own; the post among them reaches the cloud once.
TEST_F(SlowCloud, EachCallOfASlowHostEndsAtItsOwnTimeOut)
{
    const int timeout = testkit::stretched(3000);
    const struct {
        const char *cloud;
        int holdMs;
    } clouds[] = {
        {"answers after the time-out", timeout + testkit::stretched(1500)},
        {"never answers", 10 * timeout},
    };
    constexpr int kCalls = 8; // one wave of six, then two
    int round = 0;
    for (const auto &c : clouds) {
        SCOPED_TRACE(c.cloud);
        const std::string read = "/v1/slow/late/read/" + std::to_string(round);
        const std::string create = "/v1/slow/late/create/" + std::to_string(round++);
        cloud.setData(read, {{"list", Json::array()}});
        cloud.setData(create, {{"id", 78}});
        cloud.setAnswerHold(c.holdMs);
        const auto asked = askAtOnce(kCalls, read, create, 2 * timeout + testkit::stretched(10000));
        for (int i = 0; i < kCalls; ++i) {
            ASSERT_EQ(asked[i]->got.size(), 1u) << "call " << i;
            const ResponseData &r = asked[i]->got[0];
            EXPECT_EQ(r.code, BackCode::timeout) << "call " << i;
            EXPECT_EQ(r.msg, kSlowTimeout) << "call " << i;
            const int wave = i < 6 ? 1 : 2;
            EXPECT_GE(asked[i]->answeredAfterMs, wave * timeout - 50) << "call " << i;
            EXPECT_LT(asked[i]->answeredAfterMs, (wave + 1) * timeout) << "call " << i;
        }
        EXPECT_EQ(cloud.requestCount(create), 1u); // the post, which waited for the first wave
        Http().manager()->clearConnectionCache();
    }
}

// A call cancelled while it waits for its turn never leaves, and the others are not held up by it.
TEST_F(SlowCloud, ACallCancelledWhileWaitingIsNeverSent)
{
    const std::string read = "/v1/slow/cancel/read";
    const std::string create = "/v1/slow/cancel/create";
    cloud.setData(read, {{"list", Json::array()}});
    cloud.setData(create, {{"id", 79}});
    cloud.setAnswerHold(testkit::stretched(500));
    std::vector<std::shared_ptr<Asked>> asked;
    const auto token = std::make_shared<CancelToken>();
    for (int i = 0; i < 8; ++i) {
        auto a = std::make_shared<Asked>();
        asked.push_back(a);
        const ResponseCallback done = [a](const ResponseData &r) { a->got.push_back(r); };
        if (i == 6)
            Http().request(base + QString::fromStdString(create), done, {.cancelToken = token, .data = Json{{"total_amt", 2.0}}});
        else
            Http().request(base + QString::fromStdString(read), done, {.data = Json{{"page", i}}, .read = true});
    }
    token->cancel();
    ASSERT_TRUE(testkit::waitUntil([] { return HttpCalls::open() == 0; }, testkit::stretched(8000)));
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount(create), 0u);
    EXPECT_EQ(cloud.requestCount(read), 7u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(asked[i]->got.size(), i == 6 ? 0u : 1u) << "call " << i;
}
