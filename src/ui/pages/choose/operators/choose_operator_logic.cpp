/*
 * Registers the operator controller and passes a picked operator to its callback.
 */
#include "ui/pages/choose/operators/choose_operator_logic.h"

#include "ui/base/di.h"

ChooseOperatorLogic *ChooseOperatorLogic::obtain() { return DI::put<ChooseOperatorLogic>(); }

void ChooseOperatorLogic::pick(const Operator &op)
{
    if (onPick)
        onPick(op);
}
