#pragma once
// Shifts of the operator: the open one, the finished ones, starting and finishing one.
#include "api_center/api/api_call.h"

class ChangeShiftsApi {
public:
    static void queryNoFinishShiftsRecord(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // Ten records a page.
    static void queryFinishShiftsRecord(const ApiContext &context, const QString &startTime, const QString &endTime, int64_t pageNum,
                                        ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // The outcome is not reported.
    static void startChangeShifts();
    static void finishChangeShifts(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
};
