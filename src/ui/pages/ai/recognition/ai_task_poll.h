#pragma once
// Follows the cloud's matching task of an AI recognition: one status query after another, the
// progress overlay at each step, until the task is done, fails, or has run for a minute.
#include "common/utils/json_types.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"

#include <QDateTime>
#include <QObject>
#include <functional>

struct AITaskPollOptions {
    double intervalSeconds = 0.1;  // between a "running" answer and the next query
    double doneDelaySeconds = 0.0; // after the last fill animation, before the list is handed on
};

class AITaskPoll {
public:
    static constexpr int kLimitSeconds = 60;
    static QString timeoutText() { return QStringLiteral("识别超时，请稍后重试"); }

    // One poll at percent; started is when the first poll of this task ran. done receives
    // "product_detail_list" once the task is done. Nothing runs once owner is gone. The overlay
    // and the delays go through ports (showProgress, schedule), which are kept until the end.
    static void run(const AIBillPorts &ports, QObject *owner, const AITaskPollOptions &options,
                    std::function<void(const Json &list)> done, int64_t taskId, double percent, const QDateTime &started);
};
