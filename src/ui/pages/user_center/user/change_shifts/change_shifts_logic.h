#pragma once
// The shift hand-over: the sums of the open shift for the dialog, its finishing, and the finished
// hand-overs of the operator, ten a page, for the chosen period.
#include "api_center/api/api_call.h"
#include "api_center/model/other/task_records.h"
#include "api_center/model/user/user.h"
#include "ui/base/base_list_controller.h"
#include "ui/base/rx.h"

#include <functional>

class ChangeShiftsLogic : public BaseListController<ChangeShifts> {
    Q_OBJECT
public:
    ChangeShiftsLogic();
    // The registered instance, registered now when there is none.
    static ChangeShiftsLogic *obtain();

    // Whose name the dialog shows as cashier: the stored operator when the controller was made.
    Operator shiftOperator;
    Rx<ChangeShifts> openShift;

    void viewWillAppear() override;
    void _loadChangeShiftsTotalValues();
    void loadData(const ListTicket &ticket) override;
    // Finishes the open shift at the cloud; a refusal shows its message first. done runs either
    // way. One finishing request at a time: a second would close the shift twice.
    void finishChangeShifts(std::function<void()> done);
    bool isFinishing() const { return _finishing.isPending(); }

private:
    SaveSlot _finishing;
};
