#include "ui/pages/cashier/common/model/cashier_registrar.h"

#include "ui/base/di.h"
#include "ui/base/feature_ports.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/cashier/common/model/discount_logic.h"

namespace CashierRegistrar {

void install(CashierHooks ports) { FeaturePorts<CashierHooks>::of("CashierRegistrar").install(std::move(ports)); }
const CashierHooks &ports() { return FeaturePorts<CashierHooks>::of("CashierRegistrar").ports(); }
CashierHooks &portsForTest() { return FeaturePorts<CashierHooks>::of("CashierRegistrar").portsForTest(); }

CashierLogic *makeCashier() { return new CashierLogic(ports()); }
CollectMoneyLogic *makeCollectMoney() { return new CollectMoneyLogic(ports()); }
DiscountLogic *makeDiscount() { return new DiscountLogic(ports()); }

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
