#pragma once
// The finished shift hand-overs of the operator, ten a page, for the chosen period.
#include "api_center/model/other/task_records.h"
#include "ui/base/base_list_controller.h"

class ChangeShiftsLogic : public BaseListController<ChangeShifts> {
    Q_OBJECT
public:
    // The registered instance, registered now when there is none.
    static ChangeShiftsLogic *obtain();

    void loadData(const ListTicket &ticket) override;
};
