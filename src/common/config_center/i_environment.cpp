/*
 * Works out which environment the program talks to and the address of each of its services. The
 * choice comes from the local store or, with nothing stored, from an environment variable. It
 * picks a row of a fixed table, the service picks the column, and the cell's label is looked up in
 * a host list loaded on first use. The choice is read again on each call, so a new one needs no
 * reload; edited host files do.
 */
#include "common/config_center/i_environment.h"

#include "common/config_center/common_store.h"
#include "common/helper_center/windows_cfg_helper.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"

#include <QFile>

#include <atomic>

namespace {

// Changing this key would lose the choice already stored, and reading would fall back as if
// nothing had been chosen.
const char *const kEnvKey = "cur_env";

// The label is a key into the host list, not a host name. Cells sharing a label move together: a
// new value for M4 changes the fourth column of four rows.
struct Cell {
    const char *scheme;
    const char *host; // label of a host setting
};

// Rows in the order of EnvType, columns in the order of DomainCfgKey.
constexpr Cell kTable[6][5] = {
    {{"https", "D1"}, {"https", "D2"}, {"https", "D3"}, {"https", "D4"}, {"https", "D5"}},
    {{"https", "M1"}, {"https", "M2"}, {"https", "M3"}, {"https", "M4"}, {"https", "M5"}},
    {{"https", "O1"}, {"https", "O2"}, {"https", "O3"}, {"https", "M4"}, {"https", "O5"}},
    {{"http", "V1"}, {"http", "V1"}, {"https", "M3"}, {"https", "M4"}, {"https", "M5"}},
    {{"https", "K1"}, {"https", "K1"}, {"https", "D3"}, {"https", "D4"}, {"https", "D5"}},
    {{"https", "K2"}, {"https", "K2"}, {"https", "M3"}, {"https", "M4"}, {"https", "M5"}},
};
// The label of the development network's host, which ORVANE_SANDBOX_URL replaces.
const char *const kDevHost = "V1";

std::optional<Json> readHosts(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<Json> j = parseJson(f.readAll());
    if (!j || !j->is_object())
        return std::nullopt;
    return *Check::checkMapValue((*j)["hosts"]);
}

// The built-in list is the base, and the file beside the executable replaces it label by label.
// Labels it leaves out keep their shipped host.
Json loadHosts()
{
    Json hosts = readHosts(QStringLiteral(":/orvane/hosts.json")).value_or(Json::object());
    const QString dir = WindowsCfgHelper::getExeDirectory();
    if (!WindowsCfgHelper::isExeDirectoryError(dir)) {
        const QString path = dir + QStringLiteral("/hosts.json");
        if (QFile::exists(path)) {
            if (std::optional<Json> beside = readHosts(path))
                hosts.update(*beside);
            else
                MineLogUtil::log(QStringLiteral("hosts.json is not a JSON object, shipped hosts used"), QString(), true);
        }
    }
    return hosts;
}

std::optional<Json> &hostsCache()
{
    static std::optional<Json> c;
    return c;
}

std::atomic<quint64> g_hostsGeneration{0};

const Json &hosts()
{
    if (!hostsCache())
        hostsCache() = loadHosts();
    return *hostsCache();
}

// Gives the address without a trailing slash when redirected. The redirect is read on each call
// and replaces the scheme as well as the host. It touches only cells labelled V1, so the other
// three services in that row keep their normal hosts.
QString address(const Cell &cell)
{
    if (qstrcmp(cell.host, kDevHost) == 0) {
        QString redirected = qEnvironmentVariable("ORVANE_SANDBOX_URL").trimmed();
        while (redirected.endsWith(QLatin1Char('/')))
            redirected.chop(1);
        // A value of only blanks or slashes is empty by now and counts as not set.
        if (!redirected.isEmpty())
            return redirected;
    }
    const Json &h = hosts();
    auto it = h.find(cell.host);
    const QString host = it == h.end() ? QString() : Check::checkStringValue(*it);
    // A missing host is logged but does not stop the call: the result is then the scheme with
    // nothing after it, so testing for an empty string does not detect it.
    if (host.isEmpty())
        MineLogUtil::log(QStringLiteral("hosts.json has no host ") + QLatin1String(cell.host), QString(), true);
    return QLatin1String(cell.scheme) + QStringLiteral("://") + host;
}

} // namespace

Json EnvSet::toJson() const
{
    return Json{{"envZhName", envZhName.toStdString()}, {"url", url.toStdString()}, {"isChoose", isChoose},
                {"envType", enumText(envType).toStdString()}};
}

QString IEnvironment::envZhName(EnvType env)
{
    switch (env) {
    case EnvType::distribution: return QStringLiteral("正式");
    case EnvType::mock: return QStringLiteral("模拟");
    case EnvType::outer: return QStringLiteral("外网");
    case EnvType::dev: return QStringLiteral("开发");
    case EnvType::kfDistribution: return QStringLiteral("客服(正式)");
    case EnvType::kfMock: return QStringLiteral("客服(模拟)");
    }
    return QString();
}

// The environment variable is read once, on the first call, and later changes to it are ignored;
// the store is asked every time.
EnvType IEnvironment::getCurrentEnvironment()
{
    // With nothing stored, the sandbox demo and the scripts name the environment in ORVANE_ENV
    // (e.g. "dev"); it is never stored, so only the hidden page writes one.
    static const std::optional<EnvType> unstored = enumFromName<EnvType>(qEnvironmentVariable("ORVANE_ENV").trimmed());
    const std::optional<QString> stored = CommonStore::readString(QLatin1String(kEnvKey));
    // A stored name that is not known gives distribution and does not fall back to the variable.
    // With "dev" in ORVANE_ENV, an unknown stored name gives distribution, and no stored name
    // gives dev.
    EnvType env = stored ? enumFromName<EnvType>(*stored).value_or(EnvType::distribution)
                         : unstored.value_or(EnvType::distribution);
    // Read for every request: the line is console-only, so it is not built without the console.
    if (MineLogUtil::consoleEnabled())
        MineLogUtil::log(QStringLiteral("当前选择的环境：") + enumText(env));
    return env;
}

void IEnvironment::setCurrentEnvironment(EnvType env, const std::function<void(bool)> &done)
{
    MineLogUtil::log(QStringLiteral("当前设置的环境：") + enumName(env));
    // Stored by name, which getCurrentEnvironment turns back into the value, so renaming an
    // enumerator would make an earlier choice unreadable. done gets false if there is no store.
    CommonStore::writeString(QLatin1String(kEnvKey), enumName(env), done);
}

QString IEnvironment::domain(DomainCfgKey cfgKey, std::optional<EnvType> env)
{
    // The store is read only when the caller names no environment.
    const auto row = static_cast<size_t>(env ? *env : getCurrentEnvironment());
    auto column = static_cast<size_t>(cfgKey);
    // Keeps the index inside the table: a service outside the five columns uses the retail one,
    // and below, a row past the sixth uses the first. A negative value turns huge in the cast and
    // is caught too.
    if (column >= 5)
        column = static_cast<size_t>(DomainCfgKey::retail);
    return address(kTable[row < 6 ? row : 0][column]);
}

QList<EnvSet> IEnvironment::getEnvironments()
{
    const EnvType current = getCurrentEnvironment();
    QList<EnvSet> list;
    // Relies on the EnvType values running from 0 without gaps.
    for (size_t i = 0; i < enumCount<EnvType>(); ++i) {
        const auto env = static_cast<EnvType>(i);
        list.append(EnvSet{envZhName(env), domain(DomainCfgKey::retail, env), env == current, env});
    }
    return list;
}

QString IEnvironment::findCurrentEnvironment()
{
    for (const EnvSet &row : getEnvironments())
        if (row.isChoose)
            return row.envZhName;
    return QString();
}

// True for both customer-service environments, while isDistribution covers only one of them; the
// two tests overlap on kfDistribution.
bool IEnvironment::isKeFuLogin()
{
    const EnvType env = getCurrentEnvironment();
    return env == EnvType::kfDistribution || env == EnvType::kfMock;
}

bool IEnvironment::isDistribution()
{
    const EnvType env = getCurrentEnvironment();
    return env == EnvType::distribution || env == EnvType::kfDistribution;
}

QString IEnvironment::getWebEnvParam()
{
    // The international flag of the other settings, read where it is kept.
    const bool intl = CommonStore::readBool(QStringLiteral("intl")).value_or(false);
    // The customer-service environments share the default with distribution: with the
    // international flag on, mock gives "mglobal" but kfMock gives "global".
    switch (getCurrentEnvironment()) {
    case EnvType::outer: return intl ? QStringLiteral("omglobal") : QStringLiteral("omweb");
    case EnvType::mock:
    case EnvType::dev: return intl ? QStringLiteral("mglobal") : QStringLiteral("mweb");
    default: return intl ? QStringLiteral("global") : QStringLiteral("web");
    }
}

// Only drops the list; the files are read again at the next lookup. The counter tells holders of
// addresses built earlier to build them anew.
void IEnvironment::reloadHosts()
{
    hostsCache().reset();
    ++g_hostsGeneration;
}

quint64 IEnvironment::hostsGeneration() { return g_hostsGeneration.load(); }
