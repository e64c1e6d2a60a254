#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"

#include "api_center/api/company_api.h"
#include "api_center/api/sale_api.h"
#include "api_center/model/company/company.h"
#include "api_center/model/corporation/corporation.h"
#include "common/helper_center/global.h"
#include "common/utils/check.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/bill/sale/common/sale_bill_ports.h"
#include "ui/pages/bill/sale/common/sale_return_logic.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/base/ports.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QPointer>
#include <QTimer>
#include <cmath>

namespace {

SaleReturnLogic *sharedSaleReturn(const SaleBillPorts &ports)
{
    return DI::isRegistered<SaleReturnLogic>() ? DI::find<SaleReturnLogic>() : DI::put(new SaleReturnLogic(ports));
}

} // namespace

SaleListDetailLogic::SaleListDetailLogic(SaleBillPorts ports, int64_t id, bool isDetailMode, QObject *parent)
    : BillListDetailController<SaleTransItem>(isDetailMode, id, parent), _ports(std::move(ports))
{
    currentSale.set(Sale::fromJson(Json::object()));
    Ports::require("SaleListDetailLogic", {ORVANE_PORT(_ports, collectMoney)});
    collectMoneyLogic = _ports.collectMoney ? _ports.collectMoney() : nullptr;
    saleReturnLogic = sharedSaleReturn(_ports);
    // A saved return reloads the pages' list (the untagged one) on its sale.
    connect(saleReturnLogic, &SaleReturnLogic::returnSaved, this, [this](int64_t saleId) {
        if (DI::isRegistered<SaleListDetailLogic>() && DI::find<SaleListDetailLogic>() == this)
            createSuc(saleId);
    });
}

SaleListDetailLogic::~SaleListDetailLogic() = default;

void SaleListDetailLogic::initConstant()
{
    billType = BillType::sale;
    // Shared by every sale controller and kept after the last one goes: the chosen filters
    // survive leaving and re-entering the sales tab.
    saleFilter = CommonFilterLogic::obtainUnkept(QStringLiteral("saleFilter"), FilterLogicTagType::saleFilter);
    filterLogic = saleFilter;
}

void SaleListDetailLogic::viewWillAppear()
{
    BaseListDetailController<SaleTransItem>::viewWillAppear();
    // The staff list's answer fills operatorCheckers of the pages' controller.
    if (CommonTabHelper *helper = ICommonTabHelper())
        helper->loadAllOperators(this, true);
}

void SaleListDetailLogic::_fillOperators()
{
    if (saleFilter)
        operatorCheckers = saleFilter->getOperatorCheckers();
}

void SaleListDetailLogic::viewDidAppear()
{
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::orderView);
    if (isNeedRefresh)
        onRefresh();
}

CommonTransRequest SaleListDetailLogic::requestBody() const
{
    CommonTransRequest r;
    r.company_id = saleFilter ? saleFilter->selectedCompany().id : 0;
    r.start_date = getStartDate();
    r.end_date = getEndDate();
    r.fuzzy_code = QString();
    r.fuzzy_express_num = QString();
    r.fuzzy_remark = QString();
    r.operator_id = 0;
    const int64_t maker = saleFilter ? saleFilter->selectedOperator().operator_id : 0;
    if (maker != 0)
        r.maker_id = maker;
    r.order_by = QStringLiteral("BILL_DATE");
    r.desc = true;
    r.page_num = pageNum;
    r.page_size = kPageSize;
    r.pay_status = saleFilter ? saleFilter->salePayStatus().tag : QStringLiteral("ALL");
    r.type = saleFilter ? saleFilter->saleType().tag : QStringLiteral("ALL");
    r.status = saleFilter ? saleFilter->statusCode() : QStringLiteral("NORMAL");
    r.strcmp = searchText;
    r.product_code = productCode;
    r.product_id = 0;
    return r;
}

void SaleListDetailLogic::loadDataListApi(std::optional<int64_t> goToDetailId, const ListTicket &ticket)
{
    SaleApi::querySaleList(
        this, requestBody(), [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); },
        [this, ticket, goToDetailId](BackCode, const QString &, const Json &result) {
            // An older query's answer must not put its sums beside the newer query's rows.
            if (!isCurrent(ticket)) {
                loadSuc(ticket, {}, 0); // logs and drops the stale answer
                return;
            }
            saleTrans = SaleTrans::fromJson(result);
            sumTotalAmt = saleTrans.sum_total_amt;
            loadSuc(ticket, saleTrans.list, int(saleTrans.total));
            const int64_t detailId = goToDetailId.value_or(id);
            if (detailId <= 0 || isFullList())
                return;
            const QList<SaleTransItem> &rows = items();
            for (int i = 0; i < rows.size(); ++i)
                if (rows[i].id == detailId) {
                    goToDetail(rows[i], i, true);
                    return;
                }
            // Not on this page: a blank row with the id still opens its detail.
            SaleTransItem blank = SaleTransItem::fromJson(Json::object());
            blank.settlement_status = 1;
            blank.id = detailId;
            goToDetail(blank, -1, true);
        });
}

void SaleListDetailLogic::loadDetailApi(int64_t detailId, std::function<void()> done)
{
    cancelToken->cancel();
    cancelToken = std::make_shared<CancelToken>();
    id = detailId;
    SaleApi::fetchSaleDetail(
        ApiContext(this, cancelToken), detailId,
        [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this, done](BackCode, const QString &, const Json &result) {
            Sale sale = Sale::fromJson(result, WhatJson::response);
            isReturn = sale.base.type == QStringLiteral("RETURN");
            double retail = 0.0;
            double qty = 0.0;
            const bool isMember = sale.base.company_is_sys != 1;
            for (SaleItem &line : sale.items) {
                const double prc1 = line.prc_detail ? line.prc_detail->custom_prc1 : 0.0;
                const double prc2 = line.prc_detail ? line.prc_detail->custom_prc2 : 0.0;
                retail += INumber::toDoubleFromDoubleNumber(2, line.qty * prc1);
                qty += line.qty;
                line.is_use_member_prc = isMember && std::abs(prc2) > INumber::kTolerance;
            }
            retailPriceTotal = retail;
            totalQty = qty;
            preferentials = PreferentialHelper::getPreferentials(sale);
            currentSale.set(sale);
            currentSale.refresh();
            if (done)
                done();
            emit rebuild();
        });
}

// ---- search and filters ----






void SaleListDetailLogic::changeTime(const TimeItem &item)
{
    if (saleFilter)
        saleFilter->timeRange = item;
    onRefresh(std::nullopt, true);
}

void SaleListDetailLogic::showFilter()
{
    const auto &hooks = _ports;
    if (!hooks.showFilter || !saleFilter)
        return;
    QPointer<SaleListDetailLogic> self(this);
    hooks.showFilter(saleFilter,
                     {FilterType::saleType, FilterType::operator_, FilterType::salePayStatus, FilterType::time, FilterType::hideInvalid},
                     [self] {
                         if (!self)
                             return;
                         if (self->saleFilter)
                             MineLogUtil::log(QStringLiteral("saleType saleType: ") + self->saleFilter->saleType().tag);
                         self->onRefresh();
                     });
}

void SaleListDetailLogic::exportList()
{
    if (_ports.exportSaleList)
        _ports.exportSaleList(requestBody());
}

// ---- row actions ----

void SaleListDetailLogic::onHandleItem(const SaleTransItem &item, const QString &action)
{
    if (action == QStringLiteral("return")) {
        if (item.refund_status == 0 || item.refund_status == 2)
            gotoReturnBill(item.id, item.settlement_status);
        else
            IToast::showToast(QStringLiteral("订单不支持多次退款"));
    } else if (action == QStringLiteral("invalid")) {
        invalidBill(item.id);
    }
}

void SaleListDetailLogic::invalidBill(int64_t billId)
{
    const auto &hooks = _ports;
    if (!hooks.confirm)
        return;
    QPointer<SaleListDetailLogic> self(this);
    hooks.confirm(QString(), QStringLiteral("确认作废当前单据吗？作废后无法恢复"), [self, billId] {
        if (!self)
            return;
        SaleApi::saleInvalid(
            self.data(), billId, [](BackCode, const QString &msg) { IToast::showToast(msg); },
            [self](BackCode, const QString &msg, const Json &) {
                IToast::showToast(msg);
                self->onRefresh();
            });
    });
}

void SaleListDetailLogic::printBill(const SaleTransItem &item)
{
    IToast::showLoading();
    SaleApi::fetchSaleDetail(
        this, item.id,
        [](BackCode, const QString &msg) {
            LoadingManager::dismissLoading(); // also when the message is empty
            IToast::showToast(msg);
        },
        [print = _ports.ticketPrint](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            const Sale sale = Sale::fromJson(result, WhatJson::response);
            if (print)
                print(sale);
        });
}

void SaleListDetailLogic::gotoPrint()
{
    if (_ports.ticketPrint)
        _ports.ticketPrint(currentSale());
}

// ---- collecting the rest of a credit sale ----

void SaleListDetailLogic::gotoCollectMoney()
{
    if (!AuthSale::collectTail()) {
        AuthOther::showNoPermissionToast();
        return;
    }
    CollectMoneyLogic *c = collectMoneyLogic;
    // The collection is the cashier's too. While its save or scan payment is out (the wait goes on
    // after its panel closed), taking it over would mix this bill into that payment and leave the
    // cashier's sale without its outcome, to be charged again.
    if (c->isBusy()) {
        MineLogUtil::log(QStringLiteral("收款处理中，暂不结算订单 id: %1").arg(currentSale().base.id));
        IToast::showToast(QStringLiteral("上一笔收款处理中，请稍后再试"));
        return;
    }
    c->isSettle = true;
    c->initSale(Sale::fromJson(currentSale().toJson()));
    c->memberBalance = 0.0;
    const SaleBase &b = currentSale().base;
    if (b.company_is_sys == 1) {
        _showCollectView();
        return;
    }
    IToast::showLoading();
    CompanyApi::getCompanyDetail(
        this, b.company_id,
        [](BackCode, const QString &msg) {
            LoadingManager::dismissLoading(); // also when the message is empty
            IToast::showToast(msg);
        },
        [this](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            collectMoneyLogic->memberBalance = Company::fromJson(result).prepaid_amt;
            _showCollectView();
        });
}

void SaleListDetailLogic::_showCollectView()
{
    CollectMoneyLogic *c = collectMoneyLogic;
    c->prepareCollect();
    QPointer<SaleListDetailLogic> self(this);
    c->collectFinishCallBack = [self] {
        if (!self)
            return;
        if (self->_ports.closeCollectView && self->collectMoneyLogic->isShowCollectView)
            self->_ports.closeCollectView();
        self->_handleCollectMoneyResult();
        self->collectMoneyLogic->isSubmitting = false;
        emit self->rebuild();
    };
    c->scanPayFailCallBack = [self] {
        if (self)
            self->_speak(false);
    };
    c->collectViewOpened();
    if (_ports.openCollectView)
        _ports.openCollectView(c, [self] {
            if (self)
                self->collectMoneyLogic->collectViewClosed();
        });
}

void SaleListDetailLogic::_handleCollectMoneyResult()
{
    // A settlement answered without an id holds the shown bill's (the collect step's), so only a
    // collection that saved no bill at all ends here without a word.
    if (collectMoneyLogic->billId == 0)
        return;
    const auto &hooks = _ports;
    if (hooks.showSuccessView)
        hooks.showSuccessView(QStringLiteral("收款成功"));
    _speak(true);
    openCashDrawer();
    _schedule(1000, [this] {
        loadDetail(id);
        onRefresh();
    });
}

QString SaleListDetailLogic::speechText(bool success) const
{
    if (!FuncSettingCenter::isOpenReceiptVoice())
        return QString();
    if (!success)
        return QStringLiteral("请确认顾客支付是否成功");
    const CollectMoneyLogic *c = collectMoneyLogic;
    const SaleBase &b = c->sale().base;
    QString label;
    double amount = b.bill_pay_amt;
    switch (c->curCollectMoneyType) {
    case CollectMoneyType::cash: label = QStringLiteral("现金收款"); break;
    case CollectMoneyType::wechat: label = QStringLiteral("微信收款"); break;
    case CollectMoneyType::alipay: label = QStringLiteral("支付宝收款"); break;
    case CollectMoneyType::card: label = QStringLiteral("银行卡收款"); break;
    case CollectMoneyType::scan: label = QStringLiteral("扫码收款"); break;
    case CollectMoneyType::compose: label = QStringLiteral("组合收款"); break;
    case CollectMoneyType::balance:
        label = QStringLiteral("会员储值抵扣");
        amount = b.prepaid_amt;
        break;
    default: break;
    }
    return label + CashierLogic::speechAmount(amount) + QStringLiteral("元");
}

void SaleListDetailLogic::_speak(bool success)
{
    const QString text = speechText(success);
    if (!text.isEmpty() && _ports.speak)
        _ports.speak(text);
}

void SaleListDetailLogic::openCashDrawer()
{
    const auto &hooks = _ports;
    if (!hooks.cashDrawerCommand)
        return;
    const CollectMoneyLogic *c = collectMoneyLogic;
    bool open = c->curCollectMoneyType == CollectMoneyType::cash;
    if (c->curCollectMoneyType == CollectMoneyType::compose)
        for (const ComposePayWay &w : c->composePayWays())
            if (w.collectMoneyType == CollectMoneyType::cash && w.checked)
                open = true;
    if (open)
        hooks.cashDrawerCommand(false);
}

// ---- returns ----

void SaleListDetailLogic::gotoReturnBill(int64_t billId, int64_t settlementStatus)
{
    saleReturnLogic->loadSaleDetail(billId, [hooks = _ports, billId, settlementStatus] {
        if (settlementStatus == 2) {
            if (hooks.openReturnAllView)
                hooks.openReturnAllView();
        } else if (hooks.openReturnPage) {
            hooks.openReturnPage(billId);
        }
    });
}

void SaleListDetailLogic::createSuc(int64_t billId)
{
    selectedIndex = -1;
    loadData(billId, true);
}
