/*
 * Passes on the channel, version, build number and package name held by the Global singleton,
 * keeping no copy of its own.
 */
#include "common/utils/i_app_info.h"

#include "common/helper_center/global.h"
#include "common/utils/mine_log_util.h"

QString IAppInfo::packageChannel() { return Global::instance().packageChannel; }

QString IAppInfo::packOrigin()
{
    // Read once, so the log and the caller get the same text.
    const QString channel = packageChannel();
    MineLogUtil::log(QStringLiteral("channel channel channel: ") + channel);
    return channel;
}

QString IAppInfo::version() { return Global::instance().packageInfo().version; }

QString IAppInfo::buildNumber() { return Global::instance().packageInfo().buildNumber; }

QString IAppInfo::packageName() { return Global::instance().packageInfo().packageName; }

bool IAppInfo::isHasTestFlight() { return false; }
