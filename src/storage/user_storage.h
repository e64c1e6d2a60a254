#pragma once
// The login records and the tests on them. The records themselves (BaseUser, BaseCorporation,
// Corporation, Operator) live in the model layer above this one, so the typed getters are
// templates: the caller, which includes the record, instantiates them.
#include "common/utils/json_types.h"
#include "storage/store_keys.h"

#include <QString>

struct BaseUser;
struct BaseCorporation;
struct Corporation;
struct Operator;

class UserStorage {
public:
    static Json getUserInfo();
    template <typename R = BaseUser>
    static R getUser() { return R::fromJson(getUserInfo()); }
    static void saveUserInfo(const Json &map);
    static void clearUserInfo();

    static Json getBaseCorpInfo();
    template <typename R = BaseCorporation>
    static R getBaseCorp() { return R::fromJson(getBaseCorpInfo()); }
    static void saveBaseCorpInfo(const Json &map);
    static void clearBaseCorpInfo();

    static Json getFullCorpInfo(); // logs "Full Corporation Corporation: " and the map
    template <typename R = Corporation>
    static R getFullCorp() { return R::fromJson(getFullCorpInfo()); }
    static void saveFullCorpInfo(const Json &map);

    static Json getOperatorInfo();
    template <typename R = Operator>
    static R getOperator() { return R::fromJson(getOperatorInfo()); }
    static void saveOperatorInfo(const Json &map);

    static QString getCCode(); // "86" when nothing is stored
    static void saveCCode(const QString &ccode);
    static QString getUserAgent();

    static QString getCurUserEnterWay(); // "loginRegisterOfPhoneVCode" when nothing is stored
    static void saveCurUserEnterWayName(const QString &name);
    template <typename E>
    static void saveCurUserEnterWay(E way) { saveCurUserEnterWayName(enumName(way)); }

    static Json getLastLoginInfo(); // {"way": "loginOfPhonePassword", "acct": ""} when empty
    static void saveLastLoginInfo(const Json &map);

    static void saveLastRefreshTokenDate();
    static QString getLastRefreshTokenDate(); // "1970-01-01 00:00:00" when nothing is stored

    // Removes the user and the merchant; every bound key stays for that account's return.
    static void clearLoginInfo();
    static void updateUserInfoOfUidWhenKeFuLogin(int64_t uid);

    static bool isUserLogin();
    static bool isCorpLogin();
    static bool isLogin();
    static bool isDemo();
    static bool isNeedRefreshToken();
    static bool isClothingShoes();
    static bool isNYIndustry();
    static bool isCommonIndustry();
};
