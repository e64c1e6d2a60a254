#pragma once
// Whether a downloaded installer carries a valid code signature (Authenticode) whose signer is the
// expected publisher. Windows asks its trust provider (authenticode_win.h); elsewhere the
// platform's maintained verifier, osslsigncode, checks the signature and its chain. Without a
// verifier nothing passes.
#include <QByteArray>
#include <QString>
#include <functional>

class QObject;

struct SignatureCheck {
    bool ok = false;
    QString signer; // the signer's name as the verifier read it ("" when unsigned or unknown)
    QString reason; // why it failed, for the log
};

class InstallerSignature {
public:
    // Runs the check without blocking; done runs once, on this thread, while owner lives.
    // caFile (not on Windows): the trust anchors of the chain; "" uses the platform's bundle.
    static void verify(QObject *owner, const QString &path, const QString &publisher, const QString &caFile,
                       std::function<void(const SignatureCheck &)> done);
    // The signer's common name in the verifier's report of a file ("" when it names none): its
    // one-line text, for the log of a failed check only.
    static QString signerOfReport(const QString &report);
    // The subject's common names of the certificate that made the primary signature of a PKCS#7
    // SignedData (DER), read as the certificate's fields. commonName is "" unless there is exactly one.
    struct SignerName {
        int commonNames = 0;
        QString commonName;
    };
    static SignerName signerOfSignature(const QByteArray &pkcs7Der);
    // The command the check runs (not on Windows): "" when no verifier is found.
    static QString verifierProgram();
};
