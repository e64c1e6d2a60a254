#pragma once
// A secure connection the client refused (a certificate it cannot trust, a protocol too old), named
// by its kind in the log so the shop's IT can tell why.
#include <QList>
#include <QSslError>
#include <QString>

enum class TlsRefusal { untrusted, expired, notYetValid, wrongHost, oldProtocol, other };

// The kind of a failed handshake: by the certificate's errors where it had any (the most telling
// first: an issuer nobody trusts, then another host's name, then the dates), else by the TLS
// library's own words.
TlsRefusal tlsRefusalOf(const QList<QSslError::SslError> &certificateErrors, const QString &handshakeText);
// The kind as the log names it.
QString tlsRefusalName(TlsRefusal kind);
