#include "api_center/api/shop_house_api.h"

#include "api_center/model/corporation/corporation.h"

void ShopHouseApi::queryCorporationList(const CorporationListRequest &request, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/corporation/warehouse/list/all"), request.toJson(), ApiErrorCallBack(),
                  std::move(successCallBack));
}
