/*
 * Recalculates a bill line from the one figure its trust_column names, and refuses bills above the
 * amount limit. The item is changed in place and returned.
 */
#include "ui/pages/shared/bill_common_dispatcher.h"

#include "common/i18n/i18n_text.h"
#include "common/utils/i_number.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/shared/func_setting_center.h"

#include <cmath>

namespace {

double billCalcRound(int digits, double x) { return INumber::toDoubleFromDoubleNumber(digits, x); }
bool billCalcZero(double x) { return std::abs(x) <= INumber::kTolerance; }
// The sign of a line lives in its flag; abs also turns -0.0 into +0.0.
double billCalcPositive(double x) { return std::abs(x); }

} // namespace

SaleItem &ChooseProductMixin::calculationItem(bool keepDisc, SaleItem &item) const
{
    const int pd = FuncSettingCenter::priceDigit();
    // The amount is trusted and stays: amt 10 with qty 3 gives prc 3.33333333. With qty 0 the old
    // prc stays.
    if (item.trust_column == u"AMT") {
        if (!billCalcZero(item.qty))
            item.prc = billCalcRound(8, item.amt / item.qty);
        item.oprc = billCalcRound(pd, item.oprc);
        if (!keepDisc) {
            item.oprc = item.prc;
            item.disc = 100.0;
        } else if (!billCalcZero(item.oprc)) {
            item.disc = billCalcRound(8, item.prc / item.oprc * 100.0);
        }
    } else if (item.trust_column == u"PRC") {
        item.oprc = billCalcRound(pd, item.oprc);
        // With oprc 10, prc 8 and qty 3, disc becomes 80 and amt 24; a zero oprc cannot divide, so
        // it takes prc.
        if (!billCalcZero(item.oprc)) {
            item.prc = billCalcRound(pd, item.prc);
            item.disc = billCalcRound(8, item.prc / item.oprc * 100.0);
        } else {
            item.oprc = item.prc;
            item.disc = 100.0;
        }
        item.amt = billCalcRound(2, item.prc * item.qty);
    } else if (item.trust_column == u"DISC") {
        if (!keepDisc)
            item.disc = 100.0;
        item.oprc = billCalcRound(pd, item.oprc);
        // oprc 20 at disc 85 gives prc 17.
        item.prc = billCalcRound(8, item.oprc * item.disc / 100.0);
        item.amt = billCalcRound(2, item.prc * item.qty);
    } else {
        // An unknown trust_column leaves the item untouched, signs included.
        return item;
    }
    item.prc = billCalcPositive(item.prc);
    item.oprc = billCalcPositive(item.oprc);
    item.disc = billCalcPositive(item.disc);
    item.amt = billCalcPositive(item.amt);
    return item;
}

bool BillCommonDispatcher::checkMaxAmt(double amt) const
{
    // The absolute value holds negative totals to the same limit; the limit itself passes.
    if (INumber::compare(std::abs(amt), kMaxBillAmt) == Compare::AMoreThanB) {
        IToast::showToast(iTrDynamic(QStringLiteral("保存失败，单据金额最大为%s"), {QStringLiteral("999,999,999,999.99")}));
        return false;
    }
    return true;
}
