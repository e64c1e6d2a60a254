#pragma once
// Registers the purchase and stocktake pages on their routes.
#include "ui/pages/bill/pur/common/stock_bill_ports.h"

// The real dialogs and navigation of the purchase and stocktake controllers.
StockBillPorts stockBillScreenPorts();
// The purchase and stocktake routes; every such controller is made with these ports.
void registerStockBillPages(StockBillPorts ports);
