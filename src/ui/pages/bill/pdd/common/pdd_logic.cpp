/*
 * Loads stocktake bills page by page and holds the one that is open. A list load builds its
 * request from the filter and search fields, and its answer counts only while its ticket is
 * current; it can then go on to open a bill given by id. Voiding ends in createSuc, which empties
 * the open bill and reloads either the list or, in detail mode, just that bill. Views learn of new
 * data through rebuild.
 */
#include "ui/pages/bill/pdd/common/pdd_logic.h"

#include "api_center/api/pdd_api.h"
#include "common/utils/json_types.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "ui/pages/filter/common_filter_logic.h"

#include <QPointer>
#include <QTimer>
#include <tuple>

PddLogic::PddLogic(StockBillPorts ports, int64_t id, bool isDetailMode, QObject *parent)
    : BillListDetailController<PddTransItem>(isDetailMode, id, parent), _ports(std::move(ports))
{
    // The detail views read pddDetail without asking whether a bill is loaded, so an empty one is
    // there from the start.
    pddDetail.set(Pdd{});
}

void PddLogic::initConstant()
{
    billType = BillType::pdd;
    filter = CommonFilterLogic::obtain(QStringLiteral("pddFilter"), FilterLogicTagType::purFilter, this);
    filterLogic = filter;
}

void PddLogic::viewDidAppear()
{
    MineLogUtil::log(QStringLiteral("PddLogic viewDidAppear"));
    // Coming back to the page reloads only when something has marked the list as outdated.
    if (isNeedRefresh)
        onRefresh(std::nullopt, true);
}

// Building the request also changes state: a scanned code empties searchText, so the rows, which
// highlight searchText, stop marking the old typed text. Without a filter the dates stay at their
// defaults and the status is NORMAL.
PddTransRequest PddLogic::requestBody()
{
    // A scanned code takes the place of the typed text.
    if (!productCode.isEmpty())
        searchText.clear();
    PddTransRequest r;
    r.desc = true;
    if (filter)
        std::tie(r.start_date, r.end_date) = filter->billListDates();
    r.hide_no_diff = false;
    r.house_id = 0;
    r.operator_id = 0;
    r.maker_id = 0;
    r.page_num = pageNum;
    r.page_size = kPageSize;
    r.status = filter ? filter->statusCode() : QStringLiteral("NORMAL");
    r.strcmp = searchText;
    r.order_by = QStringLiteral("BILL_DATE");
    r.product_code = productCode;
    return r;
}


void PddLogic::loadDataListApi(std::optional<int64_t> goToDetailId, const ListTicket &ticket)
{
    const PddTransRequest body = requestBody();
    MineLogUtil::log(QStringLiteral("PddTransRequest =") + jsonText(body.toJson()));
    PddApi::queryPddList(
        this, body,
        [this, ticket, goToDetailId](BackCode, const QString &msg) {
            // Asked before loadFail gets the ticket, so the answer does not depend on what
            // loadFail does with it.
            const bool current = isCurrent(ticket);
            loadFail(ticket, msg);
            if (current && goToDetailId)
                _openPlaceholder(*goToDetailId);
        },
        [this, ticket, goToDetailId](BackCode, const QString &, const Json &result) {
            // An outdated answer is still reported with its ticket, but must not reach pddTrans:
            // the difference sum would then belong to another query than the rows.
            if (!isCurrent(ticket)) {
                loadSuc(ticket, {}, 0);
                return;
            }
            LoadingManager::dismiss();
            pddTrans = PddTrans::fromJson(result);
            loadSuc(ticket, pddTrans.list, int(pddTrans.total));
            if (goToDetailId)
                _openSavedBill(*goToDetailId);
            emit rebuild();
        });
}

void PddLogic::loadDetailApi(int64_t detailId, std::function<void()> done)
{
    // Cancelling the earlier request keeps a slow answer for bill A from replacing bill B picked
    // after it. The new request needs its own token, as the old one is already cancelled.
    cancelToken->cancel();
    cancelToken = std::make_shared<CancelToken>();
    PddApi::queryPddDetail(
        ApiContext(this, cancelToken), detailId,
        // The loading mark stays: the pane keeps its placeholder rather than the bill shown before.
        [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this, done](BackCode, const QString &, const Json &result) {
            pddDetail.set(Pdd::fromJson(result));
            // Runs after pddDetail holds the new bill and before the views are told to rebuild, so
            // the callback can read the bill and its changes show in the same rebuild.
            if (done)
                done();
            emit rebuild();
        });
}

void PddLogic::goToAddPdd()
{
    const auto &hooks = _ports;
    if (hooks.openPage)
        hooks.openPage(SendArguments(QStringLiteral("/hd_pdd_edit"), ITransition::push, FromWhere::none), {});
}

void PddLogic::showFilter()
{
    const auto &hooks = _ports;
    if (!hooks.showFilter || !filter)
        return;
    QPointer<PddLogic> self(this);
    hooks.showFilter(filter, {FilterType::time, FilterType::hideInvalid}, [self] {
        if (self)
            self->onRefresh();
    });
}

void PddLogic::toInvalidThisBill()
{
    stockBillConfirmInvalid(_ports, this, pddDetail().base.id, &PddApi::invalidPddBill, [this](int64_t billId) { createSuc(billId); });
}

void PddLogic::createSuc(int64_t billId)
{
    // The open bill and the selection are dropped first, so neither the old detail nor a row
    // number from the old list remains while the reload runs.
    pddDetail.set(emptyPdd);
    selectedIndex = -1;
    if (isDetailMode) {
        // The pop-up shows no list: it reloads its own bill.
        id = billId;
        loadDetail(billId);
        return;
    }
    // The id goes along with the reload so that the bill can be opened again from the fresh list.
    loadData(billId, true);
}

void PddLogic::changeTime(const TimeItem &item)
{
    // The filter must hold the new time before the refresh, because requestBody reads its dates
    // from there.
    if (filter)
        filter->changeTime(item);
    onRefresh(std::nullopt, true);
}

void PddLogic::changeHideInvalid(bool value)
{
    if (filter)
        filter->changeHideInvalid(value);
    onRefresh(std::nullopt, true);
}

void PddLogic::openPhoneDetail()
{
    const auto &hooks = _ports;
    if (hooks.openPage)
        hooks.openPage(SendArguments(QStringLiteral("/mobile_pdd_detail"), ITransition::push, FromWhere::none, QString(), QString(),
                                     std::make_shared<IParams>()),
                       {});
}
