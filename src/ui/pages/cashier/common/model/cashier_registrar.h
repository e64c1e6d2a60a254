#pragma once
// Where the cashier's controllers are made. The cashier's registration installs the ports the
// start-up hands it, once; a controller made here takes a copy of them and reads nothing global
// for its screens afterwards. Tests make the controllers with ports of their own, or install
// theirs here for the controllers that other pages make.
#include "ui/pages/cashier/common/model/cashier_hooks.h"

class CashierLogic;
class CollectMoneyLogic;
class DiscountLogic;

namespace CashierRegistrar {
void install(CashierHooks ports);
const CashierHooks &ports();
// Tests swap a device (the printer, the drawer) after the start-up, before the cashier is made.
CashierHooks &portsForTest();
// A new controller with the installed ports, not registered.
CashierLogic *makeCashier();
CollectMoneyLogic *makeCollectMoney();
DiscountLogic *makeDiscount();
// The registered controller; made with the installed ports and registered when there is none.
CashierLogic *cashier();
CollectMoneyLogic *collectMoney();
DiscountLogic *discount();
} // namespace CashierRegistrar
