#include "ui/pages/ai/recognition/ai_task_poll.h"

#include "api_center/api/ai_bill_api.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"

#include <QPointer>

namespace {

const Json &aiPollField(const Json &map, const char *key)
{
    static const Json none;
    return map.is_object() && map.contains(key) ? map[key] : none;
}

} // namespace

void AITaskPoll::run(const AIBillPorts &ports, QObject *owner, const AITaskPollOptions &options,
                     std::function<void(const Json &list)> done, int64_t taskId, double percent, const QDateTime &started)
{
    // A task that never ends must not hold the overlay for ever.
    if (started.msecsTo(IDateTime::currentDateTime()) >= qint64(kLimitSeconds) * 1000) {
        IToast::showToast(timeoutText());
        return;
    }
    ports.showProgress(percent, {});
    QPointer<QObject> guard(owner);
    AIBillApi::queryTaskStatus(
        owner, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [ports, guard, options, done, taskId, percent, started](BackCode, const QString &, const Json &result) {
            if (!guard)
                return;
            const QString status = Check::checkStringValue(aiPollField(result, "status"));
            const double progress = double(Check::checkIntValue(aiPollField(result, "progress"))) / 100.0;
            if (status == QLatin1String("2")) {
                const Json list = Check::checkListValue(aiPollField(result, "product_detail_list"));
                ports.showProgress(percent, [ports, guard, options, done, list] {
                    if (!guard)
                        return;
                    auto finish = [done, list] {
                        LoadingManager::dismiss();
                        done(list);
                    };
                    if (options.doneDelaySeconds > 0)
                        ports.delayed(guard, options.doneDelaySeconds, finish);
                    else
                        finish();
                });
            } else if (status == QLatin1String("1")) {
                ports.delayed(guard, options.intervalSeconds, [ports, guard, options, done, taskId, progress, started] {
                    run(ports, guard, options, done, taskId, progress, started);
                });
            } else {
                IToast::showToast(Check::checkStringValue(aiPollField(result, "msg")));
            }
        },
        taskId);
}
