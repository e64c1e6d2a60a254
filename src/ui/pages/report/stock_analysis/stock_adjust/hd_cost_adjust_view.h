#pragma once
// The cost adjustment panel over the right 61.8 % of the window: the goods, the current cost and
// the actual cost field, "取消" and "保存".
#include "ui/pages/report/stock_analysis/stock_adjust/stock_cost_adjust_logic.h"
#include "ui/view/base/base_page.h"

#include <QPointer>
#include <QWidget>

class ICommonText;
class INumberTextField;
class ICustomButton;
class QLabel;
class Route;

class HdCostAdjustView : public BaseStateless<StockCostAdjustLogic> {
    Q_OBJECT
public:
    HdCostAdjustView(const StockStatistic &stock, std::function<void(bool)> adjustCallback, QWidget *parent = nullptr);
    ~HdCostAdjustView() override;

    static Route *show(const StockStatistic &stock, std::function<void(bool)> adjustCallback);

    StockCostAdjustLogic *logic() const { return _logic; }
    INumberTextField *field() const { return _field; }
    QLabel *currentCostLabel() const { return _current; }
    ICommonText *note() const { return _note; }
    ICustomButton *saveButton() const { return _save; }
    ICustomButton *cancelButton() const { return _cancel; }
    // "保存": the field gives up its focus (its text is then normalised and reported), 0.1 s later
    // the controller saves.
    void save();

protected:
    // The panel takes the whole height of its column.
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<StockCostAdjustLogic> _logic;
    INumberTextField *_field = nullptr;
    QLabel *_current = nullptr;
    ICommonText *_note = nullptr;
    ICustomButton *_save = nullptr;
    ICustomButton *_cancel = nullptr;
    bool _ownsLogic = false;
};
