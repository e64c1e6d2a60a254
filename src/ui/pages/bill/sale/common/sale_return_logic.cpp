#include "ui/pages/bill/sale/common/sale_return_logic.h"

#include "api_center/api/acct_api.h"
#include "api_center/api/sale_api.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/base_helper.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/bill/sale/common/sale_bill_ports.h"
#include "ui/pages/other/growing_io/growing_io_center.h"

#include <QPointer>
#include <cmath>

namespace {

bool returnIsZero(double x) { return std::abs(x) <= INumber::kTolerance; }
double returnRound(int digits, double x) { return INumber::toDoubleFromDoubleNumber(digits, x); }

ReturnPayWay returnWay(CollectMoneyType type, const char *title, const Acct *acct)
{
    ReturnPayWay w;
    w.type = type;
    w.title = QString::fromUtf8(title);
    w.acctId = acct ? acct->account_id : 0;
    w.acctName = acct ? acct->account_name : QString();
    return w;
}

bool returnIsStoredValueOnly(const Sale &s)
{
    return s.pay_records.isEmpty() && s.base.prepaid_amt > INumber::kTolerance;
}

} // namespace

SaleReturnLogic::SaleReturnLogic(SaleBillPorts ports, QObject *parent) : BaseController(parent), _ports(std::move(ports))
{
    sale.set(Sale::fromJson(Json::object()));
}

SaleReturnLogic::~SaleReturnLogic() = default;

void SaleReturnLogic::initConstant() { MineLogUtil::log(QStringLiteral("SaleReturnLogic")); }

void SaleReturnLogic::loadSaleDetail(int64_t saleId, std::function<void()> onLoaded)
{
    _initAccts();
    IToast::showLoading();
    SaleApi::fetchSaleDetail(
        this, saleId,
        [](BackCode, const QString &msg) {
            LoadingManager::dismissLoading(); // also when the message is empty
            IToast::showToast(msg);
        },
        [this, onLoaded](BackCode, const QString &, const Json &result) {
            Sale s = Sale::fromJson(result, WhatJson::response);
            s.base.bind_sale_id = s.base.id;
            s.base.refund_reason_type = -1;
            returnPayWay = ReturnPayWay{};
            otherAmt = s.base.express_amt;
            const bool owe = s.base.settlement_status == 2;
            for (SaleItem &line : s.items) {
                line.origin_qty = line.qty;
                if (!owe)
                    line.qty = 0;
            }
            // Each return starts afresh: a settled sale does not inherit the last one's choice.
            isCheckOtherAmt = owe;
            sale.set(s);
            const auto sums = _doCalculateBillAmount();
            sale.update([&sums](Sale &x) { x.base.bill_amt = sums.first; });
            changeTotalAmt();
            emit rebuild();
            if (onLoaded)
                onLoaded();
            LoadingManager::dismiss();
            const QString subject = QString::number(s.base.bind_sale_id);
            _maybeSaved.useSubject(subject);
            // A return of this sale that an earlier run sent got no answer: told once.
            if (_maybeSaved.isLeftFromEarlierRun() && !_toldFromEarlierRun.contains(subject)) {
                _toldFromEarlierRun.insert(subject);
                IToast::showToast(_maybeSaved.text(), 5);
            }
        });
}

void SaleReturnLogic::_initAccts()
{
    AcctApi::queryPayeeAccts(
        this, 0, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &result) {
            Json list = result.is_object() && result.contains("list") ? result.at("list") : Json::array();
            if (!list.is_array())
                list = Json::array();
            for (const Json &element : list) {
                if (!element.is_object())
                    continue;
                const Acct a = Acct::fromJson(element);
                MineLogUtil::log(QStringLiteral("element------") + QString::fromStdString(element.dump()));
                if (a.account_name == QStringLiteral("现金"))
                    cashAcct = a;
                else if (a.account_type == 2)
                    scanAcct = a;
                else if (a.account_name == QStringLiteral("微信"))
                    wechatAcct = a;
                else if (a.account_name == QStringLiteral("支付宝"))
                    alipayAcct = a;
            }
            _initReturnPayWay();
            emit rebuild();
        });
}

void SaleReturnLogic::_initReturnPayWay()
{
    returnPayWays = {
        returnWay(CollectMoneyType::scan, "原路返回（扫码收款）", &scanAcct),
        returnWay(CollectMoneyType::cash, "现金退款", &cashAcct),
        returnWay(CollectMoneyType::wechat, "微信转账", &wechatAcct),
        returnWay(CollectMoneyType::alipay, "支付宝转账", &alipayAcct),
        returnWay(CollectMoneyType::balance, "原路返回（储值收款）", nullptr),
    };
}

QList<ReturnPayWay> SaleReturnLogic::layoutReturnPayWays()
{
    const QList<ReturnPayWay> ways = offeredReturnPayWays();
    // The only way back is chosen without a tap; the header keeps its loaded account.
    if (returnIsStoredValueOnly(sale()) && !ways.isEmpty())
        returnPayWay.type = CollectMoneyType::balance;
    return ways;
}

QList<ReturnPayWay> SaleReturnLogic::offeredReturnPayWays() const
{
    QList<ReturnPayWay> out;
    const bool storedOnly = returnIsStoredValueOnly(sale());
    const bool scan = !isComposePay() && isOnlyScanPay();
    for (const ReturnPayWay &w : returnPayWays) {
        if (storedOnly) {
            if (w.type == CollectMoneyType::balance)
                out.append(w);
            continue;
        }
        if (w.type == CollectMoneyType::balance || (w.type == CollectMoneyType::scan && !scan))
            continue;
        out.append(w);
    }
    return out;
}

bool SaleReturnLogic::isOweAllSale() const { return sale().base.settlement_status == 2; }

bool SaleReturnLogic::isOnlyScanPay() const
{
    const Sale &s = sale();
    return s.pay_records.size() == 1 && returnIsZero(s.base.prepaid_amt) &&
           s.pay_records.first().acct_id == scanAcct.account_id;
}

bool SaleReturnLogic::isComposePay() const
{
    const Sale &s = sale();
    return s.pay_records.size() >= 2 || (!s.pay_records.isEmpty() && s.base.prepaid_amt > INumber::kTolerance);
}

int SaleReturnLogic::prcFloatNum() const { return int(sale().base.price_float_num); }

// ---- editing ----

void SaleReturnLogic::toChangeProductQty(int index, OperationType type, std::optional<double> qty)
{
    if (index < 0 || index >= sale().items.size())
        return;
    const SaleItem &line = sale().items[index];
    double next = line.qty;
    if (type == OperationType::add)
        next += 1;
    else if (type == OperationType::min)
        next -= 1;
    else
        next = qty.value_or(0.0);
    if (next - line.origin_qty > INumber::kTolerance) {
        next = line.origin_qty;
        IToast::showToast(QStringLiteral("退货数量不能大于可退数量"));
    }
    if (next < -INumber::kTolerance)
        next = 0;
    sale.update([index, next](Sale &s) { s.items[index].qty = next; });
    const auto sums = _doCalculateBillAmount();
    sale.update([&sums](Sale &s) { s.base.bill_amt = sums.first; });
    changeTotalAmt();
    MineLogUtil::log(QStringLiteral("toChangeProductQty: ") + QString::number(index) + QLatin1Char(' ') + enumText(type) +
                     QLatin1Char(' ') + QString::number(next));
    MineLogUtil::log(QStringLiteral("sale.value.base.bill_amt: ") + QString::number(sums.first));
    emit rebuild();
}

void SaleReturnLogic::setFullQty()
{
    sale.update([](Sale &s) {
        for (SaleItem &line : s.items)
            line.qty = line.origin_qty;
    });
    const auto sums = _doCalculateBillAmount();
    sale.update([&sums](Sale &s) { s.base.bill_amt = sums.first; });
    changeTotalAmt();
    emit rebuild();
}

std::pair<double, double> SaleReturnLogic::_doCalculateBillAmount()
{
    double amt = 0;
    double qty = 0;
    sale.update([&](Sale &s) {
        for (SaleItem &line : s.items) {
            line.amt = returnRound(2, line.qty * line.refund_prc);
            amt = INumber::toDoubleFromCalcDoubles(QStringLiteral("+"), amt, line.amt);
            qty = INumber::toDoubleFromCalcDoubles(QStringLiteral("+"), qty, line.qty);
        }
    });
    MineLogUtil::log(QStringLiteral("doCalculateBillAmount: ") + QString::number(amt) + QLatin1Char(' ') + QString::number(qty));
    return {amt, qty};
}

void SaleReturnLogic::changeTotalAmt()
{
    const bool withOther = isCheckOtherAmt();
    const double other = otherAmt;
    sale.update([withOther, other](Sale &s) {
        s.base.express_amt = withOther ? other : 0.0;
        s.base.total_amt = INumber::toDoubleFromCalcDoubles(QStringLiteral("+"), s.base.express_amt, s.base.bill_amt);
    });
}

void SaleReturnLogic::checkOtherAmt()
{
    isCheckOtherAmt = !isCheckOtherAmt();
    changeTotalAmt();
    emit rebuild();
}

void SaleReturnLogic::checkReturnReason(int slot)
{
    sale.update([slot](Sale &s) { s.base.refund_reason_type = slot + 1; });
    emit rebuild();
}

void SaleReturnLogic::gotoInputRemark()
{
    const auto &hooks = _ports;
    if (!hooks.inputRemark)
        return;
    QPointer<SaleReturnLogic> self(this);
    hooks.inputRemark(sale().base.refund_reason_remark, QStringLiteral("其他原因"), 50, [self](const QString &text) {
        if (!self)
            return;
        self->sale.update([&text](Sale &s) { s.base.refund_reason_remark = text; });
        emit self->rebuild();
    });
}

void SaleReturnLogic::setReasonRemark(const QString &remark)
{
    sale.update([&remark](Sale &s) { s.base.refund_reason_remark = remark.trimmed(); });
}

void SaleReturnLogic::checkReturnWay(const ReturnPayWay &way)
{
    if (way.type == returnPayWay.type)
        return;
    returnPayWay = way;
    sale.update([&way](Sale &s) {
        s.base.acct_id = way.acctId;
        s.base.acct_name = way.acctName;
    });
    emit rebuild();
}

// ---- the bill ----

Sale SaleReturnLogic::installReturnData() const
{
    Sale r = Sale::fromJson(sale().toJson());
    const int qtyDigits = int(r.base.qty_float_num);
    QList<SaleItem> lines;
    for (SaleItem line : r.items) {
        if (returnIsZero(line.qty))
            continue;
        line.oprc = line.prc = returnRound(8, line.refund_prc);
        line.trust_column = QStringLiteral("DISC");
        line.qty = -returnRound(qtyDigits, line.qty);
        line.amt = -line.amt;
        line.activity_detail.reset();
        lines.append(line);
    }
    r.items = lines;
    SaleBase &b = r.base;
    b.type = QStringLiteral("RETURN");
    b.id = 0;
    b.code = QString();
    b.remark = QString();
    b.create_at = QString();
    b.bill_date = IDateTime::commonFormatDateTime();
    b.activity_amt = b.preferential_amt = b.small_change_amt = b.deduction_amt = 0.0;
    b.bill_amt = -b.bill_amt;
    b.disc_amt = b.bill_amt;
    b.disc = 1.0;
    b.express_amt = -b.express_amt;
    b.total_amt = INumber::toDoubleFromCalcDoubles(QStringLiteral("+"), b.bill_amt, b.express_amt);
    b.prepaid_amt = returnPayWay.type == CollectMoneyType::balance ? b.total_amt : 0.0;
    b.bill_pay_amt = INumber::toDoubleFromCalcDoubles(QStringLiteral("-"), b.total_amt, b.prepaid_amt);
    if (b.refund_reason_type == 5)
        b.refund_reason_remark = b.refund_reason_remark.isEmpty()
                                     ? QStringLiteral("其他原因")
                                     : QStringLiteral("其他原因（") + b.refund_reason_remark + QStringLiteral("）");
    if (b.settlement_status == 2) {
        b.prepaid_amt = 0.0;
        b.bill_pay_amt = 0.0;
        b.acct_id = 0;
        b.acct_name = QString();
    }
    r.pay_records.clear();
    return r;
}

void SaleReturnLogic::confirmReturn()
{
    if (_saving.isPending())
        return; // one return, one bill
    const Sale bill = installReturnData();
    if (bill.items.isEmpty()) {
        IToast::showToast(QStringLiteral("退货数量不能全部为0，请确认退货信息"));
        return;
    }
    if (bill.base.refund_reason_type < 0) {
        IToast::showToast(QStringLiteral("请选择退款原因"));
        return;
    }
    if (returnPayWay.type == CollectMoneyType::none && !isOweAllSale()) {
        IToast::showToast(QStringLiteral("请选择退款方式"));
        return;
    }
    const bool byScan = returnPayWay.type == CollectMoneyType::scan;
    _maybeSaved.useSubject(QString::number(bill.base.bind_sale_id)); // each sold bill has its own outcome
    const auto send = CallContext::guard(this, [this, bill, byScan] { _postReturn(bill, byScan); });
    _maybeSaved.post(
        [confirm = _ports.confirm](const QString &title, const QString &message, std::function<void()> yes) {
            if (confirm)
                confirm(title, message, std::move(yes));
        },
        send);
}

void SaleReturnLogic::_postReturn(const Sale &bill, bool byScan)
{
    if (_saving.isPending())
        return;
    IToast::showLoading({.message = QStringLiteral("处理中...")});
    _maybeSaved.sending();
    SaleApi::createSaleBill(
        ApiContext(this, _saving),
        [this](BackCode code, const QString &msg) {
            _maybeSaved.failed(code); // a time-out may have stored the return: the next one asks
            LoadingManager::dismissLoading(); // also when the message is empty
            IToast::showToast(msg);
        },
        bill,
        [this, byScan](BackCode, const QString &, const Json &) {
            _maybeSaved.clear();
            LoadingManager::dismiss();
            if (_ports.closeReturn)
                _ports.closeReturn();
            _refreshSaleList();
            if (byScan)
                IToast::showToast(QStringLiteral("操作成功，系统将在1~3个工作日退款到顾客账户"), 5);
            else
                IToast::showToast(QStringLiteral("退货成功"), 2);
            GrowingIOCenter::sendBuryPoint(GrowingIOEvent::orderRefundSuccess);
        },
        BillType::saleReturn);
}

void SaleReturnLogic::_refreshSaleList()
{
    emit returnSaved(sale().base.bind_sale_id);
    if (_ports.membersChanged)
        _ports.membersChanged();
}
