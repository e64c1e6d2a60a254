/*
 * Creates, voids, lists and shows stocktake bills through ApiCall::post. Create and void also hand
 * over pddChangeUpdateOther, so callers need not mark the change themselves; the two queries
 * change nothing and pass no such step.
 */
#include "api_center/api/pdd_api.h"

#include "api_center/api/api_hooks.h"
#include "api_center/model/bill/pdd_edit_dispatcher.h"

void PddApi::createPddBill(const ApiContext &context, const Pdd &pdd, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // Works on a new Pdd: the caller's bill is const and keeps the quantities as typed, so what is
    // on screen can differ from what was sent.
    const Pdd rounded = PddEditDispatcher::calcPddBaseQty(pdd, ApiHooks::quantities());
    ApiCall::post(context, QStringLiteral("/v1/bill/inventory/create"), rounded.toJson(), std::move(errorCallBack),
                  std::move(successCallBack), &PddApi::pddChangeUpdateOther);
}

void PddApi::invalidPddBill(const ApiContext &context, int64_t billId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    const Json body = {{"id", billId}};
    ApiCall::post(context, QStringLiteral("/v1/bill/inventory/invalid"), body, std::move(errorCallBack),
                  std::move(successCallBack), &PddApi::pddChangeUpdateOther);
}

void PddApi::queryPddList(const ApiContext &context, const PddTransRequest &request, ApiErrorCallBack errorCallBack,
                          ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/bill/inventory/query/list"), request.toJson(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void PddApi::queryPddDetail(const ApiContext &context, int64_t billId, ApiErrorCallBack errorCallBack,
                            ApiSuccessCallBack successCallBack)
{
    // The detail request also asks for all of the bill's attachments.
    const Json body = {{"id", billId}, {"need_all_attachment", 1}};
    ApiCall::post(context, QStringLiteral("/v1/bill/inventory/query/detail"), body, std::move(errorCallBack),
                  std::move(successCallBack));
}

// One shared method, so that creating and voiding a bill mark the same change.
void PddApi::pddChangeUpdateOther() { ApiHooks::mark(CloudChange::stocktakes); }
