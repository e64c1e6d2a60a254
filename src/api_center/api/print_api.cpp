#include "api_center/api/print_api.h"

#include "common/helper_center/helper.h"
#include "common/utils/check.h"

namespace {

double &pollDelay()
{
    static double seconds = PrintApi::kPollDelaySeconds;
    return seconds;
}

QString textOf(const Json &result, const char *key)
{
    return Check::checkStringValue(Check::checkMapValue(result).value(key, Json()));
}

} // namespace

void PrintApi::setPollDelayForTest(double seconds) { pollDelay() = seconds < 0 ? kPollDelaySeconds : seconds; }

void PrintApi::getbillPrintTast(ApiErrorCallBack errorCallBack, const Json &params, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/bill/print/retail/task"), params,
                  [errorCallBack, successCallBack](const ResponseData &r) {
                      if (r.code != BackCode::success) {
                          if (errorCallBack)
                              errorCallBack(r.code, r.msg);
                          return;
                      }
                      const QString taskId = textOf(r.result, "task_id");
                      _step(taskId, r.code, r.msg, errorCallBack, successCallBack, 0);
                  });
}

void PrintApi::queryCloudPrintTaskStatus(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                         const QString &taskId)
{
    const Json body = {{"task_id", toStd(taskId)}};
    ApiCall::post(QStringLiteral("/v1/cloudprint/task/status"), body, std::move(errorCallBack),
                  std::move(successCallBack));
}

void PrintApi::_queryCloudPrintTaskStatus(const QString &taskId, ApiErrorCallBack errorCallBack,
                                          ApiSuccessCallBack successCallBack, int retryCount)
{
    _step(taskId, BackCode::success, QString(), std::move(errorCallBack), std::move(successCallBack), retryCount);
}

void PrintApi::_step(const QString &taskId, BackCode createCode, const QString &createMsg,
                     ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack, int retryCount)
{
    queryCloudPrintTaskStatus(
        errorCallBack,
        [=](BackCode, const QString &, const Json &result) {
            const QString status = textOf(result, "status");
            if (status == QLatin1String("1")) {
                if (successCallBack)
                    successCallBack(createCode, createMsg, result);
            } else if (status == QLatin1String("0") || status == QLatin1String("3")) {
                if (retryCount >= kMaxRetry) {
                    if (errorCallBack)
                        errorCallBack(BackCode::fail, QStringLiteral("轮询次数超限"));
                    return;
                }
                Helper::delayed(
                    [=] { _step(taskId, createCode, createMsg, errorCallBack, successCallBack, retryCount + 1); },
                    pollDelay());
            } else if (errorCallBack) {
                errorCallBack(BackCode::fail, textOf(result, "msg"));
            }
        },
        taskId);
}
