/*
 * Looks up shared content by its task id; the id is sent unchecked, and the answer goes straight
 * to the callbacks.
 */
#include "api_center/api/share_api.h"

void ShareApi::fetchShareContent(const ApiContext &context, const QString &shareTaskId, ApiErrorCallBack errorCallBack,
                                 ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/chuangkit/content/share/query"), Json{{"share_task_id", toStd(shareTaskId)}},
                  std::move(errorCallBack), std::move(successCallBack));
}
