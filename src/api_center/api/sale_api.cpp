#include "api_center/api/sale_api.h"

#include "api_center/api/api_hooks.h"

void SaleApi::createSaleBill(ApiErrorCallBack errorCallBack, const Sale &sale, ApiSuccessCallBack successCallBack,
                             BillType billType)
{
    const QString path = billType == BillType::saleReturn ? QStringLiteral("/v1/bill/sale/return")
                                                          : QStringLiteral("/v1/bill/sale/create");
    ApiCall::post(path, sale.toJson(WhatJson::request), std::move(errorCallBack), std::move(successCallBack), nullptr,
                  &SaleApi::saleChangeUpdateOther);
}

void SaleApi::fetchSaleDetail(int64_t billId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                              CancelTokenPtr cancelToken)
{
    if (billId <= 0) {
        const QString text = ApiHooks::tr(QStringLiteral("单据id不能为0"));
        ApiHooks::toast(text);
        if (errorCallBack)
            errorCallBack(BackCode::fail, text);
        return;
    }
    const Json body = {{"id", billId}, {"need_all_attachment", 1}, {"need_spec_list", 1}};
    ApiCall::post(QStringLiteral("/v1/bill/sale/query/detail"), body, std::move(errorCallBack),
                  std::move(successCallBack), std::move(cancelToken));
}

void SaleApi::updateSaleSettle(const Sale &sale, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/bill/sale/update/settle"), sale.toJson(WhatJson::request),
                  std::move(errorCallBack), std::move(successCallBack), nullptr, &SaleApi::saleChangeUpdateOther);
}

void SaleApi::querySaleList(const CommonTransRequest &request, ApiErrorCallBack errorCallBack,
                            ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/bill/sale/query/list"), request.toJson(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void SaleApi::saleInvalid(int64_t billId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    const Json body = {{"id", billId}, {"operate", 2}};
    ApiCall::post(QStringLiteral("/v1/bill/sale/invalid"), body, std::move(errorCallBack), std::move(successCallBack),
                  nullptr, &SaleApi::saleChangeUpdateOther);
}

void SaleApi::saleChangeUpdateOther()
{
    ApiHooks::mark(QStringLiteral("SaleAnalysisLogic"));
    ApiHooks::mark(QStringLiteral("ProductAnalysisLogic"));
    ApiHooks::mark(QStringLiteral("StockAnalysisLogic"));
    ApiHooks::mark(QStringLiteral("FinancialAnalysisLogic"));
    ApiHooks::mark(QStringLiteral("StoreRecordLogic"));
    ApiHooks::mark(QStringLiteral("MemberHomeLogic"));
}
