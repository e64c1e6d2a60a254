/*
 * Posts the operator's shift requests; starting a shift drops its answer, while the others hand
 * theirs to the caller's callbacks.
 */
#include "api_center/api/change_shifts_api.h"

void ChangeShiftsApi::queryNoFinishShiftsRecord(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/system/operator/shift/query/nofinish"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void ChangeShiftsApi::queryFinishShiftsRecord(const ApiContext &context, const QString &startTime, const QString &endTime, int64_t pageNum,
                                              ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // The page size is fixed, so a caller walks through the records of one time range by changing
    // pageNum alone.
    Json body = {
        {"start_time", toStd(startTime)},
        {"end_time", toStd(endTime)},
        {"page_num", pageNum},
        {"page_size", 10},
    };
    ApiCall::post(context, QStringLiteral("/v1/system/operator/shift/record/query/list"), std::move(body),
                  std::move(errorCallBack), std::move(successCallBack));
}

void ChangeShiftsApi::startChangeShifts()
{
    // The request is tied to no page, so closing one does not affect it. Passing a single handler
    // selects the post overload that does no routing, and the empty handler discards success and
    // failure alike.
    ApiCall::post(ApiContext::none(), QStringLiteral("/v1/system/operator/shift/start"), Json{{"remark", ""}, {"shop_id", 1}},
                  [](const ResponseData &) {});
}

void ChangeShiftsApi::finishChangeShifts(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/system/operator/shift/finish"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}
