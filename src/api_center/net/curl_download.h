#pragma once
#include "api_center/net/api_request_interceptor.h"

#include <QByteArray>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QObject>
#include <QSslError>
#include <QUrl>
#include <functional>
#include <memory>

// One GET through libcurl, driven by the UI thread's event loop (no thread of its own). libcurl
// reads the body by its framing and fails a connection that closes before the body's end (a
// length not reached, a chunked body without its closing chunk); a body with neither ends where
// the connection does, which is reported as such (unframed), since its cut cannot be seen.
// Nothing is decoded here: a body sent compressed reaches data() as sent. Redirects are not
// followed here either; the caller decides on each hop.
class CurlDownload : public QObject {
public:
    struct Head {
        int status = 0;
        QByteArray reason;
        HeaderList headers;
        QByteArray header(const QByteArray &name) const; // the last one of that name, "" when absent
    };
    // Each is called on the UI thread; none after abort() or after end/failed.
    struct Handlers {
        std::function<void(const Head &)> head;                      // the final head; its body follows
        std::function<void(const QByteArray &)> data;                // body bytes as they come
        std::function<void(qint64 received, qint64 total)> progress; // total -1 while unknown
        std::function<void(bool framed)> end;                        // the body's end was seen
        std::function<void(QNetworkReply::NetworkError, const QString &)> failed;
    };

    // idleMs: the longest wait for any progress (connecting, sending, receiving); 0: none.
    // proxy: an HTTP proxy, or NoProxy for a direct connection.
    CurlDownload(QUrl url, HeaderList headers, QNetworkProxy proxy, int idleMs, Handlers handlers,
                 QObject *parent = nullptr);
    ~CurlDownload() override;

    void start();
    void abort(); // silently: no handler runs afterwards

    // How many times the downloads' trust was read into a certificate store: once, and again
    // after each change of the default configuration's certificates.
    static int trustStoresMade();

    // What was wrong with the server's certificate, once the transfer failed for it (an empty
    // list for a handshake that failed otherwise, an old protocol say).
    QList<QSslError::SslError> certificateErrors() const;

private:
    struct State;
    std::unique_ptr<State> _s;
};
