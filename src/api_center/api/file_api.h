#pragma once
#include "api_center/api/api_call.h"
#include "api_center/net/http.h"
#include "common/enum/shared_enums.h"

#include <QString>
#include <functional>

// Signed uploads (ask the cloud for a signed address, then PUT the file's bytes to it) and file
// downloads.
class FileApi {
public:
    using ErrorCallBack = std::function<void(BackCode code, const QString &msg)>;
    using SuccessCallBack = std::function<void(BackCode code, const QString &msg, const Json &result)>;

    static int photoType(WherePhoto where);
    static int getFileType(const QString &suffix);

    // Every callback is optional; the success result holds "value", the stored object's address.
    static void uploadPicture(const ApiContext &context, const QString &file, WherePhoto where, ErrorCallBack errorCallBack = nullptr,
                              ProgressCallback progressCallback = nullptr, SuccessCallBack successCallBack = nullptr);
    static void _getSignedUpUrl(const ApiContext &context, ErrorCallBack errorCallBack, const QString &path, SuccessCallBack successCallBack,
                                int type);

    // Downloads url to localPath. Failures go to errorCallBack; success calls nothing: the report
    // with received equal to total is the completion, and it comes only once the file is in place.
    // finished (optional) runs once with localPath when the whole file is in place.
    // sha256 (optional, hex): the digest the file must have; a file of other bytes is not kept.
    static void downloadFile(const ApiContext &context, const QString &url, const QString &localPath, ProgressCallback progressCallback,
                             ErrorCallBack errorCallBack, std::function<void(const QString &localPath)> finished = nullptr,
                             const QString &sha256 = {});

    // The request body of a signed address for a local path.
    static Json _signedUpUrlBody(const QString &path, int type);
};
