/*
 * Builds the JSON body of one usage event. The event supplies its key text and optional extras,
 * while the user, device and package values are looked up during the call, so two calls on the
 * same event can differ. Sources that may be absent have a fallback, which keeps their keys in the
 * body.
 */
#include "api_center/model/other/bury_point.h"

#include "common/helper_center/global.h"
#include "common/utils/check.h"
#include "common/utils/i_app_info.h"
#include "common/utils/i_device.h"
#include "storage/user_storage.h"

namespace {

QString osVersion()
{
    const std::optional<WindowsDeviceInfo> &info = Global::instance().windowsDeviceInfo;
    if (!info)
        return QStringLiteral(" ");
    // An empty product name with version 10 and 0 gives "Windows 10.0".
    const QString name = info->productName.isEmpty() ? QStringLiteral("Windows") : info->productName;
    return name + QLatin1Char(' ') + QString::number(info->majorVersion) + QLatin1Char('.')
           + QString::number(info->minorVersion);
}

} // namespace

Json BuryPoint::toJson() const
{
    const Json user = UserStorage::getUserInfo();
    // end() stands for both a stored user that is no object and a missing id, so one test below
    // covers both and sends 0.
    const auto uid = user.is_object() ? user.find("qm_uid") : user.end();
    Json j = Json::object();
    j["qmUid"] = uid == user.end() ? int64_t(0) : Check::checkIntValue(*uid);
    j["productId"] = 32;
    j["funcNumber"] = toStd(growingIOKey(event));
    j["originId"] = 1;
    j["osVersion"] = toStd(osVersion());
    j["deviceId"] = toStd(IDevice::getDeviceCode());
    j["softVersion"] = toStd(IAppInfo::version());
    j["channel"] = toStd(IAppInfo::packOrigin());
    j["ext"] = variable ? *variable : Json(nullptr);
    return j;
}
