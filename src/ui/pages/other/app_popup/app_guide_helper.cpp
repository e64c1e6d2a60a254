/*
 * Runs the beginner guides: it holds the active guide, the step within it and the cached task
 * list, and it loads tasks from the cloud and marks them finished. A guide begins in startGuide,
 * moves on through setGuideStep and ends in finishBeginnerTasks or resetGuideType, with
 * guideChanged telling listeners to read the state again. Effects on other screens go through
 * ports, which may be unset. Requests are tied to the _calls object, which _startOver replaces. A
 * stored "all finished" flag lets the checks answer without a request.
 */
#include "ui/pages/other/app_popup/app_guide_helper.h"

#include "api_center/api/beginner_task_api.h"
#include "common/helper_center/helper.h"
#include "common/helper_center/process_state.h"
#include "common/utils/check.h"
#include "router/i_router.h"
#include "storage/bill_storage.h"
#include "ui/base/di.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/shared/auth_checks.h"

#include <QPointer>

namespace {

// Ties a guide to the cloud's task number and to the layout it is meant for; the lookups below all
// read this one table.
struct GuideTypeRow {
    GuideType guide;
    int64_t type;
    const char *platform;
};

// A new guide needs a row here, or its task number reads as 0 and finishBeginnerTasks leaves it
// out. The none row has an empty platform, which keeps it out of tasks().
const GuideTypeRow kGuideTypes[] = {
    {GuideType::marketing, 1001, "all"},
    {GuideType::cashier, 1002, "all"},
    {GuideType::product, 1003, "tablet"},
    {GuideType::none, 0, ""},
};

// True for an empty list as well, so a caller that must tell "finished" from "nothing loaded" has
// to test for emptiness itself.
bool allFinishedIn(const Json &tasks)
{
    for (const Json &t : Check::checkListValue(tasks))
        if (!BeginnerTask::fromJson(t).finish_status)
            return false;
    return true;
}

} // namespace

// 0 means that the guide has no cloud task.
int64_t guideTaskType(GuideType guide)
{
    for (const GuideTypeRow &r : kGuideTypes)
        if (r.guide == guide)
            return r.type;
    return 0;
}

QString guidePlatform(GuideType guide)
{
    for (const GuideTypeRow &r : kGuideTypes)
        if (r.guide == guide)
            return QString::fromLatin1(r.platform);
    return QString();
}

GuideType guideOfTaskType(int64_t type)
{
    // For example 1003 gives product, while 0 and an unlisted 1004 both give none.
    for (const GuideTypeRow &r : kGuideTypes)
        if (r.type == type && r.guide != GuideType::none)
            return r.guide;
    return GuideType::none;
}

void AppGuideHelper::_startOver()
{
    guideType = GuideType::none;
    cashierStep = 0;
    productStep = 0;
    taskCache = Json::array();
    // Replacing the object destroys the context that earlier requests and the delayed cashier
    // rebuild were given. No guideChanged is sent here.
    _calls = std::make_unique<QObject>();
}

void AppGuideHelper::delayStep(QObject *context, double seconds, std::function<void()> step) const
{
    // The port takes the seconds before the step, Helper takes them after it.
    if (ports.delay)
        return ports.delay(context, seconds, std::move(step));
    Helper::delayed(context, std::move(step), seconds);
}

void AppGuideHelper::scanSaleSample(const QString &code, std::function<void()> finish) const
{
    if (ports.saleBarcode)
        ports.saleBarcode(code, std::move(finish));
}

void AppGuideHelper::rebuildCashier() const
{
    if (ports.rebuildCashier)
        ports.rebuildCashier();
}

bool AppGuideHelper::fillProductFromCloud(const QString &code, std::function<void()> finish) const
{
    // False tells the caller that nobody took the work and finish will not be called, so it must
    // carry on by itself.
    if (!ports.productFromCloud)
        return false;
    ports.productFromCloud(code, std::move(finish));
    return true;
}

void AppGuideHelper::hideAiBeginner() const
{
    // The first test guards the call in the second: a port may be unset, and calling an empty
    // std::function throws.
    if (ports.hasAiTools && ports.hasAiTools() && ports.setShowBeginner)
        ports.setShowBeginner(false);
}

void AppGuideHelper::loadBeginnerTask(LoadCompletion completion, bool showLoading)
{
    // A cached list is answered at once as a success, before this function returns and without the
    // loading sign. To get fresh statuses the cache must be emptied first.
    if (!Check::checkListValue(taskCache).empty()) {
        if (completion)
            completion(BackCode::success, taskCache);
        return;
    }
    if (showLoading)
        IToast::showLoading();
    BeginnerTaskApi::queryBeginnerAllTask(
        _calls.get(),
        [this, completion, showLoading](BackCode code, const QString &msg) {
            if (showLoading)
                IToast::showToast(msg);
            // The completion runs on failure too, with whatever the cache holds; only the code
            // tells the two cases apart.
            if (completion)
                completion(code, taskCache);
        },
        [this, completion, showLoading](BackCode code, const QString &, const Json &result) {
            if (showLoading)
                LoadingManager::dismiss();
            const Json &map = Check::checkMapValue(result);
            const auto it = map.find("quick_start_list");
            // A reply without a proper list leaves the cache empty, so the next call asks the
            // cloud again.
            taskCache = it != map.end() && it->is_array() ? *it : Json::array();
            if (completion)
                completion(code, taskCache);
        });
}

void AppGuideHelper::finishBeginnerTasks(const QList<GuideType> &guides, bool showLoading,
                                         std::function<void(BackCode code)> completion)
{
    if (GuideStorage::isFinishAllBeginnerTask()) {
        guideType = GuideType::none;
        emit guideChanged();
        return;
    }
    // Guides without a task number are dropped: marketing, none and product give 1001 and 1003.
    QList<int64_t> types;
    for (GuideType g : guides)
        if (const int64_t t = guideTaskType(g))
            types << t;
    if (showLoading)
        IToast::showLoading({.message = QStringLiteral("正在标记结束任务")});
    // On failure the active guide and the cache stay as they were; only success ends the guide.
    BeginnerTaskApi::finishBeginnerTask(
        _calls.get(),
        [completion, showLoading](BackCode code, const QString &msg) {
            if (showLoading)
                IToast::showToast(msg);
            if (completion)
                completion(code);
        },
        [this, completion, showLoading](BackCode, const QString &, const Json &) {
            // Must come before the reload, which would otherwise answer from the old list with the
            // statuses from before this request. The guide is ended and announced first too, so
            // listeners need not wait for the reload.
            taskCache = Json::array();
            guideType = GuideType::none;
            emit guideChanged();
            // The loading sign shown above stays up until the reload has answered, with success or
            // not. The completion then gets the reload's code, not that of the finish request.
            loadBeginnerTask([this, completion, showLoading](BackCode code, const Json &tasks) {
                if (showLoading)
                    LoadingManager::dismiss();
                if (completion)
                    completion(code);
                _updateAIView(tasks);
            });
        },
        types);
}

void AppGuideHelper::_updateAIView(const Json &tasks)
{
    const AppGuidePorts &hooks = ports;
    if (!hooks.hasAiTools || !hooks.hasAiTools())
        return;
    // An empty list counts as finished here and hides the beginner view too.
    if (allFinishedIn(tasks)) {
        if (hooks.setShowBeginner)
            hooks.setShowBeginner(false);
    } else if (hooks.rebuildAiTask) {
        hooks.rebuildAiTask();
    }
}

QList<BeginnerTask> AppGuideHelper::tasks() const
{
    QList<int64_t> types;
    // Collects 1001, 1002 and 1003. Cached tasks with other numbers are left out below, and the
    // rest keep the cloud's order.
    for (const GuideTypeRow &r : kGuideTypes)
        if (qstrcmp(r.platform, "all") == 0 || qstrcmp(r.platform, "tablet") == 0)
            types << r.type;
    QList<BeginnerTask> out;
    for (const Json &t : Check::checkListValue(taskCache)) {
        const BeginnerTask task = BeginnerTask::fromJson(t);
        if (types.contains(task.type))
            out << task;
    }
    return out;
}

void AppGuideHelper::startGuide(GuideType guide)
{
    // Set before the tab switch or page push, so code run by them already finds the active guide.
    guideType = guide;
    switch (guide) {
    case GuideType::cashier: {
        // Without a tab controller only the switch is skipped; the guide still starts.
        if (auto *tab = DI::find<CommonTabLogic>()) {
            IMenu item;
            item.mark = MenuMark::cashier;
            tab->sendTabBarOutsideOnTap(item);
        }
        // The rebuild follows the tab switch after 0.35 seconds instead of running at once. It
        // goes straight to Helper, so the delay port does not see it.
        Helper::delayed(_calls.get(), [this] { rebuildCashier(); }, 0.35);
        cashierStep = 0;
        break;
    }
    case GuideType::marketing: jumperMarketing(); break;
    case GuideType::product:
        // Zeroed before the page is pushed, so the product page cannot start from the step of an
        // earlier run.
        productStep = 0;
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_product_add"), ITransition::push));
        break;
    case GuideType::none: break;
    }
    emit guideChanged();
}

void AppGuideHelper::jumperMarketing()
{
    if (ports.openAiActivityGuide)
        ports.openAiActivityGuide();
}

void AppGuideHelper::setGuideStep(GuideType guide, int step)
{
    // Only these two guides have steps; for the others nothing changes and no signal is sent. The
    // step is stored unchecked, so its range is the caller's duty.
    if (guide == GuideType::cashier)
        cashierStep = step;
    else if (guide == GuideType::product)
        productStep = step;
    else
        return;
    emit guideChanged();
}

void AppGuideHelper::resetGuideType()
{
    // The steps keep their values; startGuide zeroes the one it needs.
    guideType = GuideType::none;
    emit guideChanged();
}

void AppGuideHelper::clearTasks()
{
    // Makes the next loadBeginnerTask ask the cloud; listeners are not told.
    taskCache = Json::array();
}

void AppGuideHelper::checkAllBeginnerTask(std::function<void(bool allFinished)> completion)
{
    // Holds its own copy of the completion, because the load may answer after this function has
    // returned.
    const auto answer = [completion](bool all) {
        if (completion)
            completion(all);
    };
    // Anyone but a manager is told "all finished" without a request, and so is a manager once the
    // flag is stored.
    if (!AuthUser::isManager() || GuideStorage::isFinishAllBeginnerTask()) {
        answer(true);
        return;
    }
    loadBeginnerTask(
        // A failed load leaves the list empty, which reads as all finished (the flag is not stored).
        [answer](BackCode, const Json &tasks) {
            // With one of two tasks open this is false and nothing is stored; with both done the
            // flag is saved and later calls skip the load.
            const bool all = allFinishedIn(tasks);
            if (all && !Check::checkListValue(tasks).empty())
                GuideStorage::saveFinishAllBeginnerTask();
            answer(all);
        },
        true);
}

void AppGuideHelper::checkOneTaskFinish(std::function<void(bool productTaskFinished)> completion)
{
    if (GuideStorage::isFinishAllBeginnerTask()) {
        if (completion)
            completion(true);
        return;
    }
    loadBeginnerTask([completion](BackCode, const Json &tasks) {
        // Starts as true, so a list without a product task, or an empty one after a failed load,
        // counts as finished. The first product task found decides.
        bool finished = true;
        for (const Json &t : Check::checkListValue(tasks)) {
            const BeginnerTask task = BeginnerTask::fromJson(t);
            if (task.type == guideTaskType(GuideType::product)) {
                finished = task.finish_status;
                break;
            }
        }
        if (completion)
            completion(finished);
    });
}

void AppGuideHelper::showGuideAlertView() { popupViews.showGuideSheet(); }
