#pragma once
// The cashier's controllers, made with the ports the caller hands: the cashier's registration
// (its routes, its tab and the collection it lends the sale bills) hands the start-up's, tests
// hand their own. One registered already stays the one every cashier screen uses.
#include "ui/pages/cashier/common/model/cashier_ports.h"

class CashierLogic;
class CollectMoneyLogic;
class DiscountLogic;

namespace CashierControllers {
// The registered controller; made with these ports and registered when there is none.
CashierLogic *cashier(const CashierPorts &ports);
CollectMoneyLogic *collectMoney(const CashierPorts &ports);
DiscountLogic *discount(const CashierPorts &ports);
} // namespace CashierControllers
