#pragma once
// The merchant's staff members (operators).
#include "api_center/api/account_support.h"

#include <optional>

class MOperatorApi {
public:
    // operatorId defaults to the logged-in user; the current user's own record is stored, also
    // when the answer comes after the asker has gone.
    // The error callback may be left out.
    static void fetchOperatorDetail(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                    std::optional<int64_t> operatorId = std::nullopt);
    // The whole staff list as one page (page 1 of 200). The error callback may be left out.
    static void fetchOperatorList(const ApiContext &context, int64_t shopId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void addOperator(const ApiContext &context, const Operator &op, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void updateOperator(const ApiContext &context, const Operator &op, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void updateOperatorBaseInfo(const ApiContext &context, const Operator &op, ApiErrorCallBack errorCallBack,
                                       ApiSuccessCallBack successCallBack);
    static void updateOperatorStatus(const ApiContext &context, int64_t operatorId, const QString &status, ApiErrorCallBack errorCallBack,
                                     ApiSuccessCallBack successCallBack);
    static void sendSmsOperator(const ApiContext &context, int64_t operatorId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
};
