#pragma once
// Stocktake bills: create, show, list and void.
#include "api_center/api/api_call.h"
#include "api_center/model/bill/bill_list_request.h"
#include "api_center/model/bill/pdd.h"

class PddApi {
public:
    // The quantities are cut to the merchant's quantity decimals and the header totals remade
    // before the bill goes out. The result holds the new bill's "id".
    static void createPddBill(const ApiContext &context, const Pdd &pdd, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void invalidPddBill(const ApiContext &context, int64_t billId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void queryPddList(const ApiContext &context, const PddTransRequest &request, ApiErrorCallBack errorCallBack,
                             ApiSuccessCallBack successCallBack);
    static void queryPddDetail(const ApiContext &context, int64_t billId, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack);

    // A stocktake changed: the stock report reloads when shown again.
    static void pddChangeUpdateOther();
};
