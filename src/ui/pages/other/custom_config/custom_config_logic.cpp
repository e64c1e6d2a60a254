#include "ui/pages/other/custom_config/custom_config_logic.h"

#include "api_center/net/http.h"
#include "common/config_center/app_settings.h"
#include "common/helper_center/helper.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/storage.h"

namespace {
// TODO(stores): OtherStorage's keys once the area stores are on main.
const QString kProxyKey = QStringLiteral("proxyIpPort");
const QString kMultiDeviceKey = QStringLiteral("multiDeviceLogin");
const QString kWebDebugKey = QStringLiteral("webDebugLog");
const QString kScreenDataKey = QStringLiteral("screenData");

QString onOff(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

Json field(const Json &map, const char *key)
{
    const Json &m = Check::checkMapValue(map);
    const auto it = m.find(key);
    return it == m.end() ? Json() : *it;
}
} // namespace

CustomConfigProxy CustomConfigProxy::fromJson(const Json &map)
{
    CustomConfigProxy p;
    p.open = int(Check::checkIntValue(field(map, "open")));
    p.ip = Check::checkStringValue(field(map, "ip"));
    p.port = Check::checkStringValue(field(map, "port"));
    return p;
}

Json CustomConfigProxy::toJson() const
{
    return Json{{"open", open}, {"ip", ip.toStdString()}, {"port", port.toStdString()}};
}

CustomConfigProxy CustomConfigProxy::stored() { return fromJson(Storage::getMap(kProxyKey)); }

void CustomConfigProxy::store(const CustomConfigProxy &proxy) { Storage::setMap(kProxyKey, proxy.toJson()); }

CustomConfigLogic::CustomConfigLogic()
    : environments(IEnvironment::getEnvironments()), curEnvType(IEnvironment::getCurrentEnvironment()),
      proxy(CustomConfigProxy::stored())
{
}

void CustomConfigLogic::updateCurEnvType(EnvType env)
{
    curEnvType.set(env);
    MineLogUtil::log(QStringLiteral("curEnvType curEnvType: ") + enumText(env));
}

void CustomConfigLogic::setProxyOpen(bool on)
{
    MineLogUtil::log(QStringLiteral("开启代理 开启代理 开启代理: ") + onOff(on));
    proxy.open = on ? 1 : 0;
    CustomConfigProxy::store(CustomConfigProxy::fromJson(proxy.toJson()));
}

void CustomConfigLogic::setProxyIp(const QString &text) { proxy.ip = text.trimmed(); }

void CustomConfigLogic::setProxyPort(const QString &text) { proxy.port = text.trimmed(); }

bool CustomConfigLogic::multiDeviceLogin() { return Storage::getBool(kMultiDeviceKey).value_or(false); }
bool CustomConfigLogic::webDebugLog() { return Storage::getBool(kWebDebugKey).value_or(false); }
bool CustomConfigLogic::screenData() { return Storage::getBool(kScreenDataKey).value_or(false); }

void CustomConfigLogic::setMultiDeviceLogin(bool on)
{
    MineLogUtil::log(QStringLiteral("开启多设备登录帐号开启多设备登录帐号: ") + onOff(on));
    Storage::setBool(kMultiDeviceKey, on);
}

void CustomConfigLogic::setWebDebugLog(bool on)
{
    MineLogUtil::log(QStringLiteral("开启web调试日志开启web调试日志: ") + onOff(on));
    Storage::setBool(kWebDebugKey, on);
}

void CustomConfigLogic::setScreenData(bool on)
{
    MineLogUtil::log(QStringLiteral("开启查看屏幕数据信息开启查看屏幕数据信息: ") + onOff(on));
    Storage::setBool(kScreenDataKey, on);
}

void CustomConfigLogic::save(const std::function<void()> &closed)
{
    IKeyboard::hide();
    const CustomConfigProxy chosenProxy = CustomConfigProxy::fromJson(proxy.toJson());
    if (!_saving.tryTake())
        return; // the first tap is still being saved
    QPointer<CustomConfigLogic> self(this);
    IEnvironment::setCurrentEnvironment(curEnvType.value(), [self, chosenProxy, closed](bool) {
        CustomConfigProxy::store(chosenProxy);
        Helper::delayed(
            CallContext::none(),
            [self, closed] {
                Http().httpConfigure().reloadTokenUrlsWhenNeed();
                // Popping after the user has left would pop the page below.
                if (!self || self->isClosed())
                    return;
                self->_saving.release();
                IRouter::pop(PopArguments::emptyResult());
                if (closed)
                    closed();
            },
            kReloadDelaySeconds);
    });
}

bool CustomConfigGate::toChangeEnvironment()
{
    const bool prompt = _taps >= kTapsBeforePrompt;
    ++_taps;
    return prompt;
}

bool CustomConfigGate::verify(const QString &code)
{
    const QString expected = accessCode();
    if (expected.isEmpty() || code != expected)
        return false;
    _taps = 0;
    return true;
}

QString CustomConfigGate::accessCode() { return AppSettings::text("custom_config_access_code"); }
