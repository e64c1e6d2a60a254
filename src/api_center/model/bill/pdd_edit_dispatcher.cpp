/*
 * Cuts a bill's quantities to a number of decimals, then adds up the lines for the header. It
 * works on its own copy of the bill, so the caller has to use the returned one.
 */
#include "api_center/model/bill/pdd_edit_dispatcher.h"

#include "common/utils/i_number.h"

namespace {

// Adding 0.0 turns a negative zero, which cutting a value such as -0.004 to 2 digits can leave,
// into a plain 0.
double down(int digits, double x) { return INumber::toDoubleFromDoubleNumber(digits, x, RoundingMode::roundDown) + 0.0; }

template <typename Q>
void roundQuantities(Q &q, int digits)
{
    q.actual_qty = down(digits, q.actual_qty);
    q.current_qty = down(digits, q.current_qty);
    q.diff_qty = down(digits, q.diff_qty);
}

} // namespace

Pdd PddEditDispatcher::calcPddBaseQty(Pdd pdd, int qtyDigits)
{
    double actual = 0.0;
    double current = 0.0;
    double diff = 0.0;
    for (PddItem &line : pdd.items) {
        roundQuantities(line, qtyDigits);
        for (PddBatchItem &batch : line.batches_items)
            roundQuantities(batch, qtyDigits);
        // Cut first, added after: two lines of 1.239 at 2 digits give 1.23 + 1.23 = 2.46, where
        // the raw sum 2.478 would give 2.47.
        actual += line.actual_qty;
        current += line.current_qty;
        diff += line.diff_qty;
    }
    pdd.base.actual_qty = down(qtyDigits, actual);
    pdd.base.current_qty = down(qtyDigits, current);
    pdd.base.diff_qty = down(qtyDigits, diff);
    return pdd;
}
