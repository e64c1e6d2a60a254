/*
 * Posts a request for SKU data by ids; the body is exactly what request.toJson() yields, and the
 * callbacks are moved on.
 */
#include "api_center/api/sku_api.h"

void SkuApi::querySkuListByIds(const ApiContext &context, const SkuListByIdsRequest &request, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/query/skulist/by/ids"), request.toJson(),
                  std::move(errorCallBack), std::move(successCallBack));
}
