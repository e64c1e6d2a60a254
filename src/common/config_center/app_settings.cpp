/*
 * Loads the settings once, on first use, and serves lookups from that copy. The built-in file is
 * the base and the file beside the executable is laid over it, so a partial file is enough.
 * Replacing the copy raises a counter that holders of derived values can compare.
 */
#include "common/config_center/app_settings.h"

#include "common/helper_center/windows_cfg_helper.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"

#include <QFile>

#include <atomic>

namespace {

std::optional<Json> readObject(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<Json> j = parseJson(f.readAll());
    if (!j || !j->is_object())
        return std::nullopt;
    return j;
}

Json load()
{
    Json merged = readObject(QStringLiteral(":/orvane/settings.json")).value_or(Json::object());
    const QString dir = WindowsCfgHelper::getExeDirectory();
    if (!WindowsCfgHelper::isExeDirectoryError(dir)) {
        const QString path = dir + QStringLiteral("/settings.json");
        if (QFile::exists(path)) {
            // The flag makes the merge go into nested objects: shipped x=1, y=2 inside a group,
            // overlaid with y=5, gives x=1, y=5.
            if (std::optional<Json> beside = readObject(path))
                merged.update(*beside, true);
            else
                MineLogUtil::log(QStringLiteral("settings.json is not a JSON object, shipped values used"), QString(), true);
        }
    }
    return merged;
}

std::optional<Json> &cache()
{
    static std::optional<Json> c;
    return c;
}

std::atomic<quint64> g_generation{0};

} // namespace

// The reference is good only until overrideForTest replaces the cache.
const Json &AppSettings::all()
{
    if (!cache())
        cache() = load();
    return *cache();
}

Json AppSettings::value(const char *key)
{
    // A missing key gives a null Json, not an error.
    const Json &a = all();
    auto it = a.find(key);
    return it == a.end() ? Json() : *it;
}

QString AppSettings::text(const char *key) { return Check::checkStringValue(value(key)); }

void AppSettings::overrideForTest(const std::optional<Json> &settings)
{
    cache() = settings;
    ++g_generation;
}

quint64 AppSettings::generation() { return g_generation.load(); }
