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

    // Set once when the panel opens; a rebuild keeps what was typed.
    void setUp(const StockStatistic &row, std::function<void(bool)> callback);
    bool isSetUp() const { return _setUp; }
    double lastCostPrc() const { return stock.cost_prc; }
    // The field's text read as the price (empty or unreadable: 0).
    void inputChanged(const QString &text);
    // Compared at the price decimals: an untouched field sends nothing, a changed value always does.
    bool isChanged() const;
    void onSure();
    const SaveSlot &saving() const { return _saving; }

private:
    bool _setUp = false;
    SaveSlot _saving;
};
