#include "api_center/api/marketing_api.h"

#include "api_center/api/json_ids.h"

void MarketingApi::createMarketing(const Marketing &marketing, ApiErrorCallBack errorCallBack,
                                   ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/baseinfo/activity/create"), marketing.toJson(WhatJson::request),
                  std::move(errorCallBack), std::move(successCallBack));
}

void MarketingApi::updateActivity(const Marketing &marketing, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack)
{
    Json body = marketing.toJson(WhatJson::none);
    body["id"] = marketing.activity_base.id;
    ApiCall::post(QStringLiteral("/v1/baseinfo/activity/update"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void MarketingApi::finishActivity(int64_t id, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/baseinfo/activity/finish"), Json{{"id", id}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void MarketingApi::queryActivityDetail(int64_t id, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                       CancelTokenPtr cancelToken)
{
    ApiCall::post(QStringLiteral("/v1/baseinfo/activity/query/detail"), Json{{"id", id}}, std::move(errorCallBack),
                  std::move(successCallBack), std::move(cancelToken));
}

void MarketingApi::queryProductDetailByIds(const QList<int64_t> &ids, ApiErrorCallBack errorCallBack,
                                           ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/baseinfo/product/query/detail/by/ids"),
                  Json{{"ids", jsonIds(ids)}, {"order_by_ids", true}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void MarketingApi::queryActivityList(const MarketingListRequest &request, ApiErrorCallBack errorCallBack,
                                     ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/baseinfo/activity/query/list"), request.toJson(), std::move(errorCallBack),
                  std::move(successCallBack));
}
