#pragma once
// The staff list of "/hd_choose_operator"; its opener fills the operators and the pick callback.
#include "api_center/model/user/user.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

#include <functional>

class ChooseOperatorLogic : public BaseController {
    Q_OBJECT
public:
    Rx<QList<Operator>> operators;
    std::function<void(const Operator &)> onPick = [](const Operator &) {};

    // The registered one, registered now without a tag when there is none.
    static ChooseOperatorLogic *obtain();
    void pick(const Operator &op);
};
