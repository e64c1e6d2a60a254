#pragma once
// Settlement accounts, online payment accounts and the application for online payment.
#include "api_center/api/api_call.h"

class AcctApi {
public:
    // Shop id 0 asks for the accounts of every shop.
    static void queryPayeeAccts(const ApiContext &context, int64_t shopId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void queryOnlineAccts(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // The result's "mer_entry_url" is the application page.
    static void queryApplyPayMerchantUrl(const ApiContext &context, ApiSuccessCallBack successCallBack, ApiErrorCallBack errorCallBack = nullptr);
    // An id of 0 is refused without asking: a toast, and neither callback is called.
    static void queryOnlineAcctDetailInfo(const ApiContext &context, ApiErrorCallBack errorCallBack, int64_t id, ApiSuccessCallBack successCallBack);
};
