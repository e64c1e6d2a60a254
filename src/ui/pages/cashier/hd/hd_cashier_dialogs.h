#pragma once
// The cashier's desktop pop-ups behind the ports its controllers call, and the receipt settings'
// bottom-text editor.
#include "ui/pages/cashier/common/model/cashier_hooks.h"

class HDCashierDialogs {
public:
    // Amount and remark entry, the discount dialog, the collect view, the scan-pay wait, the
    // success view, and closing the top pop-up.
    static CashierHooks ports();
    // The receipt settings' bottom-text editor.
    static void install();
};
