/*
 * Follows the system's network state lazily: the first query connects to QNetworkInformation, and
 * later ones answer from cached members that its signals keep up to date.
 */
#include "common/helper_center/system_network_state.h"

#include "common/utils/mine_log_util.h"

namespace {
// Shared by all instances, so two states that follow the system add their reads together.
int g_reads = 0;
} // namespace

QNetworkInformation::Reachability SystemNetworkState::reachability()
{
    if (!_followed)
        follow();
    return _reachability;
}

QNetworkInformation::TransportMedium SystemNetworkState::transportMedium()
{
    if (!_followed)
        follow();
    return _medium;
}

int SystemNetworkState::reads() { return g_reads; }

void SystemNetworkState::follow()
{
    // Set before the backend is looked for, so a missing one is tried once per instance, not at
    // each query.
    _followed = true;
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        MineLogUtil::log(QStringLiteral("network probe: no backend, the network counts as present"));
    const QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return;
    ++g_reads;
    _reachability = info->reachability();
    _medium = info->transportMedium();
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, &_changes, [this](QNetworkInformation::Reachability now) {
        ++g_reads;
        _reachability = now;
    });
    QObject::connect(info, &QNetworkInformation::transportMediumChanged, &_changes,
                     [this](QNetworkInformation::TransportMedium now) {
                         ++g_reads;
                         _medium = now;
                     });
}
