#pragma once
// The controller of the customer-service account page: the calling code of the customer's
// phone (not stored for the next start) and the fetch of that customer's merchants.
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

class KeFuLoginLogic : public BaseController {
    Q_OBJECT
public:
    Rx<QString> ccode;

    KeFuLoginLogic();
    // The registered instance, registered now when there is none.
    static KeFuLoginLogic *obtain();

    void initConstant() override;
    void updateCCode(const QString &code);
    // Checks the customer's phone, then enters the customer's merchants by the merchant rules.
    void _nextToFetchCropList();
};
