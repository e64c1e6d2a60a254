// Finishing a sale at the cashier: the checks, the hand-over to the collect step and what follows
// a saved (and, for scan pay, confirmed) sale.
#include "api_center/api/sale_api.h"
#include "common/utils/check.h"
#include "common/helper_center/helper.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"
#include "ui/base/base_helper.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/setting/language/imodel/i18n_text.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QLocale>

#include <cmath>

namespace {

bool finishIsZero(double x) { return std::abs(x) <= INumber::kTolerance; }

} // namespace

bool CashierLogic::checkSale(const QString &where)
{
    sale.update([](Sale &s) { s.base.bill_date = IDateTime::commonFormatDateTime(QString(), IDateFormat::y_mo_d); });
    if (sale().items.isEmpty()) {
        IToast::showToast(QStringLiteral("请选择商品"));
        return false;
    }
    if (where.isEmpty())
        return true;
    QStringList shortRows;
    for (const SaleItem &l : sale().items)
        if (l.is_show_stock_tip)
            shortRows << l.product_name + QLatin1Char(' ') + l.spec_detail_names;
    if (!shortRows.isEmpty()) {
        _alert(QStringLiteral("温馨提示"), shortRows.join(QLatin1Char('\n')), nullptr, QStringLiteral("知道了"), true,
               QStringLiteral("以下商品库存不足，请调整"));
        return false;
    }
    if (sale().base.total_amt < -INumber::kTolerance) {
        IToast::showToast(QStringLiteral("收款金额不可以小于0！"));
        return false;
    }
    return true;
}

void CashierLogic::gotoCollectMoney(const std::optional<QString> &payAuthCode, bool showCollectView)
{
    CollectMoneyLogic *c = collectMoneyLogic;
    // Collected and not yet cleared for the next sale, or a save or payment still under way: a
    // key, a tap or a scanned code must not post the same cart again.
    if (_saleDone || c->isBusy()) {
        MineLogUtil::log(_saleDone ? QStringLiteral("本单已收款，等待开始下一单") : QStringLiteral("收款处理中，忽略再次收款"));
        return;
    }
    // A second 收款 while the collect view is up (two taps before the walk-in customer is known)
    // would stack a second view over the same sale: two collections, two bills.
    if (c->isShowCollectView) {
        MineLogUtil::log(QStringLiteral("收款界面已打开，忽略再次收款"));
        return;
    }
    if (!checkSale(QStringLiteral("collect")))
        return;
    c->isSettle = false;
    c->initSale(Sale::fromJson(sale().toJson()));
    CollectMoneyType way = CollectMoneyType::scan;
    if (finishIsZero(c->totalAmt())) {
        way = CollectMoneyType::cash;
        showCollectView = false;
    }
    c->memberBalance = company().prepaid_amt;
    c->prepareCollect();
    const auto finished = CallContext::guard(this, [this] {
        // Only a confirmed collection closes the view; an unconfirmed one leaves it for another try.
        // The view may have opened after a collection begun without it (a code scanned at the home
        // left unconfirmed, then queried again from the view): it closes all the same.
        const ScanPayPhase phase = collectMoneyLogic->scanPayPhase();
        const bool confirmed = collectMoneyLogic->isSaved && (phase == ScanPayPhase::idle || phase == ScanPayPhase::paid);
        if (confirmed && _ports.closeTopPage && collectMoneyLogic->isShowCollectView)
            _ports.closeTopPage();
        _handleCollectMoneyResult();
        collectMoneyLogic->isSubmitting = false;
        _refresh();
    });
    c->collectFinishCallBack = finished;
    c->scanPayFailCallBack = CallContext::guard(this, [this] { _speak(false); });
    if (showCollectView) {
        _showCollectView();
        return;
    }
    c->isShowCollectView = false;
    if (way == CollectMoneyType::scan)
        c->payAuthCode = payAuthCode.value_or(QString());
    c->confirmCashier(way);
}

void CashierLogic::_showCollectView()
{
    collectMoneyLogic->collectViewOpened();
    auto closed = CallContext::guard(this, [this] { collectMoneyLogic->collectViewClosed(); });
    if (_ports.openCollectView)
        _ports.openCollectView(collectMoneyLogic, std::move(closed));
}

void CashierLogic::_handleCollectMoneyResult()
{
    CollectMoneyLogic *c = collectMoneyLogic;
    if (!c->isSaved)
        return;
    // A scan payment the cloud has not confirmed is no success: the bill stays for another query
    // or another way, and nothing is spoken, opened or printed.
    const ScanPayPhase phase = c->scanPayPhase();
    if (phase != ScanPayPhase::idle && phase != ScanPayPhase::paid)
        return;
    _saleDone = true; // until initSaleDetail starts the next sale
    const CashierPorts &hooks = _ports;
    if (hooks.hideAiBalance)
        hooks.hideAiBalance();
    if (hooks.showSuccessView)
        hooks.showSuccessView(c->isShowOweRecord() ? QStringLiteral("保存成功") : QString());
    _speak(true);
    openCashDrawer(true);
    // Saved without an id in the answer: there is no bill to fetch for the receipt.
    if (c->billId != 0)
        _todoPrint(c->billId);
    Helper::delayed(
        this, [this] {
            _refreshSaleList();
            initSaleDetail();
        },
        1.0);
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::cashDeskCheckoutSuccess);
}

QString CashierLogic::speechAmount(double amount)
{
    QString text = QString::number(amount, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString CashierLogic::speechText(bool success) const
{
    if (!FuncSettingCenter::isOpenReceiptVoice())
        return QString();
    if (!success)
        return QStringLiteral("请确认顾客支付是否成功");
    const CollectMoneyLogic *c = collectMoneyLogic;
    const SaleBase &b = c->sale().base;
    QString label;
    double amount = b.bill_pay_amt;
    // A sale on credit takes no money, whatever way was confirmed before it.
    const CollectMoneyType way = b.is_credit == 1 ? CollectMoneyType::owe : c->curCollectMoneyType;
    switch (way) {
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
    return label + speechAmount(amount) + QStringLiteral("元");
}

void CashierLogic::_speak(bool success)
{
    const QString text = speechText(success);
    if (!text.isEmpty() && _ports.speak)
        _ports.speak(text);
}

void CashierLogic::openCashDrawer(bool afterSale)
{
    const CashierPorts &hooks = _ports;
    if (!hooks.cashDrawerCommand)
        return;
    if (!afterSale) {
        hooks.cashDrawerCommand(true);
        return;
    }
    const CollectMoneyLogic *c = collectMoneyLogic;
    // A credit sale takes no money: no drawer, whatever way was confirmed before it.
    if (c->curCollectMoneyType == CollectMoneyType::owe || c->sale().base.is_credit == 1)
        return;
    bool open = c->curCollectMoneyType == CollectMoneyType::cash;
    if (c->curCollectMoneyType == CollectMoneyType::compose)
        for (const ComposePayWay &w : c->composePayWays())
            if (w.collectMoneyType == CollectMoneyType::cash)
                open = w.checked;
    if (open)
        hooks.cashDrawerCommand(false);
}

void CashierLogic::_todoPrint(int64_t billId)
{
    const CashierPorts &hooks = _ports;
    if (!hooks.isAutoPrint || !hooks.isAutoPrint())
        return;
    SaleApi::fetchSaleDetail(
        this, billId, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &result) {
            const Sale saved = Sale::fromJson(result, WhatJson::response);
            if (_ports.ticketPrint)
                _ports.ticketPrint(saved);
        });
}

void CashierLogic::_refreshSaleList()
{
    if (_ports.salesChanged)
        _ports.salesChanged();
    if (_ports.loadHomeSaleValue)
        _ports.loadHomeSaleValue();
}

void CashierLogic::_tellMaybeSavedFromEarlierRun()
{
    if (_toldMaybeSaved || !collectMoneyLogic || !collectMoneyLogic->mayBeSavedFromEarlierRun())
        return;
    _toldMaybeSaved = true;
    MineLogUtil::log(QStringLiteral("上次运行时有单据未收到云端应答，单据可能已保存"));
    IToast::showToast(iTr(QStringLiteral("未收到云端应答，单据可能已保存，请先到「订单」中查看")), 5);
}
