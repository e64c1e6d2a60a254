/*
 * Builds the paths of shipped and saved files, reads and writes the saved ones, takes file names
 * apart and fetches bytes from the web. Saved files go through sandboxFolderFilePath(), so reading
 * and writing agree on the place. Only the web fetch answers later, through callbacks; the rest
 * finishes before it returns.
 */
#include "ui/component/file_image/i_file.h"

#include "common/utils/checked_file.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QUrl>

namespace {
QString g_documents;
}

// "icon_back" in svg and other gives "assets/svg/other/icon_back.svg"; without a second folder it
// is "assets/svg/icon_back.svg".
QString IFile::getProjectFilePath(const QString &name, IProject1stFolder firstFolder, IFileFormat fileFormat,
                                  std::optional<IProject2ndFolder> project2ndFolder)
{
    QString p = QStringLiteral("assets/") + enumName(firstFolder) + QLatin1Char('/');
    if (project2ndFolder)
        p += enumName(*project2ndFolder) + QLatin1Char('/');
    return p + name + QLatin1Char('.') + enumName(fileFormat);
}

void IFile::setDocumentsFolderForTest(const QString &folder) { g_documents = folder; }

QString IFile::getApplicationOfMineSandboxFolder()
{
    const QString docs = g_documents.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : g_documents;
    const QString folder = QDir(docs).absolutePath() + QStringLiteral("/Orvane");
    QDir().mkpath(folder); // a failure shows later as a failed read or write
    return folder;
}

QString IFile::sandboxFolderFilePath(const QString &name)
{
    return getApplicationOfMineSandboxFolder() + QLatin1Char('/') + name + QStringLiteral(".json");
}

// A file that is missing, unreadable or empty gives an empty string alike, so callers cannot tell
// these apart.
QString IFile::readSandboxFileBase(const QString &name)
{
    QFile f(sandboxFolderFilePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QString IFile::readSandboxFile(ISandboxFileName sandboxFileName) { return readSandboxFileBase(enumName(sandboxFileName)); }

bool IFile::writeSandboxFileBaseAsString(const QString &text, const QString &name)
{
    const QString path = sandboxFolderFilePath(name);
    return bool(CheckedFile::replace(path, text.toUtf8()));
}

bool IFile::writeSandboxFileAsString(const QString &text, ISandboxFileName sandboxFileName)
{
    return writeSandboxFileBaseAsString(text, enumName(sandboxFileName));
}

// The query goes first, since it may hold slashes and dots of its own: "a/c.tar.gz?v=1/2" gives
// "c.tar.gz", and "c.tar" without the suffix. A path without a slash is taken whole.
QString IFile::getFileName(const QString &path, bool isSuffix)
{
    QString p = path;
    const qsizetype q = p.indexOf(QLatin1Char('?'));
    if (q >= 0)
        p = p.left(q);
    QString name = p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
    if (!isSuffix) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name = name.left(dot);
    }
    return name;
}

QString IFile::getSuffix(const QString &path)
{
    const QString name = getFileName(path);
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

// Takes the "_hash_" part out of a name: "photo_hash_ab12.png?x=1" gives "photo.png". The name is
// cut out before it is decoded, so an encoded slash does not split it.
QString IFile::getNameSubFileUrlHash(const QString &url)
{
    const QString decoded = QUrl::fromPercentEncoding(getFileName(url).toUtf8());
    const qsizetype h = decoded.indexOf(QLatin1String("_hash_"));
    if (h < 0)
        return decoded;
    const QString suffix = getSuffix(url);
    return decoded.left(h) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

void IFile::fetchNetworkImage(const QString &url, std::function<void(const QByteArray &, const QString &)> done,
                              std::function<void(qint64, qint64)> progress)
{
    auto *client = new QNetworkAccessManager;
    QNetworkReply *reply = client->get(QNetworkRequest(QUrl(url)));
    // An empty std::function would throw when called, so it is connected only when given.
    if (progress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, client, progress);
    // The body can be empty after a success too; the error text, empty only on success, tells the
    // two apart.
    QObject::connect(reply, &QNetworkReply::finished, client, [client, reply, done] {
        const bool ok = reply->error() == QNetworkReply::NoError;
        const QByteArray body = ok ? reply->readAll() : QByteArray();
        const QString error = ok ? QString() : reply->errorString();
        // Both are released later because this runs inside the reply's own signal.
        reply->deleteLater();
        client->deleteLater(); // the client is closed after success and after failure
        if (done)
            done(body, error);
    });
}
