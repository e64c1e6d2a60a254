#include "api_center/model/bill/pdd_edit_dispatcher.h"

#include "common/utils/i_number.h"

namespace {

double down(int digits, double x) { return INumber::toDoubleFromDoubleNumber(digits, x, RoundingMode::roundDown); }

// The difference follows the cut quantities, so a line never shows a gain or loss that its
// counted and book figures do not; rounding the subtraction drops its binary noise.
double difference(int digits, double actual, double current)
{
    return INumber::toDoubleFromDoubleNumber(digits, actual - current) + 0.0;
}

template <typename Q>
void roundQuantities(Q &q, int digits)
{
    q.actual_qty = down(digits, q.actual_qty);
    q.current_qty = down(digits, q.current_qty);
    q.diff_qty = difference(digits, q.actual_qty, q.current_qty);
}

} // namespace

Pdd PddEditDispatcher::calcPddBaseQty(Pdd pdd, int qtyDigits)
{
    double actual = 0.0;
    double current = 0.0;
    for (PddItem &line : pdd.items) {
        roundQuantities(line, qtyDigits);
        for (PddBatchItem &batch : line.batches_items)
            roundQuantities(batch, qtyDigits);
        actual += line.actual_qty;
        current += line.current_qty;
    }
    pdd.base.actual_qty = down(qtyDigits, actual);
    pdd.base.current_qty = down(qtyDigits, current);
    pdd.base.diff_qty = difference(qtyDigits, pdd.base.actual_qty, pdd.base.current_qty);
    return pdd;
}
