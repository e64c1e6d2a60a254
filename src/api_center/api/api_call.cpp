#include "api_center/api/api_call.h"

QString ApiCall::url(const QString &path)
{
    const auto &domain = HttpContext::current().domain;
    return (domain ? domain() : QString()) + path;
}

void ApiCall::route(const ResponseData &r, const ApiErrorCallBack &errorCallBack,
                    const ApiSuccessCallBack &successCallBack)
{
    if (r.code == BackCode::success) {
        if (successCallBack)
            successCallBack(r.code, r.msg, r.result);
    } else if (errorCallBack) {
        errorCallBack(r.code, r.msg);
    }
}

void ApiCall::post(const QString &path, Json body, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                   CancelTokenPtr cancelToken, std::function<void()> afterSuccess)
{
    post(
        path, std::move(body),
        [errorCallBack = std::move(errorCallBack), successCallBack = std::move(successCallBack),
         afterSuccess = std::move(afterSuccess)](const ResponseData &r) {
            route(r, errorCallBack, successCallBack);
            if (r.code == BackCode::success && afterSuccess)
                afterSuccess();
        },
        std::move(cancelToken));
}

void ApiCall::post(const QString &path, Json body, ResponseCallback handler, CancelTokenPtr cancelToken)
{
    if (!body.is_object())
        body = Json::object();
    Http().request(url(path), std::move(handler), {.cancelToken = std::move(cancelToken), .data = std::move(body)});
}

Json ApiCall::withoutNulls(const Json &object)
{
    Json out = Json::object();
    if (!object.is_object())
        return out;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!it.value().is_null())
            out[it.key()] = it.value();
    return out;
}
