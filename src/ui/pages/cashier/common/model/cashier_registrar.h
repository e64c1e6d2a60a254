#pragma once
// Where the cashier's controllers are made. The start-up fills CashierHooks::instance() (the
// screens' installHooks, installDevices, the member and home pages); a controller made here takes
// a copy of that table as its ports and reads no global table afterwards. Tests make the
// controllers with a table of their own instead.
class CashierLogic;
class CollectMoneyLogic;
class DiscountLogic;

namespace CashierRegistrar {
// A new controller with the start-up's ports, not registered.
CashierLogic *makeCashier();
CollectMoneyLogic *makeCollectMoney();
DiscountLogic *makeDiscount();
// The registered controller; made with the start-up's ports and registered when there is none.
CashierLogic *cashier();
CollectMoneyLogic *collectMoney();
DiscountLogic *discount();
} // namespace CashierRegistrar
