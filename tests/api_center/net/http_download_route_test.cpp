// Downloads over TLS and through a shop's HTTP proxy, on loopback: the sandbox cloud serves https
// with a certificate made for the test, a small proxy stands between the client and the cloud.
#include "code_signing_kit.h"
#include "net_fixture.h"

#include "api_center/net/curl_download.h"
#include "common/utils/mine_log_util.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkCookieJar>
#include <QPointer>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <map>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

using namespace nettest;

namespace routetest {

// A self-signed server certificate (openssl, installed by scripts/install-deps): <name>.pem and <name>.key.
bool makeServerCertificate(const QString &dir, const QString &name, const QString &altNames)
{
    QString output;
    const bool ok = signkit::runTool(QStringLiteral("openssl"),
                                     {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                      "-keyout", dir + "/" + name + ".key", "-out", dir + "/" + name + ".pem", "-days", "2",
                                      "-subj", "/CN=" + name, "-addext", "subjectAltName=" + altNames},
                                     &output);
    if (!ok)
        ADD_FAILURE() << "openssl: " << output.toStdString();
    return ok;
}

// The certificates of the process, made once: "trusted", "misnamed" and the issuer "shopCa" are
// added to the trusted ones, "stranger" never is; only "misnamed" is not for 127.0.0.1, and only
// "expired" (it ended yesterday) and "early" (it starts tomorrow), issued by "shopCa", are out of
// their dates.
struct Certificates {
    QTemporaryDir dir;
    bool made = false;
    Certificates()
    {
        made = makeServerCertificate(dir.path(), "trusted", "IP:127.0.0.1")
               && makeServerCertificate(dir.path(), "stranger", "IP:127.0.0.1")
               && makeServerCertificate(dir.path(), "misnamed", "DNS:cloud.invalid")
               && sandbox::SandboxCloud::writeCertificate(pem("shopCa"), key("shopCa"), "shopCa", "DNS:ca.invalid", -10, 10)
               && sandbox::SandboxCloud::writeCertificate(pem("expired"), key("expired"), "expired", "IP:127.0.0.1", -3, -1,
                                                          pem("shopCa"), key("shopCa"))
               && sandbox::SandboxCloud::writeCertificate(pem("early"), key("early"), "early", "IP:127.0.0.1", 1, 3,
                                                          pem("shopCa"), key("shopCa"));
    }
    std::string pem(const char *name) const { return dir.filePath(QString::fromLatin1(name) + ".pem").toStdString(); }
    std::string key(const char *name) const { return dir.filePath(QString::fromLatin1(name) + ".key").toStdString(); }
};

const Certificates &certificates()
{
    static const Certificates c;
    return c;
}

// An HTTP proxy as a shop's network may have: a request in absolute form is passed on in origin
// form, CONNECT opens a tunnel. It keeps every request line it got.
class LoopbackProxy {
public:
    enum class Mode { forward, askCredentials, hangUp };
    Mode mode = Mode::forward;
    QList<QByteArray> lines;

    LoopbackProxy()
    {
        QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
            while (QTcpSocket *s = _server.nextPendingConnection())
                accept(s);
        });
    }
    ~LoopbackProxy()
    {
        for (const QPointer<QTcpSocket> &s : _sockets)
            if (s) {
                s->disconnect();
                s->abort();
            }
    }
    bool listen() { return _server.listen(QHostAddress::LocalHost); }
    quint16 port() const { return _server.serverPort(); }

private:
    struct Link {
        QTcpSocket *client = nullptr;
        QTcpSocket *upstream = nullptr;
        QByteArray head; // of the client, until its end
        bool open = false;
    };

    void accept(QTcpSocket *client)
    {
        _sockets.append(client);
        auto link = std::make_shared<Link>();
        link->client = client;
        QObject::connect(client, &QTcpSocket::readyRead, client, [this, link] {
            if (link->open) {
                link->upstream->write(link->client->readAll());
                return;
            }
            link->head += link->client->readAll();
            const qsizetype end = link->head.indexOf("\r\n\r\n");
            if (end >= 0 && !link->upstream)
                request(link, end + 4);
        });
    }

    void request(const std::shared_ptr<Link> &link, qsizetype headSize)
    {
        const qsizetype eol = link->head.indexOf("\r\n");
        const QByteArray line = link->head.left(eol);
        lines.append(line);
        QTcpSocket *client = link->client;
        if (mode == Mode::hangUp) {
            client->disconnectFromHost();
            return;
        }
        if (mode == Mode::askCredentials) {
            client->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"shop\"\r\n"
                          "Content-Length: 0\r\nConnection: close\r\n\r\n");
            client->disconnectFromHost();
            return;
        }
        const QList<QByteArray> parts = line.split(' ');
        const bool tunnel = parts.value(0) == "CONNECT";
        QByteArray first; // what goes upstream once it is connected
        QString host;
        quint16 port = 0;
        if (tunnel) {
            const QByteArray authority = parts.value(1);
            host = QString::fromLatin1(authority.left(authority.lastIndexOf(':')));
            port = quint16(authority.mid(authority.lastIndexOf(':') + 1).toUInt());
            first = link->head.mid(headSize);
        } else {
            const QUrl target(QString::fromLatin1(parts.value(1)));
            if (target.scheme() != QLatin1String("http") || target.host().isEmpty()) {
                // Not an address a proxy can pass on.
                client->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                client->disconnectFromHost();
                return;
            }
            host = target.host();
            port = quint16(target.port(80));
            first = parts.value(0) + ' ' + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + ' '
                    + parts.value(2) + link->head.mid(eol);
        }
        auto *upstream = new QTcpSocket(client);
        _sockets.append(upstream);
        link->upstream = upstream;
        QObject::connect(upstream, &QTcpSocket::connected, upstream, [link, tunnel, first] {
            if (tunnel)
                link->client->write("HTTP/1.1 200 Connection established\r\n\r\n");
            link->upstream->write(first + link->client->readAll());
            link->open = true;
        });
        QObject::connect(upstream, &QTcpSocket::readyRead, upstream,
                         [link] { link->client->write(link->upstream->readAll()); });
        // Whatever one side still sent is passed on before the other is closed.
        QObject::connect(upstream, &QTcpSocket::disconnected, client, [link] {
            link->client->write(link->upstream->readAll());
            link->client->disconnectFromHost();
        });
        QObject::connect(client, &QTcpSocket::disconnected, upstream, [link] {
            if (link->open)
                link->upstream->write(link->client->readAll());
            link->upstream->disconnectFromHost();
        });
        upstream->connectToHost(host, port);
    }

    QTcpServer _server;
    QList<QPointer<QTcpSocket>> _sockets;
};

QByteArray bytesOf(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 13 + 5) & 0xff);
    return b;
}

// The request line a proxy gets for a download from server: the absolute address of a plain one,
// only the host of a tunnelled one.
QByteArray proxyLineFor(const sandbox::SandboxCloud &server, const std::string &path)
{
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    return QByteArray::fromStdString(server.baseUrl().starts_with("https:") ? "CONNECT " + host + " HTTP/1.1"
                                                                            : "GET http://" + host + path + " HTTP/1.1");
}

// The downloaded file holds exactly these bytes; it is removed for the next round.
void expectLandedWholeAndRemove(const QString &target, const QByteArray &bytes)
{
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << target.toStdString();
    EXPECT_TRUE(f.readAll() == bytes) << target.toStdString();
    f.close();
    QFile::remove(target);
}

} // namespace routetest

using routetest::LoopbackProxy;

class DownloadRoute : public NetFixture {
protected:
    QTemporaryDir dir;
    QSslConfiguration systemTls = QSslConfiguration::defaultConfiguration();
    LoopbackProxy proxy;

    void SetUp() override
    {
        NetFixture::SetUp();
        ASSERT_TRUE(routetest::certificates().made);
        ASSERT_TRUE(proxy.listen());
        // The program checks certificates against the default configuration; the test's own are
        // trusted as a shop's system would trust the cloud's.
        QSslConfiguration tls = systemTls;
        for (const char *name : {"trusted", "misnamed", "shopCa"})
            tls.addCaCertificates(QSslCertificate::fromPath(QString::fromStdString(routetest::certificates().pem(name))));
        QSslConfiguration::setDefaultConfiguration(tls);
    }

    void TearDown() override
    {
        useProxy(false);
        QSslConfiguration::setDefaultConfiguration(systemTls);
        NetFixture::TearDown();
    }

    // The shop's proxy setting, read into a proxy as at start-up.
    void useProxy(bool on)
    {
        const std::optional<QNetworkProxy> p =
            Http::_proxyFor(HttpProxySetting{on ? 1 : 0, QStringLiteral("127.0.0.1"), QString::number(proxy.port())});
        Http().manager()->setProxy(p.value_or(QNetworkProxy(QNetworkProxy::NoProxy)));
    }

    static bool startTls(sandbox::SandboxCloud &server, const char *certificate,
                         sandbox::SandboxCloud::TlsVersions versions = sandbox::SandboxCloud::TlsVersions::current)
    {
        const bool ok = server.startTls(routetest::certificates().pem(certificate), routetest::certificates().key(certificate),
                                        0, "127.0.0.1", versions);
        if (!ok)
            ADD_FAILURE() << server.error();
        return ok;
    }

    struct Outcome {
        std::vector<ResponseData> got;
        std::vector<std::pair<qint64, qint64>> progress;
        QString log;
    };

    Outcome download(const QString &url, const QString &target, const QByteArray &sha256 = {})
    {
        // Held by the callbacks too: a download that outlives a failed wait ends into it, not
        // into a returned frame.
        const auto o = std::make_shared<Outcome>();
        const qsizetype logsFrom = capturedLogs().size();
        Http().download(url, target, [o](const ResponseData &r) { o->got.push_back(r); },
                        [o](qint64 a, qint64 b) { o->progress.emplace_back(a, b); }, sha256);
        EXPECT_TRUE(testkit::waitUntil([&] { return !o->got.empty(); }));
        testkit::spin(20);
        o->log = capturedLogs().mid(logsFrom).join('\n');
        return *o;
    }

    QStringList leftInOut() const { return QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden | QDir::System); }
};

// The file arrives whole by every road a shop may have, its request with our headers, and the proxy
// sees the absolute address of a plain request and only the host of a tunnelled one.
TEST_F(DownloadRoute, ArrivesWholeDirectAndThroughTheProxy)
{
    sandbox::SandboxCloud secure;
    ASSERT_TRUE(startTls(secure, "trusted"));
    const QByteArray bytes = routetest::bytesOf(300 * 1024);
    for (sandbox::SandboxCloud *server : {&cloud, &secure}) {
        server->setFile("/files/sized.bin", bytes.toStdString(), false);
    }
    const struct {
        const char *road;
        sandbox::SandboxCloud *server;
        bool viaProxy;
    } rows[] = {
        {"https", &secure, false},
        {"http through the proxy", &cloud, true},
        {"https through the proxy", &secure, true},
    };
    for (const auto &row : rows) {
        useProxy(row.viaProxy);
        // Each server stands in its turn for the development host, whose requests get our headers.
        HttpContext::current().developmentBase = [b = QString::fromStdString(row.server->baseUrl())] { return b; };
        for (const char *path : {"/files/sized.bin"}) {
            SCOPED_TRACE(std::string(row.road) + " " + path);
            proxy.lines.clear();
            row.server->clearRequests();
            const QString target = dir.filePath(QStringLiteral("out/") + row.road + path);
            const Outcome o = download(QString::fromStdString(row.server->baseUrl()) + path, target);
            ASSERT_EQ(o.got.size(), 1u);
            EXPECT_EQ(o.got[0].code, BackCode::success) << o.got[0].msg.toStdString() << "\n" << o.log.toStdString();
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll() == bytes);
            ASSERT_FALSE(o.progress.empty());
            EXPECT_EQ(o.progress.back(), std::make_pair(qint64(bytes.size()), qint64(bytes.size())));
            EXPECT_EQ(proxy.lines, row.viaProxy ? QList{routetest::proxyLineFor(*row.server, path)} : QList<QByteArray>{});
            const auto req = row.server->lastRequest(path);
            ASSERT_TRUE(req);
            EXPECT_EQ(req->target, path);
            EXPECT_EQ(req->header("Host"), "127.0.0.1:" + std::to_string(row.server->port()));
            EXPECT_EQ(req->header("Authorization"), "Bearer " + kMerchantToken.toStdString());
        }
    }
}

// A server the client cannot trust (a certificate of no trusted issuer, out of its dates, for
// another host, or only an old protocol) gets no request (it would carry the tokens) and leaves no
// file, straight or through the proxy's tunnel. The clerk is told it is the secure connection, of
// what kind and what to check (a wrong date on the computer is the common cause); the log file
// keeps the kind and the TLS error.
TEST_F(DownloadRoute, UnverifiedServerGetsNothing)
{
    using Versions = sandbox::SandboxCloud::TlsVersions;
    sandbox::SandboxCloud stranger, expired, early, misnamed, tls10, tls11;
    ASSERT_TRUE(startTls(stranger, "stranger"));
    ASSERT_TRUE(startTls(expired, "expired"));
    ASSERT_TRUE(startTls(early, "early"));
    ASSERT_TRUE(startTls(misnamed, "misnamed"));
    ASSERT_TRUE(startTls(tls10, "trusted", Versions::only10));
    ASSERT_TRUE(startTls(tls11, "trusted", Versions::only11));
    const struct {
        const char *why;
        sandbox::SandboxCloud *server;
        bool viaProxy;
        const char *told;
        const char *logged;
    } rows[] = {
        {"certificate of no trusted issuer", &stranger, false, "安全连接失败：服务器的证书不受信任，请检查电脑的日期和时间及网络代理设置", "untrusted"},
        {"certificate past its dates", &expired, false, "安全连接失败：服务器的证书已过期，请检查电脑的日期和时间", "expired"},
        {"certificate before its dates", &early, false, "安全连接失败：服务器的证书尚未生效，请检查电脑的日期和时间", "notYetValid"},
        {"trusted certificate for another host", &misnamed, false, "安全连接失败：服务器的证书与访问的地址不符，请检查电脑的日期和时间及网络代理设置", "wrongHost"},
        {"TLS 1.0 only", &tls10, false, "安全连接失败：服务器的加密协议版本过低", "oldProtocol"},
        {"TLS 1.1 only", &tls11, false, "安全连接失败：服务器的加密协议版本过低", "oldProtocol"},
        {"certificate of no trusted issuer, through the proxy", &stranger, true, "安全连接失败：服务器的证书不受信任，请检查电脑的日期和时间及网络代理设置", "untrusted"},
    };
    // The records that go to the log file, beside the capture of every line.
    QStringList fileRecords;
    MineLogUtil::setRecordSink([&fileRecords](const QDateTime &, qint64, const QString &m) {
        capturedLogs() << m;
        fileRecords << m;
    });
    const auto restoreSink = qScopeGuard(
        [] { MineLogUtil::setRecordSink([](const QDateTime &, qint64, const QString &m) { capturedLogs() << m; }); });
    for (const auto &row : rows) {
        for (const bool asFile : {false, true}) {
            SCOPED_TRACE(std::string(row.why) + (asFile ? ", download" : ", request"));
            useProxy(row.viaProxy);
            Http().manager()->clearConnectionCache();
            proxy.lines.clear();
            row.server->setFile("/files/secret.bin", "not for an impostor");
            const qsizetype logsFrom = capturedLogs().size();
            fileRecords.clear();
            std::vector<ResponseData> got;
            if (asFile) {
                const Outcome o = download(QString::fromStdString(row.server->baseUrl()) + "/files/secret.bin",
                                           dir.filePath("out/secret.bin"));
                got = o.got;
            } else {
                auto answers = std::make_shared<std::vector<ResponseData>>();
                Http().request(QString::fromStdString(row.server->baseUrl()) + "/v1/bill/sale/create",
                               [answers](const ResponseData &r) { answers->push_back(r); }, {.data = Json{{"total_amt", 2.0}}});
                EXPECT_TRUE(testkit::waitUntil([&] { return !answers->empty(); }));
                testkit::spin(20);
                got = *answers;
            }
            const QString log = capturedLogs().mid(logsFrom).join('\n');
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].code, BackCode::fail);
            EXPECT_EQ(got[0].msg, QString::fromUtf8(row.told));
            EXPECT_NE(got[0].msg, QStringLiteral("服务不可用，请稍后再试"));
            EXPECT_TRUE(log.contains("SslHandshakeFailedError")) << log.toStdString();
            const QString file = fileRecords.join('\n');
            EXPECT_TRUE(file.contains(QStringLiteral(")安全连接失败（") + row.logged + QStringLiteral("）："))) << file.toStdString();
            EXPECT_TRUE(file.contains(QString::fromStdString(row.server->baseUrl()))) << file.toStdString();
            EXPECT_EQ(leftInOut(), QStringList{});
            EXPECT_EQ(row.server->requestCount(), 0u);
            EXPECT_EQ(proxy.lines, row.viaProxy ? QList{routetest::proxyLineFor(*row.server, "/files/secret.bin")}
                                                : QList<QByteArray>{});
        }
    }
}

// Every download checks against one store of the trusted certificates, read once: a second
// download reads none again; a certificate added to the trust counts from the next download on.
TEST_F(DownloadRoute, TrustIsReadOnceAndAgainWhenItChanges)
{
    sandbox::SandboxCloud stranger;
    ASSERT_TRUE(startTls(stranger, "stranger"));
    stranger.setFile("/files/a.bin", "for a trusted stranger");
    const QString url = QString::fromStdString(stranger.baseUrl()) + "/files/a.bin";
    const QString target = dir.filePath("out/a.bin");
    ASSERT_EQ(download(url, target).got.at(0).code, BackCode::fail);
    const int made = CurlDownload::trustStoresMade();
    ASSERT_EQ(download(url, target).got.at(0).code, BackCode::fail);
    EXPECT_EQ(CurlDownload::trustStoresMade(), made);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(QString::fromStdString(routetest::certificates().pem("stranger"))));
    QSslConfiguration::setDefaultConfiguration(tls);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Outcome o = download(url, target);
        ASSERT_EQ(o.got.size(), 1u);
        EXPECT_EQ(o.got[0].code, BackCode::success) << o.log.toStdString();
        routetest::expectLandedWholeAndRemove(target, "for a trusted stranger");
        EXPECT_EQ(CurlDownload::trustStoresMade(), made + 1);
    }
    EXPECT_EQ(stranger.requestCount(), 2u);
}

// A proxy that wants credentials the shop has not set, or hangs up, ends the download as a
// failure with its reason in the log, nothing at the cloud and no file.
TEST_F(DownloadRoute, RefusingProxyFails)
{
    sandbox::SandboxCloud secure;
    ASSERT_TRUE(startTls(secure, "trusted"));
    for (sandbox::SandboxCloud *server : {&cloud, &secure})
        server->setFile("/files/a.bin", "bytes");
    useProxy(true);
    const struct {
        sandbox::SandboxCloud *server;
        LoopbackProxy::Mode mode;
        const char *logged;
    } rows[] = {
        {&cloud, LoopbackProxy::Mode::askCredentials, "ProxyAuthenticationRequiredError"},
        {&secure, LoopbackProxy::Mode::askCredentials, "ProxyAuthenticationRequiredError"},
        {&cloud, LoopbackProxy::Mode::hangUp, "RemoteHostClosedError"},
        {&secure, LoopbackProxy::Mode::hangUp, "ProxyConnectionClosedError"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.server->baseUrl() + " " + row.logged);
        proxy.mode = row.mode;
        proxy.lines.clear();
        const Outcome o = download(QString::fromStdString(row.server->baseUrl()) + "/files/a.bin", dir.filePath("out/a.bin"));
        ASSERT_EQ(o.got.size(), 1u);
        EXPECT_EQ(o.got[0].code, BackCode::fail);
        EXPECT_EQ(o.got[0].msg, "服务不可用，请稍后再试");
        EXPECT_TRUE(o.log.contains(QString::fromLatin1(row.logged))) << o.log.toStdString();
        EXPECT_EQ(leftInOut(), QStringList{});
        EXPECT_EQ(row.server->requestCount(), 0u);
        EXPECT_EQ(proxy.lines, QList{routetest::proxyLineFor(*row.server, "/files/a.bin")});
    }
}

namespace routetest {

QByteArray sha256Of(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace routetest

// What a download keeps: a file only where the body's end was seen, its length agrees and the
// bytes have the SHA-256 the caller knows; a body without a length is not there. Over plain
// http, TLS and the proxy's tunnel, since each reads the body on a road of its own.
TEST_F(DownloadRoute, KeepsOnlyAWholeAndCheckedBody)
{
    using Framing = sandbox::SandboxCloud::CutFraming;
    sandbox::SandboxCloud secure;
    ASSERT_TRUE(startTls(secure, "trusted"));
    const QByteArray bytes = routetest::bytesOf(500000);
    const QByteArray right = routetest::sha256Of(bytes);
    const QByteArray wrong = routetest::sha256Of("other bytes");
    for (sandbox::SandboxCloud *server : {&cloud, &secure}) {
        const std::string b = bytes.toStdString();
        server->setFile("/files/sized.bin", b);
        server->setFile("/files/chunked.bin", b, true);
        server->setCutFile("/files/cut-in-chunk.bin", b, 200000, Framing::inChunk);
        server->setCutFile("/files/cut-after-chunks.bin", b, 200000, Framing::chunks);
        server->setCutFile("/files/short-of-length.bin", b, 200000, Framing::length);
        server->setCutFile("/files/unframed.bin", b, 200000, Framing::none);
    }
    const struct {
        const char *path;
        QByteArray sha256; // what the caller expects, "" for nothing
        bool kept;
        const char *message; // of a file not kept
        const char *logged;  // why it was not kept
    } rows[] = {
        {"/files/sized.bin", "", true, "", ""},
        {"/files/sized.bin", right, true, "", ""},
        {"/files/sized.bin", wrong, false, "文件校验失败，请重试", "sha256 不符"},
        {"/files/chunked.bin", right, false, "文件不存在", "没有长度"},
        {"/files/cut-in-chunk.bin", "", false, "服务不可用，请稍后再试", "RemoteHostClosedError"},
        {"/files/cut-after-chunks.bin", "", false, "服务不可用，请稍后再试", "RemoteHostClosedError"},
        {"/files/short-of-length.bin", "", false, "服务不可用，请稍后再试", "RemoteHostClosedError"},
        {"/files/unframed.bin", "", false, "文件不存在", "没有长度也没有分块"},
    };
    const struct {
        const char *road;
        sandbox::SandboxCloud *server;
        bool viaProxy;
    } roads[] = {{"http", &cloud, false}, {"https", &secure, false}, {"https through the proxy", &secure, true}};
    for (const auto &road : roads) {
        useProxy(road.viaProxy);
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(road.road) + " " + row.path + " sha256=" + row.sha256.toStdString());
            const QString target = dir.filePath(QStringLiteral("out/file.bin"));
            const Outcome o = download(QString::fromStdString(road.server->baseUrl()) + row.path, target, row.sha256);
            ASSERT_EQ(o.got.size(), 1u);
            if (row.kept) {
                EXPECT_EQ(o.got[0].code, BackCode::success) << o.got[0].msg.toStdString() << "\n" << o.log.toStdString();
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_TRUE(f.readAll() == bytes);
                f.close();
                ASSERT_FALSE(o.progress.empty());
                EXPECT_EQ(o.progress.back(), std::make_pair(qint64(bytes.size()), qint64(bytes.size())));
                QFile::remove(target);
            } else {
                EXPECT_EQ(o.got[0].code, BackCode::fail);
                EXPECT_EQ(o.got[0].msg, QString::fromUtf8(row.message));
                EXPECT_TRUE(o.log.contains(QString::fromUtf8(row.logged))) << o.log.toStdString();
                EXPECT_EQ(leftInOut(), QStringList{});
                EXPECT_TRUE(std::none_of(o.progress.begin(), o.progress.end(), [](auto p) { return p.first == p.second; }))
                    << "a progress report announced the whole file";
            }
            const auto req = road.server->lastRequest(row.path);
            ASSERT_TRUE(req);
            EXPECT_EQ(req->header("Accept-Encoding"), "identity");
        }
    }
}

// A download that moved is not followed, whatever the file and wherever it points: nothing, no
// token and no device code, reaches the address it names.
TEST_F(DownloadRoute, ARedirectIsNotFollowed)
{
    sandbox::SandboxCloud secure;
    ASSERT_TRUE(startTls(secure, "trusted"));
    const QByteArray bytes = routetest::bytesOf(120 * 1024);
    for (sandbox::SandboxCloud *server : {&cloud, &secure})
        server->setFile("/cdn/file.bin", bytes.toStdString());
    for (const int status : {301, 302, 307, 308}) {
        for (const std::string &to : {std::string("/cdn/file.bin"), secure.baseUrl() + "/cdn/file.bin"}) {
            SCOPED_TRACE(std::to_string(status) + " " + to);
            cloud.clearRequests();
            secure.clearRequests();
            cloud.setRedirect("/files/moved.bin", to, status);
            const Outcome o = download(base + "/files/moved.bin", dir.filePath("out/setup.exe"));
            ASSERT_EQ(o.got.size(), 1u);
            EXPECT_EQ(o.got[0].code, BackCode::fail);
            EXPECT_EQ(o.got[0].msg, "服务不可用，请稍后再试");
            EXPECT_TRUE(o.log.contains(QStringLiteral("重定向未跟随"))) << o.log.toStdString();
            EXPECT_EQ(leftInOut(), QStringList{});
            EXPECT_EQ(cloud.requestCount("/cdn/file.bin") + secure.requestCount(), 0u) << "a redirect was followed";
        }
    }
}

namespace routetest {

// Sets environment variables for one test and puts back what was there.
class EnvironmentScope {
public:
    void set(const char *name, const QByteArray &value)
    {
        _saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, value);
    }
    ~EnvironmentScope()
    {
        for (auto it = _saved.crbegin(); it != _saved.crend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char *name;
        bool wasSet;
        QByteArray value;
    };
    QList<Saved> _saved;
};

} // namespace routetest

// Switched on, the shop's proxy is looked up for every call, a post and a download alike, and each
// look-up says so in the log; switched off, the client says once that it connects directly.
TEST_F(DownloadRoute, EachLookUpOfTheProxyIsLogged)
{
    cloud.setFile("/files/looked-up.bin", routetest::bytesOf(4096).toStdString());
    const QString port = QString::number(proxy.port());
    const auto decide = [&port](int open) {
        HttpContext::current().proxySetting = [open, port] { return HttpProxySetting{open, QStringLiteral("127.0.0.1"), port}; };
        Http::_setProxyIpPortForTest();
    };
    const auto backToDirect = qScopeGuard([&decide] { decide(0); });
    const QString proxyLine = QStringLiteral("setProxyIpPort setProxyIpPort proxyValue: PROXY 127.0.0.1:") + port;
    const struct {
        const char *setting;
        int open;
        qsizetype lookUps;
    } rows[] = {{"switched on", 1, 3}, {"switched off", 0, 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.setting);
        const qsizetype from = capturedLogs().size();
        decide(row.open);
        proxy.lines.clear();
        for (int i = 0; i < 2; ++i) {
            const auto got = post(base + "/v1/user/auth/login");
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].code, BackCode::success) << got[0].msg.toStdString();
        }
        const Outcome o = download(base + "/files/looked-up.bin", dir.filePath("out/looked-up.bin"));
        ASSERT_EQ(o.got.size(), 1u);
        EXPECT_EQ(o.got[0].code, BackCode::success) << o.got[0].msg.toStdString();
        const auto count = [from](const QString &text) {
            qsizetype n = 0;
            for (const QString &line : capturedLogs().mid(from))
                n += line.contains(text);
            return n;
        };
        EXPECT_EQ(count(QStringLiteral("启用了代理模式")), row.lookUps);
        EXPECT_EQ(count(proxyLine), row.lookUps);
        EXPECT_EQ(count(QStringLiteral("不启用代理模式")), row.open ? 0 : 1);
        EXPECT_EQ(proxy.lines.size(), row.lookUps);
    }
}

// The shop's proxy setting decides the road, not the machine's environment: proxy variables left
// by another program neither take a download to a proxy the shop did not set, nor keep one from
// the proxy it did.
TEST_F(DownloadRoute, TheShopsProxySettingDecidesNotTheEnvironment)
{
    sandbox::SandboxCloud secure;
    ASSERT_TRUE(startTls(secure, "trusted"));
    const QByteArray bytes = routetest::bytesOf(64 * 1024);
    for (sandbox::SandboxCloud *server : {&cloud, &secure})
        server->setFile("/files/env.bin", bytes.toStdString());
    const QByteArray proxyUrl = "http://127.0.0.1:" + QByteArray::number(proxy.port());
    const struct {
        const char *why;
        bool settingOn;
        std::vector<std::pair<const char *, QByteArray>> environment;
    } rows[] = {
        {"proxy variables, setting off", false,
         {{"http_proxy", proxyUrl}, {"HTTPS_PROXY", proxyUrl}, {"https_proxy", proxyUrl}, {"ALL_PROXY", proxyUrl}}},
        {"no_proxy for loopback, setting on", true, {{"no_proxy", "127.0.0.1,localhost"}, {"NO_PROXY", "*"}}},
    };
    for (const auto &row : rows) {
        routetest::EnvironmentScope environment;
        for (const auto &[name, value] : row.environment)
            environment.set(name, value);
        useProxy(row.settingOn);
        for (sandbox::SandboxCloud *server : {&cloud, &secure}) {
            SCOPED_TRACE(std::string(row.why) + " " + server->baseUrl());
            proxy.lines.clear();
            const QString target = dir.filePath("out/env.bin");
            const Outcome o = download(QString::fromStdString(server->baseUrl()) + "/files/env.bin", target);
            ASSERT_EQ(o.got.size(), 1u);
            EXPECT_EQ(o.got[0].code, BackCode::success) << o.got[0].msg.toStdString() << "\n" << o.log.toStdString();
            routetest::expectLandedWholeAndRemove(target, bytes);
            if (testing::Test::HasFatalFailure())
                return;
            EXPECT_EQ(proxy.lines, row.settingOn ? QList{routetest::proxyLineFor(*server, "/files/env.bin")}
                                                 : QList<QByteArray>{});
        }
    }
}
