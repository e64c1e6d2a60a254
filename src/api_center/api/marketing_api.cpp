/*
 * Turns promotion requests into JSON posts and leaves the answers to the caller's callbacks;
 * nothing is stored or marked as changed here. Create and update both start from Marketing::toJson
 * but with a different WhatJson mode, so the two bodies are not interchangeable. Finish and detail
 * need only the activity's id, which is sent unchecked.
 */
#include "api_center/api/marketing_api.h"

#include "api_center/api/json_ids.h"

void MarketingApi::createMarketing(const ApiContext &context, const Marketing &marketing, ApiErrorCallBack errorCallBack,
                                   ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/activity/create"), marketing.toJson(WhatJson::request),
                  std::move(errorCallBack), std::move(successCallBack));
}

void MarketingApi::updateActivity(const ApiContext &context, const Marketing &marketing, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack)
{
    // Kept in a local because the id has to be added before the body is moved into the post.
    Json body = marketing.toJson(WhatJson::none);
    // The id is read from activity_base, so an activity must have been loaded or created before it
    // can be updated.
    body["id"] = marketing.activity_base.id;
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/activity/update"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void MarketingApi::finishActivity(const ApiContext &context, int64_t id, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/activity/finish"), Json{{"id", id}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void MarketingApi::queryActivityDetail(const ApiContext &context, int64_t id, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/activity/query/detail"), Json{{"id", id}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void MarketingApi::queryProductDetailByIds(const ApiContext &context, const QList<int64_t> &ids, ApiErrorCallBack errorCallBack,
                                           ApiSuccessCallBack successCallBack)
{
    // order_by_ids asks the cloud to keep the order of the given ids, so the caller can match
    // goods to its own list by order. An empty list still goes out as [], as jsonIds starts from
    // an array.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/query/detail/by/ids"),
                  Json{{"ids", jsonIds(ids)}, {"order_by_ids", true}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void MarketingApi::queryActivityList(const ApiContext &context, const MarketingListRequest &request, ApiErrorCallBack errorCallBack,
                                     ApiSuccessCallBack successCallBack)
{
    // Paging and filters come entirely from the request object; nothing is added or defaulted
    // here.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/activity/query/list"), request.toJson(), std::move(errorCallBack),
                  std::move(successCallBack));
}
