/*
 * Posts sale bills to the cloud and reads them back. The calls that change a bill (create, settle,
 * void) also hand saleChangeUpdateOther to ApiCall::post, which ties them to the sales mark in
 * ApiHooks; the detail and list queries change nothing and pass no such hook. A new call that
 * changes sales needs the hook too, or the pages depending on that mark are not told.
 */
#include "api_center/api/sale_api.h"

#include "api_center/api/api_hooks.h"
#include "common/i18n/i18n_text.h"

void SaleApi::createSaleBill(const ApiContext &context, ApiErrorCallBack errorCallBack, const Sale &sale, ApiSuccessCallBack successCallBack,
                             BillType billType)
{
    // The type only picks the path: saleReturn goes to the return endpoint and any other type to
    // create, with the same JSON from the sale either way.
    const QString path = billType == BillType::saleReturn ? QStringLiteral("/v1/bill/sale/return")
                                                          : QStringLiteral("/v1/bill/sale/create");
    ApiCall::post(context, path, sale.toJson(WhatJson::request), std::move(errorCallBack), std::move(successCallBack), &SaleApi::saleChangeUpdateOther);
}

void SaleApi::fetchSaleDetail(const ApiContext &context, int64_t billId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // Ids of 0 and below stop here with a toast, and neither callback runs.
    if (billId <= 0) {
        ApiHooks::toast(iTr(QStringLiteral("单据id不能为0")));
        return;
    }
    const Json body = {{"id", billId}, {"need_all_attachment", 1}, {"need_spec_list", 1}};
    ApiCall::post(context, QStringLiteral("/v1/bill/sale/query/detail"), body, std::move(errorCallBack),
                  std::move(successCallBack));
}

void SaleApi::updateSaleSettle(const ApiContext &context, const Sale &sale, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/bill/sale/update/settle"), sale.toJson(WhatJson::request),
                  std::move(errorCallBack), std::move(successCallBack), &SaleApi::saleChangeUpdateOther);
}

void SaleApi::querySaleList(const ApiContext &context, const CommonTransRequest &request, ApiErrorCallBack errorCallBack,
                            ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/bill/sale/query/list"), request.toJson(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void SaleApi::saleInvalid(const ApiContext &context, int64_t billId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    const Json body = {{"id", billId}, {"operate", 2}};
    ApiCall::post(context, QStringLiteral("/v1/bill/sale/invalid"), body, std::move(errorCallBack), std::move(successCallBack), &SaleApi::saleChangeUpdateOther);
}

// Takes no arguments and touches no bill, so its address can serve as the hook of several calls.
void SaleApi::saleChangeUpdateOther()
{
    ApiHooks::mark(CloudChange::sales);
}
