#pragma once
// The routes of the goods categories and the bulk goods pages, and the goods tab, whose
// stocktake and purchase sub-tabs are made with the bills' ports.
#include "ui/pages/bill/pur/common/stock_bill_hooks.h"

void registerProductPages(StockBillHooks stockBills);
