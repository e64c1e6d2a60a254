#pragma once
// What saving a stocktake bill needs of the stocktake editor: its quantities cut to the
// merchant's quantity decimals and the header's totals made from the cut lines.
#include "api_center/model/bill/pdd.h"

class PddEditDispatcher {
public:
    // Every line's and every batch's actual and book quantities rounded toward zero to qtyDigits,
    // the difference being the cut actual less the cut book; the header's actual and book totals
    // become the sums of the cut lines, cut the same way, and its difference theirs. The batches
    // are not summed into anything: the lines carry the totals.
    static Pdd calcPddBaseQty(Pdd pdd, int qtyDigits);
};
