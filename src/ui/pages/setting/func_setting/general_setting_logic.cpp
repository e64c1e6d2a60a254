/*
 * Holds the general settings as observable fields and sends changes through one save queue, each
 * after a check of the right that belongs to it. The setters and choose methods turn a tap or a
 * picked option into a number, and the save callback then updates the field. The decimals also
 * emit rebuildPart, so views that listen by part id can redraw just that piece. A load when the
 * page appears refreshes fields from FuncSettingCenter and emits the same signal.
 */
#include "ui/pages/setting/func_setting/general_setting_logic.h"

#include "api_center/api/change_shifts_api.h"
#include "common/helper_center/global.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/pages/shared/auth_checks.h"

GeneralSettingLogic::GeneralSettingLogic()
    : isEnableOperatorShift(FuncSettingCenter::isEnableOperatorShift()),
      isEnableIntelligentSearch(FuncSettingCenter::isEnableIntelligentSearch()), qtyDigit(FuncSettingCenter::qtyDigit()),
      prcDigit(FuncSettingCenter::priceDigit())
{
    // The digit count serves as id, tag and text number alike, so a picked option leads straight
    // back to the value to save. The first entry, 2, is also what is shown for a value outside the
    // list.
    for (int digit : {2, 3, 4}) {
        FilterChecker f;
        f.text = digitText(digit);
        f.id = digit;
        f.tag = QString::number(digit);
        _factors << f;
        _choosers << Chooser{QString::number(digit), digitText(digit), QString::number(digit), -1};
    }
}

QString GeneralSettingLogic::digitText(int digit) { return QString::number(digit) + QLatin1Char(' ') + iTr(QStringLiteral("位")); }

// A digit of 3 gives the one-element list with the second option; a digit of 0 matches nothing and
// gives the option for 2. The stored value itself is not changed by this fallback.
QList<FilterChecker> GeneralSettingLogic::curFactors(int digit) const
{
    for (const FilterChecker &f : _factors)
        if (f.id == digit)
            return {f};
    return {_factors.first()};
}

Chooser GeneralSettingLogic::curChooser(int digit) const
{
    for (const Chooser &c : _choosers)
        if (c.id.toInt() == digit)
            return c;
    return _choosers.first();
}

void GeneralSettingLogic::viewWillAppear()
{
    MineLogUtil::log(QStringLiteral("GeneralSettingLogic viewWillAppear"));
    IToast::showLoading();
    // The re-read hangs on the success callback, because the center has the new values only then;
    // a failure just shows its message.
    ICommonTabHelper()->loadAllSettings(
        this, true, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this] {
            LoadingManager::dismiss();
            _reload();
        });
}

void GeneralSettingLogic::_reload()
{
    isEnableOperatorShift = FuncSettingCenter::isEnableOperatorShift();
    qtyDigit = FuncSettingCenter::qtyDigit();
    prcDigit = FuncSettingCenter::priceDigit();
    // Emitted after the assignments above, so a view that rebuilds on the signal already reads the
    // new values.
    for (const char *id : {"enable_operator_shift", "price_float_num", "qty_float_num"})
        emit rebuildPart(QString::fromLatin1(id));
}

// Shows the toast itself on refusal. It is static, so a view can ask for the right before opening
// a selector without needing a controller.
bool GeneralSettingLogic::mayModifyGeneral()
{
    if (AuthSetting::generalSetModify())
        return true;
    AuthOther::showNoPermissionToast();
    return false;
}

void GeneralSettingLogic::modifyCommonSettings(FuncSettingCfgKey key, std::function<void()> done, int value)
{
    // Shift hand-over has its own right; the decimals take the general one.
    const bool allowed = key == FuncSettingCfgKey::enableOperatorShift ? AuthSetting::changeShiftsSet()
                                                                        : AuthSetting::generalSetModify();
    // A refusal ends here, before the queue, so done is not run and the field keeps its value.
    if (!allowed) {
        AuthOther::showNoPermissionToast();
        return;
    }
    _saves.save(this, SettingGroupKind::common, funcSettingKeyText(key), value, std::move(done), true);
}

void GeneralSettingLogic::modifyProductSettings(std::function<void()> done, int value)
{
    if (!mayModifyGeneral())
        return;
    _saves.save(this, SettingGroupKind::product, QStringLiteral("enable_intelligent_search"), value, std::move(done), false);
}

void GeneralSettingLogic::setOperatorShift(bool on)
{
    modifyCommonSettings(FuncSettingCfgKey::enableOperatorShift,
                         [this] {
                             // The field is re-read first, and the shift is started only if the
                             // center now says the setting is on. This sits in the save callback,
                             // so a refused change starts nothing, and neither does switching off.
                             isEnableOperatorShift = FuncSettingCenter::isEnableOperatorShift();
                             if (isEnableOperatorShift())
                                 ChangeShiftsApi::startChangeShifts();
                         },
                         on ? 1 : 0);
}

void GeneralSettingLogic::setIntelligentSearch(bool on)
{
    modifyProductSettings([this] { isEnableIntelligentSearch = FuncSettingCenter::isEnableIntelligentSearch(); }, on ? 1 : 0);
}

// Shared by prices and quantities: any key other than priceFloatNum is treated as the quantity
// one. Choosing 3 for prices queues 3, then sets prcDigit and signals "price_float_num".
void GeneralSettingLogic::saveDigit(FuncSettingCfgKey key, int digit)
{
    const bool price = key == FuncSettingCfgKey::priceFloatNum;
    modifyCommonSettings(key,
                         [this, price, digit] {
                             (price ? prcDigit : qtyDigit) = digit;
                             // The signal follows the assignment, since its listeners read the
                             // field while they rebuild.
                             emit rebuildPart(price ? QStringLiteral("price_float_num") : QStringLiteral("qty_float_num"));
                         },
                         digit);
}

void GeneralSettingLogic::choosePriceDigit(const QList<FilterChecker> &chosen)
{
    // An empty selection means nothing was picked, so the saved value stays.
    if (chosen.isEmpty())
        return;
    MineLogUtil::log(QStringLiteral("SelectFactor: ") + QString::fromStdString(chosen.first().toJson().dump()));
    saveDigit(FuncSettingCfgKey::priceFloatNum, chosen.first().id);
}

void GeneralSettingLogic::chooseQtyDigit(const QList<FilterChecker> &chosen)
{
    if (chosen.isEmpty())
        return;
    MineLogUtil::log(QStringLiteral("SelectFactor: ") + QString::fromStdString(chosen.first().toJson().dump()));
    saveDigit(FuncSettingCfgKey::qtyFloatNum, chosen.first().id);
}

void GeneralSettingLogic::choosePriceDigit(const Chooser &chosen)
{
    // The ids made in the constructor are "2", "3" and "4", so the conversion gives back the digit
    // count.
    const int digit = chosen.id.toInt();
    MineLogUtil::log(QStringLiteral("选择的价格小数位: ") + QString::number(digit));
    saveDigit(FuncSettingCfgKey::priceFloatNum, digit);
}

void GeneralSettingLogic::chooseQtyDigit(const Chooser &chosen)
{
    const int digit = chosen.id.toInt();
    MineLogUtil::log(QStringLiteral("选择的数量小数位: ") + QString::number(digit));
    saveDigit(FuncSettingCfgKey::qtyFloatNum, digit);
}
