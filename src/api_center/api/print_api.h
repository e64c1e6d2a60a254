#pragma once
// The cloud print task of label printing: created once, then asked about until it ends.
#include "api_center/api/api_call.h"

class PrintApi {
public:
    // Creates the task and polls its status every pollDelay seconds. Finished ("1"): success
    // with the creation answer's code and message and the status answer's result (the print job
    // under "data"). Pending ("0", "3"): asked again, at most 101 times in all, then
    // "轮询次数超限". Any other status: its "msg". A failed request ends the chain.
    static void getbillPrintTast(const ApiContext &context, ApiErrorCallBack errorCallBack, const Json &params,
                                 ApiSuccessCallBack successCallBack);
    static void queryCloudPrintTaskStatus(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                          const QString &taskId);

    // One polling step.
    static void _queryCloudPrintTaskStatus(const ApiContext &context, const QString &taskId, ApiErrorCallBack errorCallBack,
                                           ApiSuccessCallBack successCallBack, int retryCount = 0);

    static constexpr int kMaxRetry = 100;
    static constexpr double kPollDelaySeconds = 0.5;
    // Tests shorten the wait between two status questions; a negative value restores 0.5 s.
    static void setPollDelayForTest(double seconds);

private:
    static void _step(const ApiContext &context, const QString &taskId, BackCode createCode, const QString &createMsg,
                      ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack, int retryCount);
};
