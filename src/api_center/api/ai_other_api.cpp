#include "api_center/api/ai_other_api.h"

void AIOtherApi::queryPosterImageType(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/chuangkit/aidesign/query/poster/type"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void AIOtherApi::checkActivityData(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    Json body = Json::object();
    body["check_bill_count"] = true;
    body["check_product_count"] = true;
    ApiCall::post(QStringLiteral("/v1/report/ai_analysis/product/data/check"), std::move(body),
                  std::move(errorCallBack), std::move(successCallBack));
}
