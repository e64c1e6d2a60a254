/*
 * Sorts a failed TLS connection into one kind, then gives that kind a text for the user or a plain
 * name. Certificate errors decide first; the handshake text is read only when there are none. Both
 * lookups end in a general answer, so an unclassified failure still gets a text and a name.
 */
#include "api_center/net/tls_refusal.h"

TlsRefusal tlsRefusalOf(const QList<QSslError::SslError> &certificateErrors, const QString &handshakeText)
{
    const auto any = [&certificateErrors](std::initializer_list<QSslError::SslError> errors) {
        for (QSslError::SslError e : errors)
            if (certificateErrors.contains(e))
                return true;
        return false;
    };
    // The order of these checks sets the rank when several errors come together, whatever their
    // order in the list: self-signed plus expired gives untrusted, wrong host plus expired gives
    // wrongHost. Moving a check changes what the user is told.
    if (any({QSslError::SelfSignedCertificate, QSslError::SelfSignedCertificateInChain,
             QSslError::UnableToGetLocalIssuerCertificate, QSslError::UnableToGetIssuerCertificate,
             QSslError::UnableToVerifyFirstCertificate, QSslError::CertificateUntrusted, QSslError::CertificateRejected,
             QSslError::InvalidCaCertificate, QSslError::CertificateSignatureFailed, QSslError::CertificateRevoked,
             QSslError::NoPeerCertificate}))
        return TlsRefusal::untrusted;
    if (any({QSslError::HostNameMismatch}))
        return TlsRefusal::wrongHost;
    if (any({QSslError::CertificateExpired}))
        return TlsRefusal::expired;
    if (any({QSslError::CertificateNotYetValid}))
        return TlsRefusal::notYetValid;
    // A certificate error not named above still counts as untrusted and never reaches the text
    // search below.
    if (!certificateErrors.isEmpty())
        return TlsRefusal::untrusted;
    // OpenSSL's words for a server that offers only a version below the client's least.
    const QString t = handshakeText.toLower();
    // The text was lowered first, so these phrases must stay in lower case to match.
    if (t.contains(QLatin1String("unsupported protocol")) || t.contains(QLatin1String("protocol version"))
        || t.contains(QLatin1String("no protocols available")) || t.contains(QLatin1String("version too low")))
        return TlsRefusal::oldProtocol;
    return TlsRefusal::other;
}

QString tlsRefusalText(TlsRefusal kind)
{
    // There is no default label: other, like a kind without a case, leaves the switch for the
    // general text below.
    switch (kind) {
    case TlsRefusal::untrusted: return QStringLiteral("安全连接失败：服务器的证书不受信任，请检查电脑的日期和时间及网络代理设置");
    case TlsRefusal::expired: return QStringLiteral("安全连接失败：服务器的证书已过期，请检查电脑的日期和时间");
    case TlsRefusal::notYetValid: return QStringLiteral("安全连接失败：服务器的证书尚未生效，请检查电脑的日期和时间");
    case TlsRefusal::wrongHost: return QStringLiteral("安全连接失败：服务器的证书与访问的地址不符，请检查电脑的日期和时间及网络代理设置");
    case TlsRefusal::oldProtocol: return QStringLiteral("安全连接失败：服务器的加密协议版本过低");
    case TlsRefusal::other: break;
    }
    return QStringLiteral("安全连接失败，请检查电脑的日期和时间及网络设置后重试");
}

QString tlsRefusalName(TlsRefusal kind)
{
    switch (kind) {
    case TlsRefusal::untrusted: return QStringLiteral("untrusted");
    case TlsRefusal::expired: return QStringLiteral("expired");
    case TlsRefusal::notYetValid: return QStringLiteral("notYetValid");
    case TlsRefusal::wrongHost: return QStringLiteral("wrongHost");
    case TlsRefusal::oldProtocol: return QStringLiteral("oldProtocol");
    case TlsRefusal::other: break;
    }
    return QStringLiteral("other");
}
