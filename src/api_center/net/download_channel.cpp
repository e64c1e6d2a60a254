/*
 * Fetches one URL over HTTP/1.x on a Qt socket and hands the answer to the caller's handlers as it
 * arrives. start() opens the connection and sendRequest() writes the request once it is ready;
 * from then on readSome() appends bytes to _buffer and parse() moves _stage through status line,
 * headers and body. _used marks how far the buffer has been consumed, and _left how much of the
 * current body or chunk is due. bodyEnded() and fail() are the two ways to finish; both stop the
 * channel through abort() before calling their handler, so at most one of them reports.
 */
#include "api_center/net/download_channel.h"

#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Longest status, header or chunk-size line taken; beyond it the answer is not HTTP we read.
constexpr qsizetype kMaxLine = 64 * 1024;

// Translates socket errors so that the failed handler deals with reply errors alone. The three TLS
// errors collapse into one handshake failure, and a value not listed becomes UnknownNetworkError.
QNetworkReply::NetworkError networkError(QAbstractSocket::SocketError e)
{
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError: return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError: return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError: return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError: return QNetworkReply::SslHandshakeFailedError;
    case QAbstractSocket::ProxyConnectionRefusedError: return QNetworkReply::ProxyConnectionRefusedError;
    case QAbstractSocket::ProxyConnectionClosedError: return QNetworkReply::ProxyConnectionClosedError;
    case QAbstractSocket::ProxyNotFoundError: return QNetworkReply::ProxyNotFoundError;
    case QAbstractSocket::ProxyAuthenticationRequiredError: return QNetworkReply::ProxyAuthenticationRequiredError;
    case QAbstractSocket::ProxyConnectionTimeoutError: return QNetworkReply::ProxyTimeoutError;
    case QAbstractSocket::ProxyProtocolError: return QNetworkReply::UnknownProxyError;
    default: return QNetworkReply::UnknownNetworkError;
    }
}

bool sameName(const QByteArray &a, const char *b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool hasHeader(const HeaderList &headers, const char *name)
{
    for (const auto &h : headers)
        if (sameName(h.first, name))
            return true;
    return false;
}

// Every value of a header, joined as one list ("a, b").
QByteArray joined(const HeaderList &headers, const char *name)
{
    // Repeated header lines and one comma-separated line come out alike, so a caller can split on
    // ',' in both cases. Empty when the header is absent.
    QByteArray all;
    for (const auto &h : headers) {
        if (!sameName(h.first, name))
            continue;
        if (!all.isEmpty())
            all += ", ";
        all += h.second.trimmed();
    }
    return all;
}

// A size of digits only (hex for chunks), at most 15 of them; -1 otherwise.
qint64 parseSize(const QByteArray &text, int base)
{
    // Fifteen digits fit a qint64 in either base (15 hex digits are 60 bits), so the conversion
    // cannot overflow. The digit check below also refuses signs, inner spaces and a "0x" prefix,
    // some of which toLongLong() would accept.
    if (text.isEmpty() || text.size() > 15)
        return -1;
    for (const char c : text) {
        const bool digit = (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!digit)
            return -1;
    }
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, base);
    return ok ? n : -1;
}

} // namespace

QByteArray DownloadChannel::Head::header(const QByteArray &name) const
{
    // The loop runs on after a match, so of two Location lines "/a" and "/b" the result is "/b".
    // An absent header and one with an empty value give the same empty result.
    QByteArray value;
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            value = h.second;
    return value;
}

DownloadChannel::DownloadChannel(QUrl url, HeaderList headers, QNetworkProxy proxy, int idleMs, Handlers handlers,
                                 QObject *parent)
    : QObject(parent), _url(std::move(url)), _headers(std::move(headers)), _proxy(std::move(proxy)), _idleMs(idleMs),
      _handlers(std::move(handlers))
{
}

DownloadChannel::~DownloadChannel() { abort(); }

QByteArray DownloadChannel::requestHead(const QUrl &url, const HeaderList &headers, bool throughProxy)
{
    QUrl copy = url;
    QUrl::FormattingOptions format = QUrl::RemoveFragment | QUrl::RemoveUserInfo | QUrl::FullyEncoded;
    if (!throughProxy)
        format |= QUrl::RemoveScheme | QUrl::RemoveAuthority;
    if (copy.path().isEmpty())
        copy.setPath(QStringLiteral("/"));
    else
        format |= QUrl::NormalizePathSegments;
    QByteArray head = "GET " + copy.toEncoded(format) + " HTTP/1.1\r\n";
    if (!hasHeader(headers, "Host")) {
        QByteArray host = QUrl::toAce(url.host());
        // Brackets keep the colons of an IPv6 address apart from the one before the port. The port
        // is added only when the URL states one (-1 means it does not).
        if (host.contains(':'))
            host = '[' + host + ']';
        if (url.port() != -1)
            host += ':' + QByteArray::number(url.port());
        head += "Host: " + host + "\r\n";
    }
    // A Connection header from the caller is dropped, because the request ends with its own
    // "close". One connection serves one answer, and a body without framing needs the close to
    // end.
    for (const auto &[name, value] : headers)
        if (!sameName(name, "Connection"))
            head += name + ": " + value + "\r\n";
    if (!hasHeader(headers, "User-Agent"))
        head += "User-Agent: Mozilla/5.0\r\n";
    // The bytes are stored as they come: nothing is to be unpacked on the way.
    if (!hasHeader(headers, "Accept-Encoding"))
        head += "Accept-Encoding: identity\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

void DownloadChannel::start()
{
    const QString scheme = _url.scheme().toLower();
    _tls = scheme == QLatin1String("https");
    if (!_tls && scheme != QLatin1String("http")) {
        // Reported from the event loop, so the failed handler never runs inside start(). The timer
        // is bound to this object and does not fire once it is destroyed.
        QTimer::singleShot(0, this, [this] { fail(QNetworkReply::ProtocolUnknownError, QStringLiteral("不支持的协议 ") + _url.scheme()); });
        return;
    }
    if (_tls && !QSslSocket::supportsSsl()) {
        QTimer::singleShot(0, this, [this] { fail(QNetworkReply::ProtocolUnknownError, QStringLiteral("没有可用的 TLS")); });
        return;
    }
    _idle = new QTimer(this);
    _idle->setSingleShot(true);
    connect(_idle, &QTimer::timeout, this, [this] {
        fail(QNetworkReply::OperationCanceledError, QStringLiteral("接收超时（") + QString::number(_idleMs) + QStringLiteral(" 毫秒无进展）"));
    });
    // Armed before connecting, so a connection that never comes up also times out.
    touch();

    QString host = _url.host();
    quint16 port = quint16(_url.port(_tls ? 443 : 80));
    // An explicit NoProxy keeps the socket from falling back to the application-wide proxy. Proxy
    // types other than HttpProxy also end up here as a direct connection.
    QNetworkProxy socketProxy(QNetworkProxy::NoProxy);
    if (_proxy.type() == QNetworkProxy::HttpProxy) {
        if (_tls) {
            socketProxy = _proxy; // a CONNECT tunnel; TLS runs end to end through it
        } else {
            _viaProxy = true; // the proxy is asked for the absolute address
            host = _proxy.hostName();
            port = _proxy.port();
        }
    }
    if (_tls) {
        // The request waits for encrypted rather than connected, so none of it is written before
        // the handshake is complete.
        auto *ssl = new QSslSocket(this);
        // Certificates are checked as the system does; sslErrors is never ignored, so a bad
        // certificate ends the connection with a handshake error.
        connect(ssl, &QSslSocket::encrypted, this, [this] { sendRequest(); });
        _socket = ssl;
    } else {
        _socket = new QTcpSocket(this);
        connect(_socket, &QAbstractSocket::connected, this, [this] { sendRequest(); });
    }
    _socket->setProxy(socketProxy);
    connect(_socket, &QAbstractSocket::readyRead, this, [this] { readSome(); });
    connect(_socket, &QAbstractSocket::bytesWritten, this, [this] { touch(); });
    connect(_socket, &QAbstractSocket::disconnected, this, [this] { closed(); });
    // A close by the server is not yet an error, since some bodies end that way; closed() decides
    // by the stage. The disconnected signal leads there too, and whichever comes second finds the
    // channel inactive.
    connect(_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            closed();
        else
            fail(networkError(e), _socket->errorString());
    });
    if (_tls)
        static_cast<QSslSocket *>(_socket)->connectToHostEncrypted(host, port);
    else
        _socket->connectToHost(host, port);
}

// May be called before start() or more than once, as the timer and socket are tested first. The
// signals are cut before the socket is aborted, since aborting can emit disconnected and would
// lead back into closed().
void DownloadChannel::abort()
{
    _stopped = true;
    if (_idle)
        _idle->stop();
    if (_socket) {
        _socket->disconnect(this);
        _socket->abort();
    }
}

void DownloadChannel::touch()
{
    // Starting a running timer restarts it, so the limit counts from the last progress and not
    // from the beginning. With _idleMs at 0 it never starts.
    if (_idle && _idleMs > 0 && active())
        _idle->start(_idleMs);
}

void DownloadChannel::sendRequest()
{
    if (!active())
        return;
    touch();
    _socket->write(requestHead(_url, _headers, _viaProxy));
}

void DownloadChannel::readSome()
{
    if (!active() || !_socket)
        return;
    const QByteArray more = _socket->readAll();
    if (more.isEmpty())
        return;
    touch();
    _buffer.append(more);
    parse();
    // A handler may have aborted, or the answer may be complete; what is left in the buffer is
    // then of no use.
    if (_stopped)
        return;
    // Consumed bytes are dropped once per read, after parse(), which works by offset and need not
    // shift the buffer for each line. An unfinished line stays for the next read.
    _buffer.remove(0, _used);
    _used = 0;
}

// Takes the next line without its line end; a bare '\n' is accepted as well as "\r\n". False means
// either that the line is still incomplete or that the channel has failed, and parse() returns in
// both cases. The length limit keeps an endless line from filling memory.
bool DownloadChannel::takeLine(QByteArray &line)
{
    const qsizetype eol = _buffer.indexOf('\n', _used);
    if (eol < 0) {
        if (_buffer.size() - _used > kMaxLine)
            fail(QNetworkReply::ProtocolFailure, QStringLiteral("应答的一行过长"));
        return false;
    }
    line = _buffer.mid(_used, eol - _used);
    if (line.endsWith('\r'))
        line.chop(1);
    _used = eol + 1;
    return true;
}

// Runs until the buffer has nothing more to give for the current stage, or the channel stops. Each
// stage resumes where it left off, so an answer may be cut between reads at any byte. The chunked
// body "5\r\nhello\r\n0\r\n\r\n" goes chunkSize (5), chunkData, chunkEnd, chunkSize (0), trailers,
// and ends at the blank line.
void DownloadChannel::parse()
{
    QByteArray line;
    while (active()) {
        switch (_stage) {
        case Stage::status: {
            if (!takeLine(line))
                return;
            const QList<QByteArray> parts = line.split(' ');
            const qint64 code = parts.size() >= 2 && parts[1].size() == 3 ? parseSize(parts[1], 10) : -1;
            if (!line.startsWith("HTTP/1.") || code < 100) {
                fail(QNetworkReply::ProtocolFailure, QStringLiteral("应答不是 HTTP/1：") + QString::fromLatin1(line.left(80)));
                return;
            }
            // Starts afresh, so headers of an interim answer do not mix with those of the final
            // one.
            _head = Head{};
            _head.status = int(code);
            // Looks for the second space, so a reason with spaces stays whole: "HTTP/1.1 404 Not
            // Found" gives "Not Found". Without a second space the reason is empty.
            const qsizetype reasonAt = line.indexOf(' ', line.indexOf(' ') + 1);
            _head.reason = reasonAt < 0 ? QByteArray() : line.mid(reasonAt + 1).trimmed();
            _stage = Stage::headers;
            break;
        }
        case Stage::headers: {
            if (!takeLine(line))
                return;
            if (line.isEmpty()) {
                if (!headDone())
                    return;
                break;
            }
            const qsizetype colon = line.indexOf(':');
            // Refuses a line without a colon, an empty name and a name holding blanks. A
            // continuation line, which starts with a blank, is refused by the same test.
            if (colon <= 0 || line.left(colon).contains(' ') || line.left(colon).contains('\t')) {
                fail(QNetworkReply::ProtocolFailure, QStringLiteral("应答头无法读取：") + QString::fromLatin1(line.left(80)));
                return;
            }
            _head.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
            break;
        }
        case Stage::length:
        case Stage::chunkData: {
            // Takes no more than is due: with 10 bytes left and 4 in the buffer, 4 are delivered
            // and 6 remain. _left is above zero here, so n is 0 only when the buffer is used up.
            const qint64 n = std::min<qint64>(_buffer.size() - _used, _left);
            if (n == 0)
                return;
            _left -= n;
            deliver(n);
            if (_left == 0 && active()) {
                if (_stage == Stage::length)
                    bodyEnded(true);
                else
                    _stage = Stage::chunkEnd;
            }
            break;
        }
        case Stage::chunkSize: {
            if (!takeLine(line))
                return;
            // Anything after ';' is a chunk extension and is ignored: "1a;x=y" means 26 bytes.
            const qsizetype ext = line.indexOf(';');
            const qint64 size = parseSize((ext < 0 ? line : line.left(ext)).trimmed(), 16);
            if (size < 0) {
                fail(QNetworkReply::ProtocolFailure, QStringLiteral("分块长度无法读取：") + QString::fromLatin1(line.left(80)));
                return;
            }
            _left = size;
            _stage = size == 0 ? Stage::trailers : Stage::chunkData;
            break;
        }
        case Stage::chunkEnd:
            if (!takeLine(line))
                return;
            if (!line.isEmpty()) {
                fail(QNetworkReply::ProtocolFailure, QStringLiteral("分块之后缺少行尾"));
                return;
            }
            _stage = Stage::chunkSize;
            break;
        case Stage::trailers:
            if (!takeLine(line))
                return;
            // Trailer fields are read and dropped; only the blank line after them ends the body.
            if (line.isEmpty())
                bodyEnded(true);
            break;
        case Stage::untilClose:
            if (_buffer.size() == _used)
                return;
            deliver(_buffer.size() - _used);
            break;
        case Stage::done: return;
        }
    }
}

// Chooses how the body is delimited, then reports the head. Returns true when parse() should go
// on, and false when the channel has failed, was stopped by the handler or has already ended for
// want of a body.
bool DownloadChannel::headDone()
{
    const int status = _head.status;
    if (status >= 100 && status < 200) {
        if (status == 101) {
            fail(QNetworkReply::ProtocolFailure, QStringLiteral("服务器要求切换协议"));
            return false;
        }
        _stage = Stage::status; // an interim answer; the final one follows
        return true;
    }
    const bool noBody = status == 204 || status == 304;
    const QByteArray codings = joined(_head.headers, "Transfer-Encoding").toLower();
    qint64 length = -1;
    if (!noBody && !codings.isEmpty()) {
        // Transfer-Encoding wins over Content-Length. Only chunked as the last coding marks an
        // end, so "gzip, chunked" is read in chunks while another last coding runs until the
        // close.
        _stage = codings.split(',').last().trimmed() == "chunked" ? Stage::chunkSize : Stage::untilClose;
    } else if (!noBody && hasHeader(_head.headers, "Content-Length")) {
        // Repeated lengths must agree: "5, 5" is taken as 5, while "5, 6" fails, as does an empty
        // value.
        for (const QByteArray &v : joined(_head.headers, "Content-Length").split(',')) {
            const qint64 n = parseSize(v.trimmed(), 10);
            if (n < 0 || (length >= 0 && n != length)) {
                fail(QNetworkReply::ProtocolFailure, QStringLiteral("应答长度无法读取"));
                return false;
            }
            length = n;
        }
        _stage = Stage::length;
        _left = length;
        _total = length;
    } else {
        _stage = noBody ? Stage::done : Stage::untilClose;
    }
    const Stage next = _stage;
    _stage = Stage::headers; // stays active while the head is handled
    if (_handlers.head)
        _handlers.head(_head);
    if (!active())
        return false;
    _stage = next;
    // With no bytes to wait for, parse() would never reach the end by itself, so it is reported
    // here. The stage is moved off done first, because bodyEnded() does nothing on a channel that
    // is no longer active.
    if (noBody || length == 0) {
        _stage = Stage::length;
        bodyEnded(true);
        return false;
    }
    return true;
}

void DownloadChannel::deliver(qsizetype n)
{
    const QByteArray bytes = _buffer.mid(_used, n);
    // The counters move before the handlers run, so they are right whatever a handler does. The
    // data handler may abort, hence the check before progress is reported.
    _used += n;
    _received += n;
    if (_handlers.data)
        _handlers.data(bytes);
    if (active() && _handlers.progress)
        _handlers.progress(_received, _total);
}

void DownloadChannel::bodyEnded(bool framed)
{
    if (!active())
        return;
    // A body without a length learns its size only now; it is reported once it is known whole.
    if (framed && (_total < 0 || _received == 0) && _handlers.progress)
        _handlers.progress(_received, _received);
    // The progress handler may have aborted, and then end must not follow.
    if (!active())
        return;
    _stage = Stage::done;
    abort();
    if (_handlers.end)
        _handlers.end(framed);
}

void DownloadChannel::closed()
{
    if (!active())
        return;
    readSome(); // what arrived before the close still counts
    if (!active())
        return;
    // Only a body without framing may end with the connection. At any other stage the answer was
    // cut short and counts as a failure.
    if (_stage == Stage::untilClose) {
        bodyEnded(false);
        return;
    }
    const QString where = _stage == Stage::status || _stage == Stage::headers ? QStringLiteral("应答头读完前")
                                                                                : QStringLiteral("应答体读完前");
    fail(QNetworkReply::RemoteHostClosedError, QStringLiteral("连接在") + where + QStringLiteral("断开（已收 ")
                                                    + QString::number(_received) + QStringLiteral(" 字节）"));
}

void DownloadChannel::fail(QNetworkReply::NetworkError error, const QString &text)
{
    if (!active())
        return;
    // Stops first, so the handler finds the channel at rest and nothing else is reported after it.
    // A later fail() returns at the check above.
    abort();
    if (_handlers.failed)
        _handlers.failed(error, text);
}
