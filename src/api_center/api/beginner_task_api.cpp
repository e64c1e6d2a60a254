/*
 * Posts the two beginner task requests through ApiCall::post, each with the same fixed platform
 * value in its body.
 */
#include "api_center/api/beginner_task_api.h"

#include "common/utils/mine_log_util.h"

void BeginnerTaskApi::queryBeginnerAllTask(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/beginnertask/query/quick/start"), Json{{"platform", "3"}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void BeginnerTaskApi::finishBeginnerTask(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                         const QList<int64_t> &types)
{
    if (types.isEmpty()) {
        MineLogUtil::log(QStringLiteral("types 不能为空"));
        return;
    }
    // Starts as an array, so a single type still goes out as a list: {4} gives "types":[4].
    Json list = Json::array();
    for (int64_t t : types)
        list.push_back(t);
    Json body = Json::object();
    body["platform"] = "3";
    body["types"] = std::move(list);
    // Unlike the path above, this one holds no "query", so the request is sent only once.
    ApiCall::post(context, QStringLiteral("/v1/beginnertask/finish/task"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}
