/*
 * Holds the environment page's choices and writes them to storage, and counts the taps that lead
 * to the page. The constructor loads the current environment and proxy, the setters edit these
 * copies, and save() commits them in a fixed order: environment, proxy, then after a short delay
 * the token URLs and the closing of the page. The three diagnostic switches bypass the copies and
 * go straight to OtherStorage.
 */
#include "ui/pages/other/custom_config/custom_config_logic.h"

#include "api_center/net/http.h"
#include "common/config_center/app_settings.h"
#include "common/helper_center/call_context.h"
#include "common/helper_center/helper.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"

namespace {
QString onOff(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

CustomConfigLogic::CustomConfigLogic()
    : environments(IEnvironment::getEnvironments()), curEnvType(IEnvironment::getCurrentEnvironment()),
      proxy(OtherStorage::getProxyIpPort())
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
    // Stores the whole proxy, so an address or port typed but not yet saved is written along with
    // the switch. Typing alone stores nothing.
    OtherStorage::saveProxyIpPort(ProxyIP::fromJson(proxy.toJson()));
}

void CustomConfigLogic::setProxyIp(const QString &text) { proxy.ip = text.trimmed(); }

void CustomConfigLogic::setProxyPort(const QString &text) { proxy.port = text.trimmed(); }

bool CustomConfigLogic::multiDeviceLogin() { return OtherStorage::getMultiDeviceLogin(); }
bool CustomConfigLogic::webDebugLog() { return OtherStorage::getWebDebugLog(); }
bool CustomConfigLogic::screenData() { return OtherStorage::getSeeScreenData(); }

void CustomConfigLogic::setMultiDeviceLogin(bool on)
{
    MineLogUtil::log(QStringLiteral("开启多设备登录帐号开启多设备登录帐号: ") + onOff(on));
    OtherStorage::saveMultiDeviceLogin(on);
}

void CustomConfigLogic::setWebDebugLog(bool on)
{
    MineLogUtil::log(QStringLiteral("开启web调试日志开启web调试日志: ") + onOff(on));
    OtherStorage::saveWebDebugLog(on);
}

void CustomConfigLogic::setScreenData(bool on)
{
    MineLogUtil::log(QStringLiteral("开启查看屏幕数据信息开启查看屏幕数据信息: ") + onOff(on));
    OtherStorage::saveSeeScreenData(on);
}

void CustomConfigLogic::save(const std::function<void()> &closed)
{
    IKeyboard::hide();
    // A snapshot taken at the tap: edits made while the environment is being switched do not reach
    // this save.
    const ProxyIP chosenProxy = ProxyIP::fromJson(proxy.toJson());
    QPointer<CustomConfigLogic> self(this);
    // The callback ignores the reported bool, so the proxy is stored for either value.
    IEnvironment::setCurrentEnvironment(curEnvType.value(), [self, chosenProxy, closed](bool) {
        OtherStorage::saveProxyIpPort(chosenProxy);
        Helper::delayed(
            CallContext::none(),
            [self, closed] {
                // Runs before the page check, so the URLs are reloaded even if the user has
                // already left.
                Http().httpConfigure().reloadTokenUrlsWhenNeed();
                // Popping after the user has left would pop the page below.
                if (!self || self->isClosed())
                    return;
                IRouter::pop(PopArguments::emptyResult());
                if (closed)
                    closed();
            },
            kReloadDelaySeconds);
    });
}

bool CustomConfigGate::toChangeEnvironment()
{
    // Compares the count before this tap: the first tap sees 0, the ninth 8, and the tenth sees 9
    // and prompts.
    const bool prompt = *_taps >= kTapsBeforePrompt;
    ++*_taps;
    return prompt;
}

bool CustomConfigGate::verify(const QString &code)
{
    const QString expected = accessCode();
    // Without the empty check, an unset code would match an empty entry.
    if (expected.isEmpty() || code != expected)
        return false;
    *_taps = 0;
    return true;
}

QString CustomConfigGate::accessCode() { return AppSettings::text("custom_config_access_code"); }
