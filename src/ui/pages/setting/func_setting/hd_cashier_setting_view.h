#pragma once
// The desktop cashier settings pane of the settings hub.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/pages/setting/func_setting/cashier_setting_logic.h"

class ICheckCell;
class ISelectiveCell;

class HDCashierSettingView : public QWidget {
    Q_OBJECT
public:
    explicit HDCashierSettingView(QWidget *parent = nullptr);

    CashierSettingLogic *logic() const { return _logic; }
    // The check row with this title ("开启负库存销售", "抹分", "kg", ...), nullptr when not shown.
    ICheckCell *checkRow(const QString &title) const;
    ISelectiveCell *paymentWayCell() const { return _payWay; }
    QWidget *aiUnitBox() const { return _aiBox; }
    // A rounding-rule row (round box); disabled it ignores taps, its text in the hint colour.
    static ICheckCell *ruleRow(const QString &title, bool checked, bool enable, std::function<void(bool)> onTap, QWidget *parent);

private:
    void rebuild();

    QPointer<CashierSettingLogic> _logic;
    QWidget *_body = nullptr;
    ISelectiveCell *_payWay = nullptr;
    QWidget *_aiBox = nullptr;
};
