/*
 * Keeps an observable copy of the cashier settings held by FuncSettingCenter and sends changes out
 * through one save queue. A row's action passes through a modify method, which checks the right
 * and queues the value with a callback that updates the matching field, so the pages follow the
 * save and not the tap. When the page appears, all settings are loaded and the fields are re-read
 * together. The scale unit takes another path: it changes at once, is written to local storage and
 * is taken back if that write fails.
 */
#include "ui/pages/setting/func_setting/cashier_setting_logic.h"

#include "common/helper_center/call_context.h"
#include "common/helper_center/global.h"
#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"
#include "ui/base/di.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_logic.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/shared/auth_checks.h"

namespace {

struct CashierWay {
    int number;
    const char *text;
};
const CashierWay kCashierWays[] = {{1, "扫码收款"}, {2, "现金收款"}, {3, "收款记账"}};

} // namespace

// The fields start from what the center holds now, so a page can be drawn before viewWillAppear
// has loaded fresh values.
CashierSettingLogic::CashierSettingLogic()
    : isOpenZeroSale(FuncSettingCenter::isOpenZeroSale()),
      isCreateProductWithBill(FuncSettingCenter::isCreateProductWithBill()),
      isHideNoStockProduct(FuncSettingCenter::isHideNoStockProduct()),
      isEnableProductStock(FuncSettingCenter::isEnableProductStock()),
      isOpenReceiptVoice(FuncSettingCenter::isOpenReceiptVoice()),
      isCashierHideSidebar(FuncSettingCenter::isCashierHideSidebar()),
      isOpenSmallChange(FuncSettingCenter::isOpenSmallChange()),
      smallChangeType(FuncSettingCenter::smallChangeType()),
      paymentWay(FuncSettingCenter::whichPaymentWay())
{
    aiFreshLogic = DI::find<AiFreshLogic>();
    if (!aiFreshLogic)
        aiFreshLogic = DI::put<AiFreshLogic>(new AiFreshLogic());
    // Both lists describe the same options for two kinds of selector, with the way's number as an
    // int id in one and as text in the other. Their order matters: the first entry is the fallback
    // for an unknown payment way.
    for (const CashierWay &w : kCashierWays) {
        const QString text = QString::fromUtf8(w.text);
        const QString tag = QString::number(w.number);
        FilterChecker f;
        f.text = text;
        f.id = w.number;
        f.tag = tag;
        _factors << f;
        _choosers << Chooser{tag, text, tag, -1};
    }
}

const QList<std::pair<SmallChange, QString>> &CashierSettingLogic::smallChangeRules()
{
    static const QList<std::pair<SmallChange, QString>> rules = {
        {SmallChange::wipeFen, QStringLiteral("抹分")},
        {SmallChange::wipeJiao, QStringLiteral("抹角")},
        {SmallChange::roundJiao, QStringLiteral("四舍五入到角")},
        {SmallChange::roundYuan, QStringLiteral("四舍五入到元")},
    };
    return rules;
}

// Gives the current way as a list of one, the form the selector takes. A stored 2 gives the second
// option; a number outside 1 to 3, such as 0, falls back to the first.
QList<FilterChecker> CashierSettingLogic::curCashierWayFactors() const
{
    for (const FilterChecker &f : _factors)
        if (f.id == paymentWay())
            return {f};
    return {_factors.first()};
}

Chooser CashierSettingLogic::curCashierWayChooser() const
{
    for (const Chooser &c : _choosers) {
        bool ok = false;
        const int id = c.id.toInt(&ok);
        // An id that is not a number is compared as 0. The ids built in the constructor all parse,
        // so "3" matches a payment way of 3.
        if ((ok ? id : 0) == paymentWay())
            return c;
    }
    return _choosers.first();
}

void CashierSettingLogic::viewWillAppear()
{
    MineLogUtil::log(QStringLiteral("CashierSettingLogic viewWillAppear"));
    IToast::showLoading();
    // Only the success callback re-reads the fields; a failed load shows its message and leaves
    // them as they were.
    ICommonTabHelper()->loadAllSettings(
        this, true, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this] {
            LoadingManager::dismiss();
            _reload();
        });
}

// Copies from the center and requests nothing itself, so it has to run after a load has filled the
// center.
void CashierSettingLogic::_reload()
{
    isOpenZeroSale = FuncSettingCenter::isOpenZeroSale();
    isCreateProductWithBill = FuncSettingCenter::isCreateProductWithBill();
    isHideNoStockProduct = FuncSettingCenter::isHideNoStockProduct();
    isEnableProductStock = FuncSettingCenter::isEnableProductStock();
    isOpenReceiptVoice = FuncSettingCenter::isOpenReceiptVoice();
    isCashierHideSidebar = FuncSettingCenter::isCashierHideSidebar();
    isOpenSmallChange = FuncSettingCenter::isOpenSmallChange();
    smallChangeType = FuncSettingCenter::smallChangeType();
    paymentWay = FuncSettingCenter::whichPaymentWay();
}

// Besides answering, it shows the no-permission toast on refusal, so callers just return and must
// not add a message of their own.
bool CashierSettingLogic::mayModify() const
{
    if (AuthSetting::cashierSetModify())
        return true;
    AuthOther::showNoPermissionToast();
    return false;
}

// A refused change returns before it reaches the queue, so done does not run and the observable
// field keeps its value.
void CashierSettingLogic::modifyBillSettings(FuncSettingCfgKey key, std::function<void()> done, int value)
{
    if (!mayModify())
        return;
    _saves.save(this, SettingGroupKind::bill, funcSettingKeyText(key), value, std::move(done), true);
}

void CashierSettingLogic::modifyProductSettings(FuncSettingCfgKey key, std::function<void()> done, int value,
                                                std::function<void()> afterSuccess)
{
    if (!mayModify())
        return;
    // The two callbacks have different reach: done may touch this controller's fields, while
    // afterSuccess has to manage without them, as it can run once the page has gone.
    _saves.save(this, SettingGroupKind::product, funcSettingKeyText(key), value, std::move(done), true, std::move(afterSuccess));
}

void CashierSettingLogic::modifyCommonSettings(std::function<void()> done, int value)
{
    if (!mayModify())
        return;
    _saves.save(this, SettingGroupKind::common, QStringLiteral("cashier_hide_sidebar"), value, std::move(done), false);
}

// Turns a switch into 1 or 0 and picks the setting group for its key. Each done callback re-reads
// the center instead of copying the tapped state: switching zero sale on queues 1 in the bill
// group, and isOpenZeroSale then takes whatever the center reports.
void CashierSettingLogic::toggleSetting(FuncSettingCfgKey key, bool on)
{
    const int value = on ? 1 : 0;
    switch (key) {
    case FuncSettingCfgKey::enableZeroSale:
        modifyBillSettings(key, [this] { isOpenZeroSale = FuncSettingCenter::isOpenZeroSale(); }, value);
        break;
    case FuncSettingCfgKey::createProductWithBill:
        modifyBillSettings(key, [this] { isCreateProductWithBill = FuncSettingCenter::isCreateProductWithBill(); }, value);
        break;
    case FuncSettingCfgKey::receiptVoice:
        modifyBillSettings(key, [this] { isOpenReceiptVoice = FuncSettingCenter::isOpenReceiptVoice(); }, value);
        break;
    case FuncSettingCfgKey::enableSmallChange:
        modifyBillSettings(key, [this] { isOpenSmallChange = FuncSettingCenter::isOpenSmallChange(); }, value);
        break;
    case FuncSettingCfgKey::hideNoStockProduct:
        // The cashier's goods list reloads at once, also when this page has gone before the answer.
        modifyProductSettings(
            key, [this] { isHideNoStockProduct = FuncSettingCenter::isHideNoStockProduct(); }, value,
            [] {
                // Registration is tested before the lookup, so the refresh is simply skipped when
                // no goods chooser is registered under this tag. The lambda captures nothing,
                // which keeps it independent of this controller.
                if (auto *sale = DI::isRegistered<ChooseProductLogic>(QStringLiteral("sale"))
                                     ? DI::find<ChooseProductLogic>(QStringLiteral("sale"))
                                     : nullptr)
                    sale->onRefresh(false);
            });
        break;
    case FuncSettingCfgKey::enableProductStock:
        modifyProductSettings(key, [this] { isEnableProductStock = FuncSettingCenter::isEnableProductStock(); }, value);
        break;
    default:
        break; // the other keys are not switches of this page
    }
}

void CashierSettingLogic::toggleHideSidebar(bool on)
{
    modifyCommonSettings([this] { isCashierHideSidebar = FuncSettingCenter::isCashierHideSidebar(); }, on ? 1 : 0);
}

// The right is checked before the comparison, so a user without it gets the toast even when
// tapping the current rule. With the right, tapping the current rule queues nothing. A new rule is
// sent as its numeric code and re-read afterwards.
void CashierSettingLogic::toDoSmallChangeType(SmallChange rule)
{
    if (!mayModify())
        return;
    if (rule == smallChangeType())
        return;
    modifyBillSettings(FuncSettingCfgKey::smallChangeType,
                       [this] { smallChangeType = FuncSettingCenter::smallChangeType(); }, smallChangeCode(rule));
}

void CashierSettingLogic::savePaymentWay(int way)
{
    // Unlike the switches, the done callback stores the number that was sent instead of reading
    // the center again.
    modifyBillSettings(FuncSettingCfgKey::paymentWay, [this, way] { paymentWay = way; }, way);
}

void CashierSettingLogic::selectPaymentWay(const FilterChecker &option)
{
    MineLogUtil::log(QStringLiteral("SelectFactor: ") + QString::fromStdString(option.toJson().dump()));
    savePaymentWay(option.id);
}

void CashierSettingLogic::selectPaymentWay(const Chooser &option)
{
    bool ok = false;
    // This selector carries the number as text, so "2" has to become 2 before it takes the same
    // path as the other overload.
    const int way = option.id.toInt(&ok);
    MineLogUtil::log(QStringLiteral("选择的默认收款方式: ") + option.name + QStringLiteral(": ") + QString::number(ok ? way : 0));
    savePaymentWay(ok ? way : 0);
}

// This value stays on the machine, so it goes through neither the right check nor the save queue.
// An unchanged unit returns early and spares the disk write.
void CashierSettingLogic::modifyAiFreshUnit(bool kg)
{
    AiFreshLogic *fresh = aiFreshLogic;
    if (!fresh)
        return;
    MineLogUtil::log(QStringLiteral("aiFreshLogic.isAiFreshUnitIsKg.value =") + (fresh->isAiFreshUnitIsKg() ? "true" : "false") +
                     QStringLiteral(",iskg=") + (kg ? "true" : "false"));
    if (kg == fresh->isAiFreshUnitIsKg())
        return;
    // The unit changes before the write has finished, so pages that follow the field react at
    // once; the failure callback below puts the stored unit back.
    fresh->isAiFreshUnitIsKg = kg;
    // The failure may be reported later, so the scale's controller is held by a guarded pointer
    // and tested before use.
    QPointer<AiFreshLogic> shown(fresh);
    // A write the disk refused: the unit goes back to the one the store kept.
    Storage::keepFileValueOnFailure(SettingStorage::saveAiFreshUnitKG(kg), CallContext::guard(this, [shown] {
                                        if (!shown)
                                            return;
                                        shown->isAiFreshUnitIsKg = SettingStorage::getAiFreshUnitIsKg();
                                        shown->resetCashierAiBalance();
                                    }));
    // Called once the new unit is set; the failure path calls it again after restoring the old
    // one, so both changes of unit are followed by a reset.
    fresh->resetCashierAiBalance();
}
