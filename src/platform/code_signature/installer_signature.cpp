/*
 * Decides whether an installer file is validly signed by the expected publisher. On Windows verify
 * passes the question to authenticode::verifyFile. Elsewhere it runs osslsigncode twice: first to
 * check the signature, then, only if that succeeded, to extract it into a temporary file, from
 * which signerOfSignature reads the signer through the CryptoLib function table. The report's text
 * supplies a name for a failed check's result, never for the comparison. Results go through one
 * finish callback, which stays silent once the owner is gone.
 */
#include "platform/code_signature/installer_signature.h"

#include "common/utils/crypto_lib.h"
#include "common/utils/mine_log_util.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#ifdef Q_OS_WIN
#include "platform/code_signature/authenticode_win.h"
#endif

namespace {

// Applies to each run of the verifier, so a check that needs both runs may take up to twice this
// long.
constexpr int kSignatureWaitMs = 60000;

// "/C=CN/O=Shop/CN=Name" → "Name": the verifier's one-line text, for the log only (a value may
// hold "/" or "CN=" itself, so the publisher is never matched on it).
QString signatureCommonName(const QString &subject)
{
    QString cn;
    const QStringList parts = subject.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!parts[i].startsWith(QLatin1String("CN=")))
            continue;
        // A value may hold a slash: what follows up to the next "KEY=" belongs to it.
        QString value = parts[i].mid(3);
        // "/CN=A/B/O=C" splits into "CN=A", "B" and "O=C": "B" has no "=" and is joined back,
        // giving "A/B".
        while (i + 1 < parts.size() && !parts[i + 1].contains(QLatin1Char('=')))
            value += QLatin1Char('/') + parts[++i];
        // With several CN entries the last one stays.
        cn = value;
    }
    return cn.trimmed();
}

#ifndef Q_OS_WIN
// Runs the verifier once, bounded in time; done(started, exit code or -1 after a crash, output).
void runVerifier(QObject *owner, const QString &program, const QStringList &args,
                 std::function<void(bool started, int code, const QString &output)> done)
{
    auto *p = new QProcess(owner);
    p->setProcessChannelMode(QProcess::MergedChannels);
    // A child of the process, so deleting the process also stops the timer.
    auto *limit = new QTimer(p);
    limit->setSingleShot(true);
    // The kill makes the process end as crashed, so a time-out reaches done as code -1 through the
    // finished handler.
    QObject::connect(limit, &QTimer::timeout, p, [p] { p->kill(); });
    // With owner as the context, the handler is disconnected when owner dies; the process is
    // owner's child and goes with it.
    QObject::connect(p, &QProcess::finished, owner, [p, done](int code, QProcess::ExitStatus status) {
        const QString output = QString::fromUtf8(p->readAll());
        p->deleteLater();
        done(true, status == QProcess::NormalExit ? code : -1, output);
    });
    // A program that cannot start never emits finished, so this case has to answer by itself;
    // reacting to other errors here would call done twice.
    QObject::connect(p, &QProcess::errorOccurred, owner, [p, done](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return; // a crash or the kill ends in finished
        p->deleteLater();
        done(false, -1, QString());
    });
    limit->start(kSignatureWaitMs);
    p->start(program, args);
}
#endif

QString certificateText(const CryptoLib &c, const ASN1_STRING *value)
{
    unsigned char *utf8 = nullptr;
    // The function allocates utf8 and returns its length in bytes, or a negative number on
    // failure, when there is nothing to free.
    const int n = c.ASN1_STRING_to_UTF8(&utf8, value);
    if (n < 0)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(utf8), n);
    c.CRYPTO_free(utf8, OPENSSL_FILE, OPENSSL_LINE); // what OPENSSL_free does
    return text;
}

} // namespace

InstallerSignature::SignerName InstallerSignature::signerOfSignature(const QByteArray &pkcs7Der)
{
    SignerName out;
    const CryptoLib *c = CryptoLib::get();
    if (!c)
        return out;
    // d2i_PKCS7 moves the pointer it is given, so it gets this copy and not the array's own.
    const auto *bytes = reinterpret_cast<const unsigned char *>(pkcs7Der.constData());
    std::unique_ptr<PKCS7, decltype(c->PKCS7_free)> p7(c->d2i_PKCS7(nullptr, &bytes, long(pkcs7Der.size())), c->PKCS7_free);
    // PKCS7_type_is_signed, through the table.
    if (!p7 || c->OBJ_obj2nid(p7->type) != NID_pkcs7_signed)
        return out;
    // The certificate the primary signature names as its signer (issuer and serial), not merely
    // one that rides along in the certificate list.
    STACK_OF(X509) *signers = c->PKCS7_get0_signers(p7.get(), nullptr, 0);
    if (!signers)
        return out;
    const auto *stack = reinterpret_cast<const OPENSSL_STACK *>(signers);
    // Only the first signer is read; with none, the count stays 0 and the caller refuses the file.
    if (auto *leaf = c->OPENSSL_sk_num(stack) > 0 ? static_cast<X509 *>(c->OPENSSL_sk_value(stack, 0)) : nullptr) {
        const X509_NAME *subject = c->X509_get_subject_name(leaf);
        // The search starts after the index passed in: -1 begins at the first entry, and passing i
        // finds the next common name until a negative result ends the loop.
        for (int i = c->X509_NAME_get_index_by_NID(subject, NID_commonName, -1); i >= 0;
             i = c->X509_NAME_get_index_by_NID(subject, NID_commonName, i)) {
            ++out.commonNames;
            out.commonName = certificateText(*c, c->X509_NAME_ENTRY_get_data(c->X509_NAME_get_entry(subject, i)));
        }
        // The loop leaves the last name behind, so with several names it must be cleared or it
        // would pass for the only one.
        if (out.commonNames != 1)
            out.commonName.clear();
    }
    // Frees the list alone: the certificates in it belong to p7, which is released on return.
    c->OPENSSL_sk_free(reinterpret_cast<OPENSSL_STACK *>(signers));
    return out;
}

QString InstallerSignature::signerOfReport(const QString &report)
{
    // The primary signature's signer is the first subject after "Signer's certificate:".
    const qsizetype at = report.indexOf(QLatin1String("Signer's certificate:"));
    if (at < 0)
        return {};
    // Searched from the heading on, so a subject printed earlier in the report is not taken.
    const qsizetype subject = report.indexOf(QLatin1String("Subject:"), at);
    if (subject < 0)
        return {};
    const qsizetype end = report.indexOf(QLatin1Char('\n'), subject);
    // 8 is the length of "Subject:". When no line end follows, -1 takes the rest of the report.
    const QString line = report.mid(subject + 8, end < 0 ? -1 : end - subject - 8).trimmed();
    return signatureCommonName(line);
}

QString InstallerSignature::verifierProgram() { return QStandardPaths::findExecutable(QStringLiteral("osslsigncode")); }

void InstallerSignature::verify(QObject *owner, const QString &path, const QString &publisher, const QString &caFile,
                                std::function<void(const SignatureCheck &)> done)
{
    QPointer<QObject> alive(owner);
    const auto finish = [alive, done](const SignatureCheck &c) {
        if (alive && done)
            done(c);
    };
    // Refused before any verifier runs: without a configured name there is nothing to compare the
    // signer with.
    if (publisher.trimmed().isEmpty()) {
        QTimer::singleShot(0, owner, [finish] { finish({false, {}, QStringLiteral("no publisher configured")}); });
        return;
    }
#ifdef Q_OS_WIN
    Q_UNUSED(caFile);
    const authenticode::WinCheck w = authenticode::verifyFile(path.toStdWString(), publisher.toStdWString());
    const SignatureCheck c{w.ok, QString::fromStdWString(w.signer), QString::fromStdString(w.reason)};
    // Queued, so done runs after verify has returned, as in the other early answers.
    QTimer::singleShot(0, owner, [finish, c] { finish(c); });
#else
    const QString program = verifierProgram();
    if (program.isEmpty()) {
        QTimer::singleShot(0, owner, [finish] { finish({false, {}, QStringLiteral("osslsigncode not found")}); });
        return;
    }
    QStringList args{QStringLiteral("verify"), QStringLiteral("-in"), path};
    // Without this argument osslsigncode chooses the trust anchors itself.
    if (!caFile.isEmpty())
        args << QStringLiteral("-CAfile") << caFile;
    QPointer<QObject> scope(owner);
    runVerifier(owner, program, args, [scope, program, path, publisher, finish](bool started, int code, const QString &report) {
        if (!started) {
            finish({false, {}, QStringLiteral("osslsigncode did not start")});
            return;
        }
        // Covers a refused signature as well as a crash or time-out, which arrive as -1.
        if (code != 0) {
            finish({false, InstallerSignature::signerOfReport(report),
                    QStringLiteral("signature not valid (osslsigncode %1)").arg(code)});
            return;
        }
        if (!scope)
            return;
        // The signature holds: who signed is read from the signer's certificate itself.
        auto dir = std::make_shared<QTemporaryDir>();
        const QString out = dir->filePath(QStringLiteral("signature.der"));
        const QStringList extract{QStringLiteral("extract-signature"), QStringLiteral("-in"), path, QStringLiteral("-out"), out};
        // The callback holds dir, which keeps the temporary folder on disk until the second run
        // has ended and its file has been read.
        runVerifier(scope, program, extract, [dir, out, publisher, finish](bool started, int code, const QString &) {
            QFile f(out);
            // The exit code alone is not enough: the extracted file must also open.
            if (!started || code != 0 || !f.open(QIODevice::ReadOnly)) {
                finish({false, {}, QStringLiteral("signature could not be read (osslsigncode %1)").arg(code)});
                return;
            }
            const SignerName signer = InstallerSignature::signerOfSignature(f.readAll());
            SignatureCheck c;
            c.signer = signer.commonName;
            // Zero names lands here too, for instance when the crypto library is unavailable or
            // the data is not a signed PKCS#7.
            if (signer.commonNames != 1)
                c.reason = QStringLiteral("the signer's certificate names %1 common names").arg(signer.commonNames);
            else if (signer.commonName != publisher)
                c.reason = QStringLiteral("signed by another publisher");
            else
                c.ok = true;
            finish(c);
        });
    });
#endif
}
