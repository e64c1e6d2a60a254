#include "api_center/net/http.h"
#include "api_center/net/open_calls.h"
#include "api_center/net/api_request_interceptor.h"
#include "api_center/net/curl_download.h"
#include "api_center/net/tls_refusal.h"
#include "common/helper_center/process_state.h"
#include "common/utils/check.h"
#include "common/utils/checked_file.h"
#include "common/utils/json_reader.h"
#include "common/utils/mine_log_util.h"

#include <QBasicTimer>
#include <QPromise>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHttpMultiPart>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QHash>
#include <algorithm>
#include <array>
#include <deque>
#include <vector>
#include <QThread>
#include <QTimer>
#include <QtConcurrent>
#include <stdexcept>

namespace {

const QString kOffline = QStringLiteral("网络不稳定，请检查您的网络");
const QString kTimeout = QStringLiteral("请求超时");
const QString kUnavailable = QStringLiteral("服务不可用，请稍后再试");
const QString kNoLength = QStringLiteral("文件不存在"); // a download whose length the server does not give
const QString kDigestMismatch = QStringLiteral("文件校验失败，请重试");
// A 2xx answer whose body does not read (plain text, a gateway's page, nothing, JSON cut short):
// the clerk reads these words, the log keeps the reader's own.
const QString kUnreadable = QStringLiteral("数据解析错误 服务器的应答无法读取，请稍后再试");
// The same after a post that may change the cloud's data: it reached the cloud, which may have
// carried it out.
const QString kUnreadableAfterPost = QStringLiteral("数据解析错误 服务器的应答无法读取，可能已处理，请核对后再操作");
// Answers from this size on are read as JSON on a worker thread, not on the UI thread.
constexpr qsizetype kParseOffThreadBytes = 512 * 1024;
// What of a download's body is held to hand on a reply as it came.
constexpr qsizetype kHeldHeadBytes = 1024 * 1024;

bool console() { return MineLogUtil::consoleEnabled(); }

QString errorKind(QNetworkReply::NetworkError e)
{
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(e));
}

void logElapsed(const QString &prefix, const QString &url, qint64 ms)
{
    if (!console())
        return; // console-only lines: not built for every answer without it
    MineLogUtil::log(prefix + QStringLiteral("接口(") + url + QStringLiteral(")网络请求耗时：(") + QString::number(ms)
                     + QStringLiteral(" 毫秒)"));
    MineLogUtil::log(QStringLiteral("\n\n"));
}

// Runs a caller's callback; whatever it throws stays here and is logged, never retried.
void deliver(const ResponseCallback &callback, const ResponseData &data, const QString &url)
{
    if (!callback)
        return;
    try {
        callback(data);
    } catch (const std::exception &e) {
        MineLogUtil::log(QStringLiteral("接口(") + url + QStringLiteral(")回调出错：") + QString::fromUtf8(e.what()),
                         QString(), true);
    } catch (...) {
        MineLogUtil::log(QStringLiteral("接口(") + url + QStringLiteral(")回调出错"), QString(), true);
    }
}

// The future of a call completes after its callback, with the same value (moved in: an answer's
// body is copied nowhere on its way).
void complete(std::shared_ptr<QPromise<ResponseData>> &completion, ResponseData data)
{
    if (!completion)
        return;
    completion->addResult(std::move(data));
    completion->finish();
    completion.reset();
}

std::shared_ptr<QPromise<ResponseData>> startedCompletion()
{
    auto completion = std::make_shared<QPromise<ResponseData>>();
    completion->start();
    return completion;
}

HttpReply syntheticReply(int status, const QString &text, const QString &url)
{
    HttpReply r;
    r.status = status;
    r.statusText = text;
    r.url = url;
    return r;
}

HeaderList responseHeaders(QNetworkReply *reply)
{
    HeaderList h;
    for (const auto &pair : reply->rawHeaderPairs())
        h.append(pair);
    return h;
}

QByteArray downloadHeader(const HeaderList &headers, const char *name)
{
    QByteArray value;
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            value = h.second.trimmed();
    return value;
}

enum class CallKind { request, download, uploadForm, uploadPut };

// The body of a post that is sent once. The access manager's HTTP/1 channel sends a request again
// by itself when its connection closes before the answer's first byte (a FIN or an RST, on a
// fresh or a reused connection), and it can only re-send a body it can rewind: this one refuses
// to go back once read, so that re-send ends as ContentReSendError instead of a second post.
// It reads the bytes it was given (the JSON of a post) or its own device (a file of a form).
class SentOnceBody : public QIODevice {
public:
    SentOnceBody(QIODevice *from, QObject *parent) : QIODevice(parent), _from(from)
    {
        _from->setParent(this);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Bytes in memory are read where they stand, without a buffer device of their own.
    SentOnceBody(const QByteArray &bytes, QObject *parent) : QIODevice(parent), _bytes(bytes)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    static SentOnceBody *of(const QByteArray &bytes, QObject *parent) { return new SentOnceBody(bytes, parent); }
    bool isSequential() const override { return false; } // a known size: sent as it stands, not copied first
    qint64 size() const override { return _from ? _from->size() : _bytes.size(); }
    bool seek(qint64 pos) override
    {
        if (_read && pos != this->pos())
            return false;
        if (_from)
            return _from->seek(pos) && QIODevice::seek(pos);
        return pos <= _bytes.size() && QIODevice::seek(pos);
    }
    bool reset() override { return seek(0); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 n = 0;
        if (_from) {
            n = _from->read(data, maxSize);
        } else {
            n = std::min(maxSize, _bytes.size() - pos());
            if (n <= 0)
                return 0;
            memcpy(data, _bytes.constData() + pos(), size_t(n));
        }
        if (n > 0)
            _read = true;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *_from = nullptr;
    QByteArray _bytes;
    bool _read = false;
};

// A body already read as JSON on a worker thread (large answers); why: the reason it did not read.
struct HttpParsedBody {
    QByteArray body; // the text it was read from
    std::optional<Json> value;
    std::string why;
};

// The pre-read body of the reply being handled on the UI thread right now; null otherwise.
HttpParsedBody *&httpPreParsed()
{
    static HttpParsedBody *current = nullptr;
    return current;
}

// Whether a failed request may still have been carried out: it left, and what came back (a
// dropped connection, a gateway that lost the cloud's answer) does not say. Nothing left when
// the host could not be reached; another error status is the server's own refusal.
bool sentWithoutAnswer(QNetworkReply::NetworkError e, int status)
{
    if (status == 502 || status == 504)
        return true;
    if (status >= 300)
        return false;
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError: return false;
    case QNetworkReply::ContentReSendError: return true; // closed unanswered, and not sent again
    default: return true;
    }
}

// The error the access manager names an error status by.
QNetworkReply::NetworkError statusError(int status)
{
    switch (status) {
    case 400:
    case 418: return QNetworkReply::ProtocolInvalidOperationError;
    case 401: return QNetworkReply::AuthenticationRequiredError;
    case 403: return QNetworkReply::ContentAccessDenied;
    case 404: return QNetworkReply::ContentNotFoundError;
    case 405: return QNetworkReply::ContentOperationNotPermittedError;
    case 407: return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409: return QNetworkReply::ContentConflictError;
    case 410: return QNetworkReply::ContentGoneError;
    case 500: return QNetworkReply::InternalServerError;
    case 501: return QNetworkReply::OperationNotImplementedError;
    case 503: return QNetworkReply::ServiceUnavailableError;
    default:
        if (status > 500)
            return QNetworkReply::UnknownServerError;
        if (status >= 400)
            return QNetworkReply::UnknownContentError;
        return QNetworkReply::NoError; // a redirect: not an error of the transport, but not followed
    }
}

// The proxy a connection of nam to url goes through.
QNetworkProxy proxyOf(QNetworkAccessManager *nam, const QUrl &url)
{
    if (QNetworkProxyFactory *factory = nam->proxyFactory()) {
        const QList<QNetworkProxy> found = factory->queryProxy(QNetworkProxyQuery(url));
        return found.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : found.first();
    }
    return nam->proxy();
}

} // namespace

struct Http::Core {
    HttpConfigure configure;
    HttpClientOptions options;
    QNetworkAccessManager *nam = nullptr;
    // Posts that go once, each on a connection of its own (see goesAlone).
    QNetworkAccessManager *alone = nullptr;
    std::unique_ptr<ApiRequestInterceptor> interceptor;
};

namespace {

// A download the disk did not take whole: nothing is kept under its name.
QString downloadWriteFailedText(const FileWriteResult &w)
{
    return (w.diskFull ? QStringLiteral("磁盘空间不足，写文件失败 ") : QStringLiteral("写文件失败 ")) + w.error;
}

// What the caller shows for it: a full disk in its own words, not as a service fault.
QString downloadWriteFailedShown(const FileWriteResult &w, const QString &otherwise)
{
    return w.diskFull ? QStringLiteral("磁盘空间不足，文件保存失败，请清理磁盘后重试") : otherwise;
}

// A post that goes once is never put on a connection kept alive from an earlier call: the server
// closes one that sat idle past its keep-alive time, and on a busy till that close can still be
// on its way when the post is written. The post then ends unanswered and unsent (the body refuses
// a second sending), and the clerk is told it may have been saved when the cloud never saw it. So
// such posts have a manager of their own and ask for the connection to close after the answer:
// each goes on a fresh connection, where a close before the answer is the server's own.
QNetworkAccessManager *goesAlone(QNetworkRequest &req, QNetworkAccessManager *shared, QNetworkAccessManager *alone)
{
    req.setRawHeader("Connection", "close");
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false); // one request a connection
    // Otherwise the same road as the shared manager's, whose proxy may be set again while running.
    if (alone->proxy() != shared->proxy())
        alone->setProxy(shared->proxy());
    return alone;
}

// The cookies of the manager for posts that go alone are the shared manager's, whichever jar it
// holds at the time.
class SharedCookies : public QNetworkCookieJar {
public:
    SharedCookies(QNetworkAccessManager *shared, QObject *parent) : QNetworkCookieJar(parent), _shared(shared) {}
    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override { return _shared->cookieJar()->cookiesForUrl(url); }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &cookies, const QUrl &url) override
    {
        return _shared->cookieJar()->setCookiesFromUrl(cookies, url);
    }

private:
    QNetworkAccessManager *_shared;
};

} // namespace

class HttpCall;
static std::vector<const HttpCall *> g_openCalls; // alive, UI thread only
// A post ends inside its reply's signal (or its own timer event), where neither may be deleted.
// Instead of a posted delete for each, the post that ended last waits here and is deleted when the
// next one ends, by then out of every signal of its own.
static HttpCall *g_endedPost = nullptr;

// Callbacks run in the order their answers arrived. A large answer is read on a worker; the
// answers that arrive while it reads wait behind it, each in its turn. A turn that is ready holds
// what its call hands on.
struct AnswerTurn {
    bool ready = false;
    std::function<void()> handOn;
};
static std::deque<std::shared_ptr<AnswerTurn>> g_answerTurns; // UI thread only

static void handOnReadyTurns()
{
    while (!g_answerTurns.empty() && g_answerTurns.front()->ready) {
        const std::shared_ptr<AnswerTurn> turn = g_answerTurns.front();
        g_answerTurns.pop_front(); // before the callback: it may run an event loop of its own
        if (turn->handOn)
            std::exchange(turn->handOn, nullptr)();
    }
}

// The access manager sends at most six requests to one host at a time, one a connection, and
// keeps the others in a queue of its own, where a call's time-out would run on while nothing of
// it has left: a slow cloud that answers every call in time would still time out the last of a
// burst. So the client hands it at most that many calls a host, keeps the others waiting here in
// the order they were made, and a call's time-out starts when it is handed over.
constexpr int kCallsPerHost = 6;
struct HostCalls {
    int sending = 0;
    std::deque<HttpCall *> waiting;
};
static QHash<QString, HostCalls> g_hosts; // by scheme, host and port; UI thread only

// The overall time-outs of all calls, kept by one timer: a timer armed and killed for every call
// cost about as much as the rest of its own handling. It is armed again only for a call due
// before the one it waits for; one that ended meanwhile is passed over when it fires.
class OverallTimeouts : public QObject {
public:
    static OverallTimeouts &instance()
    {
        static auto *timeouts = new OverallTimeouts; // lives as long as the program, as the client does
        return *timeouts;
    }
    void watch(const QDeadlineTimer &due);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QBasicTimer _timer;
    QDeadlineTimer _armedFor{QDeadlineTimer::Forever};
};

// What only a download carries (its transfer, file and digest); the other calls go without.
struct DownloadPart {
    QNetworkAccessManager *nam = nullptr;
    QPointer<CurlDownload> transfer;
    QUrl at;
    HeaderList headers; // sent to it
    int receiveMs = 0;
    bool headRead = false;
    int status = 0;
    QByteArray reason;
    HeaderList answerHeaders;
    qint64 wireTotal = -1; // the announced length, -1 without one
    qint64 wireReceived = 0;
    QCryptographicHash digest{QCryptographicHash::Sha256};
    QByteArray expectedSha256; // lower-case hex; empty when the caller knows none
    // The first bytes of the body as they came, for a reply handed on as it came (a wrong length).
    QByteArray head;
    std::unique_ptr<QSaveFile> file;
    QString savePath;
};

// One request under way. It answers exactly once (or never, when cancelled) and is then deleted.

class HttpCall : public QObject {
public:
    HttpCall(CallKind kind, QString url, ResponseCallback callback, const ApiRequestInterceptor &interceptor)
        : kind(kind), url(std::move(url)), callback(std::move(callback)), interceptor(interceptor)
    {
        g_openCalls.push_back(this);
        // Back to the defaults (a test's end): a call left under way ends with it, so that it
        // counts as open in no later case.
        static const bool registered = (ProcessState::addReset("HttpCalls", [] {
                                            HttpCalls::cancelAll();
                                            g_answerTurns.clear();
                                            delete std::exchange(g_endedPost, nullptr);
                                            g_hosts.clear();
                                        }),
                                        true);
        Q_UNUSED(registered);
        elapsed.start();
    }
    ~HttpCall() override
    {
        if (turn && !turn->ready) {
            // Gone while its answer was read: those behind it go on without it.
            turn->ready = true;
            QTimer::singleShot(0, QCoreApplication::instance(), handOnReadyTurns);
        }
        leaveHost();
        std::erase(g_openCalls, this);
        // Left to the manager rather than moved under the call, which cost two child events a request.
        delete reply.data();
    }

    CallKind kind;
    QString url;
    ResponseCallback callback;
    std::shared_ptr<QPromise<ResponseData>> completion; // the future handed to the caller
    ProgressCallback progress;
    const ApiRequestInterceptor &interceptor;
    InterceptedRequest intercepted;
    QPointer<QNetworkReply> reply;
    QDeadlineTimer due{QDeadlineTimer::Forever}; // the end of the call's whole time, if it has one
    QElapsedTimer elapsed;
    bool done = false;
    std::shared_ptr<AnswerTurn> turn; // its place among the answers that wait for an earlier one
    bool cancelled = false;
    std::unique_ptr<DownloadPart> dl; // downloads only
    // Its host's turn (see kCallsPerHost): waiting for one, or holding one while it is sent.
    QString host;
    bool waitingForHost = false;
    bool holdsHost = false;
    std::function<void()> sendNow; // hands it to the access manager
    QList<QSslError::SslError> certificateErrors; // of a refused secure connection
    bool read = false; // a read: an answer that does not read is a failure, not an open outcome

    // Sent now if its host has room, else when a call of that host ends.
    void enterHost(QString key)
    {
        host = std::move(key);
        HostCalls &h = g_hosts[host];
        if (h.sending < kCallsPerHost && h.waiting.empty()) {
            ++h.sending;
            holdsHost = true;
            std::exchange(sendNow, nullptr)(); // what it holds goes once it is sent
            return;
        }
        waitingForHost = true;
        h.waiting.push_back(this);
    }

    void leaveHost()
    {
        if (host.isEmpty() || (!waitingForHost && !holdsHost))
            return;
        auto it = g_hosts.find(host);
        if (it == g_hosts.end())
            return;
        if (waitingForHost) {
            waitingForHost = false;
            std::erase(it->waiting, this);
            return;
        }
        holdsHost = false;
        --it->sending;
        sendWaiting(host);
    }

    static void sendWaiting(const QString &key)
    {
        auto it = g_hosts.find(key);
        while (it != g_hosts.end() && it->sending < kCallsPerHost && !it->waiting.empty()) {
            HttpCall *next = it->waiting.front();
            it->waiting.pop_front();
            next->waitingForHost = false;
            next->holdsHost = true;
            ++it->sending;
            if (console())
                MineLogUtil::log(QStringLiteral("接口(") + next->url + QStringLiteral(")等待连接 ")
                                 + QString::number(next->elapsed.elapsed()) + QStringLiteral(" 毫秒后发出"));
            std::exchange(next->sendNow, nullptr)(); // touches no table: nothing answers before the event loop
            it = g_hosts.find(key);
        }
        if (it != g_hosts.end() && it->sending == 0 && it->waiting.empty())
            g_hosts.erase(it);
    }

    void finishWith(ResponseData data)
    {
        if (done)
            return;
        done = true;
        stop();
        if (turn) {
            turn->handOn = [callback = callback, data = std::move(data), url = url, completion = std::move(completion)]() mutable {
                deliver(callback, data, url);
                complete(completion, std::move(data));
            };
            turn->ready = true;
            retire();
            handOnReadyTurns();
            return;
        }
        deliver(callback, data, url);
        complete(completion, std::move(data));
        retire();
    }

    // Cancelled: no callback, the future completes with a failure without a text.
    void finishSilently()
    {
        if (done)
            return;
        done = true;
        stop();
        complete(completion, ResponseData(BackCode::fail, QString()));
        if (turn)
            turn->ready = true;
        retire();
        handOnReadyTurns();
    }

    void retire()
    {
        callback = nullptr; // what it holds goes now: it is never called again
        // The other calls hold files (a form's, a download's) that are let go as soon as they can
        // be. A call whose reply we aborted (cancelled, timed out, too large) keeps the posted
        // delete too: a reply aborted before it started still starts, and sends, while it lives.
        if (kind != CallKind::request || !reply || reply->error() == QNetworkReply::OperationCanceledError) {
            deleteLater();
            return;
        }
        delete std::exchange(g_endedPost, this);
    }

    // Refused before sending (a token the address needs is missing, as after a logout): a request
    // error without a text, so the page says nothing.
    void failUnsent(const QString &detail)
    {
        MineLogUtil::log(kUnavailable + QStringLiteral("\n(") + detail + QStringLiteral(")"));
        finishWith(ResponseData(BackCode::fail, QString()));
    }

    void failWithRequestError(const QString &detail, const QString &shown = kUnavailable)
    {
        MineLogUtil::log(shown + QStringLiteral("\n(") + detail + QStringLiteral(")"));
        finishWith(Http::_handleResponseData(syntheticReply(409, shown, url)));
    }

    // The handshake failed: nothing was sent. The clerk is told the kind; the log keeps the
    // TLS library's words and each of the certificate's errors for the shop's IT.
    void failSecureConnection(const QString &handshakeText, const QString &detail)
    {
        const TlsRefusal kind = tlsRefusalOf(certificateErrors, handshakeText);
        QStringList errors;
        for (QSslError::SslError e : certificateErrors)
            errors << QSslError(e).errorString();
        MineLogUtil::log(QStringLiteral("接口(") + url + QStringLiteral(")安全连接失败（") + tlsRefusalName(kind)
                             + QStringLiteral("）：") + handshakeText
                             + (errors.isEmpty() ? QString() : QStringLiteral("；证书：") + errors.join(QStringLiteral("；"))),
                         QString(), true);
        failWithRequestError(detail, tlsRefusalText(kind));
    }

    // A PUT's status is the storage's own answer and is read as an envelope: 408 is a time-out,
    // any other status a failure. A form upload's errors are those of a request.
    bool answeredUpload(bool hasStatus, int status) const
    {
        return kind == CallKind::uploadPut && hasStatus && (status < 200 || status > 299) && reply
               && reply->error() != QNetworkReply::OperationCanceledError;
    }

    void failWithStatus(int status, const QString &detail)
    {
        MineLogUtil::log(kUnavailable + QStringLiteral("\n(") + detail + QStringLiteral(")"));
        finishWith(Http::_handleResponseData(syntheticReply(status, kUnavailable, url)));
    }

    // Sent, but no decisive answer: like a time-out, the caller must not take it as refused.
    void failWithoutAnswer(const QString &detail)
    {
        MineLogUtil::log(kUnavailable + QStringLiteral("，结果未知\n(") + detail + QStringLiteral(")"));
        finishWith(ResponseData(BackCode::timeout, kUnavailable));
    }

    void cancel()
    {
        if (done)
            return;
        cancelled = true;
        MineLogUtil::log(QStringLiteral("接口(") + url + QStringLiteral(")请求已取消"));
        if (reply) {
            reply->abort();
            // An aborted reply that has not started yet still starts, and sends, at its queued
            // start unless it is gone by then. A plain request's reply calls into this call only
            // when it ends, so it is never on the stack here.
            if (kind == CallKind::request) {
                reply->disconnect(this);
                delete reply.data();
            }
        }
        finishSilently();
    }

    void onTimeout()
    {
        if (done)
            return;
        // An answer that came in time may still wait in the queue behind this timer (a busy
        // thread): it is taken first, and then there is no time-out to tell.
        if (reply) {
            QCoreApplication::sendPostedEvents(reply.data(), QEvent::MetaCall);
            if (done)
                return;
        }
        if (reply) {
            reply->disconnect(this);
            if (kind == CallKind::request) {
                // The post is left to end on its own: what the server answers later is dropped.
                QNetworkReply *late = std::exchange(reply, nullptr).data();
                const QString lateUrl = url;
                QObject::connect(late, &QNetworkReply::finished, late, [late, lateUrl] {
                    MineLogUtil::log(QStringLiteral("接口(") + lateUrl + QStringLiteral(")超时后的应答已丢弃"));
                    late->deleteLater();
                });
            } else {
                // An upload reads its file while it sends; the file goes with the call.
                reply->abort();
            }
        }
        logElapsed(QString(), url, elapsed.elapsed());
        finishWith(Http::_handleResponseData(syntheticReply(408, kTimeout, url)));
    }

    void onFinished()
    {
        if (done || !reply)
            return;
        if (cancelled) {
            finishSilently();
            return;
        }
        if (kind != CallKind::download && !g_answerTurns.empty()) // an earlier answer is still being read
            takeTurn();
        const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
        const QString statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        const QByteArray body = reply->readAll();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            const QString kind = reply->error() == QNetworkReply::OperationCanceledError
                                     ? QStringLiteral("receiveTimeout")
                                     : errorKind(reply->error());
            if (status >= 300 && status <= 399)
                MineLogUtil::log(QStringLiteral("接口(") + url + QStringLiteral(")的重定向未跟随：HTTP ") + QString::number(status)
                                     + QStringLiteral(" -> ") + QString::fromUtf8(reply->rawHeader("Location")),
                                 QString(), true);
            interceptor.onError(kind, reply->errorString(), body.isEmpty() ? nullptr : &body);
            const QString detail = kind + QLatin1Char(',') + (statusAttr.isValid() ? QString::number(status) : QString())
                                   + QLatin1Char(',') + url;
            if (reply->error() == QNetworkReply::SslHandshakeFailedError)
                failSecureConnection(reply->errorString(), detail);
            else if (answeredUpload(statusAttr.isValid(), status))
                failWithStatus(status, detail);
            else if (sentWithoutAnswer(reply->error(), status))
                failWithoutAnswer(detail);
            else
                failWithRequestError(detail);
            return;
        }
        // The headers are for the console dump only.
        interceptor.onResponse(intercepted, status, statusText, console() ? responseHeaders(reply) : HeaderList(), body);
        HttpReply r;
        r.status = status;
        r.statusText = statusText;
        r.body = body;
        r.url = url;
        switch (kind) {
        case CallKind::request:
        case CallKind::uploadForm:
            logElapsed(QString(), url, elapsed.elapsed());
            if (status == 200 && body.size() >= kParseOffThreadBytes) {
                finishAfterParsing(std::move(r));
                return;
            }
            finishWith(answerOf(r));
            return;
        case CallKind::uploadPut:
            logElapsed(QString(), url, elapsed.elapsed());
            if (status == 200) {
                Json result = Json::object();
                result["value"] = toStd(url.section(QLatin1Char('?'), 0, 0));
                finishWith(ResponseData(BackCode::success, QStringLiteral("完成"), result));
            } else {
                finishWith(Http::_handleResponseData(r));
            }
            return;
        case CallKind::download: return; // read by its own handlers (sendDownload)
        }
    }

    // A large answer: its JSON is read on a worker; the rest of the handling stays on this thread.
    void takeTurn()
    {
        if (turn)
            return;
        turn = std::make_shared<AnswerTurn>();
        g_answerTurns.push_back(turn);
    }

    // The envelope of a 2xx answer. An answer to a post that may change data which says nothing
    // readable (a body that does not read, or a 2xx other than 200, whose body is not read) is no
    // refusal: the post reached the cloud and may have been carried out, so it ends as undecided,
    // as a time-out does.
    ResponseData answerOf(const HttpReply &r) const
    {
        bool unreadable = false;
        ResponseData data = Http::_handleResponseData(r, &unreadable);
        if (read || (kind != CallKind::request && kind != CallKind::uploadForm) || r.status < 200 || r.status > 299)
            return data;
        if (unreadable || r.status != 200) {
            MineLogUtil::log(QStringLiteral("接口(") + url + QStringLiteral(")的应答无法读取，结果未知：HTTP ")
                                 + QString::number(r.status) + QLatin1Char(' ') + r.statusText,
                             QString(), true);
            return ResponseData(BackCode::timeout, kUnreadableAfterPost);
        }
        return data;
    }

    void finishAfterParsing(HttpReply r)
    {
        stop(); // the answer is in; its reading is no time-out of the cloud
        takeTurn();
        using Parsed = std::shared_ptr<HttpParsedBody>;
        auto *watcher = new QFutureWatcher<Parsed>(this);
        QObject::connect(watcher, &QFutureWatcher<Parsed>::finished, this, [this, watcher, r] {
            watcher->deleteLater();
            if (done)
                return;
            const Parsed parsed = watcher->result();
            httpPreParsed() = parsed.get();
            ResponseData data = answerOf(r);
            httpPreParsed() = nullptr;
            finishWith(std::move(data));
        });
        watcher->setFuture(QtConcurrent::run([body = r.body] {
            auto parsed = std::make_shared<HttpParsedBody>();
            parsed->body = body;
            parsed->value = readJson(body.constBegin(), body.constEnd(), &parsed->why);
            return parsed;
        }));
    }

    // The GET of the download, through libcurl, which fails a body cut before its length or closing chunk (see curl_download.h).
    void sendDownload()
    {
        dl->headRead = false;
        dl->status = 0;
        dl->reason.clear();
        dl->answerHeaders.clear();
        dl->wireTotal = -1;
        dl->wireReceived = 0;
        dl->head.clear();
        CurlDownload::Handlers handlers;
        handlers.head = [this](const CurlDownload::Head &h) { onDownloadHead(h); };
        handlers.data = [this](const QByteArray &bytes) { onDownloadData(bytes); };
        handlers.end = [this](bool framed) { onDownloadFinished(framed); };
        handlers.failed = [this](QNetworkReply::NetworkError e, const QString &text) {
            if (e == QNetworkReply::SslHandshakeFailedError && !done) {
                interceptor.onError(errorKind(e), text, nullptr);
                dl->file->cancelWriting();
                if (dl->transfer)
                    certificateErrors = dl->transfer->certificateErrors();
                failSecureConnection(text, errorKind(e) + QStringLiteral(",,") + url);
                return;
            }
            failDownload(e == QNetworkReply::OperationCanceledError ? QStringLiteral("receiveTimeout") : errorKind(e), text,
                         dl->status);
        };
        // The bytes are stored as they come.
        dl->transfer = new CurlDownload(dl->at, dl->headers, proxyOf(dl->nam, dl->at), dl->receiveMs, std::move(handlers), this);
        dl->transfer->start();
    }

    void dropTransfer()
    {
        if (!dl->transfer)
            return;
        CurlDownload *c = dl->transfer;
        dl->transfer = nullptr;
        c->abort();
        c->deleteLater();
    }

    // The head decides: a redirect is not followed, an error status fails.
    void onDownloadHead(const CurlDownload::Head &h)
    {
        if (done)
            return;
        dl->headRead = true;
        dl->status = h.status;
        dl->reason = h.reason;
        dl->answerHeaders = h.headers;
        if (dl->status >= 300 && dl->status <= 399) {
            MineLogUtil::log(QStringLiteral("接口(") + url + QStringLiteral(")的重定向未跟随：HTTP ") + QString::number(dl->status)
                                 + QStringLiteral(" -> ") + QString::fromUtf8(downloadHeader(dl->answerHeaders, "Location")),
                             QString(), true);
            failDownload(errorKind(statusError(dl->status)), QStringLiteral("server replied: ") + QString::fromLatin1(dl->reason),
                         dl->status);
            return;
        }
        if (dl->status < 200 || dl->status > 299) {
            // The answer's body is not wanted.
            failDownload(errorKind(statusError(dl->status)), QStringLiteral("server replied: ") + QString::fromLatin1(dl->reason),
                         dl->status);
            return;
        }
        bool ok = false;
        const qint64 length = downloadHeader(dl->answerHeaders, "Content-Length").toLongLong(&ok);
        dl->wireTotal = ok && length >= 0 ? length : -1;
    }

    void onDownloadData(const QByteArray &bytes)
    {
        if (done || bytes.isEmpty())
            return;
        dl->wireReceived += bytes.size();
        if (dl->head.size() < kHeldHeadBytes)
            dl->head.append(bytes.left(kHeldHeadBytes - dl->head.size()));
        if (dl->wireTotal >= 0 && dl->wireReceived > dl->wireTotal) {
            handOnAsItCame(QStringLiteral("的应答体超过了它的长度，文件不保存"));
            return;
        }
        dl->digest.addData(bytes);
        if (const FileWriteResult w = CheckedFile::write(*dl->file, bytes); !w) {
            dl->file->cancelWriting();
            failWithRequestError(downloadWriteFailedText(w) + QLatin1Char(',') + url, downloadWriteFailedShown(w, kUnavailable));
            return;
        }
        // The whole is announced only once the end was checked (onDownloadFinished).
        if (dl->wireTotal > 0 && dl->wireReceived < dl->wireTotal) {
            MineLogUtil::log(QStringLiteral("下载完成：") + QString::number(double(dl->wireReceived) / double(dl->wireTotal) * 100.0)
                             + QStringLiteral("%"));
            if (progress)
                progress(dl->wireReceived, dl->wireTotal);
        }
    }

    // The transfer saw the body's end; framed: by its length or closing chunk, not by the close.
    void onDownloadFinished(bool framed)
    {
        if (done)
            return;
        interceptor.onResponse(intercepted, dl->status, QString::fromLatin1(dl->reason), dl->answerHeaders, QByteArray());
        HttpReply r;
        r.status = dl->status;
        r.statusText = QString::fromLatin1(dl->reason);
        r.url = url;
        // The end is checked here, not taken from the transport: a body with neither length nor
        // chunks ends where the connection does, so a cut looks like its end. Whatever the status.
        if (!framed) {
            refuseDownload(kNoLength, QStringLiteral("的应答没有长度也没有分块，无法确认收全，文件不保存"));
            return;
        }
        if (dl->wireTotal < 0) {
            refuseDownload(kNoLength, QStringLiteral("的应答没有长度，文件不保存"));
            return;
        }
        const bool whole = dl->wireTotal < 0 || dl->wireReceived >= dl->wireTotal;
        MineLogUtil::log(QStringLiteral("下载完成222：") + (whole ? QStringLiteral("true") : QStringLiteral("false")));
        logElapsed(QStringLiteral("下载"), url, elapsed.elapsed());
        if (r.status != 200) {
            dl->file->cancelWriting();
            finishWith(Http::_handleResponseData(r));
            return;
        }
        if (dl->wireTotal >= 0 && dl->wireReceived != dl->wireTotal) {
            handOnAsItCame(QStringLiteral("只收到 ") + QString::number(dl->wireReceived) + QStringLiteral(" / ")
                           + QString::number(dl->wireTotal) + QStringLiteral(" 字节，文件不保存"));
            return;
        }
        const QByteArray actual = dl->digest.result().toHex();
        if (!dl->expectedSha256.isEmpty() && actual != dl->expectedSha256) {
            refuseDownload(kDigestMismatch, QStringLiteral("的 sha256 不符（应为 ") + QString::fromLatin1(dl->expectedSha256)
                                                    + QStringLiteral("，收到 ") + QString::fromLatin1(actual)
                                                    + QStringLiteral("），文件不保存"));
            return;
        }
        // Only a file that holds every byte received takes the name.
        const qint64 size = dl->wireReceived;
        if (const FileWriteResult w = CheckedFile::commit(*dl->file, size, true); !w) {
            failWithRequestError(downloadWriteFailedText(w) + QLatin1Char(',') + url, downloadWriteFailedShown(w, kUnavailable));
            return;
        }
        if (dl->wireTotal > 0)
            MineLogUtil::log(QStringLiteral("下载完成：") + QString::number(100.0) + QStringLiteral("%"));
        if (progress)
            progress(size, size);
        r.isDownloadStream = true;
        if (r.statusText.isEmpty())
            r.statusText = QStringLiteral("完成");
        finishWith(Http::_handleResponseData(r));
    }

    // A body of another length than announced: the reply goes to the envelope reader as it came,
    // and the cut file is not kept under its name.
    void handOnAsItCame(const QString &why)
    {
        if (done)
            return;
        MineLogUtil::log(QStringLiteral("下载(") + url + QStringLiteral(")") + why, QString(), true);
        dl->file->cancelWriting();
        HttpReply r;
        r.status = dl->status;
        r.statusText = QString::fromLatin1(dl->reason);
        r.url = url;
        r.body = dl->head;
        finishWith(Http::_handleResponseData(r));
    }

    // A body that arrived but cannot be taken for the file: nothing is stored.
    void refuseDownload(const QString &message, const QString &why)
    {
        if (done)
            return;
        MineLogUtil::log(QStringLiteral("下载(") + url + QStringLiteral(")") + why, QString(), true);
        dl->file->cancelWriting();
        finishWith(ResponseData(BackCode::fail, message));
    }

    void failDownload(const QString &errorName, const QString &text, int httpStatus)
    {
        if (done)
            return;
        interceptor.onError(errorName, text, nullptr);
        dl->file->cancelWriting();
        failWithRequestError(errorName + QLatin1Char(',') + (httpStatus > 0 ? QString::number(httpStatus) : QString())
                             + QLatin1Char(',') + url);
    }

    void startOverallTimer(int ms)
    {
        due = QDeadlineTimer(ms, Qt::PreciseTimer); // a coarse timer may fire up to 5 % early
        OverallTimeouts::instance().watch(due);
    }

    void stop()
    {
        due = QDeadlineTimer(QDeadlineTimer::Forever);
        leaveHost(); // its connection is free for the next call to its host
        // A download ended early (an error status, a refused body) reads nothing more.
        if (kind == CallKind::download)
            dropTransfer();
    }
};

void OverallTimeouts::watch(const QDeadlineTimer &due)
{
    if (_timer.isActive() && _armedFor <= due)
        return;
    _armedFor = due;
    _timer.start(std::max<qint64>(due.remainingTime(), 0), Qt::PreciseTimer, this);
}

void OverallTimeouts::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != _timer.timerId())
        return QObject::timerEvent(event);
    _timer.stop();
    _armedFor = QDeadlineTimer(QDeadlineTimer::Forever);
    // A time-out runs its caller's callback, which may start or end other calls.
    const std::vector<const HttpCall *> calls = g_openCalls;
    for (const HttpCall *c : calls)
        if (std::find(g_openCalls.begin(), g_openCalls.end(), c) != g_openCalls.end() && !c->done && c->due.hasExpired())
            const_cast<HttpCall *>(c)->onTimeout();
    for (const HttpCall *c : g_openCalls)
        if (!c->done && !c->due.isForever())
            watch(c->due);
}

void CancelToken::cancel()
{
    _cancelled = true;
    const auto calls = _calls;
    _calls.clear();
    for (const QPointer<QObject> &p : calls)
        if (auto *call = static_cast<HttpCall *>(p.data()))
            call->cancel();
}

int HttpCalls::open(QStringView urlPart)
{
    // A call that has ended lives on until it is deleted, later (the next post's end, a deferred
    // delete a loop without exec() may not run for a while): it is no longer open.
    return int(std::count_if(g_openCalls.begin(), g_openCalls.end(), [urlPart](const HttpCall *c) {
        return !c->done && (urlPart.isEmpty() || c->url.contains(urlPart));
    }));
}

void HttpCalls::cancelAll()
{
    const std::vector<const HttpCall *> calls = g_openCalls;
    for (const HttpCall *c : calls)
        if (std::find(g_openCalls.begin(), g_openCalls.end(), c) != g_openCalls.end())
            const_cast<HttpCall *>(c)->cancel();
}

Http::Core &Http::_internal()
{
    static Core *core = [] {
        Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
        auto *c = new Core; // lives as long as the program
        c->configure.reloadTokenUrlsWhenNeed();
        c->options = _installDefaultOptions();
        const auto made = [] {
            auto *nam = new QNetworkAccessManager;
            nam->setAutoDeleteReplies(false);
            nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
            // The certificate's errors are kept for the failure's words; they are never ignored.
            QObject::connect(nam, &QNetworkAccessManager::sslErrors, nam, [](QNetworkReply *r, const QList<QSslError> &errors) {
                for (const HttpCall *call : g_openCalls)
                    if (call->reply == r)
                        for (const QSslError &e : errors)
                            const_cast<HttpCall *>(call)->certificateErrors.append(e.error());
            });
            return nam;
        };
        c->nam = made();
        c->alone = made();
        c->alone->setCookieJar(new SharedCookies(c->nam, c->alone));
        _setProxyIpPort(*c);
        c->interceptor = std::make_unique<ApiRequestInterceptor>(c->configure);
        return c;
    }();
    return *core;
}

Http::Http() : _core(_internal()) {}

HttpClientOptions Http::_installDefaultOptions()
{
    HttpClientOptions o;
    o.connectTimeoutMs = 30000;
    o.sendTimeoutMs = 30000;
    o.receiveTimeoutMs = 30000;
    o.uploadTimeoutMs = 60000;
    return o;
}

namespace {

// The stored debug proxy, looked up by the access manager for every request it sends (and by a
// download for its transfer); each look-up is logged. Certificates are checked as on direct
// connections: sslErrors is never ignored.
class StoredProxy : public QNetworkProxyFactory {
public:
    StoredProxy(QNetworkProxy proxy, QString text) : _proxy(std::move(proxy)), _text(std::move(text)) {}
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &) override
    {
        MineLogUtil::log(QStringLiteral("启用了代理模式"));
        MineLogUtil::log(QStringLiteral("setProxyIpPort setProxyIpPort proxyValue: ") + _text);
        return {_proxy};
    }

private:
    QNetworkProxy _proxy;
    QString _text;
};

} // namespace

// The debug proxy is decided once, at start.
void Http::_setProxyIpPort(Core &core)
{
    const HttpProxySetting s = HttpContext::current().proxySetting();
    const std::optional<QNetworkProxy> proxy = _proxyFor(s);
    if (!proxy) {
        MineLogUtil::log(QStringLiteral("不启用代理模式"));
        for (QNetworkAccessManager *nam : {core.nam, core.alone})
            nam->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    }
    const QString text = QStringLiteral("PROXY ") + s.ip + QLatin1Char(':') + s.port;
    for (QNetworkAccessManager *nam : {core.nam, core.alone})
        nam->setProxyFactory(new StoredProxy(*proxy, text)); // the manager owns it
}

void Http::_setProxyIpPortForTest() { _setProxyIpPort(_internal()); }

// Every call is a POST, whatever it is given.
HttpCallOptions Http::_checkOptions(const std::optional<HttpCallOptions> &)
{
    HttpCallOptions fresh;
    fresh.method = "POST";
    return fresh;
}

HttpConfigure &Http::httpConfigure() { return _core.configure; }
HttpClientOptions &Http::baseOptions() { return _core.options; }
QNetworkAccessManager *Http::manager() { return _core.nam; }

std::optional<QNetworkProxy> Http::_proxyFor(const HttpProxySetting &s)
{
    if (s.open == 0 || s.ip.isEmpty() || s.port.isEmpty())
        return std::nullopt;
    // A port that is no port number leaves port 0, through which no connection goes.
    bool ok = false;
    const uint port = s.port.trimmed().toUInt(&ok);
    return QNetworkProxy(QNetworkProxy::HttpProxy, s.ip.trimmed(), ok && port <= 65535 ? quint16(port) : quint16(0));
}

int Http::_receiveTimeoutInSeconds(const std::optional<HttpCallOptions> &options)
{
    if (options && options->receiveTimeoutMs && *options->receiveTimeoutMs / 1000 > 0)
        return *options->receiveTimeoutMs / 1000;
    const int base = Http().baseOptions().receiveTimeoutMs / 1000;
    return base > 0 ? base : 60;
}

namespace {

// Asks the probe; offline, nothing is sent and the callback gets the offline failure. The call's
// parts are moved along, not copied: the probe answers through several hands.
using Completion = std::shared_ptr<QPromise<ResponseData>>;
using SendCall = std::function<void(const QString &url, ResponseCallback callback, Completion completion)>;
QFuture<ResponseData> whenOnline(const QString &url, ResponseCallback callback, SendCall send)
{
    Completion completion = startedCompletion();
    QFuture<ResponseData> future = completion->future();
    const HttpContext &c = HttpContext::current();
    c.checkNetwork([url, callback = std::move(callback), send = std::move(send),
                    completion = std::move(completion)](bool available) mutable {
        if (available) {
            send(url, std::move(callback), std::move(completion));
            return;
        }
        ResponseData data = Http::_handleResponseData(syntheticReply(409, kOffline, url));
        QTimer::singleShot(0, QCoreApplication::instance(), [callback, data = std::move(data), url, completion]() mutable {
            deliver(callback, data, url);
            complete(completion, std::move(data));
        });
    });
    return future;
}

} // namespace

// A request to url with the interceptor's headers. Consecutive requests mostly differ in their
// address only: what else they carry is set up once for as long as the interceptor hands out the
// same (shared) headers, and each request is a copy of it with its own address.
static QNetworkRequest preparedRequest(const QUrl &url, const HeaderList &headers, const QByteArray &contentType,
                                       int transferTimeoutMs)
{
    struct Prepared {
        HeaderList headers; // held, so that the same storage is the same, unchanged list
        QByteArray contentType;
        int transferTimeoutMs = -1;
        QNetworkRequest request;
    };
    thread_local Prepared kept;
    if (headers.constData() != kept.headers.constData() || headers.size() != kept.headers.size()
        || contentType != kept.contentType || transferTimeoutMs != kept.transferTimeoutMs) {
        QNetworkRequest req;
        for (const auto &[k, v] : headers)
            req.setRawHeader(k, v);
        if (!contentType.isEmpty())
            req.setRawHeader("Content-Type", contentType);
        if (transferTimeoutMs > 0)
            req.setTransferTimeout(transferTimeoutMs);
        // A redirect is never followed: it would carry the headers (the tokens among them) to wherever
        // it points and count that host's answer as the cloud's. It ends as a failure.
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        kept = {headers, contentType, transferTimeoutMs, req};
    }
    // Kept with the last address too: the next request to it shares the prepared one whole.
    if (kept.request.url() != url)
        kept.request.setUrl(url);
    return kept.request;
}

// Requests go to a few addresses again and again: the last ones are kept parsed.
static QUrl parsedAddress(const QString &url)
{
    struct Kept {
        QString text;
        QUrl address;
    };
    thread_local std::array<Kept, 8> kept;
    thread_local size_t next = 0;
    for (const Kept &k : kept)
        if (!k.text.isNull() && k.text == url)
            return k.address;
    Kept &k = kept[next++ % kept.size()];
    k = {url, QUrl(url)};
    return k.address;
}

// The interceptor sets the headers; without a token the URL needs the call fails unsent.
static bool admitted(HttpCall *call)
{
    if (call->interceptor.onRequest(call->intercepted))
        return true;
    call->interceptor.onError(QStringLiteral("requestError"), QStringLiteral("headers are empty"), nullptr);
    QTimer::singleShot(0, call, [call] { call->failUnsent(QStringLiteral("requestError,,") + call->url); });
    return false;
}

// Common road of every call: interceptor, sending, time-out, cancellation, answer.
static void startCall(HttpCall *call, QNetworkAccessManager *nam, const HttpClientOptions &options,
                      std::function<QNetworkReply *(QNetworkRequest &)> send, int overallMs,
                      const CancelTokenPtr &cancelToken, int transferMs)
{
    if (cancelToken) {
        if (cancelToken->isCancelled()) {
            call->cancel();
            return;
        }
        cancelToken->_attach(call);
    }
    call->intercepted.address = parsedAddress(call->url); // for the interceptor and the request
    if (!admitted(call))
        return;
    // The overall timer ends the call before any transfer time-out could, which stays set only
    // where no overall timer runs: Qt restarts it with a queued call at every step of the reply.
    const int transferTimeoutMs = overallMs > 0  ? 0
                                  : transferMs > 0 ? transferMs
                                                   : std::max(options.connectTimeoutMs, options.receiveTimeoutMs);
    Q_UNUSED(nam);
    call->sendNow = [call, send = std::move(send), transferTimeoutMs, overallMs] {
        QNetworkRequest req = preparedRequest(call->intercepted.address, call->intercepted.headers,
                                              call->intercepted.contentType, transferTimeoutMs);
        QNetworkReply *reply = send(req);
        call->reply = reply;
        QObject::connect(reply, &QNetworkReply::finished, call, [call] { call->onFinished(); });
        if (overallMs > 0)
            call->startOverallTimer(overallMs);
    };
    const QUrl &at = call->intercepted.address;
    const QString scheme = at.scheme().toLower();
    call->enterHost(scheme + QLatin1Char('|') + at.host().toLower() + QLatin1Char('|')
                    + QString::number(at.port(scheme == QLatin1String("https") ? 443 : 80)));
}

QFuture<ResponseData> Http::request(const QString &url, ResponseCallback callback, HttpRequestOptions options)
{
    return whenOnline(url, std::move(callback),
                      [options = std::move(options)](const QString &url, ResponseCallback callback,
                                                     Completion completion) mutable {
                          Http()._request(url, std::move(callback), std::move(options), std::move(completion));
                      });
}

void Http::_request(const QString &url, ResponseCallback callback, HttpRequestOptions options, Completion completion)
{
    auto *call = new HttpCall(CallKind::request, url, std::move(callback), *_core.interceptor);
    call->completion = std::move(completion);
    call->intercepted.url = url;
    call->intercepted.method = _checkOptions().method;
    call->intercepted.contentType = "application/json";
    call->intercepted.body = options.data.is_null() ? Json::object() : std::move(options.data);
    call->read = options.read;
    const QByteArray body = QByteArray::fromStdString(call->intercepted.body.dump(-1, ' ', false, Json::error_handler_t::replace));
    QNetworkAccessManager *nam = _core.nam, *alone = _core.alone;
    const int overallMs = _receiveTimeoutInSeconds() * 1000;
    // A silent server ends at the overall time-out, as "请求超时".
    const bool read = options.read;
    startCall(call, nam, _core.options,
              [nam, alone, body, read](QNetworkRequest &req) {
                  if (read)
                      return nam->post(req, body);
                  auto *once = SentOnceBody::of(body, nullptr);
                  QNetworkReply *reply = goesAlone(req, nam, alone)->post(req, once);
                  once->setParent(reply); // the reply reads it until it ends
                  return reply;
              },
              overallMs, options.cancelToken, overallMs + 5000);
}

QFuture<ResponseData> Http::download(const QString &url, const QString &savePath, ResponseCallback callback,
                                     ProgressCallback progressCallback, const QByteArray &sha256)
{
    auto *call = new HttpCall(CallKind::download, url, std::move(callback), *_core.interceptor);
    call->completion = startedCompletion();
    QFuture<ResponseData> future = call->completion->future();
    call->dl = std::make_unique<DownloadPart>();
    DownloadPart &dl = *call->dl;
    call->progress = std::move(progressCallback);
    call->intercepted.url = url;
    call->intercepted.method = "GET";
    dl.savePath = savePath;
    QDir().mkpath(QFileInfo(savePath).absolutePath());
    dl.file = std::make_unique<QSaveFile>(savePath);
    if (!CheckedFile::openForPieces(*dl.file)) {
        const QString err = dl.file->errorString();
        QTimer::singleShot(0, call, [call, err] {
            call->failWithRequestError(QStringLiteral("写文件失败 ") + err + QLatin1Char(',') + call->url);
        });
        return future;
    }
    if (!admitted(call))
        return future;
    dl.nam = _core.nam;
    dl.at = QUrl(url);
    dl.headers = call->intercepted.headers;
    if (!call->intercepted.contentType.isEmpty())
        dl.headers.append({"Content-Type", call->intercepted.contentType});
    const HttpClientOptions &o = _core.options;
    dl.receiveMs = o.receiveTimeoutMs > 0 ? o.receiveTimeoutMs : std::max(o.connectTimeoutMs, o.receiveTimeoutMs);
    dl.expectedSha256 = sha256.trimmed().toLower();
    call->sendDownload();
    return future;
}

QString Http::digestMismatchText() { return kDigestMismatch; }

QFuture<ResponseData> Http::uploadFile(const QString &url, const QStringList &files, ResponseCallback callback,
                                       UploadFileOptions options)
{
    return whenOnline(url, std::move(callback),
                      [files, options = std::move(options)](const QString &url, ResponseCallback callback,
                                                            Completion completion) mutable {
                          Http()._uploadFile(url, files, std::move(callback), std::move(options), std::move(completion));
                      });
}

void Http::_uploadFile(const QString &url, const QStringList &files, ResponseCallback callback, UploadFileOptions options,
                       Completion completion)
{
    auto *call = new HttpCall(CallKind::uploadForm, url, std::move(callback), *_core.interceptor);
    call->completion = std::move(completion);
    call->progress = std::move(options.progressCallback);
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType, call);
    Json described = Json::array();
    for (const QString &path : files) {
        auto *f = new QFile(path, multi);
        if (!f->open(QIODevice::ReadOnly)) {
            const QString err = f->errorString();
            QTimer::singleShot(0, call, [call, err, path] {
                call->failWithRequestError(QStringLiteral("读文件失败 ") + path + QLatin1Char(' ') + err
                                           + QLatin1Char(',') + call->url);
            });
            return;
        }
        const QString name = path.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1);
        const QString ext = name.contains(QLatin1Char('.')) ? name.section(QLatin1Char('.'), -1) : name;
        const QString media = _getMediaType(QLatin1Char('.') + ext.toLower()).value_or(QStringLiteral("application/octet-stream"));
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QStringLiteral("%22")).replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QString());
        QHttpPart part;
        part.setRawHeader("Content-Disposition",
                          "form-data; name=\"" + options.field.toUtf8() + "\"; filename=\"" + quoted.toUtf8() + "\"");
        part.setRawHeader("Content-Type", media.toUtf8());
        // Each file is read once: a form that creates (an import, say) is never posted twice.
        part.setBodyDevice(new SentOnceBody(f, multi));
        multi->append(part);
        described.push_back(Json{{"file", toStd(name)}, {"contentType", toStd(media)}});
    }
    for (const auto &[k, v] : options.otherFields) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=\"" + k.toUtf8() + "\"");
        part.setBody(v.toUtf8());
        multi->append(part);
        described.push_back(Json{{toStd(k), toStd(v)}});
    }
    call->intercepted.url = url;
    call->intercepted.method = "POST";
    call->intercepted.contentType = "multipart/form-data; boundary=" + multi->boundary();
    call->intercepted.body = described;
    QNetworkAccessManager *nam = _core.nam, *alone = _core.alone;
    const int ms = _core.options.uploadTimeoutMs;
    startCall(call, nam, _core.options,
              [nam, alone, multi, call](QNetworkRequest &req) {
                  QNetworkReply *r = goesAlone(req, nam, alone)->post(req, multi);
                  QObject::connect(r, &QNetworkReply::uploadProgress, call, [call](qint64 a, qint64 b) {
                      if (!call->done && call->progress && b > 0)
                          call->progress(a, b);
                  });
                  return r;
              },
              ms, nullptr, ms + 5000);
}

QFuture<ResponseData> Http::uploadDirection(const QString &url, const QString &file, ResponseCallback callback,
                                            ProgressCallback progressCallback)
{
    return whenOnline(url, std::move(callback),
                      [file, progressCallback = std::move(progressCallback)](const QString &url, ResponseCallback callback,
                                                                             Completion completion) mutable {
                          Http()._uploadDirection(url, file, std::move(callback), std::move(progressCallback),
                                                  std::move(completion));
                      });
}

void Http::_uploadDirection(const QString &url, const QString &file, ResponseCallback callback,
                            ProgressCallback progressCallback, Completion completion)
{
    auto *call = new HttpCall(CallKind::uploadPut, url, std::move(callback), *_core.interceptor);
    call->completion = std::move(completion);
    call->progress = std::move(progressCallback);
    auto *f = new QFile(file, call);
    if (!f->open(QIODevice::ReadOnly)) {
        const QString err = f->errorString();
        QTimer::singleShot(0, call, [call, err, file] {
            call->failWithRequestError(QStringLiteral("读文件失败 ") + file + QLatin1Char(' ') + err + QLatin1Char(',')
                                       + call->url);
        });
        return;
    }
    call->intercepted.url = url;
    call->intercepted.method = "PUT";
    call->intercepted.contentType = "application/octet-stream";
    call->intercepted.headers = {{"Content-Length", QByteArray::number(f->size())}};
    call->intercepted.body = Json{{"file", toStd(file)}};
    QNetworkAccessManager *nam = _core.nam;
    const int overallMs = _receiveTimeoutInSeconds() * 1000;
    startCall(call, nam, _core.options,
              [nam, f, call](QNetworkRequest &req) {
                  QNetworkReply *r = nam->put(req, f);
                  QObject::connect(r, &QNetworkReply::uploadProgress, call, [call](qint64 a, qint64 b) {
                      if (!call->done && call->progress && b > 0)
                          call->progress(a, b);
                  });
                  return r;
              },
              overallMs, nullptr, overallMs + 5000);
}

bool Http::isComplianceError(BackCode code)
{
    switch (code) {
    case BackCode::a5600:
    case BackCode::a5601:
    case BackCode::a5602:
    case BackCode::a5605:
    case BackCode::a5702:
    case BackCode::a5804:
    case BackCode::a5805:
    case BackCode::a5806:
    case BackCode::a9000:
    case BackCode::a9001: return true;
    default: return false;
    }
}

BackCode Http::_needApartSpecialErrorResponseCode(const QString &codeText) { return back_code::fromServerCode(codeText); }

QString Http::_needSpecialDealErrorMessage(BackCode code, const QString &msg)
{
    const HttpContext &c = HttpContext::current();
    ILoginReminder *reminder = c.loginReminder ? c.loginReminder() : nullptr;
    switch (code) {
    case BackCode::a0220:
    case BackCode::a0230: {
        const QString text = msg.isEmpty() ? QStringLiteral("账号信息已过期，请重新登录") : msg;
        if (reminder)
            reminder->logoutReminder(text);
        return c.isLogin() ? QString() : text;
    }
    case BackCode::a02301:
        if (reminder)
            reminder->remoteLoginReminder();
        return QString();
    case BackCode::t60111:
    case BackCode::t60112:
        if (reminder)
            reminder->businessServiceReminder(code == BackCode::t60112, msg);
        return QString();
    default: return msg;
    }
}

Json Http::_decodeResponse(const HttpReply &reply)
{
    if (reply.body.isEmpty())
        return Json::object();
    std::string why;
    std::optional<Json> j;
    if (HttpParsedBody *pre = httpPreParsed(); pre && pre->body.constData() == reply.body.constData()) {
        j = std::move(pre->value); // read on a worker already
        why = pre->why;
    } else {
        j = readJson(reply.body.constBegin(), reply.body.constEnd(), &why);
    }
    if (!j)
        throw std::runtime_error(why.empty() ? std::string("invalid JSON") : why);
    if (!j->is_object())
        throw std::runtime_error(std::string("JSON value is not an object but ") + j->type_name());
    return std::move(*j);
}

namespace {

// The login centre's reminder (a dialog of its own) is the message of these codes; the page is
// given no text of its own to show on top of it.
bool remindedInstead(BackCode code, const QString &text)
{
    switch (code) {
    case BackCode::a0220:
    case BackCode::a0230:
    case BackCode::a02301:
    case BackCode::t60111:
    case BackCode::t60112: return text.isEmpty();
    default: return false;
    }
}

// A failure hands on the cloud's own text, else the status's, and may be empty: the page then
// shows nothing. The log names what came so that a support case can tell the failures apart.
QString failureText(BackCode code, const QString &text, const HttpReply &reply, const QString &codeText)
{
    if (!text.isEmpty() || remindedInstead(code, text))
        return text;
    MineLogUtil::log(QStringLiteral("接口(") + reply.url + QStringLiteral(")失败，应答没有提示信息：HTTP ")
                     + QString::number(reply.status) + (codeText.isEmpty() ? QString() : QStringLiteral("，code ") + codeText));
    return text;
}

} // namespace

ResponseData Http::_handleResponseData(const HttpReply &reply) { return _handleResponseData(reply, nullptr); }

ResponseData Http::_handleResponseData(const HttpReply &reply, bool *unreadable)
{
    if (unreadable)
        *unreadable = false;
    if (reply.status != 200) {
        const BackCode code = _needApartSpecialErrorResponseCode(QString::number(reply.status));
        const QString msg = failureText(code, _needSpecialDealErrorMessage(code, reply.statusText), reply, QString());
        return ResponseData(code, msg, Json::object(), isComplianceError(code));
    }
    if (console())
        MineLogUtil::log(QStringLiteral("当前返回的数据decode前: ")
                         + MineLogUtil::clipped(QString::fromUtf8(reply.body.left(MineLogUtil::maxDumpChars * 4))));
    try {
        if (reply.isDownloadStream)
            return ResponseData(BackCode::success, reply.statusText);
        Json map = _decodeResponse(reply);
        if (console())
            MineLogUtil::log(QStringLiteral("当前返回的数据decode后: ") + MineLogUtil::clipped(jsonText(map)));
        static const Json kNoValue;
        const auto field = [&map](const char *key) -> const Json & {
            auto it = map.find(key);
            return it == map.end() ? kNoValue : *it;
        };
        const QString codeText = Check::checkStringValue(field("code"));
        const QString msg = Check::checkStringValue(field("msg"));
        const QString releasePrefix = HttpContext::current().releaseFilesPrefix();
        if (!releasePrefix.isEmpty() && reply.url.startsWith(releasePrefix))
            return ResponseData(BackCode::success, msg, std::move(map));
        // An empty body is no envelope: it says neither done nor refused.
        if (reply.body.isEmpty())
            throw std::runtime_error("empty body");
        if (codeText != QLatin1String("00000") && codeText != QLatin1String("200")) {
            const BackCode code = _needApartSpecialErrorResponseCode(codeText);
            MineLogUtil::log(QStringLiteral("最终返回的数据(失败)endJson 11: {}"));
            const QString text = failureText(code, _needSpecialDealErrorMessage(code, msg), reply,
                                             codeText.isEmpty() ? QStringLiteral("(无)") : codeText);
            return ResponseData(code, text, Json::object(), isComplianceError(code));
        }
        // The answer is ours alone: its data is moved into the result, never copied (a large
        // list would otherwise be copied whole).
        Json data;
        if (auto it = map.find("data"); it != map.end())
            data = std::move(*it);
        Json result; // an object by the time it is handed on; made one here only where nothing else makes it
        QString kind;
        switch (data.type()) {
        case Json::value_t::null: kind = QStringLiteral("Map"); result = Json::object(); break;
        case Json::value_t::string: kind = QStringLiteral("String"); result["value"] = std::move(data); break;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            kind = QStringLiteral("int");
            result["value"] = data.is_number_unsigned() ? data : Json(Check::checkIntValue(data));
            break;
        case Json::value_t::number_float: kind = QStringLiteral("double"); result["value"] = Check::checkDoubleValue(data); break;
        case Json::value_t::boolean: kind = QStringLiteral("bool"); result["value"] = data; break;
        case Json::value_t::array: kind = QStringLiteral("List"); result["list"] = std::move(data); break;
        case Json::value_t::object: kind = QStringLiteral("Map"); result = std::move(data); break;
        default: kind = QStringLiteral("Map"); result = Json::object(); break;
        }
        if (console()) {
            MineLogUtil::log(QStringLiteral("当前返回解析出来的数据类型为: ") + kind);
            MineLogUtil::log(QStringLiteral("最终返回的数据(成功)endJson: ") + MineLogUtil::clipped(jsonText(result)));
        }
        return ResponseData(BackCode::success, msg, std::move(result));
    } catch (const std::exception &e) {
        MineLogUtil::log(QStringLiteral("接口(") + reply.url + QStringLiteral(")应答无法读取：") + QString::fromUtf8(e.what()),
                         QString(), true);
        if (unreadable)
            *unreadable = true;
        return ResponseData(BackCode::fail, kUnreadable);
    }
}

std::optional<QString> Http::_getMediaType(const QString &dotExtension)
{
    static const QList<QPair<QStringList, QString>> table = {
        {{".jpg", ".jpeg", ".jpe"}, "image/jpeg"},
        {{".png"}, "image/png"},
        {{".bmp"}, "image/bmp"},
        {{".gif"}, "image/gif"},
        {{".json"}, "application/json"},
        {{".svg", ".svgz"}, "image/svg+xml"},
        {{".mp3"}, "audio/mpeg"},
        {{".mp4"}, "video/mp4"},
        {{".mov"}, "video/mov"},
        {{".htm", ".html"}, "text/html"},
        {{".css"}, "text/css"},
        {{".csv"}, "text/csv"},
        {{".txt", ".text", ".conf", ".def", ".log", ".in"}, "text/plain"},
        {{".docx"}, "text/docx"},
        {{".xlsx"}, "text/xlsx"},
        {{".pptx"}, "text/pptx"},
        {{".pages"}, "text/pages"},
        {{".numbers"}, "text/numbers"},
        {{".key"}, "text/key"},
        {{".rtf"}, "text/rtf"},
        {{".xmind"}, "text/xmind"},
    };
    for (const auto &[exts, type] : table)
        if (exts.contains(dotExtension))
            return type;
    return std::nullopt;
}

QString Http::safeFilePath(const QString &folder, const QString &externalName)
{
    // Keep only the last path piece, whatever the separator, and drop what names a folder.
    QString name = externalName.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1);
    QString cleaned;
    for (const QChar ch : name) {
        if (ch.unicode() < 0x20 || QStringLiteral(":*?\"<>|").contains(ch))
            continue;
        cleaned += ch;
    }
    cleaned = cleaned.trimmed();
    while (cleaned.endsWith(QLatin1Char('.')))
        cleaned.chop(1);
    if (cleaned.isEmpty() || cleaned == QLatin1String("."))
        return QString();
    return QDir(folder).filePath(cleaned);
}
