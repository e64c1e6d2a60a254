/*
 * Creates a cloud print task, then asks for its status again and again until it finishes, fails or
 * runs out of tries. The creation's answer supplies the task id; from there _step sends one
 * question and, while the task is pending, schedules itself again with a higher count. The
 * creation's code and message travel through the steps so that the success callback gets them at
 * the end. The wait between questions is one value shared by the process.
 */
#include "api_center/api/print_api.h"
#include "common/helper_center/process_state.h"

#include "common/helper_center/helper.h"
#include "common/utils/check.h"

namespace {

double &pollDelay()
{
    static double seconds = PrintApi::kPollDelaySeconds;
    // A local static is initialised once, so the reset is registered on the first call alone. The
    // lambda needs no capture because seconds has static storage.
    static const bool registered =
        (ProcessState::addReset("PrintApi poll delay", [] { seconds = PrintApi::kPollDelaySeconds; }), true);
    Q_UNUSED(registered)
    return seconds;
}

QString textOf(const Json &result, const char *key)
{
    return Check::checkStringValue(Check::checkMapValue(result).value(key, Json()));
}

} // namespace

void PrintApi::setPollDelayForTest(double seconds) { pollDelay() = seconds < 0 ? kPollDelaySeconds : seconds; }

void PrintApi::getbillPrintTast(const ApiContext &context, ApiErrorCallBack errorCallBack, const Json &params, ApiSuccessCallBack successCallBack)
{
    // A task is created and polled to its end whoever asked; only a caller that has gone is not
    // called into.
    ApiErrorCallBack onError;
    // An empty callback stays empty instead of being wrapped, so the null tests further down the
    // chain still tell whether there is someone to call.
    if (errorCallBack)
        onError = [context, errorCallBack](BackCode code, const QString &msg) {
            if (context.isAlive())
                errorCallBack(code, msg);
        };
    ApiSuccessCallBack onSuccess;
    if (successCallBack)
        onSuccess = [context, successCallBack](BackCode code, const QString &msg, const Json &result) {
            if (context.isAlive())
                successCallBack(code, msg, result);
        };
    ApiCall::post(ApiContext::none(), QStringLiteral("/v1/bill/print/retail/task"), params,
                  [onError, onSuccess](const ResponseData &r) {
                      if (r.code != BackCode::success) {
                          if (onError)
                              onError(r.code, r.msg);
                          return;
                      }
                      const QString taskId = textOf(r.result, "task_id");
                      _step(ApiContext::none(), taskId, r.code, r.msg, onError, onSuccess, 0);
                  });
}

void PrintApi::queryCloudPrintTaskStatus(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                         const QString &taskId)
{
    const Json body = {{"task_id", toStd(taskId)}};
    ApiCall::post(context, QStringLiteral("/v1/cloudprint/task/status"), body, std::move(errorCallBack),
                  std::move(successCallBack));
}

void PrintApi::_queryCloudPrintTaskStatus(const ApiContext &context, const QString &taskId, ApiErrorCallBack errorCallBack,
                                          ApiSuccessCallBack successCallBack, int retryCount)
{
    // With no creation answer at hand, the success callback gets BackCode::success and an empty
    // message. A retryCount of 100 allows a single question.
    _step(context, taskId, BackCode::success, QString(), std::move(errorCallBack), std::move(successCallBack), retryCount);
}

void PrintApi::_step(const ApiContext &context, const QString &taskId, BackCode createCode, const QString &createMsg,
                     ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack, int retryCount)
{
    // errorCallBack is copied, not moved, because both the request and the lambda below need it.
    queryCloudPrintTaskStatus(
        context, errorCallBack,
        [=](BackCode, const QString &, const Json &result) {
            const QString status = textOf(result, "status");
            if (status == QLatin1String("1")) {
                if (successCallBack)
                    successCallBack(createCode, createMsg, result);
            } else if (status == QLatin1String("0") || status == QLatin1String("3")) {
                // The question is sent before this test. Starting from 0, the pending answer at
                // count 100 ends the chain, after 100 waits of 0.5 s, so about 50 s plus the
                // requests' own time.
                if (retryCount >= kMaxRetry) {
                    if (errorCallBack)
                        errorCallBack(BackCode::fail, QStringLiteral("轮询次数超限"));
                    return;
                }
                Helper::delayed(
                    context.call(), [=] { _step(context, taskId, createCode, createMsg, errorCallBack, successCallBack, retryCount + 1); },
                    pollDelay());
            } else if (errorCallBack) {
                errorCallBack(BackCode::fail, textOf(result, "msg"));
            }
        },
        taskId);
}
