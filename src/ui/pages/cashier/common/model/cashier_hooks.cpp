#include "ui/pages/cashier/common/model/cashier_hooks.h"

CashierHooks &CashierHooks::instance()
{
    static CashierHooks hooks;
    return hooks;
}
