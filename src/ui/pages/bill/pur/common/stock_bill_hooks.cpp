/*
 * Hands every caller the same hooks object, built on first use.
 */
#include "ui/pages/bill/pur/common/stock_bill_hooks.h"

StockBillHooks &StockBillHooks::instance()
{
    static StockBillHooks hooks;
    return hooks;
}
