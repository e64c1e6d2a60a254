#pragma once
// The cashier's registration: its tab and pages on both screens with their controllers, the phone
// goods chooser, and the receipt settings' bottom-text editor (the cashier's remark dialog).
// Returns the cashier's collection, which the sale bills settle through.
#include "ui/pages/cashier/common/model/cashier_ports.h"

#include <functional>

class CollectMoneyLogic;

std::function<CollectMoneyLogic *()> registerCashierPages(CashierPorts ports);
