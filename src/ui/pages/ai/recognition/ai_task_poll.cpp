/*
 * Repeats a status query until the task ends, then hands its product list to done. start creates
 * the object without a parent and _query schedules itself again while the status is "1"; every
 * other outcome leads to _end, which deletes the object. Because deletion is deferred and the
 * ports answer later, the callbacks hold a QPointer and test it.
 */
#include "ui/pages/ai/recognition/ai_task_poll.h"

#include "api_center/api/ai_bill_api.h"
#include "common/utils/check.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"

#include <QPointer>

namespace {

const Json &aiPollField(const Json &map, const char *key)
{
    // Static, so that the returned reference stays valid when the key is absent.
    static const Json none;
    return map.is_object() && map.contains(key) ? map[key] : none;
}

} // namespace

AITaskPoll::AITaskPoll(AIBillPorts ports, AITaskPollOptions options, std::function<void(const Json &list)> done, int64_t taskId)
    : QObject(nullptr), _ports(std::move(ports)), _options(options), _done(std::move(done)), _taskId(taskId)
{
}

void AITaskPoll::start(const AIBillPorts &ports, const AITaskPollOptions &options, std::function<void(const Json &list)> done,
                       int64_t taskId, double percent)
{
    (new AITaskPoll(ports, options, std::move(done), taskId))->_query(percent);
}

void AITaskPoll::_end() { deleteLater(); }

void AITaskPoll::_query(double percent)
{
    // Shows the progress known from the previous answer, or the start value on the first query.
    _ports.showProgress(percent, {});
    QPointer<AITaskPoll> self(this);
    AIBillApi::queryTaskStatus(
        this,
        [self](BackCode, const QString &msg) {
            IToast::showToast(msg);
            if (self)
                self->_end();
        },
        [self, percent](BackCode, const QString &, const Json &result) {
            if (!self)
                return;
            const QString status = Check::checkStringValue(aiPollField(result, "status"));
            // The cloud counts in percent, the overlay in fractions: 40 becomes 0.4.
            const double progress = double(Check::checkIntValue(aiPollField(result, "progress"))) / 100.0;
            if (status == QLatin1String("2")) {
                const Json list = Check::checkListValue(aiPollField(result, "product_detail_list"));
                self->_ports.showProgress(percent, [self, list] {
                    if (!self)
                        return;
                    auto finish = [self, list] {
                        if (!self)
                            return;
                        LoadingManager::dismiss();
                        // done is copied out before _end, so the call depends on nothing in an
                        // object already marked for deletion.
                        const auto done = self->_done;
                        self->_end();
                        if (done)
                            done(list);
                    };
                    if (self->_options.doneDelaySeconds > 0)
                        self->_ports.delayed(self, self->_options.doneDelaySeconds, finish);
                    else
                        finish();
                });
            } else if (status == QLatin1String("1")) {
                // The next query is scheduled after this answer, so the queries of one poll do not
                // overlap.
                self->_ports.delayed(self, self->_options.intervalSeconds, [self, progress] {
                    if (self)
                        self->_query(progress);
                });
            } else {
                // Any status other than "1" and "2" ends the poll with the cloud's message, and
                // done is not called.
                IToast::showToast(Check::checkStringValue(aiPollField(result, "msg")));
                self->_end();
            }
        },
        _taskId);
}
