/*
 * Downloads one URL through libcurl's multi interface, driven by the Qt event loop instead of a
 * thread of its own. start() sets up the handles; from then on libcurl names the sockets and the
 * delay it waits for through watch() and timeAfter(), and the notifiers and the timer answer
 * through drive(). Received bytes arrive in onHeaderLine() and onBody(), which pass them to the
 * caller's handlers, until finished(), fail() or abort() closes the transfer. The loaded libraries
 * and the certificate store are shared by all downloads and made at first need.
 */
#include "api_center/net/curl_download.h"

#include <QCryptographicHash>
#include <QLibrary>
#include <QPointer>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <curl/curl.h>
#include <openssl/x509_vfy.h> // the verify results' numbers only; OpenSSL is reached through libcurl

#include <cstring>
#include <map>
#include <set>

namespace {

// libcurl and the two dozen libraries under it (TLS, Kerberos, LDAP, ...) are loaded with the
// first download, not with the program: a start maps none of them.
struct CurlLib {
    // True only when each pointer below was resolved and global_init succeeded; test it before
    // calling through them.
    bool loaded = false;
    CURLcode (*global_init)(long) = nullptr;
    CURLM *(*multi_init)() = nullptr;
    CURLMcode (*multi_setopt)(CURLM *, CURLMoption, ...) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM *, CURL *) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM *, CURL *) = nullptr;
    CURLMcode (*multi_socket_action)(CURLM *, curl_socket_t, int, int *) = nullptr;
    CURLMsg *(*multi_info_read)(CURLM *, int *) = nullptr;
    CURLMcode (*multi_cleanup)(CURLM *) = nullptr;
    const char *(*multi_strerror)(CURLMcode) = nullptr;
    CURL *(*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL *, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL *, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL *) = nullptr;
    const char *(*easy_strerror)(CURLcode) = nullptr;
    curl_slist *(*slist_append)(curl_slist *, const char *) = nullptr;
    void (*slist_free_all)(curl_slist *) = nullptr;
    curl_version_info_data *(*version_info)(CURLversion) = nullptr;
};

// F is deduced from the field, so the untyped address is cast to the signature declared there. The
// compiler cannot check that signature against the library: a wrong declaration shows only when it
// is called.
template <typename F>
bool curlResolve(QLibrary &lib, F &f, const char *name)
{
    f = reinterpret_cast<F>(lib.resolve(name));
    return f != nullptr;
}

// Loaded (and initialised) once; `loaded` is false when the library or one of its functions is missing.
const CurlLib &curlLib()
{
    // A function-local static: the lambda runs once, and a failed load is remembered too, so later
    // downloads do not try again.
    static const CurlLib lib = [] {
        CurlLib c;
#ifdef Q_OS_WIN
        QLibrary so(QStringLiteral("libcurl"));
#else
        // The 4 is the library's binary interface number, giving libcurl.so.4 on Linux; the name
        // without a number often comes only with development packages.
        QLibrary so(QStringLiteral("curl"), 4);
#endif
        if (!so.load())
            return c;
        // The chain stops at the first missing name and leaves the pointers after it null, so the
        // struct is usable as a whole or not at all.
        const bool all = curlResolve(so, c.global_init, "curl_global_init") && curlResolve(so, c.multi_init, "curl_multi_init")
            && curlResolve(so, c.multi_setopt, "curl_multi_setopt") && curlResolve(so, c.multi_add_handle, "curl_multi_add_handle")
            && curlResolve(so, c.multi_remove_handle, "curl_multi_remove_handle")
            && curlResolve(so, c.multi_socket_action, "curl_multi_socket_action")
            && curlResolve(so, c.multi_info_read, "curl_multi_info_read") && curlResolve(so, c.multi_cleanup, "curl_multi_cleanup")
            && curlResolve(so, c.multi_strerror, "curl_multi_strerror") && curlResolve(so, c.easy_init, "curl_easy_init")
            && curlResolve(so, c.easy_setopt, "curl_easy_setopt") && curlResolve(so, c.easy_getinfo, "curl_easy_getinfo")
            && curlResolve(so, c.easy_cleanup, "curl_easy_cleanup") && curlResolve(so, c.easy_strerror, "curl_easy_strerror")
            && curlResolve(so, c.slist_append, "curl_slist_append") && curlResolve(so, c.slist_free_all, "curl_slist_free_all")
            && curlResolve(so, c.version_info, "curl_version_info");
        // Never unloaded: libcurl's global state lives until the program ends.
        c.loaded = all && c.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return c;
    }();
    return lib;
}

bool curlSameName(const QByteArray &a, const char *b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool curlHasHeader(const HeaderList &headers, const char *name)
{
    for (const auto &h : headers)
        if (curlSameName(h.first, name))
            return true;
    return false;
}

// OpenSSL, libcurl's TLS library here, reached through the copy libcurl loaded: the trust of
// every download is one certificate store, read once and handed to each connection, instead of
// a bundle each connection reads again.
struct CurlSsl {
    // As in CurlLib, true only when all the pointers are set. OpenSSL's objects pass through as
    // void *, so none of its types are needed here.
    bool loaded = false;
    void *(*bio_new_mem_buf)(const void *, int) = nullptr;
    int (*bio_free)(void *) = nullptr;
    void *(*pem_read_bio_x509)(void *, void **, void *, void *) = nullptr;
    void (*x509_free)(void *) = nullptr;
    void *(*store_new)() = nullptr;
    int (*store_add_cert)(void *, void *) = nullptr;
    int (*store_up_ref)(void *) = nullptr;
    void (*store_free)(void *) = nullptr;
    void (*ctx_set1_cert_store)(void *, void *) = nullptr;
};

const CurlSsl &curlSsl()
{
    static const CurlSsl lib = [] {
        CurlSsl c;
        const curl_version_info_data *v = curlLib().loaded ? curlLib().version_info(CURLVERSION_NOW) : nullptr;
        // The text begins with the library's name and version. The 9 characters compared are
        // "OpenSSL/3", so any 3.x passes; another TLS library or major version leaves loaded
        // false, and start() then hands libcurl the certificates as PEM.
        if (!v || !v->ssl_version || std::strncmp(v->ssl_version, "OpenSSL/3", 9) != 0)
            return c;
        QLibrary ssl(QStringLiteral("ssl"), 3), crypto(QStringLiteral("crypto"), 3);
        if (!ssl.load() || !crypto.load())
            return c;
        c.loaded = curlResolve(crypto, c.bio_new_mem_buf, "BIO_new_mem_buf") && curlResolve(crypto, c.bio_free, "BIO_free")
            && curlResolve(crypto, c.pem_read_bio_x509, "PEM_read_bio_X509") && curlResolve(crypto, c.x509_free, "X509_free")
            && curlResolve(crypto, c.store_new, "X509_STORE_new") && curlResolve(crypto, c.store_add_cert, "X509_STORE_add_cert")
            && curlResolve(crypto, c.store_up_ref, "X509_STORE_up_ref") && curlResolve(crypto, c.store_free, "X509_STORE_free")
            && curlResolve(ssl, c.ctx_set1_cert_store, "SSL_CTX_set1_cert_store");
        return c;
    }();
    return lib;
}

// The certificates a connection is checked against are the ones the rest of the client trusts:
// the system's and those added to the default configuration. The system's are read once: Qt
// reads and parses every file again on each call (tens of milliseconds, seconds under the
// sanitizers), and they do not change while the program runs.
struct CurlTrust {
    // The key of the cache: while the default configuration still lists the same certificates, pem
    // stays as it is.
    QList<QSslCertificate> added; // the default configuration's, when pem was made
    bool made = false;
    QByteArray pem;
    // Null until trustedStore() builds it, and null again after trustedPem() has made a new pem.
    void *store = nullptr; // OpenSSL's X509_STORE of pem; one reference is ours
    // Counts the stores built, not the connections that use them; trustStoresMade() reports it.
    int storesMade = 0;
};

// One object for the whole program, reached without a lock, so downloads have to be started from
// one thread.
CurlTrust &curlTrust()
{
    static CurlTrust t;
    return t;
}

const QByteArray &trustedPem()
{
    CurlTrust &t = curlTrust();
    const QList<QSslCertificate> added = QSslConfiguration::defaultConfiguration().caCertificates();
    // Only the added certificates are compared, as the system's are taken as fixed.
    if (t.made && added == t.added)
        return t.pem;
    static const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    QByteArray pem;
    std::set<QByteArray> seen;
    const auto add = [&](const QList<QSslCertificate> &list) {
        // insert() reports true only for a digest not seen before, so a certificate present in
        // both lists is written once.
        for (const QSslCertificate &c : list)
            if (seen.insert(c.digest(QCryptographicHash::Sha256)).second)
                pem += c.toPem();
    };
    add(system);
    add(added);
    // The store was built from the old pem. Dropping it makes the next trustedStore() build one
    // from the new; keeping it would leave later connections with the old trust.
    if (t.store) {
        curlSsl().store_free(t.store); // connections that hold it keep their own reference
        t.store = nullptr;
    }
    t.added = added;
    t.pem = pem;
    t.made = true;
    return t.pem;
}

// The store of trustedPem(), with a reference for the caller; null without OpenSSL at hand.
void *trustedStore()
{
    const CurlSsl &ssl = curlSsl();
    if (!ssl.loaded)
        return nullptr;
    // Has to come before the test of t.store, because it drops a store that no longer fits the
    // added certificates.
    const QByteArray &pem = trustedPem();
    CurlTrust &t = curlTrust();
    if (!t.store) {
        void *store = ssl.store_new();
        void *bio = store ? ssl.bio_new_mem_buf(pem.constData(), int(pem.size())) : nullptr;
        // Null when either the store or the buffer could not be made. The null result sends
        // start() to the PEM form instead.
        if (!bio) {
            if (store)
                ssl.store_free(store);
            return nullptr;
        }
        // Reads one certificate per turn; null marks the end of the text, or a block that cannot
        // be read, and ends the loop.
        while (void *x = ssl.pem_read_bio_x509(bio, nullptr, nullptr, nullptr)) {
            ssl.store_add_cert(store, x); // takes its own reference
            ssl.x509_free(x);
        }
        ssl.bio_free(bio);
        t.store = store;
        ++t.storesMade;
    }
    // store_new gave one reference, which t.store keeps. For a first download the count goes from
    // 1 to 2 here, back to 1 in release(), and to 0 only when trustedPem() replaces the store.
    ssl.store_up_ref(t.store);
    return t.store;
}

// libcurl calls this with the connection's new SSL_CTX before the handshake. The "set1" call takes
// a reference of its own, so the one in State::trust is still release()'s to give back.
CURLcode curlSslContextOut(CURL *, void *sslContext, void *store)
{
    curlSsl().ctx_set1_cert_store(sslContext, store);
    return CURLE_OK;
}

} // namespace

// The loop runs on after a match, so the last of several equal names wins. A missing header and
// one with an empty value both give an empty result.
QByteArray CurlDownload::Head::header(const QByteArray &name) const
{
    QByteArray value;
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            value = h.second;
    return value;
}

// Everything one transfer needs. libcurl holds its address as callback data, so it must not move
// while the handles live; the unique_ptr in CurlDownload sees to that.
struct CurlDownload::State {
    CurlDownload *owner = nullptr;
    QUrl url;
    HeaderList headers;
    QNetworkProxy proxy;
    // Milliseconds without progress before the download fails; 0 or less turns this limit off.
    int idleMs = 0;
    Handlers handlers;

    CURLM *multi = nullptr;
    CURL *easy = nullptr;
    // libcurl keeps the pointer to this list and does not copy it, so it is freed only after easy.
    curl_slist *sent = nullptr;
    // caPem is passed without a copy, so its bytes must stay in place until easy is cleaned up.
    QByteArray urlText, proxyText, proxyCredentials, userAgent, caPem;
    void *trust = nullptr; // the connection's reference to the shared certificate store
    // libcurl writes its detailed message here during the transfer; it stays empty when there is
    // none.
    char errorText[CURL_ERROR_SIZE] = {};
    QList<QSslError::SslError> certificateErrors; // of a refused secure connection
    // The read and write notifier of each socket libcurl uses. A QPointer turns null by itself
    // when its notifier is deleted.
    std::map<curl_socket_t, std::pair<QPointer<QSocketNotifier>, QPointer<QSocketNotifier>>> watched;
    QTimer *curlTimer = nullptr;
    QTimer *idle = nullptr;

    // stopped is set by a failure, an abort or the destructor, ended by a complete transfer. Once
    // either is set, active() is false and no further result is reported.
    bool stopped = false;
    bool ended = false;
    int inCurl = 0; // depth of calls into libcurl that may run our callbacks
    bool tunnel = false;

    Head head;
    // Set at the empty line of the final answer's head, not of an interim one.
    bool headDone = false;
    // Whether the body marks its own end, by a length, by chunks or by HTTP/2 frames. When false,
    // only the closing connection ends it, and a body cut short looks like a whole one.
    bool framed = true;
    // The body's length from Content-Length, or -1 while it is unknown.
    qint64 total = -1;
    qint64 received = 0;

    bool active() const { return !stopped && !ended; }

    // Restarts the single-shot idle timer, so the limit counts from the last activity. With idleMs
    // 30000, a byte at 29 s moves the deadline from 30 s to 59 s.
    void touch()
    {
        if (idle && idleMs > 0 && active())
            idle->start(idleMs);
    }

    // Closes the transfer; not while libcurl is running one of our callbacks (it ends that call first).
    void release()
    {
        // drive() calls release() again once libcurl has returned.
        if (inCurl > 0)
            return;
        if (idle)
            idle->stop();
        if (curlTimer)
            curlTimer->stop();
        // libcurl wants this order: take the easy handle out of the multi handle, clean it up,
        // then clean up the multi handle. Each pointer is set to null afterwards, so a second
        // release() does nothing.
        if (multi && easy)
            curlLib().multi_remove_handle(multi, easy);
        if (easy)
            curlLib().easy_cleanup(easy);
        easy = nullptr;
        if (trust)
            curlSsl().store_free(trust);
        trust = nullptr;
        if (multi)
            curlLib().multi_cleanup(multi);
        multi = nullptr;
        if (sent)
            curlLib().slist_free_all(sent);
        sent = nullptr;
        // Comes after the handles' cleanup, which may still call watch(). The notifiers left over
        // must be disabled at once, as their sockets may be closed by now; deletion waits because
        // one of them may be emitting the signal that led here.
        for (auto &[socket, pair] : watched)
            for (QSocketNotifier *n : {pair.first.data(), pair.second.data()})
                if (n) {
                    n->setEnabled(false);
                    n->deleteLater();
                }
        watched.clear();
    }

    void fail(QNetworkReply::NetworkError error, const QString &text)
    {
        if (!active())
            return;
        // Set before the handler runs, so a handler that calls abort(), or a second failure, finds
        // the transfer inactive and failed is not reported twice.
        stopped = true;
        release();
        if (handlers.failed)
            handlers.failed(error, text);
    }

    // Runs libcurl for a socket event (or its timer) and takes what finished.
    void drive(curl_socket_t socket, int mask)
    {
        if (!multi || !active())
            return;
        // libcurl requires this output; the end of the transfer is read from its messages below
        // instead.
        int running = 0;
        ++inCurl;
        curlLib().multi_socket_action(multi, socket, mask, &running);
        --inCurl;
        // A callback failed or a handler aborted during the call. release() could not act at that
        // moment, so it is done here.
        if (!active()) {
            release();
            return;
        }
        int left = 0;
        while (CURLMsg *m = curlLib().multi_info_read(multi, &left)) {
            if (m->msg == CURLMSG_DONE) {
                // finished() releases multi, so the loop must not read from it again.
                finished(m->data.result);
                return;
            }
        }
    }

    void finished(CURLcode rc)
    {
        if (!active())
            return;
        if (rc != CURLE_OK) {
            const QNetworkReply::NetworkError e = errorOf(rc);
            // Read before fail(), which cleans up the easy handle that holds the verify result.
            // The failed handler can then already ask certificateErrors().
            if (e == QNetworkReply::SslHandshakeFailedError)
                readCertificateErrors(rc);
            QString text = QString::fromUtf8(curlLib().easy_strerror(rc));
            if (errorText[0])
                text += QStringLiteral(": ") + QString::fromUtf8(errorText);
            text += QStringLiteral("（已收 ") + QString::number(received) + QStringLiteral(" 字节）");
            fail(e, text);
            return;
        }
        // libcurl reports success, but no final head came through onHeaderLine(), so there is no
        // status to hand on.
        if (!headDone) {
            fail(QNetworkReply::ProtocolFailure, QStringLiteral("应答没有可读的头"));
            return;
        }
        // A body without a length learns its size only now; it is reported once it is known whole.
        if (framed && (total < 0 || received == 0) && handlers.progress)
            handlers.progress(received, received);
        // The progress handler may have aborted the download.
        if (!active())
            return;
        // Set before end is called, so an abort() or a late timer from within that handler changes
        // nothing.
        ended = true;
        release();
        if (handlers.end)
            handlers.end(framed);
    }

    // The peer's certificate as OpenSSL judged it, in the access manager's terms. libcurl checks
    // the host's name itself: a refusal with nothing wrong in the chain is another host's name.
    void readCertificateErrors(CURLcode rc)
    {
        long verify = X509_V_ERR_UNSPECIFIED; // libcurl's value until the chain was judged
        if (easy)
            curlLib().easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verify);
        switch (verify) {
        case X509_V_OK:
        case X509_V_ERR_UNSPECIFIED:
            // Any other code here, such as a handshake without a common cipher, says nothing about
            // the certificate and leaves the list empty.
            if (rc == CURLE_PEER_FAILED_VERIFICATION)
                certificateErrors << QSslError::HostNameMismatch;
            return;
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT: certificateErrors << QSslError::UnableToGetIssuerCertificate; return;
        case X509_V_ERR_CERT_SIGNATURE_FAILURE: certificateErrors << QSslError::CertificateSignatureFailed; return;
        case X509_V_ERR_CERT_NOT_YET_VALID: certificateErrors << QSslError::CertificateNotYetValid; return;
        case X509_V_ERR_CERT_HAS_EXPIRED: certificateErrors << QSslError::CertificateExpired; return;
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT: certificateErrors << QSslError::SelfSignedCertificate; return;
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN: certificateErrors << QSslError::SelfSignedCertificateInChain; return;
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
            certificateErrors << QSslError::UnableToGetLocalIssuerCertificate;
            return;
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE: certificateErrors << QSslError::UnableToVerifyFirstCertificate; return;
        case X509_V_ERR_CERT_REVOKED: certificateErrors << QSslError::CertificateRevoked; return;
        case X509_V_ERR_INVALID_CA: certificateErrors << QSslError::InvalidCaCertificate; return;
        case X509_V_ERR_CERT_UNTRUSTED: certificateErrors << QSslError::CertificateUntrusted; return;
        case X509_V_ERR_CERT_REJECTED: certificateErrors << QSslError::CertificateRejected; return;
        case X509_V_ERR_HOSTNAME_MISMATCH: certificateErrors << QSslError::HostNameMismatch; return;
        default: certificateErrors << QSslError::UnspecifiedError; return;
        }
    }

    QNetworkReply::NetworkError errorOf(CURLcode rc) const
    {
        // Stays 0 when no proxy answered a CONNECT.
        long connectCode = 0;
        if (easy)
            curlLib().easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &connectCode);
        const bool viaProxy = proxy.type() == QNetworkProxy::HttpProxy;
        // Connected to the proxy, which closed before it answered the tunnel's CONNECT.
        const bool tunnelNotOpened = tunnel && connectCode == 0;
        // The proxy answered the tunnel's CONNECT with a refusal.
        if (tunnel && connectCode == 407)
            return QNetworkReply::ProxyAuthenticationRequiredError;
        // The CONNECT answer is judged before rc, so a proxy's refusal is not blamed on the target
        // host: 407 asks for credentials, 502 becomes UnknownProxyError, and 200 goes on to the
        // switch.
        if (tunnel && connectCode >= 300)
            return QNetworkReply::UnknownProxyError;
        switch (rc) {
        case CURLE_UNSUPPORTED_PROTOCOL: return QNetworkReply::ProtocolUnknownError;
        case CURLE_COULDNT_RESOLVE_PROXY: return QNetworkReply::ProxyNotFoundError;
        case CURLE_COULDNT_RESOLVE_HOST: return QNetworkReply::HostNotFoundError;
        case CURLE_COULDNT_CONNECT:
            return viaProxy ? QNetworkReply::ProxyConnectionRefusedError : QNetworkReply::ConnectionRefusedError;
        case CURLE_OPERATION_TIMEDOUT: return QNetworkReply::TimeoutError;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE: return QNetworkReply::SslHandshakeFailedError;
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            // With a tunnel still unanswered the connection that broke is the proxy's; otherwise
            // it counts as the remote host's.
            return tunnelNotOpened ? QNetworkReply::ProxyConnectionClosedError
                                              : QNetworkReply::RemoteHostClosedError;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_BAD_CONTENT_ENCODING: return QNetworkReply::ProtocolFailure;
        default: return QNetworkReply::UnknownNetworkError;
        }
    }

    // One line of an answer's head; the empty line ends it.
    size_t onHeaderLine(const char *bytes, size_t size)
    {
        // Returning a count other than size makes libcurl end the transfer; the 0 is how a stopped
        // download gets out of a callback.
        if (!active())
            return 0;
        touch();
        if (headDone)
            return size; // the trailers of a chunked body: not a head of its own
        // The bytes carry no terminating null, so the size has to be given.
        QByteArray line(bytes, qsizetype(size));
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("HTTP/")) {
            // Each status line starts a new head, so the headers of a 100 answer do not mix with
            // those of the 200 after it.
            head = Head{};
            const QList<QByteArray> parts = line.split(' ');
            bool ok = false;
            head.status = parts.size() >= 2 ? parts[1].toInt(&ok) : 0;
            if (!ok || head.status < 100) {
                fail(QNetworkReply::ProtocolFailure, QStringLiteral("应答不是 HTTP：") + QString::fromLatin1(line.left(80)));
                return 0;
            }
            // In "HTTP/1.1 200 OK" the first space is at 8 and the second at 12, so the reason
            // starts at 13. Without a second space the reason is empty.
            const qsizetype reasonAt = line.indexOf(' ', line.indexOf(' ') + 1);
            head.reason = reasonAt < 0 ? QByteArray() : line.mid(reasonAt + 1).trimmed();
            framed = !line.startsWith("HTTP/1."); // HTTP/2 and later frame every body
            return size;
        }
        if (!line.isEmpty()) {
            // A line without a colon (-1) or without a name before it (0) is skipped.
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                head.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            return size;
        }
        if (head.status >= 100 && head.status < 200) {
            if (head.status == 101) {
                fail(QNetworkReply::ProtocolFailure, QStringLiteral("服务器要求切换协议"));
                return 0;
            }
            return size; // an interim answer; the final one follows
        }
        headDone = true;
        // These two statuses never carry a body, whatever their headers say, so the answer is
        // complete with its head.
        const bool noBody = head.status == 204 || head.status == 304;
        QByteArray codings;
        // Several Transfer-Encoding lines count as one list, joined by commas in the order they
        // came.
        for (const auto &h : head.headers)
            if (curlSameName(h.first, "Transfer-Encoding"))
                codings += (codings.isEmpty() ? "" : ",") + h.second.toLower();
        if (!noBody && !framed) {
            // Only chunked as the last coding marks the end: "gzip, chunked" is framed, while
            // "gzip" alone runs until the connection closes. A Content-Length beside a coding is
            // ignored.
            if (!codings.isEmpty())
                framed = codings.split(',').last().trimmed() == "chunked";
            else
                framed = curlHasHeader(head.headers, "Content-Length");
        }
        if (noBody)
            framed = true;
        // "1500" gives 1500; a missing, unreadable or negative length gives -1.
        if (codings.isEmpty()) {
            bool ok = false;
            const qint64 n = head.header("Content-Length").trimmed().toLongLong(&ok);
            total = ok && n >= 0 ? n : -1;
        }
        if (handlers.head)
            handlers.head(head);
        // The head handler may have aborted, a redirect or an error status being known by now.
        return active() ? size : 0;
    }

    size_t onBody(const char *bytes, size_t size)
    {
        if (!active())
            return 0;
        touch();
        received += qint64(size);
        // A copy, because libcurl's buffer is valid only during this call. received already counts
        // these bytes when the handler runs.
        if (handlers.data)
            handlers.data(QByteArray(bytes, qsizetype(size)));
        // The data handler may have aborted, after which no progress is to be reported.
        if (active() && handlers.progress)
            handlers.progress(received, total);
        return active() ? size : 0;
    }

    // libcurl calls this whenever its interest in a socket changes. what is the full new interest,
    // not an addition to the old one.
    void watch(curl_socket_t socket, int what)
    {
        if (what == CURL_POLL_REMOVE) {
            const auto it = watched.find(socket);
            if (it == watched.end())
                return;
            for (QSocketNotifier *n : {it->second.first.data(), it->second.second.data()})
                if (n) {
                    n->setEnabled(false);
                    n->deleteLater(); // it may be the one whose signal runs now
                }
            // The system may give the same number to a later socket, which then needs notifiers of
            // its own.
            watched.erase(it);
            return;
        }
        // The first mention of a socket creates an entry with two null pointers; the notifiers are
        // made when first wanted.
        auto &[reader, writer] = watched[socket];
        const auto notifier = [&](QPointer<QSocketNotifier> &n, QSocketNotifier::Type type, int mask, bool on) {
            if (!on) {
                // Switched off but kept, as libcurl may soon want this direction again.
                if (n)
                    n->setEnabled(false);
                return;
            }
            if (!n) {
                n = new QSocketNotifier(qintptr(socket), type, owner);
                // Socket activity counts as progress even when no body byte comes of it, as in a
                // TLS handshake. With owner as the context, the connection ends together with the
                // download.
                QObject::connect(n, &QSocketNotifier::activated, owner, [this, socket, mask] {
                    touch();
                    drive(socket, mask);
                });
            }
            n->setEnabled(true);
        };
        // When libcurl goes from CURL_POLL_OUT while connecting to CURL_POLL_IN, the reader is
        // created and the writer disabled. A writer left on would fire without pause, since an
        // open socket is nearly always writable.
        notifier(reader, QSocketNotifier::Read, CURL_CSELECT_IN, what == CURL_POLL_IN || what == CURL_POLL_INOUT);
        notifier(writer, QSocketNotifier::Write, CURL_CSELECT_OUT, what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
    }

    void timeAfter(long ms)
    {
        // libcurl passes -1 to drop the timer. A 0 also goes through the event loop, because
        // libcurl must not be entered again from its own callback. The cap of 86400000 ms keeps
        // the value within an int.
        if (ms < 0)
            curlTimer->stop();
        else
            curlTimer->start(int(std::min<long>(ms, 24L * 3600 * 1000)));
    }

    // libcurl's callbacks, each handed the state as its data.
    static size_t headerOut(char *bytes, size_t size, size_t count, void *state)
    {
        // The data comes as count items of size bytes, and the returned number of bytes tells
        // libcurl whether to go on.
        return static_cast<State *>(state)->onHeaderLine(bytes, size * count);
    }
    static size_t bodyOut(char *bytes, size_t size, size_t count, void *state)
    {
        return static_cast<State *>(state)->onBody(bytes, size * count);
    }
    static int socketOut(CURL *, curl_socket_t socket, int what, void *state, void *)
    {
        static_cast<State *>(state)->watch(socket, what);
        return 0;
    }
    static int timerOut(CURLM *, long ms, void *state)
    {
        static_cast<State *>(state)->timeAfter(ms);
        return 0;
    }
};

// Only stores the request; no connection is made and no handler runs before start().
CurlDownload::CurlDownload(QUrl url, HeaderList headers, QNetworkProxy proxy, int idleMs, Handlers handlers, QObject *parent)
    : QObject(parent), _s(std::make_unique<State>())
{
    _s->owner = this;
    _s->url = std::move(url);
    _s->headers = std::move(headers);
    _s->proxy = std::move(proxy);
    _s->idleMs = idleMs;
    _s->handlers = std::move(handlers);
}

CurlDownload::~CurlDownload()
{
    _s->stopped = true;
    _s->inCurl = 0;
    _s->release();
}

// Ends the download without calling a handler. From within a handler run by libcurl, release()
// leaves the handles alone and drive() closes them after the call.
void CurlDownload::abort()
{
    _s->stopped = true;
    _s->release();
}

int CurlDownload::trustStoresMade() { return curlTrust().storesMade; }

QList<QSslError::SslError> CurlDownload::certificateErrors() const { return _s->certificateErrors; }

// To be called once, as it makes new handles and timers. Failures found here are reported through
// a zero timer, so the failed handler does not run before start() has returned.
void CurlDownload::start()
{
    State &s = *_s;
    const QString scheme = s.url.scheme().toLower();
    const bool tls = scheme == QLatin1String("https");
    if (!tls && scheme != QLatin1String("http")) {
        // With this as the context, the call is dropped if the download is deleted first; after an
        // abort(), fail() does nothing.
        QTimer::singleShot(0, this, [this] {
            _s->fail(QNetworkReply::ProtocolUnknownError, QStringLiteral("不支持的协议 ") + _s->url.scheme());
        });
        return;
    }
    const CurlLib &curl = curlLib();
    if (!curl.loaded) {
        QTimer::singleShot(0, this, [this] {
            _s->fail(QNetworkReply::UnknownNetworkError, QStringLiteral("下载组件未能加载，无法下载。请重新安装VelmoraAI零售后再试。"));
        });
        return;
    }
    s.multi = curl.multi_init();
    s.easy = curl.easy_init();
    // One of the two may exist; release(), called by fail(), frees whichever does.
    if (!s.multi || !s.easy) {
        QTimer::singleShot(0, this, [this] { _s->fail(QNetworkReply::UnknownNetworkError, QStringLiteral("下载无法开始")); });
        return;
    }
    // Has to exist before multi_add_handle below, which may call timerOut() at once, and
    // timeAfter() uses the timer without a null check.
    s.curlTimer = new QTimer(this);
    s.curlTimer->setSingleShot(true);
    // CURL_SOCKET_TIMEOUT stands for no socket: libcurl then handles whatever its clock says is
    // due. The first step of the transfer comes this way too.
    connect(s.curlTimer, &QTimer::timeout, this, [this] { _s->drive(CURL_SOCKET_TIMEOUT, 0); });
    s.idle = new QTimer(this);
    s.idle->setSingleShot(true);
    connect(s.idle, &QTimer::timeout, this, [this] {
        _s->fail(QNetworkReply::OperationCanceledError,
                 QStringLiteral("接收超时（") + QString::number(_s->idleMs) + QStringLiteral(" 毫秒无进展）"));
    });

    curlLib().multi_setopt(s.multi, CURLMOPT_SOCKETFUNCTION, State::socketOut);
    curlLib().multi_setopt(s.multi, CURLMOPT_SOCKETDATA, &s);
    curlLib().multi_setopt(s.multi, CURLMOPT_TIMERFUNCTION, State::timerOut);
    curlLib().multi_setopt(s.multi, CURLMOPT_TIMERDATA, &s);

    CURL *e = s.easy;
    // A fragment is meant for the client and is not part of an HTTP request.
    s.urlText = s.url.toEncoded(QUrl::RemoveFragment);
    curlLib().easy_setopt(e, CURLOPT_URL, s.urlText.constData());
    curlLib().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is handed to the caller as an ordinary head with its 3xx status; no second
    // request is made here.
    curlLib().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curlLib().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curlLib().easy_setopt(e, CURLOPT_ERRORBUFFER, s.errorText);
    // No Accept-Encoding option: libcurl then leaves the body as sent; the caller asks for identity.
    curlLib().easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curlLib().easy_setopt(e, CURLOPT_HEADERFUNCTION, State::headerOut);
    curlLib().easy_setopt(e, CURLOPT_HEADERDATA, &s);
    curlLib().easy_setopt(e, CURLOPT_WRITEFUNCTION, State::bodyOut);
    curlLib().easy_setopt(e, CURLOPT_WRITEDATA, &s);
    // Limits the whole connection phase, name lookup and TLS handshake included. The idle timer
    // alone would not, since each socket event restarts it.
    if (s.idleMs > 0)
        curlLib().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(s.idleMs));
    if (tls) {
        // libcurl's own bundle is not read: the trust is the client's.
        curlLib().easy_setopt(e, CURLOPT_CAINFO, static_cast<const char *>(nullptr));
        curlLib().easy_setopt(e, CURLOPT_CAPATH, static_cast<const char *>(nullptr));
        // The reference obtained here is given back in release().
        s.trust = trustedStore();
        if (s.trust) {
            curlLib().easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, curlSslContextOut);
            curlLib().easy_setopt(e, CURLOPT_SSL_CTX_DATA, s.trust);
        } else {
            // data() gives the buffer this member owns, so a later change of the shared PEM does
            // not touch it. The blob struct itself may be a local, as libcurl copies its fields.
            s.caPem = trustedPem();
            curl_blob blob{s.caPem.data(), size_t(s.caPem.size()), CURL_BLOB_NOCOPY};
            curlLib().easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
        }
        // TLS 1.2 at least, as the requests of the access manager have it, whatever the system's default.
        curlLib().easy_setopt(e, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        curlLib().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        // 2 demands that the certificate names the host; VERIFYPEER alone checks only the chain.
        curlLib().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    }
    // Only an HTTP proxy is used; any other type takes the direct branch below.
    if (s.proxy.type() == QNetworkProxy::HttpProxy) {
        QUrl p;
        p.setScheme(QStringLiteral("http"));
        p.setHost(s.proxy.hostName());
        p.setPort(s.proxy.port());
        s.proxyText = p.toEncoded();
        curlLib().easy_setopt(e, CURLOPT_PROXY, s.proxyText.constData());
        curlLib().easy_setopt(e, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        curlLib().easy_setopt(e, CURLOPT_NOPROXY, ""); // the shop's setting, not the environment's
        // Without this the proxy's own answer to CONNECT would reach onHeaderLine(), and its 200
        // would be taken for the server's final head.
        curlLib().easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        if (!s.proxy.user().isEmpty()) {
            s.proxyCredentials = s.proxy.user().toUtf8() + ':' + s.proxy.password().toUtf8();
            curlLib().easy_setopt(e, CURLOPT_PROXYUSERPWD, s.proxyCredentials.constData());
        }
        s.tunnel = tls; // https goes through a CONNECT tunnel, TLS end to end
    } else {
        curlLib().easy_setopt(e, CURLOPT_PROXY, ""); // no proxy, whatever the environment says
    }
    // Connection and Host are left to libcurl, which manages the connection and takes the host
    // from the URL. slist_append copies the text, so the temporary may end with the statement.
    for (const auto &[name, value] : s.headers)
        if (!curlSameName(name, "Connection") && !curlSameName(name, "Host"))
            s.sent = curlLib().slist_append(s.sent, QByteArray(name + ": " + value).constData());
    // The bytes are stored as they come: nothing is to be unpacked on the way.
    if (!curlHasHeader(s.headers, "Accept-Encoding"))
        s.sent = curlLib().slist_append(s.sent, "Accept-Encoding: identity");
    // libcurl sends no User-Agent by itself, so a default fills in when the caller gave none.
    if (!curlHasHeader(s.headers, "User-Agent")) {
        s.userAgent = "Mozilla/5.0";
        curlLib().easy_setopt(e, CURLOPT_USERAGENT, s.userAgent.constData());
    }
    curlLib().easy_setopt(e, CURLOPT_HTTPHEADER, s.sent);
    // Starts the idle limit before the first byte, so a server that stays silent from the
    // beginning runs into it as well.
    s.touch();
    // Adding the handle may run timerOut(), so it counts as a call into libcurl like the one in
    // drive().
    ++s.inCurl;
    const CURLMcode added = curlLib().multi_add_handle(s.multi, e);
    --s.inCurl;
    if (added != CURLM_OK)
        QTimer::singleShot(0, this, [this, added] {
            _s->fail(QNetworkReply::UnknownNetworkError, QString::fromUtf8(curlLib().multi_strerror(added)));
        });
}
