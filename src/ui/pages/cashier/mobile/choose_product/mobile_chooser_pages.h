#pragma once
// The phone chooser's routes ("/mobile_choose_product", "/mobile_new_product_add").
#include "ui/pages/cashier/common/model/cashier_ports.h"

// cashierPorts: the cashier's, for a sale chooser that needs the cashier made.
void registerMobileChooserPages(const CashierPorts &cashierPorts);
