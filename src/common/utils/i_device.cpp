/*
 * Gives a device code that stays the same between calls: the stored one, or, when none is stored
 * or it is empty, a new random one that is stored first.
 */
#include "common/utils/i_device.h"
#include "common/config_center/common_store.h"

#include "common/utils/mine_log_util.h"

#include <QUuid>

QString IDevice::getDeviceCode()
{
    const QString stored = CommonStore::readString(QStringLiteral("deviceCode")).value_or(QString());
    if (!stored.isEmpty())
        return stored;
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    MineLogUtil::log(QStringLiteral("uuidV4：") + uuid);
    // Leaves 32 hex digits of the 36 characters.
    const QString code = QString(uuid).remove(QLatin1Char('-'));
    MineLogUtil::log(QStringLiteral("replaceUuid：") + code);
    CommonStore::writeString(QStringLiteral("deviceCode"), code);
    return code;
}

void IDevice::setSystemUIOverlayStyle() {}
