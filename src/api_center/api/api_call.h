#pragma once
// The one calling pattern of every endpoint class: the retail host plus the path, a JSON body
// posted through Http, and the answer handed to the caller's two callbacks.
#include "api_center/net/http.h"

#include <QString>
#include <functional>

using ApiErrorCallBack = std::function<void(BackCode code, const QString &msg)>;
using ApiSuccessCallBack = std::function<void(BackCode code, const QString &msg, const Json &result)>;

class ApiCall {
public:
    // The current environment's retail base address followed by the path.
    static QString url(const QString &path);

    // Success calls successCallBack, then afterSuccess (refresh marks, usage events, stores);
    // any other code calls errorCallBack. A missing callback drops its outcome, which gives the
    // "optional failure" and "success only" shapes. A cancelled request calls nothing.
    static void post(const QString &path, Json body, ApiErrorCallBack errorCallBack,
                     ApiSuccessCallBack successCallBack, CancelTokenPtr cancelToken = nullptr,
                     std::function<void()> afterSuccess = nullptr);

    // For methods with a handler of their own.
    static void post(const QString &path, Json body, ResponseCallback handler, CancelTokenPtr cancelToken = nullptr);

    // Standard routing of an answer to the two callbacks.
    static void route(const ResponseData &r, const ApiErrorCallBack &errorCallBack,
                      const ApiSuccessCallBack &successCallBack);

    // A copy of the object without its null-valued top-level entries.
    static Json withoutNulls(const Json &object);
};
