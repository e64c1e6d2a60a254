#include "ui/pages/user_center/user/change_shifts/change_shifts_logic.h"

#include "api_center/api/change_shifts_api.h"
#include "common/utils/check.h"
#include "ui/base/di.h"

ChangeShiftsLogic *ChangeShiftsLogic::obtain() { return DI::put<ChangeShiftsLogic>(); }

void ChangeShiftsLogic::loadData(const ListTicket &ticket)
{
    const TimeItem period = timeItem();
    ChangeShiftsApi::queryFinishShiftsRecord(
        this, listbase::requestDate(period.begin), listbase::requestDate(period.end), pageNum,
        [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); },
        [this, ticket](BackCode, const QString &, const Json &r) {
            QList<ChangeShifts> rows;
            const Json list = Check::checkListValue(r.is_object() && r.contains("list") ? r["list"] : Json());
            for (const Json &row : list)
                if (row.is_object())
                    rows << ChangeShifts::fromJson(row);
            loadSuc(ticket, rows, int(Check::checkIntValue(r.is_object() && r.contains("total") ? r["total"] : Json())));
        });
}
