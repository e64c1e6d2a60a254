/*
 * Two plain posts whose answers reach the caller's callbacks through ApiCall::post.
 */
#include "api_center/api/ai_other_api.h"

void AIOtherApi::queryPosterImageType(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // The "query" segment makes ApiCall::isRead count this call as a read, unlike the data check
    // below.
    ApiCall::post(context, QStringLiteral("/v1/chuangkit/aidesign/query/poster/type"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void AIOtherApi::checkActivityData(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // One request asks for both counts.
    Json body = Json::object();
    body["check_bill_count"] = true;
    body["check_product_count"] = true;
    ApiCall::post(context, QStringLiteral("/v1/report/ai_analysis/product/data/check"), std::move(body),
                  std::move(errorCallBack), std::move(successCallBack));
}
