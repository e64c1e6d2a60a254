/*
 * Sends purchase and purchase-return bills to the cloud and reads them back. Create, update and
 * void pass purChangeUpdateOther along to mark the purchases as changed; the list and detail
 * queries change nothing and pass no such mark.
 */
#include "api_center/api/pur_api.h"

#include "api_center/api/api_hooks.h"

void PurApi::createPurBill(const ApiContext &context, BillType billType, ApiErrorCallBack errorCallBack, const Pur &pur,
                           ApiSuccessCallBack successCallBack)
{
    // Only purReturn takes the return path; every other bill type goes to create.
    const QString path = billType == BillType::purReturn ? QStringLiteral("/v1/bill/pur/return")
                                                         : QStringLiteral("/v1/bill/pur/create");
    Json body = ApiCall::withoutNulls(pur.toJson(WhatJson::request));
    // Set after withoutNulls has built the body, and for pur alone, so a return goes out without
    // this key.
    if (billType == BillType::pur)
        body["need_pur_prc_change_info"] = true;
    ApiCall::post(context, path, std::move(body), std::move(errorCallBack), std::move(successCallBack), &PurApi::purChangeUpdateOther);
}

void PurApi::invalidPurBill(const ApiContext &context, int64_t billId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    const Json body = {{"id", billId}, {"operate", 2}};
    ApiCall::post(context, QStringLiteral("/v1/bill/pur/invalid"), body, std::move(errorCallBack), std::move(successCallBack), &PurApi::purChangeUpdateOther);
}

void PurApi::queryPurList(const ApiContext &context, const CommonTransRequest &request, ApiErrorCallBack errorCallBack,
                          ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/bill/pur/query/list"), request.toJson(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void PurApi::queryPurDetail(const ApiContext &context, int64_t billId, ApiErrorCallBack errorCallBack,
                            ApiSuccessCallBack successCallBack)
{
    // An id of 0 ends the call without a request, and neither callback runs; a caller must not
    // wait for an answer then.
    if (billId == 0)
        return;
    const Json body = {{"id", billId}, {"need_all_attachment", 1}};
    ApiCall::post(context, QStringLiteral("/v1/bill/pur/query/detail"), body, std::move(errorCallBack),
                  std::move(successCallBack));
}

void PurApi::updatePurBill(const ApiContext &context, const Pur &pur, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // There is one update path, with no bill type to choose by.
    ApiCall::post(context, QStringLiteral("/v1/bill/pur/update"), ApiCall::withoutNulls(pur.toJson(WhatJson::request)),
                  std::move(errorCallBack), std::move(successCallBack), &PurApi::purChangeUpdateOther);
}

void PurApi::purChangeUpdateOther()
{
    ApiHooks::mark(CloudChange::purchases);
}
