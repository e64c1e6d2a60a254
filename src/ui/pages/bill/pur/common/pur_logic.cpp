/*
 * Turns the filter, sort and search state into purchase list queries, loads the detail of one
 * bill, and starts adding, modifying and voiding. A list answer is checked against its ticket
 * before it replaces any state, and may then lead on to one bill's detail. A finished modify and a
 * finished void both end in createSuc, which empties the detail and reloads the list with that
 * bill's id. Pages and dialogs are reached through _ports, so a step whose port is unset is
 * skipped.
 */
#include "ui/pages/bill/pur/common/pur_logic.h"

#include "api_center/api/pur_api.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/di.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/shared/bill_common_dispatcher.h"
#include "ui/pages/shared/bill_product_item.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QPointer>
#include <QTimer>
#include <tuple>
#include <cmath>

PurLogic::PurLogic(StockBillPorts ports, int64_t id, bool isDetailMode, QObject *parent)
    : BillListDetailController<PurTransItem>(isDetailMode, id, parent), _ports(std::move(ports))
{
    purDetail.set(Pur{});
}

void PurLogic::initConstant()
{
    billType = BillType::pur;
    // filter and the inherited filterLogic must point at the same object: this class reads the
    // query from the first, the base class knows the second.
    filter = CommonFilterLogic::obtain(QStringLiteral("purFilter"), FilterLogicTagType::purFilter, this);
    filterLogic = filter;
}

void PurLogic::viewDidAppear()
{
    MineLogUtil::log(QStringLiteral("PurLogic viewDidAppear"));
    if (isNeedRefresh)
        onRefresh(std::nullopt, true);
}

// Reads page, sort, search and filter as they stand at the call, so it has to run after those are
// changed. Without a filter the company is 0, the status NORMAL and the item type ALL.
CommonTransRequest PurLogic::requestBody() const
{
    CommonTransRequest r;
    r.company_id = filter ? filter->selectedCompany().id : 0;
    if (filter)
        std::tie(r.start_date, r.end_date) = filter->rangeDates();
    r.fuzzy_code = QString();
    r.fuzzy_express_num = QString();
    r.fuzzy_remark = QString();
    // The normal order goes by bill date; asc and desc both go by the amount paid.
    r.order_by = sortType() == SortType::normal ? QStringLiteral("BILL_DATE") : QStringLiteral("PAY_AMT");
    r.page_num = pageNum;
    r.page_size = kPageSize;
    r.pay_status = QStringLiteral("ALL");
    r.product_code = productCode;
    r.product_id = 0;
    r.status = filter ? filter->statusCode() : QStringLiteral("NORMAL");
    // The normal order is descending too, so it lists the latest bill date first. Just
    // SortType::asc turns this off.
    r.desc = sortType() != SortType::asc;
    r.type = QStringLiteral("ALL");
    r.strcmp = searchText;
    MineLogUtil::log(QStringLiteral("itemType =") + (filter ? filter->purItemCodes() : QString()));
    r.item_type = filter ? filter->purItemType() : QStringLiteral("ALL");
    return r;
}


void PurLogic::loadDataListApi(std::optional<int64_t> goToDetailId, const ListTicket &ticket)
{
    const CommonTransRequest body = requestBody();
    MineLogUtil::log(QStringLiteral("CommonTransRequest =") + QString::fromStdString(body.toJson().dump()));
    PurApi::queryPurList(
        this, body,
        [this, ticket, goToDetailId](BackCode, const QString &msg) {
            // Settled before loadFail gets the ticket, so nothing loadFail changes can alter the
            // decision below.
            const bool current = isCurrent(ticket);
            loadFail(ticket, msg);
            // The saved or voided bill still shows when the list failed.
            if (current && goToDetailId)
                _openPlaceholder(*goToDetailId);
        },
        [this, ticket, goToDetailId](BackCode, const QString &, const Json &result) {
            if (!isCurrent(ticket)) {
                loadSuc(ticket, {}, 0); // an older answer must not replace the newer list: logged and dropped
                return;
            }
            // The whole answer is kept, since purTrans holds more than the rows handed to loadSuc.
            // It is replaced after the ticket check, so sums and rows come from the same answer.
            purTrans = PurTrans::fromJson(result);
            loadSuc(ticket, purTrans.list, int(purTrans.total));
            if (goToDetailId)
                _openSavedBill(*goToDetailId);
            emit rebuild();
        });
}

void PurLogic::loadDetailApi(int64_t detailId, std::function<void()> done)
{
    // One detail request counts at a time: the earlier one is cancelled first. The new request
    // needs a token of its own, because the old one stays cancelled.
    cancelToken->cancel();
    cancelToken = std::make_shared<CancelToken>();
    PurApi::queryPurDetail(
        ApiContext(this, cancelToken), detailId,
        [this](BackCode, const QString &msg) {
            IToast::showToast(msg);
            detailLoading = false; // the pane must not stay on its placeholder
            emit rebuild();
        },
        [this, done](BackCode, const QString &, const Json &result) {
            purDetail.set(Pur::fromJson(result));
            // done runs after purDetail is set, so it already finds the new bill there, and before
            // the pages are told to rebuild.
            if (done)
                done();
            emit rebuild();
        });
}

// ---- search, sort and filters ----






void PurLogic::nextSort()
{
    switch (sortType()) {
    case SortType::normal: sortType = SortType::asc; break;
    case SortType::asc: sortType = SortType::desc; break;
    default: sortType = SortType::normal; break;
    }
    onRefresh(std::nullopt, true);
}

void PurLogic::showFilter()
{
    const auto &hooks = _ports;
    if (!hooks.showFilter || !filter)
        return;
    // The filter dialog can outlive this controller, so its answer goes through a weak pointer.
    QPointer<PurLogic> self(this);
    hooks.showFilter(filter, {FilterType::supplier, FilterType::time, FilterType::purStatus, FilterType::hideInvalid}, [self] {
        if (self)
            self->onRefresh();
    });
}

// ---- add, modify, void ----

void PurLogic::goToAddPur()
{
    const auto &hooks = _ports;
    if (hooks.openPage)
        hooks.openPage(SendArguments(QStringLiteral("/pur_edit"), ITransition::push, FromWhere::none), {});
}

// Tells the user itself why a step is refused, so callers just return on false. A value of where
// other than the two tested here passes.
bool PurLogic::checkInfoIsRightful(FromWhere where) const
{
    const PurBase &b = purDetail().base;
    if (where == FromWhere::normalToInvalidPur) {
        if (b.link_fund) {
            IToast::showToast(QStringLiteral("该单据已关联收款单暂不支持作废"));
            return false;
        }
        return true;
    }
    if (where == FromWhere::normalToModifyPur) {
        const QString now = IDateTime::commonFormatDateTime(QString(), IDateFormat::full);
        MineLogUtil::log(QStringLiteral("nowTime nowTime ") + now);
        MineLogUtil::log(QStringLiteral("base.create_at base.bill_date: ") + b.bill_date);
        // A difference of exactly 365 days still passes; 366 is refused.
        if (IDateTime::dateDifference(b.bill_date, TimeDiffer::day, now) > kModifyDays) {
            IToast::showToast(QStringLiteral("暂不支持修改一年前的单据"));
            return false;
        }
    }
    return true;
}

// Works on a copy, so the bill on show keeps its own discount and decimals while the editor is
// open.
Pur PurLogic::_installSendPur() const
{
    const Pur &detail = purDetail();
    // The editor reads the bill back as the cloud's shape, where the discount is a percentage.
    const double p = INumber::toDoubleFromCalcDoubles(QStringLiteral("*"), detail.base.disc, 100);
    Pur copy = Pur::fromJson(detail.toJson());
    copy.base.disc = p;
    const int priceDigit = FuncSettingCenter::priceDigit();
    // When price and quantity decimals both match the current settings, the lines go out exactly
    // as stored.
    if (copy.base.price_float_num == priceDigit && copy.base.qty_float_num == FuncSettingCenter::qtyDigit())
        return copy;
    // Line discounts are on a scale of 100, unlike the header's fraction: a line at 90 sets the
    // flag, a line at 100 does not. One such line sets it for the whole bill.
    bool lineDisc = false;
    for (const SaleItem &line : detail.items)
        if (std::abs(line.disc - 100) > INumber::kTolerance)
            lineDisc = true;
    ChooseProductMixin mixin;
    for (SaleItem &line : copy.items)
        mixin.calculationItem(lineDisc, line);
    copy.base.price_float_num = priceDigit;
    return copy;
}

void PurLogic::toModifyThisBill()
{
    if (!checkInfoIsRightful(FromWhere::normalToModifyPur))
        return;
    const Pur copy = _installSendPur();
    const auto &hooks = _ports;
    if (!hooks.openPage)
        return;
    // Taken before the editor opens, because purDetail may hold another bill by the time the
    // editor closes.
    const int64_t billId = purDetail().base.id;
    QPointer<PurLogic> self(this);
    hooks.openPage(SendArguments(QStringLiteral("/pur_edit"), ITransition::push, FromWhere::normalToModifyPur, QString(), QString(),
                                 std::make_shared<BillSendPop>(billType, 0, Operation::modify, copy.toJson(), false)),
                   [self, billId](const PopArguments &result) {
                       // An empty result means the editor brought nothing back: list and detail
                       // stay as they are.
                       if (!self || result.isEmpty)
                           return;
                       MineLogUtil::log(QStringLiteral("单据修改了 单据修改了"));
                       self->createSuc(billId);
                   });
}

void PurLogic::toInvalidThisBill()
{
    if (!checkInfoIsRightful(FromWhere::normalToInvalidPur))
        return;
    // The lambda may hold a bare this, because stockBillConfirmInvalid calls it only while the
    // owner, this same object, exists.
    stockBillConfirmInvalid(_ports, this, purDetail().base.id, &PurApi::invalidPurBill, [this](int64_t billId) { createSuc(billId); });
}

// Detail and selection are cleared before the reload, so the old state of the bill is not on show
// while the list is on its way.
void PurLogic::createSuc(int64_t billId)
{
    purDetail.set(emptyPur);
    selectedIndex = -1;
    loadData(billId, true);
}

void PurLogic::openRow(const PurTransItem &item, int index, bool scrollTo)
{
    if (!isPhone) {
        goToDetail(item, index, scrollTo);
        return;
    }
    // The phone has no split view: the row is marked and its detail requested here, then the page
    // opens and shows the bill once it arrives.
    selectedIndex = index;
    loadDetail(item.id);
    const auto &hooks = _ports;
    if (hooks.openPage)
        hooks.openPage(SendArguments(QStringLiteral("/mobile_pur_detail")), {});
}
