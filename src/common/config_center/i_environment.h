#pragma once
#include "common/enum/enum_names.h"
#include "common/utils/json_types.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The cloud environments; the stored text under "cur_env" is the value's name.
enum class EnvType { distribution, mock, outer, dev, kfDistribution, kfMock };
ORVANE_ENUM_NAMES(EnvType, "distribution", "mock", "outer", "dev", "kfDistribution", "kfMock");

// The cloud's domains; each value's text is its name.
enum class DomainCfgKey { retail, orvane, www, service, manage };
ORVANE_ENUM_NAMES(DomainCfgKey, "retail", "orvane", "www", "service", "manage");

// One row of the environment list of the hidden environment page.
struct EnvSet {
    QString envZhName;
    QString url;
    bool isChoose = false;
    EnvType envType = EnvType::distribution;
    Json toJson() const;
};

// Which cloud base address a call uses. The hosts are settings: "hosts.json" beside the executable
// (a built-in copy gives the shipped values). The development environment's own host can be
// redirected with the environment variable ORVANE_SANDBOX_URL (a scheme and host, e.g. the sandbox cloud).
class IEnvironment {
public:
    static EnvType getCurrentEnvironment();
    // done(false) at once when the store is not open; else whether the write reached the disk.
    static void setCurrentEnvironment(EnvType env, const std::function<void(bool)> &done = {});
    static QString domain(DomainCfgKey cfgKey = DomainCfgKey::retail, std::optional<EnvType> env = std::nullopt);
    static QList<EnvSet> getEnvironments();
    static QString findCurrentEnvironment();
    static bool isKeFuLogin();
    static bool isDistribution();
    static QString getWebEnvParam();

    static QString envZhName(EnvType env);
    // Reads the hosts files again (tests, after changing the files or ORVANE_SANDBOX_URL: what is
    // built from the hosts is kept until then).
    static void reloadHosts();
    // Bumped by each reload of the hosts: what is built from them can be kept until then.
    static quint64 hostsGeneration();
};
