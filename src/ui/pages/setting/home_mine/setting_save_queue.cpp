/*
 * Runs setting saves one at a time. save() wraps a request in a step and appends it; next() takes
 * the oldest step and gives it a callback that leads back to next(). Success and failure both call
 * it, so a refused save does not hold up those behind it.
 */
#include "ui/pages/setting/home_mine/setting_save_queue.h"

#include "api_center/api/func_setting_api.h"
#include "ui/base/base_helper.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"

#include <QPointer>

void SettingSaveQueue::save(BaseController *owner, SettingGroupKind group, const QString &key, int64_t value, Done done,
                            bool markSaleChooser, Done afterSuccess)
{
    QPointer<BaseController> guard(owner);
    // Captured by value, because the step may start long after save() has returned.
    _pending << [guard, group, key, value, done = std::move(done), markSaleChooser,
                 afterSuccess = std::move(afterSuccess)](Done finished) {
        if (!guard || guard->isClosed())
            return; // the queue goes with its controller
        IToast::showLoading({.message = QStringLiteral("正在设置")});
        auto onError = [finished](BackCode, const QString &msg) {
            IToast::showToast(msg);
            finished();
        };
        // finished() comes last: it may start the next save at once, whose overlay must not be
        // dismissed by this one.
        auto onSuccess = [done, finished](BackCode, const QString &, const Json &) {
            LoadingManager::dismiss();
            if (done)
                done();
            finished();
        };
        // Holds no owner and no guard, so it can run after the owner is gone.
        auto landed = [markSaleChooser, afterSuccess] {
            if (afterSuccess)
                afterSuccess();
            if (markSaleChooser)
                BaseHelper::setNeedRefreshMark<ChooseProductLogic>(QStringLiteral("sale"));
        };
        switch (group) {
        case SettingGroupKind::common:
            FuncSettingApi::modifyCommonSettings(guard.data(), onError, key, onSuccess, value, landed);
            break;
        case SettingGroupKind::bill:
            FuncSettingApi::modifyBillSettings(guard.data(), onError, key, onSuccess, value, landed);
            break;
        case SettingGroupKind::product:
            FuncSettingApi::modifyProductSettings(guard.data(), onError, key, onSuccess, value, landed);
            break;
        }
    };
    // While a save runs, its end picks this one up.
    if (!_running)
        next();
}

void SettingSaveQueue::next()
{
    if (_pending.isEmpty()) {
        _running = false;
        return;
    }
    _running = true;
    // Removed before it runs, so with three saves queued pendingCount() is 2 during the first.
    Step step = _pending.takeFirst();
    step([this] { next(); });
}
