/*
 * Runs form uploads, signed PUTs and downloads of the HTTP client against the fixture's cloud
 * server and checks both ends: what the caller is told through callback, progress, future and log,
 * and what the server recorded. The tests with a server first script an answer for a path, then
 * start the transfer and wait in waitUntil, because the result comes later through a callback.
 * Many then spin a little longer, so that a second callback would show up in the count. Files live
 * in a temporary directory belonging to the test, and two tests without a server check the media
 * type lookup and file name cleaning directly.
 */
#include "net_fixture.h"
#include "sandbox_faults.h"

#include "common/utils/checked_file.h"

#include <QFile>
#include <QTemporaryDir>

using namespace nettest;

namespace {

// Returns the full path of the file written. The QFile closes as it leaves scope, which flushes
// the bytes before the caller can use the path. An existing file is overwritten, but a missing
// parent folder is not created, so a name with a folder in it needs mkpath first.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Gives repeatable binary content, so a test can rebuild what it expects. The bytes run 7, 38, 69
// and so on, wrapping at 256: index 8 gives 255 and index 9 gives 286 & 255 = 30. As 31 is odd,
// all 256 values occur before the sequence repeats, so lost or shifted bytes show unless the shift
// is a multiple of 256.
QByteArray pattern(int size)
{
    // Skipping the fill is fine only because the loop below writes each byte; a loop that left
    // gaps would give random content.
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + 7) & 0xff);
    return b;
}

} // namespace

// GoogleTest builds a new fixture object for each test, so each one starts with an empty
// directory, and QTemporaryDir removes it with its contents afterwards.
class Transfer : public NetFixture {
protected:
    QTemporaryDir dir;
};

TEST_F(Transfer, FormUploadWithProgress)
{
    const QByteArray bytes = pattern(300 * 1024);
    // The upper-case extension matters: the media type lookup knows only lower case, so the
    // image/jpeg expected below proves that the upload lower-cases the extension first.
    const QString path = writeFile(dir, "SCAN.JPG", bytes);
    std::vector<std::pair<qint64, qint64>> progress;
    std::vector<ResponseData> got;
    Http().uploadFile(base + "/v1/user/info/avatar/update", {path}, [&](const ResponseData &r) { got.push_back(r); },
                      {.field = "avatar", .otherFields = {{"kind", "1"}}, .progressCallback = [&](qint64 a, qint64 b) {
                           progress.emplace_back(a, b);
                       }});
    // An ASSERT and not an EXPECT, since it must leave the test before got[0] is read from an
    // empty vector.
    ASSERT_TRUE(testkit::waitUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got[0].code, BackCode::success);
    EXPECT_EQ(got[0].result["value"], "https://retail.example/avatar/10001.png");
    ASSERT_FALSE(progress.empty());
    // The last report must say sent equals total. That total counts the whole form body, with
    // boundaries, part headers and the extra field, so it is larger than the 307200 bytes of the
    // file.
    EXPECT_EQ(progress.back().first, progress.back().second);
    EXPECT_GT(progress.back().second, bytes.size());
    const auto req = cloud.lastRequest("/v1/user/info/avatar/update");
    ASSERT_TRUE(req);
    EXPECT_TRUE(req->header("Content-Type").starts_with("multipart/form-data; boundary="));
    EXPECT_EQ(req->header("Authorization"), "Bearer " + kMerchantToken.toStdString());
    ASSERT_EQ(req->parts.size(), 2u);
    // The file part comes before the parts made from otherFields, and the checks below rely on
    // that order.
    const auto &file = req->parts[0];
    EXPECT_EQ(file.name, "avatar");
    EXPECT_EQ(file.filename, "SCAN.JPG");
    EXPECT_EQ(file.contentType, "image/jpeg");
    // Compared inside EXPECT_TRUE, so a mismatch does not print 300 KB of binary data as EXPECT_EQ
    // would.
    EXPECT_TRUE(file.content == bytes.toStdString());
    EXPECT_EQ(req->parts[1].name, "kind");
    EXPECT_EQ(req->parts[1].content, "1");
}

// Both uploads fail before anything is sent, yet each still answers its callback. The two causes
// are told apart by the message alone: an unreadable file gives the general service text, a
// missing network its own text.
TEST_F(Transfer, FormUploadOfflineAndMissingFile)
{
    std::vector<ResponseData> got;
    Http().uploadFile(base + "/v1/user/info/avatar/update", {dir.filePath("absent.png")},
                      [&](const ResponseData &r) { got.push_back(r); });
    ASSERT_TRUE(testkit::waitUntil([&] { return got.size() == 1; }));
    EXPECT_EQ(got[0].code, BackCode::fail);
    EXPECT_EQ(got[0].msg, "服务不可用，请稍后再试");
    online = false;
    // This file does exist, so the offline message can only come from the network state and not
    // from a failed read.
    Http().uploadFile(base + "/v1/user/info/avatar/update", {writeFile(dir, "a.png", "x")},
                      [&](const ResponseData &r) { got.push_back(r); });
    ASSERT_TRUE(testkit::waitUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got[1].msg, "网络不稳定，请检查您的网络");
    // Leaves time for a stray request to arrive before the count of zero is checked.
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(), 0u);
}

// A status the cloud answers a form upload with is read by its number: 408 is a time-out, any
// other a failure. Each upload reaches the cloud once.
// A form upload's failures are reported exactly as a request's: a status answer (408 among them)
// is a failure, a gateway's 502 or 504 and a connection dropped after the work leave the outcome
// unknown.
TEST_F(Transfer, FormUploadFailsAsARequestDoes)
{
    const QString file = writeFile(dir, "members.xlsx", "sheet");
    struct Row {
        const char *name;
        // Takes the path as an argument so that the same fault can be installed twice, once for
        // the upload and once for the plain request it is compared with.
        std::function<void(const std::string &)> serve;
        BackCode code;
    };
    const std::vector<Row> rows = {
        {"408", [&](const std::string &p) { cloud.setHttpStatus(p, 408, "<html>status</html>"); }, BackCode::fail},
        {"404", [&](const std::string &p) { cloud.setHttpStatus(p, 404, "<html>status</html>"); }, BackCode::fail},
        {"500", [&](const std::string &p) { cloud.setHttpStatus(p, 500, "<html>status</html>"); }, BackCode::fail},
        {"502", [&](const std::string &p) { cloud.setHttpStatus(p, 502, "<html>status</html>"); }, BackCode::timeout},
        {"504", [&](const std::string &p) { cloud.setHttpStatus(p, 504, "<html>status</html>"); }, BackCode::timeout},
        {"dropped after the work",
         [&](const std::string &p) {
             cloud.setHandler(p, sandbox::faults::droppedAfterWork([](const sandbox::RecordedRequest &) {
                                  return sandbox::SandboxCloud::ok(Json{{"id", 1}});
                              }));
         },
         BackCode::timeout},
    };
    int i = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string upload = "/v1/baseinfo/import/member/create/" + std::to_string(i);
        // The counter moves on only here, so both paths of a row share a number: row 0 uses
        // create/0 and request/0. New paths for each row keep the answers and request counts of
        // earlier rows out of the checks.
        const std::string plain = "/v1/test/as/request/" + std::to_string(i++);
        row.serve(upload);
        row.serve(plain);
        std::vector<ResponseData> got;
        Http().uploadFile(base + QString::fromStdString(upload), {file}, [&](const ResponseData &r) { got.push_back(r); });
        ASSERT_TRUE(testkit::waitUntil([&] { return !got.empty(); }));
        testkit::spin(20);
        ASSERT_EQ(got.size(), 1u);
        const auto asked = post(base + QString::fromStdString(plain));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(enumName(got[0].code), enumName(row.code));
        EXPECT_EQ(enumName(asked[0].code), enumName(row.code));
        // The text is the same for a certain failure and for an unknown outcome; only the code
        // tells the caller which of the two it was.
        EXPECT_EQ(got[0].msg, asked[0].msg);
        EXPECT_EQ(got[0].msg, "服务不可用，请稍后再试");
        EXPECT_EQ(got[0].result, Json::object());
        // The upload must not be repeated by itself, above all where the outcome is unknown: the
        // server may have done the work already, and a second send would do it twice.
        EXPECT_EQ(cloud.requestCount(upload), 1u);
    }
}

// Each call's future completes with what its callback was handed, once the callback has run; a
// failure completes it too, and a cancelled request completes it with a failure without a text
// and no callback.
TEST_F(Transfer, FuturesCompleteWithTheCallbacksValue)
{
    const QString file = writeFile(dir, "a.png", "x");
    cloud.setEnvelope("/oss/a.png", Json::object());
    // The storage answers a PUT with an empty body instead of the JSON envelope that the cloud's
    // own interfaces use.
    sandbox::Behaviour empty200;
    empty200.rawBody = "";
    cloud.setBehaviour("/oss/a.png", empty200);
    const QString oss = QStringLiteral("http://localhost:%1").arg(cloud.port());
    cloud.setEnvelope("/v1/test/future", sandbox::SandboxCloud::ok(Json{{"n", 3}}));
    cloud.setFile("/files/future.bin", pattern(4096).toStdString(), false);
    const auto token = std::make_shared<CancelToken>();
    const struct {
        const char *label;
        // Starts any kind of call, not only an upload, and hands back its future. The callback is
        // passed in, so the loop can watch callback and future together.
        std::function<QFuture<ResponseData>(ResponseCallback)> upload;
        BackCode code;
        // Set to false only for the cancelled request, the one row whose callback must stay
        // silent.
        bool callsBack = true;
    } rows[] = {
        {"request", [&](ResponseCallback c) { return Http().request(base + "/v1/test/future", std::move(c)); },
         BackCode::success},
        {"request of a status 500",
         [&](ResponseCallback c) {
             // Uses a path of its own, because the rows before and after still need the successful
             // answer at /v1/test/future.
             cloud.setHttpStatus("/v1/test/future/down", 500);
             return Http().request(base + "/v1/test/future/down", std::move(c));
         },
         BackCode::fail},
        {"cancelled request",
         [&](ResponseCallback c) {
             QFuture<ResponseData> f = Http().request(base + "/v1/test/future", std::move(c), {.cancelToken = token});
             // Cancels as soon as request() has returned, before the test goes on to wait for the
             // answer.
             token->cancel();
             return f;
         },
         BackCode::fail, false},
        {"download", [&](ResponseCallback c) { return Http().download(base + "/files/future.bin", dir.filePath("future.bin"), std::move(c)); },
         BackCode::success},
        {"download of a missing file",
         [&](ResponseCallback c) { return Http().download(base + "/files/absent.bin", dir.filePath("absent.bin"), std::move(c)); },
         BackCode::fail},
        {"form", [&](ResponseCallback c) { return Http().uploadFile(base + "/v1/user/info/avatar/update", {file}, std::move(c)); },
         BackCode::success},
        {"form of a missing file",
         [&](ResponseCallback c) { return Http().uploadFile(base + "/v1/user/info/avatar/update", {dir.filePath("absent.png")}, std::move(c)); },
         BackCode::fail},
        {"signed put", [&](ResponseCallback c) { return Http().uploadDirection(oss + "/oss/a.png", file, std::move(c)); },
         BackCode::success},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        std::optional<ResponseData> handed;
        int calls = 0;
        // Starts as true so that the false expected below can only come from a callback that ran
        // and found the future unfinished.
        bool futureDoneInCallback = true;
        // Declared before the call because the callback captures it by reference. A
        // default-constructed QFuture counts as finished, so a callback run from inside the call
        // itself would record true and fail the check.
        QFuture<ResponseData> future;
        future = row.upload([&](const ResponseData &r) {
            ++calls;
            handed = r;
            futureDoneInCallback = future.isFinished();
        });
        // Even a failure known at once, such as a missing form file, must be delivered after the
        // call returns. The cancelled row is left out, since its future may already be complete
        // here.
        if (row.callsBack) {
            EXPECT_FALSE(future.isFinished());
        }
        ASSERT_TRUE(testkit::waitUntil([&] { return future.isFinished(); }));
        testkit::spin(50); // a callback after the future would come now
        // Checked before result() is read. A cancelled request also has to carry one value, not
        // end as a future without a result.
        ASSERT_EQ(future.resultCount(), 1);
        EXPECT_EQ(future.result().code, row.code);
        if (!row.callsBack) {
            EXPECT_EQ(calls, 0);
            EXPECT_EQ(future.result().msg, QString());
            EXPECT_EQ(future.result().result, Json::object());
            // Must skip the rest: without a callback, handed is empty and reading through it would
            // be undefined.
            continue;
        }
        ASSERT_EQ(calls, 1);
        // Fixes the order in which a caller sees the end: the callback runs first, then the future
        // completes.
        EXPECT_FALSE(futureDoneInCallback);
        EXPECT_EQ(future.result().msg, handed->msg);
        EXPECT_EQ(future.result().result, handed->result);
    }
}

// Keys carry their leading dot and are matched exactly. An extension outside the table gives
// nullopt rather than a default, so choosing a fallback is left to the caller.
TEST(MediaType, ByLowerCasedExtension)
{
    EXPECT_EQ(Http::_getMediaType(".jpg"), "image/jpeg");
    EXPECT_EQ(Http::_getMediaType(".jpe"), "image/jpeg");
    EXPECT_EQ(Http::_getMediaType(".xlsx"), "text/xlsx");
    EXPECT_EQ(Http::_getMediaType(".svgz"), "image/svg+xml");
    EXPECT_EQ(Http::_getMediaType(".in"), "text/plain");
    EXPECT_EQ(Http::_getMediaType(".JPG"), std::nullopt); // callers lower-case first
    EXPECT_EQ(Http::_getMediaType(".pdf"), std::nullopt);
}

// Several files go into one form in the order given. No options are passed, so the part name falls
// back to "file", where the avatar upload set its own.
TEST_F(Transfer, FormPartTypes)
{
    const QStringList files = {writeFile(dir, "members.xlsx", "sheet"), writeFile(dir, "README", "plain")};
    std::vector<ResponseData> got;
    cloud.setData("/v1/baseinfo/import/member/create", Json{{"task", 1}});
    Http().uploadFile(base + "/v1/baseinfo/import/member/create", files, [&](const ResponseData &r) { got.push_back(r); });
    ASSERT_TRUE(testkit::waitUntil([&] { return !got.empty(); }));
    const auto req = cloud.lastRequest();
    ASSERT_TRUE(req);
    ASSERT_EQ(req->parts.size(), 2u);
    EXPECT_EQ(req->parts[0].name, "file");
    EXPECT_EQ(req->parts[0].filename, "members.xlsx");
    EXPECT_EQ(req->parts[0].contentType, "text/xlsx");
    EXPECT_EQ(req->parts[0].content, "sheet");
    EXPECT_EQ(req->parts[1].filename, "README");
    // README has no extension to look up, so its part goes out under the general binary type.
    EXPECT_EQ(req->parts[1].contentType, "application/octet-stream");
}

TEST_F(Transfer, SignedPut)
{
    const QByteArray bytes = pattern(200 * 1024);
    const QString path = writeFile(dir, "goods.png", bytes);
    cloud.setEnvelope("/oss/goods.png", Json::object());
    sandbox::Behaviour empty200;
    empty200.rawBody = "";
    cloud.setBehaviour("/oss/goods.png", empty200);
    cloud.setHttpStatus("/oss/denied.png", 403, "<Error>SignatureDoesNotMatch</Error>");
    cloud.setHttpStatus("/oss/created.png", 201, "");
    cloud.setHttpStatus("/oss/late.png", 408, "<Error>RequestTimeout</Error>");
    cloud.setHttpStatus("/oss/gateway.png", 502, "");
    // Signed storage addresses are not cloud hosts.
    const QString oss = QStringLiteral("http://localhost:%1").arg(cloud.port());
    // One answer of the storage and what the caller must be told about it, message and result
    // included.
    struct Row {
        QString url;
        BackCode code;
        QString msg;
        Json result;
    };
    // Only status 200 counts as success; a 201 is a failure whose message is the reason phrase
    // "Created". The codes run opposite to those of a form upload: here 408 is the time-out and
    // 502 a plain failure. On success the value is the address without its query, so
    // goods.png?Expires=1&Signature=abc comes back as goods.png.
    const std::vector<Row> rows = {
        {oss + "/oss/goods.png?Expires=1&Signature=abc", BackCode::success, "完成",
         Json{{"value", toStd(oss + "/oss/goods.png")}}},
        {oss + "/oss/denied.png?Signature=abc", BackCode::fail, "服务不可用，请稍后再试", Json::object()},
        {oss + "/oss/created.png", BackCode::fail, "Created", Json::object()},
        // The storage's own answers, read by their status.
        {oss + "/oss/late.png?Signature=abc", BackCode::timeout, "服务不可用，请稍后再试", Json::object()},
        {oss + "/oss/gateway.png", BackCode::fail, "服务不可用，请稍后再试", Json::object()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.url.toStdString());
        std::vector<ResponseData> got;
        std::vector<std::pair<qint64, qint64>> progress;
        Http().uploadDirection(row.url, path, [&](const ResponseData &r) { got.push_back(r); },
                               [&](qint64 a, qint64 b) { progress.emplace_back(a, b); });
        ASSERT_TRUE(testkit::waitUntil([&] { return !got.empty(); }));
        testkit::spin(20);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].code, row.code);
        EXPECT_EQ(got[0].msg, row.msg);
        EXPECT_EQ(got[0].result, row.result);
        const auto req = cloud.lastRequest();
        ASSERT_TRUE(req);
        EXPECT_EQ(req->method, "PUT");
        EXPECT_EQ(req->body.size(), size_t(bytes.size()));
        // The type is fixed for a signed PUT and not taken from the name, although the file is a
        // .png.
        EXPECT_EQ(req->header("Content-Type"), "application/octet-stream");
        EXPECT_EQ(req->header("Content-Length"), std::to_string(bytes.size()));
        // The login token and the device code must not go to a host outside the cloud.
        EXPECT_FALSE(req->hasHeader("Authorization"));
        EXPECT_FALSE(req->hasHeader("X-Device-Code"));
        ASSERT_FALSE(progress.empty());
        // The body is the bare file, so the total is exactly 204800, with no form framing added.
        // This holds for the refused uploads too, whose progress also reaches the end.
        EXPECT_EQ(progress.back(), std::make_pair(qint64(bytes.size()), qint64(bytes.size())));
    }
}

// A file is taken with its length; without one (chunks) it is not there, and no progress is told.
TEST_F(Transfer, DownloadWithAndWithoutLength)
{
    const QByteArray bytes = pattern(256 * 1024);
    // The last argument selects chunked framing: false announces the length, true leaves it out.
    cloud.setFile("/files/sized.bin", bytes.toStdString(), false);
    cloud.setFile("/files/chunked.bin", bytes.toStdString(), true);
    const struct {
        const char *name;
        bool kept;
    } rows[] = {{"sized.bin", true}, {"chunked.bin", false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The test never creates the out folder, so the download has to make missing parent
        // folders itself.
        const QString target = dir.filePath(QStringLiteral("out/") + row.name);
        std::vector<ResponseData> got;
        std::vector<std::pair<qint64, qint64>> progress;
        // The captured log is shared by all tests, so the position is kept and only lines added
        // after it are searched.
        const qsizetype logsFrom = capturedLogs().size();
        Http().download(base + "/files/" + row.name, target, [&](const ResponseData &r) { got.push_back(r); },
                        [&](qint64 a, qint64 b) { progress.emplace_back(a, b); });
        ASSERT_TRUE(testkit::waitUntil([&] { return !got.empty(); }));
        testkit::spin(20);
        ASSERT_EQ(got.size(), 1u);
        if (!row.kept) {
            EXPECT_EQ(got[0].code, BackCode::fail);
            EXPECT_EQ(got[0].msg, QStringLiteral("文件不存在"));
            // Without a length there is no total to report against, so the progress callback stays
            // silent for the chunked body.
            EXPECT_TRUE(progress.empty());
            EXPECT_FALSE(QFile::exists(target));
            continue;
        }
        EXPECT_EQ(got[0].code, BackCode::success);
        EXPECT_FALSE(got[0].msg.isEmpty());
        const QString logs = capturedLogs().mid(logsFrom).join('\n');
        EXPECT_TRUE(logs.contains(QStringLiteral("下载完成222：true"))) << logs.toStdString();
        EXPECT_TRUE(logs.contains(QStringLiteral("下载接口(") + base + "/files/" + row.name + QStringLiteral(")网络请求耗时：(")));
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
        f.close();
        QFile::remove(target);
        // Callers learn of the end from the last progress report.
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), std::make_pair(qint64(bytes.size()), qint64(bytes.size())));
    }
}

// Downloads under way together are driven by one event loop; each gets its own bytes, whole, and
// its own completion, however their answers interleave.
TEST_F(Transfer, DownloadsAtOnceEachArriveWhole)
{
    const struct {
        const char *name;
        int size;
    } rows[] = {{"a.bin", 700 * 1024}, {"b.bin", 300 * 1024}, {"c.bin", 1}, {"d.bin", 900 * 1024}};
    std::vector<QByteArray> bodies;
    for (const auto &row : rows) {
        QByteArray b = pattern(row.size);
        // The bodies are otherwise prefixes of one pattern, and mixed-up downloads could pass
        // unnoticed. With the letter in front, a.bin starts with 'a' and the one-byte c.bin is
        // just "c".
        b[0] = row.name[0]; // no two alike
        cloud.setFile(std::string("/files/together/") + row.name, b.toStdString());
        bodies.push_back(b);
    }
    // Sized before the downloads start, so each callback can write to its own slot. The callbacks
    // hold got by reference and the index by value, as the loop variable changes under them.
    std::vector<std::vector<ResponseData>> got(std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
        Http().download(base + "/files/together/" + rows[i].name, dir.filePath(QStringLiteral("together/") + rows[i].name),
                        [&got, i](const ResponseData &r) { got[i].push_back(r); });
    ASSERT_TRUE(testkit::waitUntil([&] { return std::all_of(got.begin(), got.end(), [](auto &g) { return !g.empty(); }); }));
    testkit::spin(20);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        ASSERT_EQ(got[i].size(), 1u);
        EXPECT_EQ(got[i][0].code, BackCode::success) << got[i][0].msg.toStdString();
        QFile f(dir.filePath(QStringLiteral("together/") + rows[i].name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == bodies[i]);
    }
}

// A body cut off in the middle is never taken for a whole file: the missing closing chunk or the
// bytes short of the length show it; without either the cut cannot be seen, so that body is refused.
TEST_F(Transfer, CutDownloadIsNeitherKeptNorReportedComplete)
{
    using Framing = sandbox::SandboxCloud::CutFraming;
    const QByteArray bytes = pattern(5000);
    const struct {
        const char *name;
        // How many of the 5000 bytes leave the server before it closes the connection.
        size_t sent;
        Framing framing;
        const char *logged; // why the file was refused: the cut itself, or a body that cannot show one
    } rows[] = {
        {"cut-chunked.bin", 1000, Framing::chunks, "RemoteHostClosedError"},
        {"cut-in-chunk.bin", 1000, Framing::inChunk, "RemoteHostClosedError"},
        {"cut-sized.bin", 1000, Framing::length, "RemoteHostClosedError"},
        {"cut-unframed.bin", 1000, Framing::none, "没有长度也没有分块"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        cloud.setCutFile(std::string("/files/") + row.name, bytes.toStdString(), row.sent, row.framing);
        const QString target = dir.filePath(QStringLiteral("out/") + row.name);
        std::vector<ResponseData> got;
        std::vector<std::pair<qint64, qint64>> progress;
        const qsizetype logsFrom = capturedLogs().size();
        Http().download(base + "/files/" + row.name, target, [&](const ResponseData &r) { got.push_back(r); },
                        [&](qint64 a, qint64 b) { progress.emplace_back(a, b); });
        ASSERT_TRUE(testkit::waitUntil([&] { return !got.empty(); }));
        testkit::spin(20);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].code, BackCode::fail);
        EXPECT_FALSE(got[0].msg.isEmpty());
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_TRUE(capturedLogs().mid(logsFrom).join('\n').contains(QString::fromUtf8(row.logged)));
        // Callers take equal numbers as the end of the file. A report of (1000, 5000) would be
        // fine, but (1000, 1000) would announce the cut body as complete.
        EXPECT_TRUE(std::none_of(progress.begin(), progress.end(), [](auto p) { return p.first == p.second; }))
            << "a progress report announced the whole file";
    }
}

// The disk fills up while a file comes in: the complete file kept under that name stays as it
// was, nothing half written is left beside it, no progress report claims the whole, and the
// caller reads that the disk is full.
TEST_F(Transfer, DownloadOnAFullDiskKeepsTheOlderFile)
{
    const QByteArray bytes = pattern(256 * 1024);
    cloud.setFile("/files/full.bin", bytes.toStdString());
    // Needed because writeFile does not create folders.
    QDir().mkpath(dir.filePath("full"));
    const QString target = writeFile(dir, QStringLiteral("full/full.bin"), "the complete older file");
    std::vector<ResponseData> got;
    std::vector<std::pair<qint64, qint64>> progress;
    // Allows 102400 bytes while the file has 262144, so writing starts normally and fails partway
    // through.
    CheckedFile::setSpaceLeftForTest(100 * 1024);
    Http().download(base + "/files/full.bin", target, [&](const ResponseData &r) { got.push_back(r); },
                    [&](qint64 a, qint64 b) { progress.emplace_back(a, b); });
    ASSERT_TRUE(testkit::waitUntil([&] { return !got.empty(); }));
    // The limit belongs to the class and not to one file, so it would carry over into later
    // downloads. It is lifted only after the answer, so that the whole transfer runs under it.
    CheckedFile::setSpaceLeftForTest(std::nullopt);
    testkit::spin(20);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, BackCode::fail);
    EXPECT_TRUE(got[0].msg.contains(QStringLiteral("磁盘空间不足"))) << got[0].msg.toStdString();
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the complete older file"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(dir.filePath("full")).entryList(QDir::Files | QDir::Hidden), QStringList{"full.bin"});
    EXPECT_TRUE(std::none_of(progress.begin(), progress.end(), [](auto p) { return p.first == p.second; }))
        << "a progress report announced the whole file";
}

// The 404 comes with a body, "nope", and that error text must not end up saved under the target
// name.
TEST_F(Transfer, FailedDownloadWritesNothing)
{
    cloud.setHttpStatus("/files/missing.bin", 404, "nope");
    const QString target = dir.filePath("missing.bin");
    std::vector<ResponseData> got;
    Http().download(base + "/files/missing.bin", target, [&](const ResponseData &r) { got.push_back(r); });
    ASSERT_TRUE(testkit::waitUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got[0].code, BackCode::fail);
    EXPECT_EQ(got[0].msg, "服务不可用，请稍后再试");
    EXPECT_FALSE(QFile::exists(target));
}

// A server that takes the request and never answers ends the download at the receive time-out.
TEST_F(Transfer, SilentDownloadEndsAtTheReceiveTimeOut)
{
    // Set through one Http() and used by the next, so the options are shared and must be changed
    // before the download starts.
    Http().baseOptions().receiveTimeoutMs = 300;
    cloud.setNoAnswer("/files/silent.bin");
    const QString target = dir.filePath("silent.bin");
    std::vector<ResponseData> got;
    Http().download(base + "/files/silent.bin", target, [&](const ResponseData &r) { got.push_back(r); });
    ASSERT_TRUE(testkit::waitUntil([&] { return !got.empty(); }));
    testkit::spin(20);
    ASSERT_EQ(got.size(), 1u);
    // For a download the time-out is reported as a plain failure, not as BackCode::timeout.
    EXPECT_EQ(got[0].code, BackCode::fail);
    EXPECT_EQ(got[0].msg, "服务不可用，请稍后再试");
    EXPECT_FALSE(QFile::exists(target));
    // The silent server is asked once; running out of time does not start another attempt.
    EXPECT_EQ(cloud.requestCount("/files/silent.bin"), 1u);
}

TEST(SafeFilePath, OutsideNamesStayInTheFolder)
{
    const QString folder = QStringLiteral("/tmp/dl");
    // The name is what follows the last slash of either kind, with characters such as ':', '*' and
    // '?' dropped: "a:b*c?.txt" becomes abc.txt. If no usable name remains, as with ".." or
    // "dir/", the result is empty and not the folder itself.
    const std::vector<std::pair<QString, QString>> rows = {
        {"report.xlsx", "/tmp/dl/report.xlsx"},
        {"../../etc/passwd", "/tmp/dl/passwd"},
        {"..\\..\\Windows\\system.ini", "/tmp/dl/system.ini"},
        {"/abs/path/商品.png", "/tmp/dl/商品.png"},
        {"a:b*c?.txt", "/tmp/dl/abc.txt"},
        {"..", ""},
        {"dir/", ""},
        {"", ""},
    };
    for (const auto &[in, out] : rows)
        EXPECT_EQ(Http::safeFilePath(folder, in), out) << in.toStdString();
}
