/*
 * Holds the price being edited for one stock row and decides whether it is sent. An unchanged
 * price only closes the panel; a changed one is posted, and success runs the callback before
 * closing.
 */
#include "ui/pages/report/stock_analysis/stock_adjust/stock_cost_adjust_logic.h"

#include "api_center/api/report_api.h"
#include "common/utils/check.h"
#include "common/utils/i_number.h"
#include "ui/pages/report/common/report_ports.h"
#include "ui/pages/shared/func_setting_center.h"

void StockCostAdjustLogic::setUp(const StockStatistic &row, std::function<void(bool)> callback)
{
    stock = row;
    actualCostPrc = row.cost_prc;
    adjustCallback = std::move(callback);
    _typed = false;
}

void StockCostAdjustLogic::inputChanged(const QString &text) { actualCostPrc = Check::checkDoubleValue(Json(toStd(text))); }

// An emptied field is refilled with its last accepted text, so only a text left typed counts.
void StockCostAdjustLogic::typed(const QString &text) { _typed = !text.isEmpty(); }

bool StockCostAdjustLogic::isChanged() const
{
    if (actualCostPrc() == lastCostPrc())
        return false;
    // With a cost of 1.2345 and two decimals, a typed 1.23 looks the same as the old price but is
    // a real change, so it is sent.
    if (_typed)
        return true;
    const int digits = FuncSettingCenter::priceDigit();
    return INumber::formatDoubleNumber(digits, actualCostPrc()) != INumber::formatDoubleNumber(digits, lastCostPrc());
}

void StockCostAdjustLogic::onSure()
{
    if (!isChanged()) {
        if (close)
            close();
        return;
    }
    // Failure only shows the message: the panel stays open with the entered price.
    ReportApi::createCostAdjust(
        this, stock.id, stock.product_sku_id, actualCostPrc(), lastCostPrc(),
        [](BackCode, const QString &msg) { ReportHelper::toast(msg); },
        [this](BackCode, const QString &msg, const Json &) {
            if (adjustCallback)
                adjustCallback(true);
            if (close)
                close();
            ReportHelper::toast(msg);
        });
}
