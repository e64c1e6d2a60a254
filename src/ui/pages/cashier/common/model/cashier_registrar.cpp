/*
 * Each function returns the controller already registered in DI, or makes one with the given
 * ports, registers it and returns that. The ports passed therefore matter only on the call that
 * creates the controller.
 */
#include "ui/pages/cashier/common/model/cashier_registrar.h"

#include "ui/base/di.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/cashier/common/model/discount_logic.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"

#include <QPointer>

namespace CashierControllers {

CashierLogic *cashier(const CashierPorts &ports)
{
    if (CashierLogic *c = DI::find<CashierLogic>())
        return c;
    CashierLogic *made = DI::put(new CashierLogic(ports));
    // Held weakly because the hook below can outlive the controller: once that is deleted, calling
    // the hook does nothing.
    QPointer<CashierLogic> k(made);
    ChooseProductHelper::gotoCashierSurePage = [k] {
        if (k)
            k->gotoCashierSurePage();
    };
    return made;
}

CollectMoneyLogic *collectMoney(const CashierPorts &ports)
{
    if (CollectMoneyLogic *c = DI::find<CollectMoneyLogic>())
        return c;
    return DI::put(new CollectMoneyLogic(ports));
}

DiscountLogic *discount(const CashierPorts &ports)
{
    if (DiscountLogic *d = DI::find<DiscountLogic>())
        return d;
    return DI::put(new DiscountLogic(ports));
}

} // namespace CashierControllers
