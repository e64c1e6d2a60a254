#pragma once
// The cost adjustment of one stock row: a new cost price sent as a cost adjustment bill.
#include "api_center/api/api_call.h"
#include "api_center/model/report/report_rows.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

#include <functional>

class StockCostAdjustLogic : public BaseController {
    Q_OBJECT
public:
    StockStatistic stock;
    Rx<double> actualCostPrc{0.0};
    std::function<void(bool)> adjustCallback;
    // Closes the panel (the view installs it).
    std::function<void()> close;

    // At each build of the panel: its row, the row's cost and its callback.
    void setUp(const StockStatistic &row, std::function<void(bool)> callback);
    double lastCostPrc() const { return stock.cost_prc; }
    // The field's text read as the price (empty or unreadable: 0).
    void inputChanged(const QString &text);
    // What the clerk typed (not the field's refill when it loses the focus).
    void typed(const QString &text);
    // Compared exactly. Only a field the clerk did not type in, refilled with the old cost at the
    // price decimals (1.2345 shown as 1.23), counts as unchanged: a focus and leave posts nothing.
    bool isChanged() const;
    void onSure();

private:
    bool _typed = false;
};
