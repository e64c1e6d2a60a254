#pragma once
// The merchant's staff members (operators).
#include "api_center/api/account_support.h"

#include <optional>

class MOperatorApi {
public:
    // operatorId defaults to the logged-in user; the current user's own record is stored.
    // The error callback may be left out.
    static void fetchOperatorDetail(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                    std::optional<int64_t> operatorId = std::nullopt);
    // The error callback may be left out. A list longer than a page asks for the next pages.
    static void fetchOperatorList(const ApiContext &context, int64_t shopId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                  int64_t pageNum = 1, int64_t pageSize = 200);
    static void addOperator(const ApiContext &context, const Operator &op, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void updateOperator(const ApiContext &context, const Operator &op, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void updateOperatorBaseInfo(const ApiContext &context, const Operator &op, ApiErrorCallBack errorCallBack,
                                       ApiSuccessCallBack successCallBack);
    static void updateOperatorStatus(const ApiContext &context, int64_t operatorId, const QString &status, ApiErrorCallBack errorCallBack,
                                     ApiSuccessCallBack successCallBack);
    static void sendSmsOperator(const ApiContext &context, int64_t operatorId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
};
