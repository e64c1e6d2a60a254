#include "platform/code_signature/installer_signature.h"

#include "common/utils/mine_log_util.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_WIN
#include "platform/code_signature/authenticode_win.h"
#endif

namespace {

constexpr int kSignatureWaitMs = 60000;

// "/C=CN/O=Shop/CN=Name" → "Name"; the last CN counts, as for the leaf's simple name.
QString signatureCommonName(const QString &subject)
{
    QString cn;
    const QStringList parts = subject.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!parts[i].startsWith(QLatin1String("CN=")))
            continue;
        // A value may hold a slash: what follows up to the next "KEY=" belongs to it.
        QString value = parts[i].mid(3);
        while (i + 1 < parts.size() && !parts[i + 1].contains(QLatin1Char('=')))
            value += QLatin1Char('/') + parts[++i];
        cn = value;
    }
    return cn.trimmed();
}

} // namespace

QString InstallerSignature::signerOfReport(const QString &report)
{
    // The primary signature's signer is the first subject after "Signer's certificate:".
    const qsizetype at = report.indexOf(QLatin1String("Signer's certificate:"));
    if (at < 0)
        return {};
    const qsizetype subject = report.indexOf(QLatin1String("Subject:"), at);
    if (subject < 0)
        return {};
    const qsizetype end = report.indexOf(QLatin1Char('\n'), subject);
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
    if (publisher.trimmed().isEmpty()) {
        QTimer::singleShot(0, owner, [finish] { finish({false, {}, QStringLiteral("no publisher configured")}); });
        return;
    }
#ifdef Q_OS_WIN
    Q_UNUSED(caFile);
    const authenticode::WinCheck w = authenticode::verifyFile(path.toStdWString(), publisher.toStdWString());
    const SignatureCheck c{w.ok, QString::fromStdWString(w.signer), QString::fromStdString(w.reason)};
    QTimer::singleShot(0, owner, [finish, c] { finish(c); });
#else
    const QString program = verifierProgram();
    if (program.isEmpty()) {
        QTimer::singleShot(0, owner, [finish] { finish({false, {}, QStringLiteral("osslsigncode not found")}); });
        return;
    }
    QStringList args{QStringLiteral("verify"), QStringLiteral("-in"), path};
    if (!caFile.isEmpty())
        args << QStringLiteral("-CAfile") << caFile;
    auto *p = new QProcess(owner);
    p->setProcessChannelMode(QProcess::MergedChannels);
    auto *limit = new QTimer(p);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, p, [p] { p->kill(); });
    QObject::connect(p, &QProcess::finished, owner, [p, publisher, finish](int code, QProcess::ExitStatus status) {
        const QString report = QString::fromUtf8(p->readAll());
        p->deleteLater();
        SignatureCheck c;
        c.signer = InstallerSignature::signerOfReport(report);
        if (status != QProcess::NormalExit || code != 0)
            c.reason = QStringLiteral("signature not valid (osslsigncode %1)").arg(code);
        else if (c.signer != publisher)
            c.reason = QStringLiteral("signed by another publisher");
        else
            c.ok = true;
        finish(c);
    });
    QObject::connect(p, &QProcess::errorOccurred, owner, [p, finish](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return; // a crash or the kill ends in finished
        p->deleteLater();
        finish({false, {}, QStringLiteral("osslsigncode did not start")});
    });
    limit->start(kSignatureWaitMs);
    p->start(program, args);
#endif
}
