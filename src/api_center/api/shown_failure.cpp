/*
 * Supplies a failure callback that shows a toast, for calls that have none.
 */
#include "api_center/api/shown_failure.h"

#include "api_center/api/api_hooks.h"

ApiErrorCallBack ShownFailure::callback()
{
    return [](BackCode, const QString &msg) {
        // Trimming serves the test only: a blank message gets the fallback text, any other is
        // shown unaltered.
        ApiHooks::toast(msg.trimmed().isEmpty() ? QStringLiteral("服务不可用，请稍后再试") : msg);
    };
}

ApiErrorCallBack ShownFailure::orShown(ApiErrorCallBack errorCallBack)
{
    return errorCallBack ? std::move(errorCallBack) : callback();
}
