#pragma once
// The receipt settings' bottom-text editor, which is the cashier's remark dialog.

class HDCashierDialogs {
public:
    static void install();
};
