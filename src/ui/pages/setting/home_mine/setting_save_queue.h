#pragma once
// Saves of the server setting groups, one after the other. Each save posts a whole group read
// from the store when it starts, so a second save started before the first answered would post
// the group without the first change and undo it at the cloud; queued, both take effect.
#include "ui/base/base_controller.h"

#include <QList>
#include <QString>
#include <functional>

enum class SettingGroupKind { common, bill, product };

class SettingSaveQueue {
public:
    using Done = std::function<void()>;

    // Shows "正在设置", saves key = value in the group once the saves before it have ended; on
    // success dismisses the overlay and runs done. With markSaleChooser the sale goods chooser is
    // marked for reload, and afterSuccess runs: both also when the owner has gone before the answer
    // (the cloud took the change). A failure toasts the cloud's message and changes nothing.
    void save(BaseController *owner, SettingGroupKind group, const QString &key, int64_t value, Done done,
              bool markSaleChooser, Done afterSuccess = {});

    bool isBusy() const { return _running; }
    int pendingCount() const { return int(_pending.size()); }

private:
    using Step = std::function<void(Done finished)>;
    void next();

    QList<Step> _pending;
    bool _running = false;
};
