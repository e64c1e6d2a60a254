#include "ui/pages/setting/func_setting/member_setting_logic.h"

#include "api_center/api/system_global_api.h"
#include "common/helper_center/helper.h"
#include "common/utils/check.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/shared/auth_checks.h"

#include <memory>

namespace {

PreStoreGift memberEmptyGift()
{
    PreStoreGift g;
    g.detail << PreStoreGiftItem{};
    return g;
}

// The stored text as an object; nullopt when it is not one (an empty text is an empty object).
std::optional<Json> memberCfgObject(const Json &result)
{
    // Looked up, not indexed: an answer without "value" (a rule never saved answers with no data)
    // has no such key to read.
    const Json &answer = Check::checkMapValue(result);
    const auto value = answer.find("value");
    const QString text = value == answer.end() ? QString() : Check::checkStringValue(*value);
    if (text.trimmed().isEmpty())
        return Json::object();
    Json parsed = parseJson(text).value_or(Json());
    if (!parsed.is_object())
        return std::nullopt;
    return parsed;
}

} // namespace

MemberSettingLogic::MemberSettingLogic()
    : giftSwitch(false), bonusSwitch(false), giftSetting(memberEmptyGift()), bonusSetting(PreStoreBouns::fromJson(Json::object()))
{
}

void MemberSettingLogic::initConstant() { loadData(); }

void MemberSettingLogic::loadData()
{
    loadGift();
    loadBonus();
}

void MemberSettingLogic::loadGift()
{
    _giftReading = true;
    SystemGlobalApi::queryCorpCfgByKey(
        this, SysGlobalCropCfgKey::memberRechargeGift,
        [this](BackCode, const QString &msg) {
            _giftReading = false;
            _loadError = msg; // the initial values stay, without a word
        },
        [this](BackCode, const QString &, const Json &result) {
            _giftReading = false;
            _giftLoaded = true;
            const std::optional<Json> object = memberCfgObject(result);
            if (!object)
                return; // not a rule: the initial values stay
            PreStoreGift gift;
            try {
                gift = PreStoreGift::fromJson(*object);
            } catch (...) {
                return;
            }
            if (gift.detail.isEmpty())
                gift.detail << PreStoreGiftItem{};
            giftSetting = gift;
            giftSwitch = gift.supply;
            checkGiftAmtRules();
        });
}

void MemberSettingLogic::loadBonus()
{
    _bonusReading = true;
    SystemGlobalApi::queryCorpCfgByKey(
        this, SysGlobalCropCfgKey::bonus,
        [this](BackCode, const QString &msg) {
            _bonusReading = false;
            _loadError = msg;
        },
        [this](BackCode, const QString &, const Json &result) {
            _bonusReading = false;
            _bonusLoaded = true;
            const std::optional<Json> object = memberCfgObject(result);
            if (!object)
                return;
            bonusSetting = PreStoreBouns::fromJson(*object);
            bonusSwitch = bonusSetting().supply;
        });
}

PreStoreGift MemberSettingLogic::markedRules(const PreStoreGift &gift)
{
    PreStoreGift copy = PreStoreGift::fromJson(gift.toJson());
    for (PreStoreGiftItem &step : copy.detail)
        step.recharge_amt_warn = step.gift_amt_warn = false;
    for (int i = 1; i < copy.detail.size(); ++i) {
        const PreStoreGiftItem &prev = copy.detail.at(i - 1);
        PreStoreGiftItem &cur = copy.detail[i];
        cur.recharge_amt_warn = !isGreater(cur.recharge_amt, prev.recharge_amt);
        cur.gift_amt_warn = !isGreater(cur.gift_amt, prev.gift_amt);
    }
    return copy;
}

void MemberSettingLogic::checkGiftAmtRules() { giftSetting.update([](PreStoreGift &g) { g = markedRules(g); }); }

void MemberSettingLogic::addAmtRules()
{
    if (giftSetting().detail.size() >= kMaxRules) {
        IToast::showToast(QStringLiteral("最多添加10条规则"));
        return;
    }
    giftSetting.update([](PreStoreGift &g) { g.detail << PreStoreGiftItem{}; });
    checkGiftAmtRules();
    Helper::delayed(this, [this] { ruleScroller.animateTo(ruleScroller.maxScrollExtent(), 200); }, 0.25);
}

void MemberSettingLogic::removeAmtRules(int index)
{
    if (index < 0 || index >= giftSetting().detail.size())
        return;
    giftSetting.update([index](PreStoreGift &g) { g.detail.removeAt(index); });
    checkGiftAmtRules();
}

void MemberSettingLogic::selectAtm(bool on)
{
    giftSwitch = on;
    giftSetting.update([on](PreStoreGift &g) { g.supply = on; });
    checkGiftAmtRules();
}

void MemberSettingLogic::selectBouns(bool on)
{
    bonusSwitch = on;
    bonusSetting.update([on](PreStoreBouns &b) { b.supply = on; });
}

void MemberSettingLogic::setRechargeAmt(int index, double amount)
{
    if (index >= 0 && index < giftSetting().detail.size())
        giftSetting.update([&](PreStoreGift &g) { g.detail[index].recharge_amt = amount; });
}

void MemberSettingLogic::setGiftAmt(int index, double amount)
{
    if (index >= 0 && index < giftSetting().detail.size())
        giftSetting.update([&](PreStoreGift &g) { g.detail[index].gift_amt = amount; });
}

void MemberSettingLogic::setBonusPay(double pay)
{
    bonusSetting.update([pay](PreStoreBouns &b) { b.pay = pay; });
}

void MemberSettingLogic::setBonusAware(int64_t aware)
{
    bonusSetting.update([aware](PreStoreBouns &b) { b.aware = aware; });
}

QString MemberSettingLogic::validate(const PreStoreGift &gift, const PreStoreBouns &bonus)
{
    if (gift.supply) {
        double prevRecharge = 0, prevGift = 0;
        for (const PreStoreGiftItem &step : gift.detail) {
            if (isEmptyAmount(step.recharge_amt) || isEmptyAmount(step.gift_amt))
                return QStringLiteral("金额不可为空");
            if (!isGreater(step.recharge_amt, prevRecharge) || !isGreater(step.gift_amt, prevGift))
                return QStringLiteral("需大于上个规则的金额");
            prevRecharge = step.recharge_amt;
            prevGift = step.gift_amt;
        }
    }
    if (bonus.supply) {
        if (isEmptyAmount(bonus.pay))
            return QStringLiteral("金额不可为空");
        if (bonus.aware == 0)
            return QStringLiteral("积分不可为空");
    }
    return QString();
}

void MemberSettingLogic::save()
{
    if (!AuthSetting::memberSetModify()) {
        AuthOther::showNoPermissionToast();
        return;
    }
    if (!isLoaded()) {
        // Saving now would replace the unread rule with the defaults.
        const bool reading = (!_giftLoaded && _giftReading) || (!_bonusLoaded && _bonusReading);
        IToast::showToast(reading || _loadError.isEmpty() ? QStringLiteral("配置尚未读取完成，请稍后再试") : _loadError);
        // Only a value whose read failed is asked again: the read one may hold edits, and one
        // still on its way is not asked twice.
        if (!_giftLoaded && !_giftReading)
            loadGift();
        if (!_bonusLoaded && !_bonusReading)
            loadBonus();
        return;
    }
    const QString invalid = validate(giftSetting(), bonusSetting());
    if (!invalid.isEmpty()) {
        IToast::showToast(invalid);
        return;
    }
    struct Outcome {
        int left = 2;
        QString firstError;
        bool anyFailed = false;
    };
    auto outcome = std::make_shared<Outcome>();
    auto finished = [this, outcome](const QString &error) {
        if (!error.isNull() && !outcome->anyFailed) {
            outcome->anyFailed = true;
            outcome->firstError = error;
        }
        if (--outcome->left > 0)
            return;
        IToast::showToast(outcome->anyFailed ? outcome->firstError : QStringLiteral("配置保存成功"));
    };
    IToast::showLoading(); // the outcome's toast takes its place
    _saveRechargeGift(finished);
    _saveBonus(finished);
}

void MemberSettingLogic::_saveRechargeGift(std::function<void(const QString &error)> done)
{
    SystemGlobalApi::setCropCfgByKey(
        this, SysGlobalCropCfgKey::memberRechargeGift, [done](BackCode, const QString &msg) { done(msg.isNull() ? QStringLiteral("") : msg); },
        [done](BackCode, const QString &, const Json &) { done(QString()); },
        QString::fromStdString(giftSetting().toJson().dump()));
}

void MemberSettingLogic::_saveBonus(std::function<void(const QString &error)> done)
{
    SystemGlobalApi::setCropCfgByKey(
        this, SysGlobalCropCfgKey::bonus, [done](BackCode, const QString &msg) { done(msg.isNull() ? QStringLiteral("") : msg); },
        [done](BackCode, const QString &, const Json &) { done(QString()); },
        QString::fromStdString(bonusSetting().toJson().dump()));
}
