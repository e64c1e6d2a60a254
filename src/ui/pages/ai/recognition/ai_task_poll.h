#pragma once
// Follows the cloud's matching task of an AI recognition: one status query after another, the
// progress overlay at each step, until the task is done or fails. The poll is its own owner: it
// goes on when the page that started it is left, and the goods list still opens.
#include "common/utils/json_types.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"

#include <QObject>
#include <functional>

struct AITaskPollOptions {
    double intervalSeconds = 0.1;  // between a "running" answer and the next query
    double doneDelaySeconds = 0.0; // after the last fill animation, before the list is handed on
};

class AITaskPoll : public QObject {
public:
    // Starts the poll at percent; done receives "product_detail_list" once the task is done. done
    // must not need the page that started the poll.
    static void start(const AIBillPorts &ports, const AITaskPollOptions &options, std::function<void(const Json &list)> done,
                      int64_t taskId, double percent = 0);

private:
    AITaskPoll(AIBillPorts ports, AITaskPollOptions options, std::function<void(const Json &list)> done, int64_t taskId);
    void _query(double percent);
    void _end();

    const AIBillPorts _ports;
    const AITaskPollOptions _options;
    const std::function<void(const Json &list)> _done;
    const int64_t _taskId;
};
