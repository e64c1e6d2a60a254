#pragma once
// SKU bundles (prices, stock, activities) by product and SKU ids.
#include "api_center/api/api_call.h"
#include "api_center/model/product/skus.h"

class SkuApi {
public:
    // The result's "product_skus" holds one bundle per goods item.
    static void querySkuListByIds(const ApiContext &context, const SkuListByIdsRequest &request, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack);
};
