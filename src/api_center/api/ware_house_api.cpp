/*
 * Fetches the warehouses of the given shops in a single request.
 */
#include "api_center/api/ware_house_api.h"

void WareHouseApi::fetchWarehouseList(const ApiContext &context, ApiErrorCallBack errorCallBack, const QList<int64_t> &shopIds,
                                      ApiSuccessCallBack successCallBack)
{
    // Starts as an array so that an empty shop list is sent as [] and not as null.
    Json ids = Json::array();
    for (const int64_t id : shopIds)
        ids.push_back(id);
    // Only the first page of 100 is asked for; nothing here fetches a second.
    Json body = {{"page_num", 1}, {"page_size", 100}, {"shop_ids", std::move(ids)}, {"need_shop_own_house", true}};
    ApiCall::post(context, QStringLiteral("/v1/corporation/warehouse/list2"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}
