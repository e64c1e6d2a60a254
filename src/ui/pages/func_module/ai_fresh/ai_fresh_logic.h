#pragma once
// The fresh-produce recognition settings: the switch and the weight unit, as the cashier settings
// keep them.
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

#include <functional>

class AiFreshLogic : public BaseController {
    Q_OBJECT
public:
    using PermissionRequest = std::function<void(std::function<void(bool granted)> done)>;

    AiFreshLogic();

    Rx<bool> isOpenAiFresh;
    Rx<bool> isAiFreshUnitIsKg;
    // The system permission service; replaceable where a refusal must be shown.
    PermissionRequest requestPermission;

    // Two requests in turn; the second only after the first granted. done(true) when both did.
    void checkPermission(std::function<void(bool granted)> done);
    // After the settings stored a changed unit: the cashier's AI scale chooser reads them again
    // (defined beside that chooser, choose_ai_balance_product_logic.cpp).
    void resetCashierAiBalance();
};
