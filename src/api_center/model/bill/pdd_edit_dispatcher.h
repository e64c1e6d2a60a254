#pragma once
// What saving a stocktake bill needs of the stocktake editor: its quantities cut to the
// merchant's quantity decimals and the header's totals made from the cut lines.
#include "api_center/model/bill/pdd.h"

class PddEditDispatcher {
public:
    // Every line's and every batch's actual, book and difference quantities rounded toward zero
    // to qtyDigits; the header's three totals become the sums of the rounded lines, rounded the
    // same way. The batches are not summed into anything: the lines carry the totals.
    static Pdd calcPddBaseQty(Pdd pdd, int qtyDigits);
};
