#pragma once
// Registers the purchase and stocktake pages on their routes.
#include "ui/pages/bill/pur/common/stock_bill_hooks.h"

// The real dialogs and navigation of the purchase and stocktake controllers.
StockBillHooks stockBillScreenPorts();
// The purchase and stocktake routes; every such controller is made with these ports.
void registerStockBillPages(StockBillHooks ports);
