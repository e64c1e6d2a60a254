/*
 * Looks up the one shared hook table on each call and runs the hook found there, so a hook
 * replaced later takes effect at the next call. An unset hook falls back to a log line, to nothing
 * or to a plain value, so callers need no check of their own.
 */
#include "api_center/api/api_hooks.h"
#include "common/helper_center/process_state.h"

#include "common/utils/mine_log_util.h"

ApiHooks &ApiHooks::instance()
{
    static ApiHooks hooks;
    // The comma expression makes addReset run once, on the first call of instance(). The reset
    // assigns a fresh table into the same object, so references handed out earlier stay valid.
    static const bool registered = (ProcessState::addReset("ApiHooks", [] { hooks = ApiHooks{}; }), true);
    Q_UNUSED(registered)
    return hooks;
}

void ApiHooks::restoreDefaults() { instance() = ApiHooks{}; }

void ApiHooks::toast(const QString &message)
{
    if (const auto &h = instance().showToast)
        h(message);
    else
        MineLogUtil::log(QStringLiteral("toast: ") + message);
}

void ApiHooks::mark(CloudChange change)
{
    if (const auto &h = instance().cloudChanged)
        h(change);
    else
        MineLogUtil::log(QStringLiteral("cloud change %1: nobody told").arg(int(change)));
}

void ApiHooks::buryPoint(const QString &event, const Json &attributes)
{
    if (const auto &h = instance().sendBuryPoint)
        h(event, attributes);
}

void ApiHooks::userLoggedIn()
{
    if (const auto &h = instance().setUserLogin)
        h();
}

void ApiHooks::userLoginMark()
{
    if (const auto &h = instance().freshUserLogin)
        h();
}

void ApiHooks::corpLoginMark()
{
    if (const auto &h = instance().freshCorpLogin)
        h();
}

QString ApiHooks::readFile(const QString &name)
{
    const auto &h = instance().readSandboxFile;
    return h ? h(name) : QString();
}

bool ApiHooks::writeFile(const QString &text, const QString &name)
{
    const auto &h = instance().writeSandboxFile;
    // False here keeps AreaApi from storing the day, so it asks the cloud again.
    return h ? h(text, name) : false;
}

int ApiHooks::prices()
{
    const auto &h = instance().priceDigit;
    return h ? h() : 2;
}

int ApiHooks::quantities()
{
    const auto &h = instance().qtyDigit;
    return h ? h() : 2;
}
