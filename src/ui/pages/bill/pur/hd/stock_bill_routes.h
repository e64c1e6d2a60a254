#pragma once
// Registers the purchase and stocktake pages on their routes and installs the real hooks.
void registerStockBillPages();
