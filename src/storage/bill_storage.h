#pragma once
// Suspended sales and the cashier's small device settings.
#include "common/utils/json_types.h"
#include "storage/storage.h"
#include "storage/store_keys.h"

#include <QString>

class BillStorage {
public:
    // {"list": [sale, ...]} of the current merchant and user.
    static Json getWaitFinishSale();
    static StoreWrite saveWaitFinishSale(const Json &map);
    // Removes the current merchant and user's list (and a list an earlier version left for the
    // whole machine): call it while the sign-in is still stored.
    static void clearWaitFinishSale();
    // At start-up, before anyone signs in: a list an earlier version kept for the whole machine
    // joins the list of the merchant and user signed in then; with nobody signed in it is removed.
    static void adoptMachineWideWaitFinishSale();
    static QString getCashierChooseProductWay();
    static void saveCashierChooseProductWay(const QString &way);
    static QString getCashierAIBalanceTip();
    static void saveCashierAIBalanceTip(const QString &tip);
    static QString getElectronicBalancePort();
    static void saveElectronicBalancePort(const QString &port);
};

class GuideStorage {
public:
    static bool isAutoOpenHomeGuideView();
    static void saveIsAutoOpenHomeGuideView();
    static bool isFinishAllBeginnerTask();
    static void saveFinishAllBeginnerTask();
};

class AIStorage {
public:
    static Json getAISettingInfo();
    static QString getVoiceToken();
    static void saveVoiceToken(const QString &token);
    static void saveAIDisablePackOrigin(const QString &channels);
    static bool aiUsable();
};

class AuthStorage {
public:
    static Json getPermissionInfo();
    static void savePermissionInfo(const Json &map);
    // Id 0 and the merchant's owner pass; others need the id in their permission map.
    static bool common(int64_t permissionId);
};
