/*
 * Passes each reported event to the track hook and the registered listener, then uploads it as a
 * batch of one unless the user is a demo, the environment is not distribution or the event is
 * none.
 */
#include "ui/pages/other/growing_io/growing_io_center.h"

#include "api_center/api/bury_point_api.h"
#include "api_center/model/corporation/corporation.h"
#include "common/config_center/i_environment.h"
#include "common/helper_center/process_state.h"
#include "common/utils/mine_log_util.h"
#include "storage/user_storage.h"

#include <QHash>

namespace {

GrowingIOCenter::Listener &growingListener()
{
    // One listener serves the whole process, so a second setListener replaces the first.
    static GrowingIOCenter::Listener listener;
    ProcessState::addReset("GrowingIOCenter", [] { listener = {}; });
    return listener;
}

} // namespace

void GrowingIOCenter::setListener(Listener listener) { growingListener() = std::move(listener); }

void GrowingIOCenter::_addTrackToGrowingIO(GrowingIOEvent, const std::optional<Json> &) {}

void GrowingIOCenter::setUserLogin() {}

std::optional<Json> GrowingIOCenter::getCorpIndustry()
{
    const QString industry = UserStorage::getFullCorp<Corporation>().industry;
    if (industry.isEmpty())
        return std::nullopt;
    return Json{{"industry", toStd(industry)}};
}

void GrowingIOCenter::sendBuryPoint(GrowingIOEvent event, const std::optional<Json> &variable)
{
    _addTrackToGrowingIO(event, variable);
    // An empty std::function tests false here; calling it would throw.
    if (const Listener &l = growingListener())
        l(event, variable);
    if (UserStorage::isDemo() || IEnvironment::getCurrentEnvironment() != EnvType::distribution
        || event == GrowingIOEvent::none)
        return;
    BuryPoint point;
    point.event = event;
    point.variable = variable;
    // Both callbacks only log, so the caller is not told how the upload ended.
    BuryPointApi::sendBuryPoint(
        ApiContext::none(), [](BackCode, const QString &) { MineLogUtil::log("埋点 埋点 埋点 埋点 插入失败"); }, {point},
        [](BackCode, const QString &, const Json &) { MineLogUtil::log("埋点 埋点 埋点 埋点 插入成功"); });
}
