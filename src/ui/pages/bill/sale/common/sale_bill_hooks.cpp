#include "ui/pages/bill/sale/common/sale_bill_hooks.h"

SaleBillHooks &SaleBillHooks::instance()
{
    static SaleBillHooks hooks;
    return hooks;
}
