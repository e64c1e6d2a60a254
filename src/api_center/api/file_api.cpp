/*
 * Uploads local files to cloud storage and downloads files from an address. An upload takes two
 * requests: _getSignedUpUrl posts what _signedUpUrlBody derives from the path, then uploadPicture
 * hands the signed address from the answer and the file to Http. Progress reports and upload
 * errors test the page's context themselves before calling into it. A download keeps its
 * completing progress report back until the request has ended.
 */
#include "api_center/api/file_api.h"

#include "api_center/net/http_context.h"
#include "common/utils/check.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

// File name of a path or address: cut at the first "?", then the part after the last "/".
QString fileName(const QString &path, bool isSuffix = true)
{
    // The query goes first because it may hold a slash: "a/b.png?x=c/d" gives "b.png", while
    // splitting at "/" first would give "d".
    QString name = path.contains(QLatin1Char('?')) ? path.section(QLatin1Char('?'), 0, 0) : path;
    name = name.section(QLatin1Char('/'), -1);
    // Passing false for isSuffix drops the extension, from the last dot on: "a.v2.pdf" becomes
    // "a.v2".
    if (!isSuffix && name.contains(QLatin1Char('.')))
        name = name.left(name.lastIndexOf(QLatin1Char('.')));
    return name;
}

// The text after the last dot, without the dot and in its own case. A name with no dot comes back
// whole: "dir/README" gives "README".
QString suffixOf(const QString &path)
{
    const QString name = fileName(path);
    return name.contains(QLatin1Char('.')) ? name.section(QLatin1Char('.'), -1) : name;
}

} // namespace

int FileApi::photoType(WherePhoto where) { return wherePhotoType(where); }

// Case is ignored. A result of 0 also makes _signedUpUrlBody send a null file_key, so adding a
// type here changes who names the stored file.
int FileApi::getFileType(const QString &suffix)
{
    const QString s = suffix.toLower();
    if (s == QLatin1String("xlsx") || s == QLatin1String("xls"))
        return 1;
    if (s == QLatin1String("pdf"))
        return 2;
    if (s == QLatin1String("docx") || s == QLatin1String("doc"))
        return 3;
    return 0; // pictures and anything else
}

Json FileApi::_signedUpUrlBody(const QString &path, int type)
{
    const QString suffix = suffixOf(path);
    const int fileType = getFileType(suffix);
    Json body = Json::object();
    body["type"] = type;
    body["file_type"] = fileType;
    body["suffix"] = toStd(suffix);
    if (fileType == 0) {
        body["file_key"] = nullptr; // the cloud names pictures itself
    } else {
        // The digest is taken from the path's text, not from the file's bytes: "/x/a.pdf" and
        // "/y/a.pdf" get different keys, each "a_hash_" plus 32 hex digits, while the same path
        // gives the same key each time.
        const QByteArray md5 = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5).toHex();
        body["file_key"] = toStd(fileName(path, false) + QStringLiteral("_hash_") + QString::fromLatin1(md5));
    }
    return body;
}

void FileApi::_getSignedUpUrl(const ApiContext &context, ErrorCallBack errorCallBack, const QString &path, SuccessCallBack successCallBack, int type)
{
    // An empty path is reported before this call returns, so errorCallBack must cope with running
    // inside the caller.
    if (path.isEmpty()) {
        if (errorCallBack)
            errorCallBack(BackCode::fail, QStringLiteral("文件路径为空"));
        return;
    }
    // bind receives the token's address, so it has to run before the request that carries the
    // token. When it returns an empty callback, nothing is sent and neither callback runs.
    CancelTokenPtr token;
    ResponseCallback done = ApiCall::bind(
        context, [errorCallBack, successCallBack](const ResponseData &r) { ApiCall::route(r, errorCallBack, successCallBack); },
        &token);
    if (!done)
        return;
    Http().request(HttpContext::current().domain() + QStringLiteral("/v1/object/get/signedupurl"), std::move(done),
                   {.cancelToken = token, .data = _signedUpUrlBody(path, type), .read = true});
}

void FileApi::uploadPicture(const ApiContext &context, const QString &file, WherePhoto where, ErrorCallBack errorCallBack,
                            ProgressCallback progressCallback, SuccessCallBack successCallBack)
{
    // The picture is stored to its end even when its page has gone meanwhile (an editor left
    // during the upload): only that page's callbacks are dropped, as they would call into it.
    ErrorCallBack onError;
    // onError stays empty when the caller gave no errorCallBack, so the emptiness tests further on
    // still hold. It serves both requests.
    if (errorCallBack)
        onError = [context, errorCallBack](BackCode code, const QString &msg) {
            if (context.isAlive())
                errorCallBack(code, msg);
        };
    // ApiContext::none() keeps the first request independent of the page, which is why onError has
    // to carry its own isAlive test.
    _getSignedUpUrl(
        ApiContext::none(), onError, file,
        [context, file, onError, progressCallback, successCallBack](BackCode, const QString &, const Json &result) {
            auto it = result.find("signed_up_url");
            const QString signedUrl = it == result.end() ? QString() : Check::checkStringValue(*it);
            // Unlike in _getSignedUpUrl, done is not tested for being empty: returning here would
            // end the upload once the page has gone.
            ResponseCallback done = ApiCall::bind(
                context, [onError, successCallBack](const ResponseData &r) { ApiCall::route(r, onError, successCallBack); },
                nullptr);
            ProgressCallback progress;
            if (progressCallback)
                progress = [context, progressCallback](qint64 sent, qint64 total) {
                    if (context.isAlive())
                        progressCallback(sent, total);
                };
            Http().uploadDirection(signedUrl, file, std::move(done), std::move(progress));
        },
        photoType(where));
}

void FileApi::downloadFile(const ApiContext &context, const QString &url, const QString &localPath, ProgressCallback progressCallback,
                           ErrorCallBack errorCallBack, std::function<void(const QString &localPath)> finished,
                           const QString &sha256)
{
    // The client writes the file under its name only when the download has ended, after its last
    // progress report; the completing report is held back until then, so that a caller acting on
    // it finds the whole file.
    auto held = std::make_shared<std::optional<std::pair<qint64, qint64>>>();
    // held is shared between this callback and the progress one below. After a failure it is
    // dropped, so the caller never sees a completing report.
    ResponseCallback done = ApiCall::bind(context, [localPath, progressCallback, errorCallBack, held, finished](const ResponseData &r) {
            if (r.code != BackCode::success) {
                if (errorCallBack)
                    errorCallBack(r.code, r.msg);
                return;
            }
            if (progressCallback) {
                if (*held) {
                    progressCallback((*held)->first, (*held)->second);
                } else {
                    // With no completing report held, the file's size stands for both numbers, so
                    // the caller still sees received equal to total.
                    const qint64 size = QFileInfo(localPath).size();
                    progressCallback(size, size);
                }
            }
            if (finished)
                finished(localPath);
        }, nullptr);
    if (!done)
        return;
    const CallContext owner = context.call();
    Http().download(url, localPath, std::move(done), [owner, progressCallback, held](qint64 received, qint64 total) {
        // 40 of 100 is passed on at once, 100 of 100 is held. A total of 0 or less counts as
        // complete too, so such reports wait, each replacing the one before.
        if (received >= total) {
            *held = std::make_pair(received, total);
            return;
        }
        if (progressCallback && owner.isAlive())
            progressCallback(received, total);
    }, sha256.toLatin1());
}
