#pragma once
// Sale and sale-return bills: create, show, list, settle and void.
#include "api_center/api/api_call.h"
#include "api_center/model/bill/bill_list_request.h"
#include "api_center/model/bill/sale.h"

class SaleApi {
public:
    // The result holds "id" (the saved bill) and "pay_code" (what scan payment refers to).
    static void createSaleBill(const ApiContext &context, ApiErrorCallBack errorCallBack, const Sale &sale, ApiSuccessCallBack successCallBack,
                               BillType billType = BillType::sale);
    static void fetchSaleDetail(const ApiContext &context, int64_t billId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void updateSaleSettle(const ApiContext &context, const Sale &sale, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void querySaleList(const ApiContext &context, const CommonTransRequest &request, ApiErrorCallBack errorCallBack,
                              ApiSuccessCallBack successCallBack);
    static void saleInvalid(const ApiContext &context, int64_t billId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);

    // A sale changed: the reports, the member pages, the goods list and the goods choosers
    // reload when shown again.
    static void saleChangeUpdateOther();
};
