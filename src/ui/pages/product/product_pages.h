#pragma once
// The routes of the goods categories and the bulk goods pages, the goods editor, and the goods
// tab, whose stocktake and purchase sub-tabs are made with the bills' ports; the goods list
// controller's screens.
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "ui/pages/product/edit/common/product_edit_state.h"

void registerProductPages(StockBillPorts stockBills, const ProductEditPorts &editor);
