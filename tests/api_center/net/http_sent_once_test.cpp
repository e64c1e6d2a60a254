// A post whose connection closes before one byte of answer reaches the cloud once: the network
// stack would send it again by itself, and the cloud may already have done the work.
#include "api_center/net/open_calls.h"
#include "net_fixture.h"
#include "sandbox_faults.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>

using namespace nettest;

namespace {

enum class SentAs { post, form, read };

const char *sentAsName(SentAs s)
{
    switch (s) {
    case SentAs::post: return "post";
    case SentAs::form: return "form";
    case SentAs::read: return "read";
    }
    return "";
}

} // namespace

class SentOnce : public NetFixture {
protected:
    QTemporaryDir dir;

    QString formFile()
    {
        const QString path = dir.filePath(QStringLiteral("sheet.xlsx"));
        QFile f(path);
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write(QByteArray(64 * 1024, 'x'));
        return path;
    }

    std::vector<ResponseData> send(SentAs as, const QString &url)
    {
        auto got = std::make_shared<std::vector<ResponseData>>();
        const ResponseCallback done = [got](const ResponseData &r) { got->push_back(r); };
        switch (as) {
        case SentAs::post: Http().request(url, done, {.data = Json{{"total_amt", 12.5}}}); break;
        case SentAs::read: Http().request(url, done, {.data = Json{{"page", 1}}, .read = true}); break;
        case SentAs::form: Http().uploadFile(url, {formFile()}, done); break;
        }
        testkit::waitUntil([&] { return !got->empty() && HttpCalls::open() == 0; });
        testkit::spin(50); // a re-send, were there one, would reach the sandbox now
        return *got;
    }
};

TEST_F(SentOnce, AConnectionClosedUnansweredSendsAPostOnce)
{
    std::atomic<int> worked{0};
    const sandbox::faults::Handler work = [&worked](const sandbox::RecordedRequest &) {
        ++worked;
        return sandbox::SandboxCloud::ok({{"id", 9}});
    };
    const struct {
        const char *when;
        sandbox::Unanswered how;
        bool afterWork;
    } closes[] = {
        {"FIN after the work", sandbox::Unanswered::closed, true},
        {"RST after the work", sandbox::Unanswered::reset, true},
        {"FIN before the work", sandbox::Unanswered::closed, false},
        {"RST before the work", sandbox::Unanswered::reset, false},
    };
    int i = 0;
    for (const auto &close : closes) {
        for (const bool reused : {false, true}) {
            for (const SentAs as : {SentAs::post, SentAs::form, SentAs::read}) {
                SCOPED_TRACE(std::string(close.when) + (reused ? ", reused connection, " : ", fresh connection, ")
                             + sentAsName(as));
                const std::string path = "/v1/bill/sent/once/" + std::to_string(i++);
                if (close.afterWork) {
                    cloud.setHandler(path, sandbox::faults::closedAfterWork(work, close.how));
                } else {
                    sandbox::Behaviour b;
                    b.handler = work;
                    b.closeBeforeWork = close.how;
                    cloud.setBehaviour(path, b);
                }
                Http().manager()->clearConnectionCache();
                if (reused) { // a connection that has answered before and is kept alive
                    ASSERT_EQ(send(SentAs::read, base + "/v1/sandbox/ping").at(0).code, BackCode::success);
                }
                const int workedBefore = worked;
                const auto got = send(as, base + QString::fromStdString(path));
                ASSERT_EQ(got.size(), 1u);
                // Not a refusal: the cloud may have carried it out.
                EXPECT_EQ(enumName(got[0].code), enumName(BackCode::timeout));
                EXPECT_EQ(got[0].msg, QStringLiteral("服务不可用，请稍后再试"));
                if (as == SentAs::read) {
                    // The same close has the stack send a read again by itself, as it did every post.
                    EXPECT_GE(cloud.requestCount(path), 2u);
                } else {
                    EXPECT_EQ(cloud.requestCount(path), 1u);
                    EXPECT_EQ(worked - workedBefore, close.afterWork ? 1 : 0);
                }
            }
        }
    }
}

// The body that refuses a second sending still goes whole the first time, on a fresh and on a
// kept-alive connection, and a second post of the same call site is a post of its own.
TEST_F(SentOnce, ABodySentOnceArrivesWhole)
{
    std::string big(300 * 1024, 'a');
    for (size_t k = 0; k < big.size(); k += 97)
        big[k] = char('a' + k % 26);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto got = post(base + "/v1/sandbox/ping", Json{{"note", big}, {"round", round}});
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].code, BackCode::success);
        const auto req = cloud.lastRequest("/v1/sandbox/ping");
        ASSERT_TRUE(req);
        EXPECT_EQ(req->json(), (Json{{"note", big}, {"round", round}}));
    }
    EXPECT_EQ(cloud.requestCount("/v1/sandbox/ping"), 2u);
}

// A post never goes on a connection kept alive from an earlier call: the server may have closed
// that one idle just as the post went out (on a busy till its close is still on the way), and the
// post would end unanswered without ever reaching the cloud. Right after a read, and right after
// another post, each post and each form reaches the cloud once and is answered.
TEST_F(SentOnce, APostGoesOnAConnectionOfItsOwn)
{
    sandbox::Behaviour closedIdle;
    closedIdle.closedWhenKeptAlive = true;
    closedIdle.envelope = sandbox::SandboxCloud::ok({{"id", 9}});
    const std::string path = "/v1/bill/kept/alive";
    cloud.setBehaviour(path, closedIdle);
    const QString url = base + QString::fromStdString(path);
    ASSERT_EQ(send(SentAs::read, base + "/v1/sandbox/ping").at(0).code, BackCode::success);
    size_t sent = 0;
    for (const SentAs as : {SentAs::post, SentAs::post, SentAs::form, SentAs::post}) {
        SCOPED_TRACE(std::string(sentAsName(as)) + " " + std::to_string(sent));
        const auto got = send(as, url);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].code, BackCode::success) << enumName(got[0].code).toStdString() << " " << got[0].msg.toStdString();
        EXPECT_EQ(cloud.requestCount(path), ++sent);
    }
}
