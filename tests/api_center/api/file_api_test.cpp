/*
 * Exercises picture upload and file download against a local test server that plays both the cloud
 * and the file storage. An upload first asks the cloud for a signed address and then sends the
 * bytes there with a PUT, so the tests script both answers and read the recorded requests back.
 * The fixtures turn the callbacks into plain records that can be checked after the event loop has
 * run. Separate cases cover what happens when the page or token behind an upload ends while it is
 * still running.
 */
#include "api_center/api/file_api.h"
#include "../net/net_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace nettest;

TEST(FileApiBody, KeyOnlyForDocuments)
{
    // An image gets file_type 0 and a null file_key, and its suffix keeps the case it has in the
    // path. Comparing the dump also pins the order of the members.
    Json b = FileApi::_signedUpUrlBody("/data/pics/goods.JPG", 20);
    EXPECT_EQ(b.dump(), R"({"type":20,"file_type":0,"suffix":"JPG","file_key":null})");
    b = FileApi::_signedUpUrlBody("/data/docs/合同.pdf", 1);
    EXPECT_EQ(b["file_type"], 2);
    EXPECT_EQ(b["suffix"], "pdf");
    const QString key = QString::fromStdString(b["file_key"].get<std::string>());
    // The key of a document is its base name without the suffix, then "_hash_" and 32 lowercase
    // hex digits. The anchors reject anything before or after that.
    EXPECT_TRUE(QRegularExpression("^合同_hash_[0-9a-f]{32}$").match(key).hasMatch()) << key.toStdString();
    // The suffix is matched in capitals as well as in small letters: "XLS" gives 1 and "doc" gives
    // 3, while "webp" shares 0 with the JPG above.
    EXPECT_EQ(FileApi::getFileType("XLS"), 1);
    EXPECT_EQ(FileApi::getFileType("doc"), 3);
    EXPECT_EQ(FileApi::getFileType("webp"), 0);
    EXPECT_EQ(FileApi::photoType(WherePhoto::AI), 53);
}

class FileApiUpload : public NetFixture {
protected:
    QTemporaryDir dir;
    QString picture;
    QString oss;

    void SetUp() override
    {
        NetFixture::SetUp();
        picture = dir.filePath("goods.png");
        QFile f(picture);
        f.open(QIODevice::WriteOnly);
        // 64 * 1024 = 65536 bytes. SignedAddressThenPut expects the last progress value to equal
        // this size, so change both together.
        f.write(QByteArray(64 * 1024, 'p'));
        f.close();
        // Signed addresses built on this lead back to the test server, which is why the PUT can be
        // looked up in the same request records as the cloud call.
        oss = QStringLiteral("http://localhost:%1").arg(cloud.port());
    }

    // What one upload reported. An error or a success ends the wait; progress alone does not, as
    // lastSent is not part of done().
    struct Outcome {
        std::vector<std::pair<BackCode, QString>> errors;
        std::vector<Json> successes;
        qint64 lastSent = 0;
        bool done() const { return !errors.empty() || !successes.empty(); }
    };

    // Runs one upload to its end and returns a copy of what it reported. The callbacks share
    // ownership of the record, so one that comes after the wait has given up still writes to live
    // memory. The extra spin lets a second, unwanted callback show up, which the size checks of 1
    // in the tests would catch.
    Outcome upload(const QString &file)
    {
        auto o = std::make_shared<Outcome>();
        FileApi::uploadPicture(ApiContext::none(), 
            file, WherePhoto::product, [o](BackCode c, const QString &m) { o->errors.emplace_back(c, m); },
            [o](qint64 a, qint64) { o->lastSent = a; },
            [o](BackCode, const QString &, const Json &r) { o->successes.push_back(r); });
        testkit::waitUntil([o] { return o->done(); });
        testkit::spin(20);
        return *o;
    }
};

TEST_F(FileApiUpload, SignedAddressThenPut)
{
    cloud.setData("/v1/object/get/signedupurl", Json{{"signed_up_url", toStd(oss + "/oss/p/goods.png?Signature=s1")}});
    sandbox::Behaviour ok;
    ok.rawBody = "";
    cloud.setBehaviour("/oss/p/goods.png", ok);
    const Outcome o = upload(picture);
    ASSERT_EQ(o.successes.size(), 1u);
    EXPECT_TRUE(o.errors.empty());
    // The reported value is the signed address without its query: "goods.png?Signature=s1" becomes
    // "goods.png".
    EXPECT_EQ(o.successes[0], Json({{"value", toStd(oss + "/oss/p/goods.png")}}));
    EXPECT_EQ(o.lastSent, 64 * 1024);
    const auto ask = cloud.lastRequest("/v1/object/get/signedupurl");
    ASSERT_TRUE(ask);
    // WherePhoto::product, passed by upload(), goes out as type 20.
    EXPECT_EQ(ask->json()["type"], 20);
    EXPECT_EQ(ask->header("Authorization"), "Bearer " + kMerchantToken.toStdString());
    const auto put = cloud.lastRequest("/oss/p/goods.png");
    ASSERT_TRUE(put);
    // The merchant token belongs to the cloud request. The storage address carries its own
    // Signature parameter, and the token must not be sent along with it.
    EXPECT_FALSE(put->hasHeader("Authorization"));
}

TEST_F(FileApiUpload, FailuresReachTheErrorCallback)
{
    // The storage refuses the PUT.
    cloud.setData("/v1/object/get/signedupurl", Json{{"signed_up_url", toStd(oss + "/oss/p/denied.png?Signature=bad")}});
    cloud.setHttpStatus("/oss/p/denied.png", 403, "<Error>AccessDenied</Error>");
    Outcome o = upload(picture);
    ASSERT_EQ(o.errors.size(), 1u);
    // The caller gets a general message here, not the body the storage sent with its 403.
    EXPECT_EQ(o.errors[0], std::make_pair(BackCode::fail, QStringLiteral("服务不可用，请稍后再试")));
    EXPECT_TRUE(o.successes.empty());

    // The cloud gives no address: the PUT goes nowhere and fails.
    cloud.setData("/v1/object/get/signedupurl", Json::object());
    o = upload(picture);
    ASSERT_EQ(o.errors.size(), 1u);
    // Just the code is pinned for this case; the message is left open.
    EXPECT_EQ(o.errors[0].first, BackCode::fail);

    // The cloud refuses the signed address.
    cloud.setEnvelope("/v1/object/get/signedupurl", Json{{"code", "A5600"}, {"msg", "图片不合规"}});
    o = upload(picture);
    ASSERT_EQ(o.errors.size(), 1u);
    // A refusal in the cloud's envelope keeps its own code and text: "A5600" arrives as
    // BackCode::a5600 with msg unchanged.
    EXPECT_EQ(o.errors[0], std::make_pair(BackCode::a5600, QStringLiteral("图片不合规")));

    // No path: nothing is asked.
    cloud.clearRequests();
    o = upload(QString());
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_EQ(o.errors[0], std::make_pair(BackCode::fail, QStringLiteral("文件路径为空")));
    // This count covers the whole server and not one path, so the earlier requests had to be
    // cleared first. The caller still gets its error although nothing was sent.
    EXPECT_EQ(cloud.requestCount(), 0u);
}

// The upload belongs to its caller: once the page has gone, or its token is cancelled, no callback
// of it runs, progress included, and the transfer stops.
TEST_F(FileApiUpload, AGonePageOrACancelledTokenHearsNothing)
{
    cloud.setData("/v1/object/get/signedupurl", Json{{"signed_up_url", toStd(oss + "/oss/p/slow.png?Signature=s1")}});
    sandbox::Behaviour slow;
    slow.rawBody = "";
    // Holds the storage's answer back long enough for the page or token to end while the PUT is
    // still open.
    slow.delayMs = 1500;
    cloud.setBehaviour("/oss/p/slow.png", slow);
    for (const bool byToken : {false, true}) {
        SCOPED_TRACE(byToken ? "token cancelled" : "page gone");
        // The wait below looks for exactly one PUT, so the one from the previous round must be
        // forgotten first.
        cloud.clearRequests();
        auto page = std::make_unique<QObject>();
        auto token = std::make_shared<CancelToken>();
        int calls = 0;
        // Takes any arguments, so the same counter can serve as the error, progress and success
        // callback.
        const auto count = [&calls](auto &&...) { ++calls; };
        const ApiContext context = byToken ? ApiContext(page.get(), token) : ApiContext(page.get());
        FileApi::uploadPicture(context, picture, WherePhoto::product, count, count, count);
        // Ending the page or token before the PUT has arrived would test a different moment: the
        // wait for the address instead of the transfer.
        ASSERT_TRUE(testkit::waitUntil([this] { return cloud.requestCount("/oss/p/slow.png") == 1; }));
        if (byToken)
            token->cancel();
        else
            page.reset();
        calls = 0; // what came before the end does not count
        // Longer than the 1500 delay of the answer, so a callback that was still connected would
        // run within this time and be counted.
        testkit::spin(2000);
        EXPECT_EQ(calls, 0);
    }
}

// The goods editor left while its picture is on its way: the picture is still stored (the
// address is asked for and the bytes go to it once), and nothing of the gone page is called.
TEST_F(FileApiUpload, AnUploadRunsToItsEndAfterItsPageHasGone)
{
    cloud.setData("/v1/object/get/signedupurl", Json{{"signed_up_url", toStd(oss + "/oss/p/late.png?Signature=s2")}});
    // Keeps the address answer back until the page is deleted, so the PUT has to be started with
    // no page left.
    cloud.setDelay("/v1/object/get/signedupurl", 300);
    sandbox::Behaviour stored;
    stored.rawBody = "";
    cloud.setBehaviour("/oss/p/late.png", stored);
    auto page = std::make_unique<QObject>();
    int calls = 0;
    const auto count = [&calls](auto &&...) { ++calls; };
    FileApi::uploadPicture(ApiContext(page.get()), picture, WherePhoto::product, count, count, count);
    ASSERT_TRUE(testkit::waitUntil([this] { return cloud.requestCount("/v1/object/get/signedupurl") == 1; }));
    page.reset();
    ASSERT_TRUE(testkit::waitUntil([this] { return cloud.requestCount("/oss/p/late.png") == 1; }));
    // Leaves time for a repeated PUT or a late callback before both are checked.
    testkit::spin(200);
    EXPECT_EQ(cloud.requestCount("/oss/p/late.png"), 1u);
    EXPECT_EQ(calls, 0);
}

class FileApiDownload : public NetFixture {
protected:
    QTemporaryDir dir;

    // What one download reported. There is no success callback: completion is the progress call
    // whose two numbers are equal, and done() waits for that or for an error.
    struct Got {
        std::vector<std::pair<BackCode, QString>> errors;
        std::vector<std::pair<qint64, qint64>> progress;
        bool fileWholeAtCompletion = false;
        bool done() const { return !errors.empty() || (!progress.empty() && progress.back().first == progress.back().second); }
    };

    // Fetches path from the test server into target. A caller that expects completion passes the
    // bytes the file should then hold; the failure test leaves them out.
    Got download(const std::string &path, const QString &target, const QByteArray &expected = {})
    {
        auto g = std::make_shared<Got>();
        FileApi::downloadFile(ApiContext::none(), 
            base + QString::fromStdString(path), target,
            [g, target, expected](qint64 received, qint64 total) {
                g->progress.emplace_back(received, total);
                if (received == total) {
                    // The file is read inside the callback because a check after the wait would
                    // also pass if the file were finished only after completion had been reported.
                    QFile f(target);
                    g->fileWholeAtCompletion = f.open(QIODevice::ReadOnly) && f.readAll() == expected;
                }
            },
            [g](BackCode c, const QString &m) { g->errors.emplace_back(c, m); });
        testkit::waitUntil([g] { return g->done(); });
        testkit::spin(30);
        return *g;
    }
};

TEST_F(FileApiDownload, CompletionReportedOnceTheFileIsInPlace)
{
    // The buffer starts with undefined contents and the loop fills all of it. The pattern runs
    // through all 256 byte values, for example i = 20 gives 260, stored as 4, so zero bytes and
    // line ends are covered too.
    QByteArray bytes(300 * 1024, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13);
    cloud.setFile("/files/report.xlsx", bytes.toStdString(), false);
    cloud.setFile("/files/setup.exe", bytes.toStdString(), false);
    for (const char *name : {"report.xlsx", "setup.exe"}) {
        SCOPED_TRACE(name);
        // The "upgrade" folder does not exist in the first round, so the download has to create
        // it; in the second round it is already there.
        const QString target = dir.filePath(QStringLiteral("upgrade/") + name);
        const Got g = download(std::string("/files/") + name, target, bytes);
        EXPECT_TRUE(g.errors.empty());
        // Must stop the test here, as back() on an empty vector is undefined.
        ASSERT_FALSE(g.progress.empty());
        EXPECT_EQ(g.progress.back(), std::make_pair(qint64(bytes.size()), qint64(bytes.size())));
        // Exactly one completion, and the whole file is there when it comes.
        EXPECT_EQ(std::count_if(g.progress.begin(), g.progress.end(), [](auto p) { return p.first == p.second; }), 1);
        EXPECT_TRUE(g.fileWholeAtCompletion);
    }
}

TEST_F(FileApiDownload, FailuresReachOnlyTheErrorCallback)
{
    cloud.setHttpStatus("/files/gone.xlsx", 404, "not here");
    const QString target = dir.filePath("gone.xlsx");
    const Got g = download("/files/gone.xlsx", target);
    ASSERT_EQ(g.errors.size(), 1u);
    EXPECT_EQ(g.errors[0].first, BackCode::fail);
    // Progress before the failure is allowed, but no pair with equal numbers, since a caller would
    // take that for completion. Even (0, 0) would count.
    EXPECT_TRUE(std::none_of(g.progress.begin(), g.progress.end(), [](auto p) { return p.first == p.second; }));
    // The body of the 404 must not be left behind under the target name.
    EXPECT_FALSE(QFile::exists(target));
}
