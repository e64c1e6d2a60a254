#pragma once
// The merchant's points rule and recharge-gift steps, two configuration values of the cloud.
// Both are read when the controller starts; a save sends both, and only once both were read,
// so a rule that could not be read is never overwritten with the defaults.
#include "api_center/model/company/prepaid_bonus.h"
#include "ui/base/base_controller.h"
#include "ui/base/refresh_controller.h"
#include "ui/base/rx.h"

#include <QString>
#include <cmath>
#include <functional>

class MemberSettingLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr int kMaxRules = 10;
    static constexpr double kTolerance = 1e-7;

    MemberSettingLogic();

    Rx<bool> giftSwitch;
    Rx<bool> bonusSwitch;
    Rx<PreStoreGift> giftSetting;
    Rx<PreStoreBouns> bonusSetting;
    // The scroll position of the list of steps; a step appended scrolls it to its end.
    ScrollController ruleScroller;

    void initConstant() override;
    void loadData();
    void checkGiftAmtRules();
    void addAmtRules();
    void removeAmtRules(int index);
    void selectAtm(bool on);
    void selectBouns(bool on);
    // Field edits (no rule check: the pages run it when they need it).
    void setRechargeAmt(int index, double amount);
    void setGiftAmt(int index, double amount);
    void setBonusPay(double pay);
    void setBonusAware(int64_t aware);

    void save();
    // Both values were read from the cloud.
    bool isLoaded() const { return _giftLoaded && _bonusLoaded; }
    // The message of the last failed read; a save shows it while a rule is unread.
    const QString &loadError() const { return _loadError; }

    // The first failing test of a save, "" when the rules may be stored.
    static QString validate(const PreStoreGift &gift, const PreStoreBouns &bonus);
    // The steps with their marks recomputed.
    static PreStoreGift markedRules(const PreStoreGift &gift);
    static bool isEmptyAmount(double amount) { return std::abs(amount) <= kTolerance; }
    static bool isGreater(double a, double b) { return a - b > kTolerance; }

private:
    void loadGift();
    void loadBonus();
    void _saveRechargeGift(std::function<void(const QString &error)> done);
    void _saveBonus(std::function<void(const QString &error)> done);

    bool _giftLoaded = false;
    bool _bonusLoaded = false;
    bool _giftReading = false;
    bool _bonusReading = false;
    QString _loadError;
};
