/*
 * Reads and writes the account, company and login values through Storage and answers questions
 * about the session from them. Nothing is cached here: each getter reads the store again, and
 * login state is derived from whether the user and base company maps are empty. The savers ignore
 * the StoreWrite they get, so a failed write is not reported to their callers.
 */
#include "storage/user_storage.h"

#include "common/config_center/i_environment.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/mine_log_util.h"
#include "storage/store_keys.h"
#include "storage/storage.h"

namespace {
// These keys are used without storeKeyBind, so the store holds one value for each, whichever
// merchant or user is current.
const QString kUser = QStringLiteral("user");
const QString kBaseCorp = QStringLiteral("baseCorpInfo");
const QString kFullCorp = QStringLiteral("fullCorpInfo");
const QString kCCode = QStringLiteral("ccode");
const QString kRefreshToken = QStringLiteral("refreshToken");
const QString kUserAgent = QStringLiteral("userAgent");

// A map that is no object or lacks the field gives an empty text, which matches none of the
// industries tested below.
QString industryOf(const Json &map)
{
    return map.is_object() && map.contains("industry") ? Check::checkStringValue(map["industry"]) : QString();
}
} // namespace

Json UserStorage::getUserInfo() { return Storage::getMap(kUser); }
void UserStorage::saveUserInfo(const Json &map) { Storage::setMap(kUser, map); }
void UserStorage::clearUserInfo() { Storage::remove(kUser); }

Json UserStorage::getBaseCorpInfo() { return Storage::getMap(kBaseCorp); }
void UserStorage::saveBaseCorpInfo(const Json &map) { Storage::setMap(kBaseCorp, map); }
void UserStorage::clearBaseCorpInfo() { Storage::remove(kBaseCorp); }

Json UserStorage::getFullCorpInfo()
{
    const Json map = Storage::getMap(kFullCorp);
    MineLogUtil::log(QStringLiteral("Full Corporation Corporation: ") + Check::checkStringValue(map));
    return map;
}
void UserStorage::saveFullCorpInfo(const Json &map) { Storage::setMap(kFullCorp, map); }

// The key is bound anew on each call, so after a change of user this reads the new user's entry.
Json UserStorage::getOperatorInfo() { return Storage::getMap(storeKey(UserCfgKey::operatorInfo).bound()); }
void UserStorage::saveOperatorInfo(const Json &map) { Storage::setMap(storeKey(UserCfgKey::operatorInfo).bound(), map); }

// The default covers only a missing value; a stored empty text is returned as it is, unlike in
// getCurUserEnterWay.
QString UserStorage::getCCode() { return Storage::getString(kCCode).value_or(QStringLiteral("86")); }
void UserStorage::saveCCode(const QString &ccode) { Storage::setString(kCCode, ccode); }
QString UserStorage::getUserAgent() { return Storage::getString(kUserAgent).value_or(QString()); }

QString UserStorage::getCurUserEnterWay()
{
    const QString way = Storage::getString(storeKey(UserCfgKey::curUserEnterWay).bound()).value_or(QString());
    return way.isEmpty() ? QStringLiteral("loginRegisterOfPhoneVCode") : way;
}
void UserStorage::saveCurUserEnterWayName(const QString &name)
{
    Storage::setString(storeKey(UserCfgKey::curUserEnterWay).bound(), name);
}

Json UserStorage::getLastLoginInfo()
{
    const Json map = Storage::getMap(storeKey(UserCfgKey::lastLoginInfo).bound());
    // The default applies to the map as a whole: a stored map that lacks "way" or "acct" is
    // returned without them.
    if (map.empty())
        return Json{{"way", "loginOfPhonePassword"}, {"acct", ""}};
    return map;
}
void UserStorage::saveLastLoginInfo(const Json &map) { Storage::setMap(storeKey(UserCfgKey::lastLoginInfo).bound(), map); }

// Despite its name, the key holds the time of the last refresh, not a token.
void UserStorage::saveLastRefreshTokenDate() { Storage::setString(kRefreshToken, IDateTime::currentStrDateTime(false)); }
QString UserStorage::getLastRefreshTokenDate()
{
    const QString date = Storage::getString(kRefreshToken).value_or(QString());
    // With no time stored, this old date makes the age in isNeedRefreshToken far more than its
    // limit.
    return date.isEmpty() ? QStringLiteral("1970-01-01 00:00:00") : date;
}

// Removing these two maps is enough to turn isUserLogin and isCorpLogin false. The full company
// map, the operator and the last login details stay.
void UserStorage::clearLoginInfo()
{
    Storage::remove(kUser);
    Storage::remove(kBaseCorp);
}

void UserStorage::updateUserInfoOfUidWhenKeFuLogin(int64_t uid)
{
    if (uid == 0)
        return;
    // Changes one field and writes the whole map back, keeping the others. If no user was stored,
    // the map then holds just the uid, and isUserLogin becomes true.
    Json user = getUserInfo();
    user["uid"] = uid;
    saveUserInfo(user);
}

bool UserStorage::isUserLogin() { return !getUserInfo().empty(); }
bool UserStorage::isCorpLogin() { return !getBaseCorpInfo().empty(); }
bool UserStorage::isLogin() { return isUserLogin() && isCorpLogin(); }
bool UserStorage::isDemo() { return getCurUserEnterWay() == QLatin1String("loginOfDemo"); }

bool UserStorage::isNeedRefreshToken()
{
    if (IEnvironment::isKeFuLogin())
        return false;
    const qint64 hours =
        IDateTime::dateDifference(getLastRefreshTokenDate(), TimeDiffer::hour, IDateTime::currentStrDateTime(false));
    // A difference of exactly 2 hours still gives false; 3 gives true.
    return hours > 2;
}

// Reads the full company map directly, as getFullCorpInfo would log all of it. The two tests below
// use the base company map instead.
bool UserStorage::isClothingShoes() { return industryOf(Storage::getMap(kFullCorp)) == QStringLiteral("服装鞋帽"); }

bool UserStorage::isNYIndustry()
{
    const QString industry = industryOf(getBaseCorpInfo());
    MineLogUtil::log(QStringLiteral("industry_ = ") + industry);
    return industry == QStringLiteral("农资农药");
}

// True for either of two industries; the comparison is exact, so the stored text must match in
// full.
bool UserStorage::isCommonIndustry()
{
    const QString industry = industryOf(getBaseCorpInfo());
    MineLogUtil::log(QStringLiteral("industry_ = ") + industry);
    return industry == QStringLiteral("商超便利") || industry == QStringLiteral("烟酒茶叶");
}
