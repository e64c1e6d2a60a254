#pragma once
// Points and stored value of members: the records (pages of 10), recharge and refund.
#include "api_center/api/api_call.h"
#include "api_center/model/company/prestore_request.h"

#include <optional>

class PrestoreApi {
public:
    static void getBonusRecord(const ApiContext &context, int64_t companyId, int64_t pageNum, const QString &startTime, const QString &endTime,
                               ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void getPrestoreRecord(const ApiContext &context, int64_t companyId, int64_t pageNum, const QString &startTime, const QString &endTime,
                                  std::optional<int64_t> type, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // The records of every member, filtered by a member search text. No type (all kinds) is sent
    // as a null "type".
    static void getPrestoreStoredRecord(const ApiContext &context, const QString &companyStrcmp, int64_t pageNum, const QString &startTime,
                                        const QString &endTime, std::optional<int64_t> type, ApiErrorCallBack errorCallBack,
                                        ApiSuccessCallBack successCallBack);
    // Success: the "memberTopUp" event, the success callback, then the fund-flow report, the
    // stored-value records and the member list are marked for refresh.
    static void addPreStore(const ApiContext &context, ApiErrorCallBack errorCallBack, const PrestoreRechargeRequest &request,
                            ApiSuccessCallBack successCallBack);
    static void prepaidRefund(const ApiContext &context, ApiErrorCallBack errorCallBack, const PrestoreRefundRequest &request,
                              ApiSuccessCallBack successCallBack);
};
