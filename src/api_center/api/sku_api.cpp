#include "api_center/api/sku_api.h"

void SkuApi::querySkuListByIds(const SkuListByIdsRequest &request, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/baseinfo/product/query/skulist/by/ids"), request.toJson(),
                  std::move(errorCallBack), std::move(successCallBack));
}
