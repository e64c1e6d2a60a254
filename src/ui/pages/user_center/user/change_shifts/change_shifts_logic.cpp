/*
 * Feeds two screens from one controller: the sums of the open shift go into openShift, which the
 * dialog watches, and finished hand-overs go page by page into the inherited list. A list request
 * carries its ticket through to loadSuc or loadFail, so the base can tell which load an answer
 * belongs to. Finishing a shift reports through one callback on both outcomes.
 */
#include "ui/pages/user_center/user/change_shifts/change_shifts_logic.h"

#include "api_center/api/change_shifts_api.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"

ChangeShiftsLogic::ChangeShiftsLogic() : shiftOperator(UserStorage::getOperator<Operator>()) {}

ChangeShiftsLogic *ChangeShiftsLogic::obtain() { return DI::put<ChangeShiftsLogic>(); }

void ChangeShiftsLogic::viewWillAppear()
{
    BaseListController<ChangeShifts>::viewWillAppear();
    _loadChangeShiftsTotalValues();
}

void ChangeShiftsLogic::_loadChangeShiftsTotalValues()
{
    IToast::showLoading();
    ChangeShiftsApi::queryNoFinishShiftsRecord(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            MineLogUtil::log(QStringLiteral("ret ret ret ret ret== ") + QString::fromStdString(result.dump()));
            // An answer that is not an object is read as an empty one, so fromJson gets an object
            // in either case.
            openShift.set(ChangeShifts::fromJson(result.is_object() ? result : Json::object()));
        });
}

void ChangeShiftsLogic::loadData(const ListTicket &ticket)
{
    MineLogUtil::log(QStringLiteral("queryFinishShiftsRecord queryFinishShiftsRecord"));
    // Read once, so both dates of a request come from the same period.
    const TimeItem period = timeItem();
    ChangeShiftsApi::queryFinishShiftsRecord(
        this, listbase::requestDate(period.begin), listbase::requestDate(period.end), pageNum,
        [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); },
        [this, ticket](BackCode, const QString &, const Json &r) {
            LoadingManager::dismiss();
            QList<ChangeShifts> rows;
            const Json list = Check::checkListValue(r.is_object() && r.contains("list") ? r["list"] : Json());
            // Entries that are not objects are dropped: of three entries with one null, two rows
            // reach loadSuc, while the total is still the one the answer names.
            for (const Json &row : list)
                if (row.is_object())
                    rows << ChangeShifts::fromJson(row);
            loadSuc(ticket, rows, int(Check::checkIntValue(r.is_object() && r.contains("total") ? r["total"] : Json())));
        });
}

void ChangeShiftsLogic::finishChangeShifts(std::function<void()> done)
{
    // Passing _finishing ties the request to the slot that isFinishing() reads, which the dialog
    // checks before it calls.
    ChangeShiftsApi::finishChangeShifts(
        {this, _finishing},
        [done](BackCode, const QString &msg) {
            IToast::showToast(msg);
            if (done)
                done();
        },
        [done](BackCode, const QString &, const Json &) {
            if (done)
                done();
        });
}
