#pragma once
// Purchase and purchase-return bills: create, show, list, update and void.
#include "api_center/api/api_call.h"
#include "api_center/model/bill/bill_list_request.h"
#include "api_center/model/bill/pur.h"

class PurApi {
public:
    static void createPurBill(const ApiContext &context, BillType billType, ApiErrorCallBack errorCallBack, const Pur &pur,
                              ApiSuccessCallBack successCallBack);
    static void invalidPurBill(const ApiContext &context, int64_t billId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void queryPurList(const ApiContext &context, const CommonTransRequest &request, ApiErrorCallBack errorCallBack,
                             ApiSuccessCallBack successCallBack);
    static void queryPurDetail(const ApiContext &context, int64_t billId, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack);
    static void updatePurBill(const ApiContext &context, const Pur &pur, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);

    // A purchase changed: the stock and fund-flow reports reload when shown again.
    static void purChangeUpdateOther();
};
