#include "ui/pages/report/stock_analysis/stock_adjust/stock_cost_adjust_logic.h"

#include "api_center/api/report_api.h"
#include "common/utils/check.h"
#include "common/utils/i_number.h"
#include "ui/pages/report/common/report_hooks.h"
#include "ui/pages/shared/func_setting_center.h"

void StockCostAdjustLogic::setUp(const StockStatistic &row, std::function<void(bool)> callback)
{
    adjustCallback = std::move(callback);
    if (_setUp)
        return;
    _setUp = true;
    stock = row;
    actualCostPrc = row.cost_prc;
}

void StockCostAdjustLogic::inputChanged(const QString &text) { actualCostPrc = Check::checkDoubleValue(Json(toStd(text))); }

bool StockCostAdjustLogic::isChanged() const
{
    // The field shows the old cost at the price decimals: reading that text back is no change,
    // even when the stored cost carries more decimals.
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
    ReportApi::createCostAdjust(
        ApiContext(this, _saving), stock.id, stock.product_sku_id, actualCostPrc(), lastCostPrc(),
        [](BackCode, const QString &msg) { ReportHelper::toast(msg); },
        [this](BackCode, const QString &msg, const Json &) {
            if (adjustCallback)
                adjustCallback(true);
            if (close)
                close();
            ReportHelper::toast(msg);
        });
}
