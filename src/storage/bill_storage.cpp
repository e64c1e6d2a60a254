/*
 * Reads and writes small settings through Storage, nearly all under the bound form of their key;
 * an absent text reads as empty and an absent flag as false. The suspended sales may also lie
 * under the bare key, left by an earlier version, and both adopting and clearing them deal with
 * that second place. Two answers are worked out from stored values rather than just read: whether
 * AI may be used on this package channel, and whether the signed-in user holds a permission.
 */
#include "storage/bill_storage.h"

#include "common/helper_center/global.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "storage/storage.h"
#include "storage/user_storage.h"

namespace {
QString textOf(const StoreKey &key) { return Storage::getString(key.bound()).value_or(QString()); }
const QString kPermission = QStringLiteral("userPermission");
} // namespace

Json BillStorage::getWaitFinishSale() { return Storage::getMap(storeKey(BillCfgKey::waitFinishSale).bound()); }
StoreWrite BillStorage::saveWaitFinishSale(const Json &map) { return Storage::setMap(storeKey(BillCfgKey::waitFinishSale).bound(), map); }

void BillStorage::clearWaitFinishSale()
{
    Storage::remove(storeKey(BillCfgKey::waitFinishSale).bound());
    // A list left under the bare key would otherwise be joined to somebody's sales at the next
    // adoptMachineWideWaitFinishSale.
    Storage::remove(QString::fromLatin1(storeKey(BillCfgKey::waitFinishSale).text));
}

void BillStorage::adoptMachineWideWaitFinishSale()
{
    // Earlier versions kept one list for the whole machine under the bare key, and offered it to
    // whoever was signed in. Its only owner this program can name is the sign-in it was left
    // with: those are the merchant and user the earlier version last showed it to. With nobody
    // signed in it belongs to no one, and nobody is shown another merchant's members.
    const QString machineWide = QString::fromLatin1(storeKey(BillCfgKey::waitFinishSale).text);
    const Json old = Storage::getMap(machineWide);
    // The ordinary case: the bare key is removed at the end of the first run that finds something
    // under it, so later starts stop here.
    if (old.empty())
        return;
    // A map without a "list" array counts as no sales, but the run goes on so that the bare key is
    // still removed.
    const Json oldList = old.contains("list") && old["list"].is_array() ? old["list"] : Json::array();
    const int64_t corpId = Check::checkIntValue(Storage::getMap(QStringLiteral("baseCorpInfo"))["corp_id"]);
    const int64_t uid = Check::checkIntValue(Storage::getMap(QStringLiteral("user"))["uid"]);
    // Both ids are needed. With either one missing, only the length of the old list is logged and
    // the removal below drops it.
    if (corpId > 0 && uid > 0) {
        Json mine = getWaitFinishSale();
        Json list = mine.contains("list") && mine["list"].is_array() ? mine["list"] : Json::array();
        // Old sales go after the ones already stored, without a check for duplicates: two of one's
        // own and three old ones make a list of five.
        for (const Json &sale : oldList)
            list.push_back(sale);
        saveWaitFinishSale(Json{{"list", list}});
        MineLogUtil::log(QStringLiteral("earlier suspended sales (%1) kept for merchant %2, user %3")
                             .arg(oldList.size())
                             .arg(corpId)
                             .arg(uid));
    } else {
        MineLogUtil::log(QStringLiteral("earlier suspended sales (%1) left without a sign-in: removed").arg(oldList.size()));
    }
    // In the same write as the list it joined: the store file is replaced whole.
    Storage::remove(machineWide);
}
QString BillStorage::getCashierChooseProductWay() { return textOf(storeKey(BillCfgKey::cashierChooseProductWay)); }
void BillStorage::saveCashierChooseProductWay(const QString &way)
{
    Storage::setString(storeKey(BillCfgKey::cashierChooseProductWay).bound(), way);
}
QString BillStorage::getCashierAIBalanceTip() { return textOf(storeKey(BillCfgKey::cashierAIBalanceTip)); }
void BillStorage::saveCashierAIBalanceTip(const QString &tip)
{
    Storage::setString(storeKey(BillCfgKey::cashierAIBalanceTip).bound(), tip);
}
QString BillStorage::getElectronicBalancePort() { return textOf(storeKey(BillCfgKey::eBalancePort)); }
void BillStorage::saveElectronicBalancePort(const QString &port)
{
    Storage::setString(storeKey(BillCfgKey::eBalancePort).bound(), port);
}

bool GuideStorage::isAutoOpenHomeGuideView()
{
    return Storage::getBool(storeKey(GuideCfgKey::autoOpenHomeGuideView).bound()).value_or(false);
}
// Takes no value: the guide flags only go from false to true through this class, and a second call
// changes nothing.
void GuideStorage::saveIsAutoOpenHomeGuideView() { Storage::setBool(storeKey(GuideCfgKey::autoOpenHomeGuideView).bound(), true); }
bool GuideStorage::isFinishAllBeginnerTask()
{
    return Storage::getBool(storeKey(GuideCfgKey::finishAllBeginnerTask).bound()).value_or(false);
}
void GuideStorage::saveFinishAllBeginnerTask() { Storage::setBool(storeKey(GuideCfgKey::finishAllBeginnerTask).bound(), true); }

Json AIStorage::getAISettingInfo() { return Storage::getMap(storeKey(AICfgKey::infoSetting).bound()); }
QString AIStorage::getVoiceToken() { return textOf(storeKey(AICfgKey::voiceToken)); }
void AIStorage::saveVoiceToken(const QString &token) { Storage::setString(storeKey(AICfgKey::voiceToken).bound(), token); }
void AIStorage::saveAIDisablePackOrigin(const QString &channels)
{
    Storage::setString(storeKey(AICfgKey::aiDisablePackOrigin).bound(), channels);
}

// The first match decides: the accept word, then the block word, then the channel list. A text
// holding both words therefore allows AI. The words are found anywhere in the text and must be
// spelled exactly as they are here.
bool AIStorage::aiUsable()
{
    const QString channels = textOf(storeKey(AICfgKey::aiDisablePackOrigin));
    MineLogUtil::log(QStringLiteral("getAIDisablePackOrigin: ") + channels);
    if (channels.contains(QLatin1String("ACCPET_ALL")))
        return true;
    if (channels.contains(QLatin1String("BLOCK_ALL")))
        return false;
    // Names the channels to refuse: with "a,b" stored, channel "a" is refused and "c" is allowed.
    // Entries are compared whole and untrimmed, so a space after a comma becomes part of the next
    // name.
    return !channels.split(QLatin1Char(',')).contains(Global::instance().packageChannel);
}

// Must bind the key with the same two flags as savePermissionInfo, or it would look in a different
// place from the one written.
Json AuthStorage::getPermissionInfo() { return Storage::getMap(Storage::storeKeyBind(kPermission, true, true)); }
void AuthStorage::savePermissionInfo(const Json &map) { Storage::setMap(Storage::storeKeyBind(kPermission, true, true), map); }

bool AuthStorage::common(int64_t permissionId)
{
    if (permissionId == 0)
        return true;
    const Json corp = UserStorage::getBaseCorpInfo();
    // Tested before the permission map is read, so an owner passes even when no map is stored.
    if (corp.is_object() && corp.contains("is_owner") && Check::checkIntValue(corp["is_owner"]) == 1)
        return true;
    const Json permissions = getPermissionInfo();
    // JSON object keys are text, so the number has to be converted before the lookup.
    const std::string id = std::to_string(permissionId);
    if (!permissions.is_object() || !permissions.contains(id))
        return false;
    // The entry must repeat its own id: for permission 12, {"12": 12} passes, while {"12": 1} is
    // refused although the key is there.
    return Check::checkIntValue(permissions[id]) == permissionId;
}
