#include "ui/pages/cashier/common/model/cashier_registrar.h"

#include "ui/base/di.h"
#include "ui/pages/cashier/common/model/cashier_hooks.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/cashier/common/model/discount_logic.h"

namespace CashierRegistrar {

CashierLogic *makeCashier() { return new CashierLogic(CashierHooks::instance()); }
CollectMoneyLogic *makeCollectMoney() { return new CollectMoneyLogic(CashierHooks::instance()); }
DiscountLogic *makeDiscount() { return new DiscountLogic(CashierHooks::instance()); }

CashierLogic *cashier()
{
    if (CashierLogic *c = DI::find<CashierLogic>())
        return c;
    return DI::put(makeCashier());
}

CollectMoneyLogic *collectMoney()
{
    if (CollectMoneyLogic *c = DI::find<CollectMoneyLogic>())
        return c;
    return DI::put(makeCollectMoney());
}

DiscountLogic *discount()
{
    if (DiscountLogic *d = DI::find<DiscountLogic>())
        return d;
    return DI::put(makeDiscount());
}

} // namespace CashierRegistrar
