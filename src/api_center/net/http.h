#pragma once
#include "api_center/net/back_code.h"
#include "api_center/net/http_configure.h"
#include "api_center/net/http_context.h"
#include "api_center/net/response_data.h"
#include "common/utils/json_types.h"

#include <QByteArray>
#include <QFuture>
#include <QPromise>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// Cancels the requests it was handed. A cancelled request completes without calling back.
class CancelToken {
public:
    void cancel();
    bool isCancelled() const { return _cancelled; }

    // Internal: the client hands each call it starts to its token.
    void _attach(QObject *call) { _calls.append(QPointer<QObject>(call)); }

private:
    bool _cancelled = false;
    QList<QPointer<QObject>> _calls;
};
using CancelTokenPtr = std::shared_ptr<CancelToken>;

using ResponseCallback = std::function<void(const ResponseData &)>;
using ProgressCallback = std::function<void(qint64 done, qint64 total)>;

struct HttpRequestOptions {
    CancelTokenPtr cancelToken = nullptr;
    Json data = Json::object();
    // A read, which the network stack may send again by itself when the connection closes before
    // the answer's first byte. Any other post is sent once: the cloud may have carried it out.
    bool read = false;
};

struct UploadFileOptions {
    QString field = QStringLiteral("file");
    QList<QPair<QString, QString>> otherFields = {};
    ProgressCallback progressCallback = nullptr;
};

// Base options of the client (_installDefaultOptions). Tests shorten the time-outs.
struct HttpClientOptions {
    int connectTimeoutMs = 30000;
    int sendTimeoutMs = 30000;
    int receiveTimeoutMs = 30000;
    int uploadTimeoutMs = 60000; // send and receive of a form upload
};

// The options of one call as the client takes them: its method and its own receive time-out.
struct HttpCallOptions {
    QByteArray method;
    std::optional<int> receiveTimeoutMs; // none: the client's base receive time-out
};

// A reply as the envelope reader sees it.
struct HttpReply {
    int status = 0;
    QString statusText;
    QByteArray body;
    bool isDownloadStream = false;
    QString url;
};

// Handle to the one HTTP client of the program (created on first use, on the UI thread):
// Http().request(url, callback, {.data = body}).
class Http {
public:
    Http();

    // JSON POST. The callback runs once, on the UI thread, unless the request is cancelled. The
    // future completes with what the callback was handed, after it; a cancelled request completes
    // it with a failure without a text, and no callback.
    QFuture<ResponseData> request(const QString &url, ResponseCallback callback, HttpRequestOptions options = {});
    // Stores the file at url under savePath, bytes as they come, written only when its end was
    // seen and its length agrees (and its SHA-256, lower-case hex, when the caller knows one). A
    // file without a length fails with "文件不存在"; a redirect is not followed; a body of another
    // length is handed on as it came, its file not kept. The last progress report (size, size)
    // comes once the file is in place. The future completes as a request's does.
    QFuture<ResponseData> download(const QString &url, const QString &savePath, ResponseCallback callback,
                  ProgressCallback progressCallback = {}, const QByteArray &sha256 = {});
    // The failure text of a download whose bytes do not have the SHA-256 the caller gave.
    static QString digestMismatchText();
    // Both uploads also return a future that completes with what the callback was handed, after it.
    QFuture<ResponseData> uploadFile(const QString &url, const QStringList &files, ResponseCallback callback,
                                     UploadFileOptions options = {});
    // PUT of a file's bytes to a signed storage address.
    QFuture<ResponseData> uploadDirection(const QString &url, const QString &file, ResponseCallback callback,
                                          ProgressCallback progressCallback = {});

    HttpConfigure &httpConfigure();
    HttpClientOptions &baseOptions();
    QNetworkAccessManager *manager();

    static bool isComplianceError(BackCode code);
    static std::optional<QString> _getMediaType(const QString &dotExtension);
    // A name from outside (a web page, the cloud) reduced to a plain file name inside folder;
    // empty when nothing usable is left.
    static QString safeFilePath(const QString &folder, const QString &externalName);

    static ResponseData _handleResponseData(const HttpReply &reply);
    // The same; unreadable tells whether a 200 answer's body read as no envelope (then the
    // failure's text is the client's own, never the reader's).
    static ResponseData _handleResponseData(const HttpReply &reply, bool *unreadable);
    static Json _decodeResponse(const HttpReply &reply); // throws on a body that is not a JSON object or nests too deep
    static BackCode _needApartSpecialErrorResponseCode(const QString &codeText);
    static QString _needSpecialDealErrorMessage(BackCode code, const QString &msg);
    static int _receiveTimeoutInSeconds(const std::optional<HttpCallOptions> &options = std::nullopt);
    static std::optional<QNetworkProxy> _proxyFor(const HttpProxySetting &setting);
    // Test seam: the proxy decided again from the stored setting, as at start.
    static void _setProxyIpPortForTest();

private:
    using Completion = std::shared_ptr<QPromise<ResponseData>>;
    void _request(const QString &url, ResponseCallback callback, HttpRequestOptions options, Completion completion);
    void _uploadFile(const QString &url, const QStringList &files, ResponseCallback callback, UploadFileOptions options,
                     Completion completion);
    void _uploadDirection(const QString &url, const QString &file, ResponseCallback callback,
                          ProgressCallback progressCallback, Completion completion);

    struct Core;
    static Core &_internal();
    static HttpClientOptions _installDefaultOptions();
    static void _setProxyIpPort(Core &core);
    static HttpCallOptions _checkOptions(const std::optional<HttpCallOptions> &given = std::nullopt);
    Core &_core;
};
