#pragma once
// The cashier settings: switches and choices of the bill, product and common setting groups
// that steer the cashier and the goods chooser, and the weighing unit of the AI scale (kept on
// this machine). Every change of a server setting checks the modify right itself.
#include "common/enum/shared_enums.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/pages/setting/home_mine/setting_save_queue.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QList>
#include <QPointer>
#include <functional>

class AiFreshLogic;

class CashierSettingLogic : public BaseController {
    Q_OBJECT
public:
    CashierSettingLogic();

    Rx<bool> isOpenZeroSale;
    Rx<bool> isCreateProductWithBill;
    Rx<bool> isHideNoStockProduct;
    Rx<bool> isEnableProductStock;
    Rx<bool> isOpenReceiptVoice;
    Rx<bool> isCashierHideSidebar;
    Rx<bool> isOpenSmallChange;
    Rx<SmallChange> smallChangeType;
    Rx<int> paymentWay;
    // The AI scale's controller: its switch and unit (true: kg, false: 斤), both local to this
    // machine. The registered one, else one registered now.
    QPointer<AiFreshLogic> aiFreshLogic;

    const QList<FilterChecker> &cashierWayFactors() const { return _factors; }
    const QList<Chooser> &cashierWayChoosers() const { return _choosers; }
    QList<FilterChecker> curCashierWayFactors() const;
    Chooser curCashierWayChooser() const;

    void viewWillAppear() override;
    void _reload();

    // One switch of the bill or product group (on: 1, off: 0), or a choice's number.
    void modifyBillSettings(FuncSettingCfgKey key, std::function<void()> done, int value);
    void modifyProductSettings(FuncSettingCfgKey key, std::function<void()> done, int value,
                               std::function<void()> afterSuccess = {});
    // Always "cashier_hide_sidebar".
    void modifyCommonSettings(std::function<void()> done, int value);

    // The rows' actions: the right is checked here, then the value is saved and re-read.
    void toggleSetting(FuncSettingCfgKey key, bool on);
    void toggleHideSidebar(bool on);
    void toDoSmallChangeType(SmallChange rule);
    void selectPaymentWay(const FilterChecker &option);
    void selectPaymentWay(const Chooser &option);
    void modifyAiFreshUnit(bool kg);

    // The rounding rules the pages offer, in their order, with their texts.
    static const QList<std::pair<SmallChange, QString>> &smallChangeRules();

private:
    bool mayModify() const;
    void savePaymentWay(int way);

    QList<FilterChecker> _factors;
    QList<Chooser> _choosers;
    SettingSaveQueue _saves;
};
