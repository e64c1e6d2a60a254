/*
 * Reads a member's bonus and stored-value records page by page, and posts top-ups and refunds of
 * stored value. The record queries only pass answers on. A top-up or refund also marks a
 * CloudChange through ApiHooks. The top-up has two handlers, one that serves the caller and one
 * for when the asker is gone, and both must announce the same things.
 */
#include "api_center/api/prestore_api.h"

#include "api_center/api/api_hooks.h"

void PrestoreApi::getBonusRecord(const ApiContext &context, int64_t companyId, int64_t pageNum, const QString &startTime, const QString &endTime,
                                 ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // The page size is fixed at 10, so the caller moves on by raising pageNum. Counting from page
    // 1, page 3 covers records 21 to 30.
    ApiCall::post(context, QStringLiteral("/v1/bill/bonus/record/query"),
                  Json{{"company_id", companyId},
                       {"page_num", pageNum},
                       {"page_size", 10},
                       {"start_time", toStd(startTime)},
                       {"end_time", toStd(endTime)}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void PrestoreApi::getPrestoreRecord(const ApiContext &context, int64_t companyId, int64_t pageNum, const QString &startTime,
                                    const QString &endTime, std::optional<int64_t> type, ApiErrorCallBack errorCallBack,
                                    ApiSuccessCallBack successCallBack)
{
    // "type" is sent in every case, as null when no type was chosen. An optional holding 0 is a
    // chosen type and goes out as 0.
    ApiCall::post(context, QStringLiteral("/v1/bill/prepaid/record"),
                  Json{{"company_id", companyId},
                       {"page_num", pageNum},
                       {"page_size", 10},
                       {"start_time", toStd(startTime)},
                       {"end_time", toStd(endTime)},
                       {"type", type ? Json(*type) : Json(nullptr)}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void PrestoreApi::getPrestoreStoredRecord(const ApiContext &context, const QString &companyStrcmp, int64_t pageNum, const QString &startTime,
                                          const QString &endTime, std::optional<int64_t> type, ApiErrorCallBack errorCallBack,
                                          ApiSuccessCallBack successCallBack)
{
    // Same request as getPrestoreRecord, except that the member is named by the text
    // company_strcmp and not by a numeric id.
    ApiCall::post(context, QStringLiteral("/v1/bill/prepaid/stored/record"),
                  Json{{"company_strcmp", toStd(companyStrcmp)},
                       {"page_num", pageNum},
                       {"page_size", 10},
                       {"start_time", toStd(startTime)},
                       {"end_time", toStd(endTime)},
                       {"type", type ? Json(*type) : Json(nullptr)}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void PrestoreApi::addPreStore(const ApiContext &context, ApiErrorCallBack errorCallBack, const PrestoreRechargeRequest &request,
                              ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/bill/prepaid/recharge"), request.toJson(),
                  [errorCallBack = std::move(errorCallBack),
                   successCallBack = std::move(successCallBack)](const ResponseData &r) {
                      if (r.code != BackCode::success) {
                          // A refused top-up goes straight to the caller, with no event and no
                          // mark.
                          ApiCall::route(r, errorCallBack, successCallBack);
                          return;
                      }
                      ApiHooks::buryPoint(QStringLiteral("memberTopUp"));
                      // The caller is told before the change is marked, so code in the success
                      // callback cannot yet rely on the mark.
                      ApiCall::route(r, errorCallBack, successCallBack);
                      ApiHooks::mark(CloudChange::storedValueRecharge);
                  },
                  // The cloud took the money whoever asked: the event and the marks go out all the same.
                  [](const ResponseData &r) {
                      // This handler also sees failed answers, so it has to test the code itself.
                      // It leaves out ApiCall::route because the caller's callbacks are tied to
                      // the page that asked. Anything added to what a top-up announces belongs in
                      // both lambdas.
                      if (r.code != BackCode::success)
                          return;
                      ApiHooks::buryPoint(QStringLiteral("memberTopUp"));
                      ApiHooks::mark(CloudChange::storedValueRecharge);
                  });
}

void PrestoreApi::prepaidRefund(const ApiContext &context, ApiErrorCallBack errorCallBack, const PrestoreRefundRequest &request,
                                ApiSuccessCallBack successCallBack)
{
    // Simpler than the top-up: the callbacks go to the post directly, no event is counted, and the
    // mark is a separate step that needs nothing from the answer.
    ApiCall::post(context, QStringLiteral("/v1/bill/prepaid/refund"), request.toJson(), std::move(errorCallBack),
                  std::move(successCallBack), [] { ApiHooks::mark(CloudChange::storedValueRefund); });
}
