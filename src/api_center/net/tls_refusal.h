#pragma once
// A secure connection the client refused (a certificate it cannot trust, a protocol too old),
// told to the clerk and the shop's IT as such, by its kind, not as an unavailable service.
#include <QList>
#include <QSslError>
#include <QString>

enum class TlsRefusal { untrusted, expired, notYetValid, wrongHost, oldProtocol, other };

// The kind of a failed handshake: by the certificate's errors where it had any (the most telling
// first: an issuer nobody trusts, then another host's name, then the dates), else by the TLS
// library's own words.
TlsRefusal tlsRefusalOf(const QList<QSslError::SslError> &certificateErrors, const QString &handshakeText);
// What the clerk is told: "安全连接失败：…".
QString tlsRefusalText(TlsRefusal kind);
// The kind as the log names it.
QString tlsRefusalName(TlsRefusal kind);
