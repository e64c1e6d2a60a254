#pragma once
// Puts the cashier's desktop pop-ups behind the hooks its controllers call: amount and remark
// entry, the discount dialog, the collect view, the scan-pay wait and the success view, and the
// receipt settings' bottom-text editor.
class HDCashierDialogs {
public:
    static void install();
};
