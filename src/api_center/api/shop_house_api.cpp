/*
 * Posts the warehouse query with a null error callback, so callers learn of success only and must
 * not wait for a failure.
 */
#include "api_center/api/shop_house_api.h"

#include "api_center/model/corporation/corporation.h"

void ShopHouseApi::queryCorporationList(const ApiContext &context, const CorporationListRequest &request, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/corporation/warehouse/list/all"), request.toJson(), nullptr,
                  std::move(successCallBack));
}
