#pragma once
#include "api_center/net/api_request_interceptor.h"

#include <QByteArray>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class QAbstractSocket;
class QTimer;

// One GET on a connection of its own (HTTP/1.1), its body read strictly by its framing: a length
// ends after exactly that many bytes, chunks with the closing zero-size chunk. A connection that
// closes before that end is a failure, never an end. A body with neither length nor chunks ends
// where the connection does; it is reported as such (unframed), since its cut cannot be seen.
// Downloads use it instead of the access manager, whose HTTP/1 channel may take a connection
// closed in the middle of a chunked body for the body's end.
class DownloadChannel : public QObject {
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
    DownloadChannel(QUrl url, HeaderList headers, QNetworkProxy proxy, int idleMs, Handlers handlers,
                    QObject *parent = nullptr);
    ~DownloadChannel() override;

    void start();
    void abort(); // silently: no handler runs afterwards

    // The request head as sent (the target in absolute form through a proxy).
    static QByteArray requestHead(const QUrl &url, const HeaderList &headers, bool throughProxy);

private:
    enum class Stage { status, headers, length, chunkSize, chunkData, chunkEnd, trailers, untilClose, done };

    void sendRequest();
    void readSome();
    void parse();
    bool takeLine(QByteArray &line);
    bool headDone();
    void deliver(qsizetype n);
    void bodyEnded(bool framed);
    void closed();
    void fail(QNetworkReply::NetworkError error, const QString &text);
    void touch();
    bool active() const { return !_stopped && _stage != Stage::done; }

    QUrl _url;
    HeaderList _headers;
    QNetworkProxy _proxy;
    int _idleMs = 0;
    Handlers _handlers;
    QAbstractSocket *_socket = nullptr;
    QTimer *_idle = nullptr;
    bool _stopped = false;
    bool _tls = false;
    bool _viaProxy = false; // plain HTTP through the proxy: absolute target

    Stage _stage = Stage::status;
    QByteArray _buffer;
    qsizetype _used = 0; // bytes of _buffer already parsed
    Head _head;
    qint64 _left = 0;    // of the length, or of the current chunk
    qint64 _total = -1;
    qint64 _received = 0;
};
