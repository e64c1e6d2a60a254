#pragma once
// The merchant's shops; lists are kept in the basic-data cache of Global.
#include "api_center/api/account_support.h"

class ShopApi {
public:
    // Answers from the cache unless reload is set or the cache is empty. The error callback may
    // be left out.
    static void fetchShopList(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack, bool reload = false);
    // The shops and warehouses the logged-in operator may make bills in.
    static void fetchBillShopList(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
};
