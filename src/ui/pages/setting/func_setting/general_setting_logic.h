#pragma once
// The general settings: shift hand-over, intelligent goods matching and the decimals of prices
// and quantities. Each change checks its own right before anything is sent.
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/pages/setting/home_mine/setting_save_queue.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QList>
#include <functional>

class GeneralSettingLogic : public BaseController {
    Q_OBJECT
public:
    GeneralSettingLogic();

    Rx<bool> isEnableOperatorShift;
    Rx<bool> isEnableIntelligentSearch;
    Rx<int> qtyDigit;
    Rx<int> prcDigit;

    const QList<FilterChecker> &digitFactors() const { return _factors; }
    const QList<Chooser> &digitChoosers() const { return _choosers; }
    // The shown option; a value outside the options shows the first option.
    QList<FilterChecker> qtyCurFactors() const { return curFactors(qtyDigit()); }
    QList<FilterChecker> prcCurFactors() const { return curFactors(prcDigit()); }
    Chooser qtyCurChooser() const { return curChooser(qtyDigit()); }
    Chooser prcCurChooser() const { return curChooser(prcDigit()); }
    static QString digitText(int digit); // "2 位"

    void viewWillAppear() override;
    void _reload();

    void modifyCommonSettings(FuncSettingCfgKey key, std::function<void()> done, int value);
    void modifyProductSettings(std::function<void()> done, int value);

    // The rows' actions; each checks its right first (without it: the toast, nothing sent).
    void setOperatorShift(bool on);
    void setIntelligentSearch(bool on);
    void choosePriceDigit(const QList<FilterChecker> &chosen);
    void chooseQtyDigit(const QList<FilterChecker> &chosen);
    void choosePriceDigit(const Chooser &chosen);
    void chooseQtyDigit(const Chooser &chosen);

    // The right of the decimals and matching changes (toasts when it fails).
    static bool mayModifyGeneral();

signals:
    // Asks the views to rebuild the part with this id ("price_float_num", ...).
    void rebuildPart(const QString &id);

private:
    QList<FilterChecker> curFactors(int digit) const;
    Chooser curChooser(int digit) const;
    void saveDigit(FuncSettingCfgKey key, int digit);

    QList<FilterChecker> _factors;
    QList<Chooser> _choosers;
    SettingSaveQueue _saves;
};
