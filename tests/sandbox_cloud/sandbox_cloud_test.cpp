/*
 * Tests the sandbox HTTP server over real loopback connections: a test sets how a path behaves,
 * sends a request, then checks both the answer the client got and the request the server recorded.
 * The fixture starts one server per test, and post() turns Qt's asynchronous replies into blocking
 * calls. Handlers run on the server's thread, so counters they share with a test are atomic. Where
 * the client gives up early, the test waits for the server's side before it checks it. Bare
 * sockets replace post() where the connection itself is under test, and one test starts no server
 * but scans JSON files for host names.
 */
#include "sandbox_cloud.h"
#include "sandbox_faults.h"
#include "demo_data.h"
#include "test_support.h"

#include <QEventLoop>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <QDirIterator>
#include <QRegularExpression>
#include <atomic>
#include <set>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

namespace {

// What is left of a reply once it is deleted. A status of 0 means that no HTTP status arrived, as
// after a time-out; the network error is also set for HTTP errors such as 500, so the two are
// checked separately.
struct Answer {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// Sends one POST and blocks until its reply has finished. The wait runs 2000 ms longer than the
// transfer time-out, so with 300 ms the client gives up first and the reply reports
// OperationCanceledError instead of being read unfinished.
Answer post(QNetworkAccessManager &nam, const std::string &url, const QByteArray &body, int timeoutMs = 5000)
{
    QNetworkRequest req(QUrl(QString::fromStdString(url)));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    req.setRawHeader("Authorization", "Bearer test-token");
    req.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = nam.post(req, body);
    Answer a;
    testkit::waitUntil([&] { return reply->isFinished(); }, timeoutMs + 2000);
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    a.error = reply->error();
    reply->deleteLater();
    return a;
}

class SandboxCloudTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the network manager goes before the server it
    // talks to.
    void SetUp() override { ASSERT_TRUE(cloud.start()); }
    sandbox::SandboxCloud cloud;
    QNetworkAccessManager nam;
};

TEST_F(SandboxCloudTest, AnswersFixtureAndRecordsRequest)
{
    const Answer a = post(nam, cloud.baseUrl() + "/v1/sandbox/ping", R"({"hello":"世界"})");
    EXPECT_EQ(a.status, 200);
    const auto env = nlohmann::ordered_json::parse(a.body.toStdString());
    EXPECT_EQ(env["code"], "00000");
    EXPECT_EQ(env["data"]["pong"], true);

    // The record is optional and must be checked before it is dereferenced.
    const auto rec = cloud.lastRequest("/v1/sandbox/ping");
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->method, "POST");
    EXPECT_EQ(rec->json()["hello"], "世界");
    // The client sent the name as "Authorization"; the lookup finds it in lower case too.
    EXPECT_EQ(rec->header("authorization"), "Bearer test-token");
}

TEST_F(SandboxCloudTest, BehavioursOnDemand)
{
    // setData takes the contents of "data" alone; the envelope is put around it, so n is read at
    // data.n.
    cloud.setData("/v1/x/data", {{"n", 1}});
    auto a = post(nam, cloud.baseUrl() + "/v1/x/data", "{}");
    EXPECT_EQ(nlohmann::ordered_json::parse(a.body.toStdString())["data"]["n"], 1);

    cloud.setHttpStatus("/v1/x/error", 500, "boom");
    a = post(nam, cloud.baseUrl() + "/v1/x/error", "{}");
    EXPECT_EQ(a.status, 500);

    cloud.setMalformed("/v1/x/html");
    a = post(nam, cloud.baseUrl() + "/v1/x/html", "{}");
    EXPECT_EQ(a.body, QByteArray("<html>oops</html>"));

    // A handler works out its answer from the recorded request. Here the posted body comes back as
    // the data, so page 2 returns at data.page.
    cloud.setHandler("/v1/x/echo", [](const sandbox::RecordedRequest &r) { return sandbox::SandboxCloud::ok(r.json()); });
    a = post(nam, cloud.baseUrl() + "/v1/x/echo", R"({"page":2})");
    EXPECT_EQ(nlohmann::ordered_json::parse(a.body.toStdString())["data"]["page"], 2);

    // A path with neither a fixture nor a behaviour of its own answers 404.
    a = post(nam, cloud.baseUrl() + "/v1/x/unknown", "{}");
    EXPECT_EQ(a.status, 404);
}

TEST_F(SandboxCloudTest, LateAndSilentAnswers)
{
    cloud.setDelay("/v1/sandbox/ping", 300);
    QElapsedTimer t;
    t.start();
    auto a = post(nam, cloud.baseUrl() + "/v1/sandbox/ping", "{}");
    // Ten milliseconds below the delay leave room for the rounding of timers.
    EXPECT_GE(t.elapsed(), 290);
    EXPECT_EQ(a.status, 200);

    cloud.setNoAnswer("/v1/x/silent");
    // The client's 300 ms run out well inside the 2300 ms that post() waits, so the error checked
    // next comes from the transfer time-out.
    a = post(nam, cloud.baseUrl() + "/v1/x/silent", "{}", 300);
    EXPECT_EQ(a.error, QNetworkReply::OperationCanceledError); // the client's transfer time-out
    // The server's thread records the request in its own time, on a busy machine after the
    // client has given up.
    EXPECT_TRUE(cloud.waitForRequests("/v1/x/silent", 1, std::chrono::milliseconds(testkit::stretched(5000))));
    EXPECT_EQ(cloud.requestCount("/v1/x/silent"), 1u);
}

// A slow cloud: every answer, whatever its path's behaviour, leaves the hold after its request
// arrived; the hold is off again at 0.
TEST_F(SandboxCloudTest, AnswerHoldDelaysEveryPath)
{
    cloud.setHandler("/v1/x/echo", [](const sandbox::RecordedRequest &r) { return sandbox::SandboxCloud::ok(r.json()); });
    cloud.setHttpStatus("/v1/x/error", 500, "boom");
    cloud.setAnswerHold(400);
    EXPECT_TRUE(cloud.holdsAnswers());
    // One path for each source of an answer: a fixture, a handler, a fixed status and no behaviour
    // at all. The hold must reach all four.
    for (const char *path : {"/v1/sandbox/ping", "/v1/x/echo", "/v1/x/error", "/v1/x/unknown"}) {
        SCOPED_TRACE(path);
        // Taken on the steady clock, as receivedAt is, so the two can be compared; the arrival may
        // not lie before the request was sent.
        const auto before = std::chrono::steady_clock::now();
        QElapsedTimer t;
        t.start();
        const Answer a = post(nam, cloud.baseUrl() + path, "{}");
        EXPECT_GE(t.elapsed(), 395);
        // Any status will do, the 404 and the 500 included: the point is that a held answer still
        // arrives.
        EXPECT_NE(a.status, 0);
        const auto rec = cloud.lastRequest(path);
        ASSERT_TRUE(rec);
        EXPECT_GE(rec->receivedAt, before);
    }
    cloud.setAnswerHold(0);
    EXPECT_FALSE(cloud.holdsAnswers());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(post(nam, cloud.baseUrl() + "/v1/sandbox/ping", "{}").status, 200);
    // Below the 400 ms hold, so an answer this quick shows that the hold is off.
    EXPECT_LT(t.elapsed(), 390);
}

// The work is done and the answer spoilt: edited, later than the client waits, or never sent.
TEST_F(SandboxCloudTest, FaultsAfterTheHandlerDidItsWork)
{
    // Counts the runs of the handler. The server's thread adds to it while the test's thread reads
    // it, hence the atomic.
    std::atomic<int> stored{0};
    const sandbox::faults::Handler store = [&stored](const sandbox::RecordedRequest &) {
        ++stored;
        return sandbox::SandboxCloud::ok({{"id", 7}, {"code", "XS1"}});
    };
    // The wrapper runs the store first and then takes "id" out of the data; the envelope's code
    // and the other key stay, so the answer still looks like a success.
    cloud.setHandler("/v1/x/edited", sandbox::faults::withoutDataKey(store, "id"));
    auto a = post(nam, cloud.baseUrl() + "/v1/x/edited", "{}");
    const auto env = nlohmann::ordered_json::parse(a.body.toStdString());
    EXPECT_EQ(env["code"], "00000");
    EXPECT_FALSE(env["data"].contains("id"));
    EXPECT_EQ(env["data"]["code"], "XS1");
    EXPECT_EQ(stored, 1);

    // The answer comes 1500 ms after the work, but the client leaves after 300 ms.
    cloud.setHandler("/v1/x/late", sandbox::faults::lateAfterWork(store, 1500));
    a = post(nam, cloud.baseUrl() + "/v1/x/late", "{}", 300);
    EXPECT_EQ(a.error, QNetworkReply::OperationCanceledError);
    // The count is waited for because the client's time-out says nothing about how far the server
    // has got. It also keeps the handler from touching the local counter after the test has ended.
    EXPECT_TRUE(testkit::waitUntil([&stored] { return stored == 2; })); // stored all the same

    cloud.setHandler("/v1/x/dropped", sandbox::faults::droppedAfterWork(store));
    a = post(nam, cloud.baseUrl() + "/v1/x/dropped", "{}");
    EXPECT_NE(a.error, QNetworkReply::NoError);
    EXPECT_TRUE(a.body.isEmpty());
    // The client sees only an error and an empty body, yet the work was done: one run for each of
    // the three paths.
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(cloud.requestCount("/v1/x/dropped"), 1u) << "the client does not send it twice";
}

// The work is done, then a whole 200 answer whose body is no envelope: each kind once stored,
// the body complete on the wire, and the JSON cut short the first half of the work's own answer.
TEST_F(SandboxCloudTest, GarbledAnswersAfterTheWork)
{
    using sandbox::faults::Garbled;
    std::atomic<int> stored{0};
    const sandbox::faults::Handler store = [&stored](const sandbox::RecordedRequest &) {
        ++stored;
        return sandbox::SandboxCloud::ok({{"id", 7}, {"code", "XS1"}});
    };
    // Built from the same data as the store's answer, so its first half is what the cut-short row
    // must receive. The division rounds down: 41 bytes would leave 20.
    const std::string whole = sandbox::SandboxCloud::ok({{"id", 7}, {"code", "XS1"}}).dump();
    // What each kind must look like on the wire. The html row leaves its body empty because only
    // the start of that page is compared.
    const struct {
        Garbled how;
        QByteArray body;
        const char *type;
    } rows[] = {
        {Garbled::plainText, "OK", "text/plain"},
        {Garbled::html, QByteArray(), "text/html"},
        {Garbled::empty, QByteArray(), "application/json"},
        {Garbled::cutShort, QByteArray::fromStdString(whole.substr(0, whole.size() / 2)), "application/json"},
    };
    int n = 0;
    for (const auto &row : rows) {
        const std::string name = sandbox::faults::garbledName(row.how);
        SCOPED_TRACE(name);
        // Names and kinds must convert both ways, since the name also serves as the last part of
        // the path.
        EXPECT_TRUE(sandbox::faults::garbledFromName(name) == row.how);
        const std::string path = "/v1/x/garbled/" + name;
        cloud.setHandler(path, sandbox::faults::garbledAfterWork(store, row.how));
        // Sent by hand and not through post(), whose Answer does not keep the Content-Type needed
        // below.
        QNetworkRequest req(QUrl(QString::fromStdString(cloud.baseUrl() + path)));
        req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = nam.post(req, QByteArray("{}"));
        ASSERT_TRUE(testkit::waitUntil([&] { return reply->isFinished(); }));
        // To the network layer this is a good answer: no error and status 200. Only a caller that
        // parses the body can notice the fault.
        EXPECT_EQ(reply->error(), QNetworkReply::NoError);
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // Compares the start alone, so a charset after the media type does no harm.
        EXPECT_TRUE(reply->header(QNetworkRequest::ContentTypeHeader).toString().startsWith(QLatin1String(row.type)));
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        if (row.how == Garbled::html)
            EXPECT_TRUE(body.startsWith("<html>")) << body.toStdString();
        else
            EXPECT_EQ(body, row.body);
        // Not one of the four bodies parses as JSON, and the empty one is no exception.
        EXPECT_FALSE(nlohmann::ordered_json::accept(body.toStdString()));
        // The counter runs on over the rows, so it must read 1, 2, 3 and 4 in turn: one run for
        // each request.
        EXPECT_EQ(stored, ++n);
        EXPECT_EQ(cloud.requestCount(path), 1u);
    }
    EXPECT_FALSE(sandbox::faults::garbledFromName("gibberish").has_value());
}

TEST_F(SandboxCloudTest, DefaultBehaviourFaultsEveryPathWithoutItsOwn)
{
    sandbox::Behaviour fault;
    fault.httpStatus = 500;
    fault.rawBody = "<html>down</html>";
    cloud.setDefaultBehaviour(fault);
    // A behaviour set for the path itself wins over the default, even though the default was set
    // first.
    cloud.setData("/v1/x/own", {{"n", 2}});
    EXPECT_EQ(post(nam, cloud.baseUrl() + "/v1/sandbox/ping", "{}").status, 500);
    // The upload address has an answer of its own in the server, but the default fault comes
    // before that as well.
    EXPECT_EQ(post(nam, cloud.baseUrl() + "/v1/object/get/signedupurl", "{}").status, 500);
    EXPECT_EQ(post(nam, cloud.baseUrl() + "/v1/x/own", "{}").status, 200);
    cloud.clearDefaultBehaviour();
    EXPECT_EQ(post(nam, cloud.baseUrl() + "/v1/sandbox/ping", "{}").status, 200);

    // A silent path lets go of its connection after its hold.
    sandbox::Behaviour silent;
    silent.noAnswer = true;
    silent.holdMs = 200;
    cloud.setDefaultBehaviour(silent);
    QElapsedTimer t;
    t.start();
    // The hold of 200 ms ends long before the client's 3000 ms, so the client receives a 504 from
    // the server and not its own time-out.
    EXPECT_EQ(post(nam, cloud.baseUrl() + "/v1/sandbox/ping", "{}", 3000).status, 504);
    EXPECT_LT(t.elapsed(), 2000);
}

TEST_F(SandboxCloudTest, SignedUploadAddressPointsAtItsOwnObjectStore)
{
    const Answer a = post(nam, cloud.baseUrl() + "/v1/object/get/signedupurl",
                          R"({"type":20,"file_type":1,"suffix":"xlsx","file_key":"goods_hash_ab12"})");
    ASSERT_EQ(a.status, 200);
    const auto env = nlohmann::ordered_json::parse(a.body.toStdString());
    EXPECT_EQ(env["code"], "00000");
    const std::string url = env["data"]["signed_up_url"];
    // The address is put together from the request: type 20 gives the folder, the key the name and
    // the suffix the extension.
    EXPECT_EQ(url, cloud.baseUrl() + "/oss/20/goods_hash_ab12.xlsx?Signature=sandbox&Expires=3600");
    // A picture has no key of its own: the storage names it; odd characters never reach the path.
    const Answer pic = post(nam, cloud.baseUrl() + "/v1/object/get/signedupurl",
                            R"({"type":"../x","file_type":0,"suffix":"p/ng","file_key":null})");
    const std::string picUrl = nlohmann::ordered_json::parse(pic.body.toStdString())["data"]["signed_up_url"];
    EXPECT_EQ(picUrl.find(".."), std::string::npos);
    // The slash in the suffix "p/ng" becomes an underscore, so it cannot start a new path segment.
    EXPECT_NE(picUrl.find(".p_ng?"), std::string::npos) << picUrl;

    QNetworkRequest req(QUrl(QString::fromStdString(url)));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    QNetworkReply *reply = nam.put(req, QByteArray("sheet bytes"));
    ASSERT_TRUE(testkit::waitUntil([&] { return reply->isFinished(); }, 5000));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    reply->deleteLater();
    // The request is recorded under its path without the query, so the signature is left out of
    // the lookup.
    const auto put = cloud.lastRequest("/oss/20/goods_hash_ab12.xlsx");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->method, "PUT");
    EXPECT_EQ(put->body, "sheet bytes");
}

TEST_F(SandboxCloudTest, ATakenPortIsRefused)
{
    const int port = cloud.port();
    sandbox::SandboxCloud second;
    EXPECT_FALSE(second.start(port));
    EXPECT_NE(second.error().find("in use"), std::string::npos) << second.error();
    // A server that failed to start reports port 0 and not the one it was asked for.
    EXPECT_EQ(second.port(), 0);
    // Every request still reaches the first one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(post(nam, cloud.baseUrl() + "/v1/sandbox/ping", "{}").status, 200);
    // All four requests must be counted here; had both servers shared the port, some could have
    // gone to the second.
    EXPECT_EQ(cloud.requestCount("/v1/sandbox/ping"), 4u);
    // Once the port is free again it binds at once (connections in TIME_WAIT do not hold it).
    nam.clearConnectionCache(); // else the server waits out the keep-alive
    // The first server has to let go of the port before the second one can bind it.
    cloud.stop();
    ASSERT_TRUE(second.start(port)) << second.error();
    EXPECT_EQ(post(nam, second.baseUrl() + "/v1/sandbox/ping", "{}").status, 200);
}

TEST_F(SandboxCloudTest, TheSamplesUpgradeIsTheSandboxsOwnAndHoldsNoInstaller)
{
    const Answer a = post(nam, cloud.baseUrl() + "/v1/system/version/upgrade", "{}");
    ASSERT_EQ(a.status, 200);
    const auto upgrade = nlohmann::ordered_json::parse(a.body.toStdString())["data"];
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with the phrase.
    EXPECT_EQ(upgrade["comment"].get<std::string>().rfind("演示环境无升级包", 0), 0u); // the pop-up says so
    const std::string url = upgrade["url"];
    ASSERT_EQ(url.rfind(cloud.baseUrl() + "/download/", 0), 0u) << url;
    QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(QString::fromStdString(url))));
    ASSERT_TRUE(testkit::waitUntil([&] { return reply->isFinished(); }, 5000));
    // The address leads back to the sandbox, which answers 404 with a message in place of a file.
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    EXPECT_EQ(nlohmann::ordered_json::parse(reply->readAll().toStdString())["msg"], "演示环境无升级包");
    reply->deleteLater();
}

// Every host that the samples, the demo shop and the shipped settings name is the sandbox's
// ("{sandbox}"), a loopback address or under the reserved .example domain, so a demo never reaches
// a real host by chance; the services of others that a deployment links to stay as they are.
TEST(SandboxHosts, SamplesDemoAndSettingsNameNoRealHost)
{
    // Compared with the whole host name, so a subdomain of an entry needs an entry of its own.
    const std::set<QString> othersServices = {
        QStringLiteral("go.microsoft.com"),   // the WebView2 runtime's download (Windows)
        QStringLiteral("beian.miit.gov.cn"),  // the site-record number's page
        QStringLiteral("www.xiaohongshu.com"), QStringLiteral("xhslink.com"), QStringLiteral("xiaohongshu.com"),
        QStringLiteral("apps.apple.com"), QStringLiteral("itunes.apple.com"),
        QStringLiteral("work.weixin.qq.com"), QStringLiteral("wpa.qq.com"),
    };
    const QString fixtures = QString::fromStdString(sandbox::SandboxCloud::defaultFixtureDir());
    const QString demo = QString::fromStdString(sandbox::DemoData::defaultDemoDir());
    const QString besideExe = fixtures + QStringLiteral("/../../../assets/beside_exe");
    // Checked first because a folder that does not exist would give no files to scan and so no
    // complaint.
    ASSERT_TRUE(QFileInfo::exists(besideExe + QStringLiteral("/settings.json"))) << besideExe.toStdString();
    static const QRegularExpression url(QStringLiteral("(?i)\\b(?:https?|wss?)://([^/\"'\\\\?#:\\s]+)"));
    // Needs at least one dot and allows a port, so "shop.example:80" matches, while a plain word
    // or a full address with its scheme does not.
    static const QRegularExpression bareHost(QStringLiteral("^[a-z0-9-]+(?:\\.[a-z0-9-]+)+(?::\\d+)?$"));
    int files = 0, hosts = 0;
    for (const QString &dir : {fixtures, demo, besideExe}) {
        QDirIterator it(dir, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(f.readAll());
            ++files;
            QStringList found;
            for (auto m = url.globalMatch(text); m.hasNext();)
                found << m.next().captured(1).toLower();
            // Settings also name hosts and domains bare, in lists and maps.
            const auto json = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
            // Walks the JSON and collects bare hosts from strings under a key containing "host" or
            // "domain". The flag passes down to nested values, so in {"hosts": ["a.example:80"]}
            // the array's string counts and yields "a.example". A file that does not parse gives a
            // discarded value, which matches none of the branches.
            std::function<void(const nlohmann::ordered_json &, bool)> walk = [&](const nlohmann::ordered_json &v, bool hostKey) {
                if (hostKey && v.is_string() && bareHost.match(QString::fromStdString(v.get<std::string>()).toLower()).hasMatch())
                    found << QString::fromStdString(v.get<std::string>()).toLower().section(QLatin1Char(':'), 0, 0);
                if (v.is_object())
                    for (auto e = v.begin(); e != v.end(); ++e)
                        walk(e.value(), hostKey || QString::fromStdString(e.key()).contains(QRegularExpression(QStringLiteral("host|domain"))));
                else if (v.is_array())
                    for (const auto &e : v)
                        walk(e, hostKey);
            };
            // Bare names are looked for in the settings alone; the samples and the demo shop are
            // checked by their full addresses.
            if (dir == besideExe)
                walk(json, false);
            for (const QString &host : found) {
                ++hosts;
                // The suffix includes its dot, so "shop.example" passes and "shopexample" does
                // not.
                const bool ok = host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost")
                    || host == QLatin1String("{sandbox}") || host.endsWith(QLatin1String(".example"))
                    || othersServices.count(host);
                EXPECT_TRUE(ok) << host.toStdString() << " in " << path.toStdString();
            }
        }
    }
    // Lower bounds keep the test from passing on next to nothing, such as after a folder moved or
    // a pattern stopped matching. Hosts are counted at each occurrence, not once per name.
    EXPECT_GT(files, 100);
    EXPECT_GT(hosts, 30);
}

} // namespace

// A connection closed before one byte of answer, by a FIN or an RST, before or after the work:
// seen on the wire by a bare socket, which neither retries nor reads anything into it.
TEST_F(SandboxCloudTest, ClosesWithoutOneByteOfAnswer)
{
    std::atomic<int> stored{0};
    const sandbox::faults::Handler store = [&stored](const sandbox::RecordedRequest &) {
        ++stored;
        return sandbox::SandboxCloud::ok({{"id", 7}});
    };
    const struct {
        const char *name;
        sandbox::Unanswered how;
        bool afterWork;
    } rows[] = {
        {"FIN after the work", sandbox::Unanswered::closed, true},
        {"RST after the work", sandbox::Unanswered::reset, true},
        {"FIN before the work", sandbox::Unanswered::closed, false},
        {"RST before the work", sandbox::Unanswered::reset, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = std::string("/v1/x/closed/") + (row.afterWork ? "after" : "before");
        if (row.afterWork) {
            cloud.setHandler(path, sandbox::faults::closedAfterWork(store, row.how));
        } else {
            // The handler is set although it must not run: the unchanged counter then proves that
            // the connection closed before the work.
            sandbox::Behaviour b;
            b.handler = store;
            b.closeBeforeWork = row.how;
            cloud.setBehaviour(path, b);
        }
        // The counter runs on over the rows, 1 and 2 and then still 2, so each row is judged by
        // the difference.
        const int storedBefore = stored;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(cloud.port()));
        ASSERT_TRUE(testkit::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        // The Content-Length of 2 matches the body "{}", so the server has the whole request and
        // need not wait for more.
        socket.write(QByteArray::fromStdString("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                               "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}"));
        QByteArray received;
        ASSERT_TRUE(testkit::waitUntil([&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        }));
        // Picks up bytes that may have come in between the last read and the change of state, so
        // that a late byte cannot go unnoticed.
        received += socket.readAll();
        EXPECT_TRUE(received.isEmpty()) << received.toStdString();
        // Qt reports a FIN and an RST alike as closed by the remote host, so one check serves
        // both.
        EXPECT_EQ(socket.error(), QAbstractSocket::RemoteHostClosedError);
        EXPECT_EQ(stored - storedBefore, row.afterWork ? 1 : 0);
        EXPECT_EQ(cloud.requestCount(path), 1u);
        // Two rows share each path; without this the second would find a request count of 2.
        cloud.clearRequests();
    }
}

// A client keeps its connection open after an answer. Stopping the sandbox ends that connection at
// once, not when the server's idle wait for a next request (5 s) runs out: every test that talked to
// the cloud stops one.
TEST_F(SandboxCloudTest, StopsAtOnceWhileAClientKeepsItsConnectionOpen)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(cloud.port()));
    ASSERT_TRUE(testkit::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write("POST /v1/sandbox/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
    QByteArray received;
    // The answer may come in pieces, so they are gathered until the fixture's key shows up.
    ASSERT_TRUE(testkit::waitUntil([&] {
        received += socket.readAll();
        return received.contains("\"pong\"");
    }));
    // The connection must still be open here, or the stop below would have no idle client to deal
    // with.
    ASSERT_EQ(socket.state(), QAbstractSocket::ConnectedState);
    QElapsedTimer stopping;
    stopping.start();
    cloud.stop();
    // Half of the 5 s idle wait: a stop that sat the wait out would fail, while a slow machine
    // still has room.
    EXPECT_LT(stopping.elapsed(), 2500);
    // The client's side must see the close as well, not just the server's return from stop().
    EXPECT_TRUE(testkit::waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
}
