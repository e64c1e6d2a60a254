#pragma once
// The merchant's staff members (operators).
#include "api_center/api/account_support.h"

#include <optional>

class MOperatorApi {
public:
    // operatorId defaults to the logged-in user; the current user's own record is stored.
    // The error callback may be left out.
    static void fetchOperatorDetail(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                    std::optional<int64_t> operatorId = std::nullopt);
    // The error callback may be left out.
    static void fetchOperatorList(int64_t shopId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void addOperator(const Operator &op, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void updateOperator(const Operator &op, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void updateOperatorBaseInfo(const Operator &op, ApiErrorCallBack errorCallBack,
                                       ApiSuccessCallBack successCallBack);
    static void updateOperatorStatus(int64_t operatorId, const QString &status, ApiErrorCallBack errorCallBack,
                                     ApiSuccessCallBack successCallBack);
    static void sendSmsOperator(int64_t operatorId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
};
