#pragma once
// All warehouses of the merchant (the goods editor's stock rows).
#include "api_center/api/api_call.h"

struct CorporationListRequest;

class ShopHouseApi {
public:
    // Failures are dropped.
    static void queryCorporationList(const ApiContext &context, const CorporationListRequest &request, ApiSuccessCallBack successCallBack);
};
