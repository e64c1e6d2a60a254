/*
 * Collects the money for one sale: initSale takes a copy of it, the tabs and the combined ways set
 * the amounts, and confirmCashier checks them and saves the bill. Cash, recorded, balance and
 * credit payments end with the save. A scanned code goes on to a payment request and, while that
 * is pending, to repeated queries beside a countdown. A saved but unpaid bill is remembered in
 * _kept, so a retry pays or settles it instead of saving another. isSubmitting locks out a second
 * submission, and the attempt number with _attemptOpen lets late answers and timers be recognised
 * and dropped.
 */
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/func_module/second_screen/second_screen_data.h"
#include "ui/pages/func_module/second_screen/second_screen_helper.h"

#include "api_center/api/acct_api.h"
#include "api_center/api/pay_api.h"
#include "api_center/api/sale_api.h"
#include "common/helper_center/helper.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"
#include "storage/user_storage.h"
#include "ui/base/maybe_saved_guard.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/base/ports.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "ui/pages/setting/language/imodel/i18n_text.h"

namespace {

constexpr double kCollectEps = INumber::kTolerance;

double collectRound2(double x) { return INumber::toDoubleFromDoubleNumber(2, x); }
QString collectText2(double x) { return INumber::formatDoubleNumber(2, x); }
QString collectNumText(double x) { return Check::doubleToString(x); }
// A copy of one entry of an answer's map; null when the answer is no map or lacks it.
Json collectField(const Json &map, const char *key)
{
    return map.is_object() && map.contains(key) ? map[key] : Json();
}

const QString kCollectUnconfirmedText = QStringLiteral("支付结果未确认，请查询或改用其他方式收款");
const QString kCollectMaybeSavedText = QStringLiteral("未收到云端应答，单据可能已保存，请先到「订单」中查看");

} // namespace

CollectMoneyLogic::CollectMoneyLogic(CashierPorts ports, QObject *parent)
    : BaseController(parent), _ports(std::move(ports))
{
    Ports::require("CollectMoneyLogic", {ORVANE_PORT(_ports, showScanPayWaitPopup), ORVANE_PORT(_ports, openWebPage)});
    // An empty object gives the sale the defaults of fromJson, so the amounts and lines can be
    // read before initSale has run.
    sale.set(Sale::fromJson(Json::object()));
}

CollectMoneyLogic::~CollectMoneyLogic() = default;

QString CollectMoneyLogic::maskedCode(const QString &code)
{
    // The mask below shows two leading and four trailing characters, so a code of six would appear
    // in full. Longer ones keep their middle hidden: 1234567890 becomes 12****7890.
    if (code.size() <= 6)
        return QStringLiteral("****");
    return code.left(2) + QStringLiteral("****") + code.right(4);
}

void CollectMoneyLogic::_toast(const QString &text) { IToast::showToast(iTr(text)); }

void CollectMoneyLogic::_schedule(double seconds, std::function<void()> step)
{
    // An installed scheduler takes over the delays of both the result queries and the countdown.
    // Otherwise Helper runs them, bound to this controller.
    if (_scheduler) {
        _scheduler(seconds, std::move(step));
        return;
    }
    Helper::delayed(this, std::move(step), seconds);
}

// --- loading --------------------------------------------------------------------------------

void CollectMoneyLogic::initConstant()
{
    if (!UserStorage::isLogin())
        return;
    _initOnlinePay();
    _initAccts();
}

void CollectMoneyLogic::viewWillAppear() { MineLogUtil::log(QStringLiteral("HDCollectMoneyLogic viewWillAppear")); }

void CollectMoneyLogic::refreshAccts()
{
    _initOnlinePay();
    _initAccts();
}

void CollectMoneyLogic::_initAccts()
{
    AcctApi::queryPayeeAccts(
        this, 0, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &result) {
            const Json list = Check::checkListValue(collectField(result, "list"));
            for (const Json &item : list) {
                if (!item.is_object())
                    continue;
                MineLogUtil::log(QStringLiteral("element------") + jsonText(item));
                const Acct acct = Acct::fromJson(item);
                // The order decides. The cash name is tested first, then account type 2, then the
                // other names, so an account of type 2 named 微信 becomes the scan account. When two
                // entries match the same slot, the later one is kept.
                if (acct.account_name == QStringLiteral("现金"))
                    cashAcct = acct;
                else if (acct.account_type == 2)
                    scanAcct = acct;
                else if (acct.account_name == QStringLiteral("微信"))
                    wechatAcct = acct;
                else if (acct.account_name == QStringLiteral("支付宝"))
                    alipayAcct = acct;
                else if (acct.account_name == QStringLiteral("银行卡"))
                    cardAcct = acct;
            }
            // The combined ways hold copies of the account ids and names, so they are rebuilt once
            // the accounts are known. That also replaces ways already ticked, along with their
            // amounts.
            initComposePayWay();
        });
}

void CollectMoneyLogic::_initOnlinePay()
{
    // Once a merchant has been found it is not asked for again. As long as there is none, each
    // call asks anew, which is how a fresh application gets noticed.
    if (hasMerchant())
        return;
    PayApi::queryHasMerchant(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &result) {
            if (Check::checkIntValue(collectField(result, "has_merchant")) < 1) {
                hasMerchant = false;
                // Only a shop without a merchant needs the application link, which
                // gotoApplyForScanPay opens. A failed query shows nothing here and leaves the link
                // as it was.
                PayApi::queryMerchantUrl(this, nullptr, [this](BackCode, const QString &, const Json &r) {
                    merEntryUrl = Check::checkStringValue(collectField(r, "mer_entry_url"));
                });
            } else {
                hasMerchant = true;
            }
            emit rebuild();
        });
}

// Identifies a sale by customer, total and full line contents, as in 7|35.50|[...]. A change to
// any of these makes it a different sale for the kept bill; other header fields, such as a remark,
// do not.
QString CollectMoneyLogic::_fingerprint(const Sale &s)
{
    Json items = Json::array();
    for (const SaleItem &item : s.items)
        items.push_back(item.toJson());
    return QString::number(s.base.company_id) + QLatin1Char('|') + collectText2(s.base.total_amt) + QLatin1Char('|') +
           jsonText(items);
}

void CollectMoneyLogic::prepareCollect()
{
    const Json setting = SettingStorage::getBillSetting();
    const auto pw = setting.find("payment_way");
    // Without a stored setting the way is 1, which selects tab 0. A value other than 1, 2 or 3
    // leaves the current tab as it is.
    const int64_t paymentWay = pw == setting.end() ? 1 : Check::checkIntValue(*pw);
    if (paymentWay == 1)
        currentTabIndex = 0;
    else if (paymentWay == 2)
        currentTabIndex = 1;
    else if (paymentWay == 3)
        currentTabIndex = 2;
    recordAcctIndex = -1;
    payAuthCode = QString();
    isShowComposeScan = false;
    isScanPayWaiting = false;
    isShowOweRecord = false;
    isBalancePay = false;
    // isBalancePay has just been cleared, so this sets the prepaid part to 0 and payAmt back to
    // the full total. It relies on initSale having set totalAmt for this sale.
    toSetPrepaidAmt();
    initComposePayWay();
}

void CollectMoneyLogic::initSale(const Sale &copy)
{
    const QString print = _fingerprint(copy);
    // A bill saved for a sale that has since changed must not be paid in its place, so it is
    // forgotten. While a payment attempt is open it stays, because the answers still expected
    // belong to it.
    if (_kept && _kept->fingerprint != print && !_attemptOpen) {
        MineLogUtil::log(QStringLiteral("收款的单据已变更，不再沿用已保存的单据 bill_id=") + QString::number(_kept->billId));
        _kept.reset();
        scanPayPhase = ScanPayPhase::idle;
        scanPayMessage = QString();
    }
    billId = _kept ? _kept->billId : 0;
    _finished = false; // another collection: a view still showing the finished one stays refused
    sale.set(copy);
    totalAmt = copy.base.total_amt;
    // Starts at the full total, so the difference computed next is 0 until the clerk enters
    // another amount.
    payAmt = totalAmt();
    recalculateDiffAmt();
}

// Forgets the saved bill whatever the sale looks like, where initSale does so only after a change.
// _maybeSaved keeps its state, so a post that got no answer still leads to the question before the
// next one.
void CollectMoneyLogic::dropKeptBill()
{
    if (_attemptOpen)
        _attemptOpen = false; // answers still under way belong to no collection now
    _kept.reset();
    billId = 0;
    isSaved = false;
    _repostConfirmed = false;
    scanPayPhase = ScanPayPhase::idle;
    scanPayMessage = QString();
}

// --- amounts and tabs -----------------------------------------------------------------------

void CollectMoneyLogic::recalculateDiffAmt()
{
    // Positive is change to give back, negative is what is still short: 50 tendered for 35.50
    // gives 14.50, and 30 gives -5.50. It is rounded because the subtraction can leave binary
    // fractions.
    diffAmt = collectRound2(payAmt() - totalAmt());
    MineLogUtil::log(QStringLiteral("recalculateDiffAmt payAmt=") + collectNumText(payAmt()) + QStringLiteral(" totalAmt=") +
                     collectNumText(totalAmt()) + QStringLiteral(" diffAmt=") + collectNumText(diffAmt()));
    _sendDataToSecondScreen();
}

void CollectMoneyLogic::_sendDataToSecondScreen()
{
    // The shared data has to hold the new amounts before the second screen is told to send them.
    SendDataController::updateCashierCollectViewData(payAmt(), diffAmt());
    SecondScreenHelper::instance().sendDataToSecondScreen(SecondScreenType::cashier);
    emit collectDataChanged(payAmt(), diffAmt());
}

void CollectMoneyLogic::toSetPrepaidAmt()
{
    double prepaid = 0.0;
    if (isBalancePay()) {
        // The balance covers as much as it can. For a total of 50, a balance of 80 gives 50
        // prepaid and 0 to pay; a balance of 30 gives 30 prepaid and 20 to pay.
        prepaid = memberBalance() - totalAmt() > kCollectEps ? totalAmt() : memberBalance();
        // An empty or negative balance counts as no prepayment, since a negative one would raise
        // the amount to pay above the total.
        if (prepaid <= kCollectEps)
            prepaid = 0.0;
    }
    sale.update([prepaid](Sale &s) { s.base.prepaid_amt = prepaid; });
    payAmt = totalAmt() - prepaid;
}

void CollectMoneyLogic::switchType(int tab)
{
    // A tab change frees the lock only when nothing is under way: a save or a payment still in
    // flight must not be followed by a second one.
    if (!_saving.isPending() && !_attemptOpen)
        isSubmitting = false;
    // Each switch starts again from the full total, dropping an amount typed on the previous tab.
    // On tab 3, toSetPrepaidAmt then lowers it by the part the balance covers.
    payAmt = totalAmt();
    if (tab == 3) {
        isBalancePay = true;
        toSetPrepaidAmt();
    } else {
        isBalancePay = false;
        // A prepayment left over from tab 3 would make the total check in checkCashierData refuse
        // every other single way as too much.
        sale.update([](Sale &s) { s.base.prepaid_amt = 0.0; });
    }
    currentTabIndex = tab;
    recalculateDiffAmt();
    MineLogUtil::log(QStringLiteral("switchType tab=") + QString::number(tab) + QStringLiteral(" payAmt=") +
                     collectNumText(payAmt()) + QStringLiteral(" totalAmt=") + collectNumText(totalAmt()) +
                     QStringLiteral(" prepaid_amt=") + collectNumText(sale().base.prepaid_amt));
    emit rebuild();
}

void CollectMoneyLogic::_changeSelectedTabIndex(const QString &direction)
{
    const int tab = currentTabIndex();
    const bool walkIn = sale().base.company_is_sys == 1; // no stored-value tab
    if (direction == QLatin1String("left")) {
        if (tab <= 0)
            return;
        // For the walk-in customer tab 3 is stepped over in both directions: left from 4 lands on
        // 2, and right from 2 lands on 4. At either end the key does nothing, with no wrap-around.
        switchType(tab == 4 && walkIn ? 2 : tab - 1);
    } else if (direction == QLatin1String("right")) {
        if (tab >= 4)
            return;
        switchType(tab == 2 && walkIn ? 4 : tab + 1);
    }
}

// --- combined payment -----------------------------------------------------------------------

void CollectMoneyLogic::initComposePayWay()
{
    // Builds one way with its account copied in. The online flag is 1 for the scan way only, and
    // _onlineAmountText later finds the scanned share by it.
    auto way = [](CollectMoneyType type, const char *title, const Acct &acct, int64_t online) {
        ComposePayWay w;
        w.collectMoneyType = type;
        w.title = QString::fromUtf8(title);
        w.payRecord.acct_id = acct.account_id;
        w.payRecord.acct_name = acct.account_name;
        w.payRecord.online_pay = online;
        return w;
    };
    // The stored balance is no payee account, so only a name is given. checkCashierData books its
    // amount as the prepayment, not as a payment record.
    Acct stored;
    stored.account_name = QStringLiteral("预存款");
    composePayWays.set({
        way(CollectMoneyType::scan, "扫码", scanAcct, 1),
        way(CollectMoneyType::cash, "现金", cashAcct, 0),
        way(CollectMoneyType::wechat, "微信", wechatAcct, 0),
        way(CollectMoneyType::alipay, "支付宝", alipayAcct, 0),
        way(CollectMoneyType::card, "银行卡", cardAcct, 0),
        way(CollectMoneyType::balance, "储值余额", stored, 0),
    });
}

void CollectMoneyLogic::updateComposePayWayStatus(const ComposePayWay &way)
{
    const QList<ComposePayWay> &ways = composePayWays();
    int checked = 0;
    bool tappedChecked = false;
    for (const ComposePayWay &w : ways) {
        if (!w.checked)
            continue;
        ++checked;
        tappedChecked = tappedChecked || w.collectMoneyType == way.collectMoneyType;
    }
    // Refuses a third tick only. Tapping a way that is already ticked goes through, so one of the
    // two can always be cleared.
    if (checked >= 2 && !tappedChecked) {
        IToast::showToast(QStringLiteral("最多选择两种支付方式"));
        return;
    }
    composePayWays.update([&way](QList<ComposePayWay> &list) {
        for (ComposePayWay &w : list)
            if (w.collectMoneyType == way.collectMoneyType)
                w.checked = !w.checked;
    });
    emit rebuild();
}

void CollectMoneyLogic::updateComposePayAmt(CollectMoneyType type, const std::map<CollectMoneyType, AmountFieldSink> &fields, double x)
{
    // The other ticked way gets what the typed amount leaves. For a total of 100, typing 60 leaves
    // 40; typing 120 leaves 0 instead of -20, and doComposePay then refuses both shares.
    double other = totalAmt() - x;
    if (other <= kCollectEps)
        other = 0.0;
    MineLogUtil::log(QStringLiteral("updateComposePayAmt x=") + collectNumText(x) + QStringLiteral(" other=") +
                     collectNumText(other) + QStringLiteral(" type=") + enumText(type));
    composePayWays.update([&](QList<ComposePayWay> &list) {
        for (ComposePayWay &w : list) {
            if (!w.checked) {
                // An unticked way keeps no amount, so one ticked again later does not bring back
                // an old value.
                w.payRecord.amt = 0.0;
            } else if (w.collectMoneyType == type) {
                w.payRecord.amt = collectRound2(x);
            } else {
                double value = other;
                // The balance way takes no more than the member has. If 40 remain and the balance
                // is 25, it gets 25; the two shares then add up to 85 of 100 and checkCashierData
                // refuses the payment.
                if (w.collectMoneyType == CollectMoneyType::balance && value - memberBalance() > kCollectEps)
                    value = memberBalance();
                w.payRecord.amt = collectRound2(value);
                // Only the other way's input field is rewritten. The field being typed in is left
                // alone, so its text is not reformatted under the clerk's hands.
                const auto field = fields.find(w.collectMoneyType);
                if (field != fields.end() && field->second)
                    field->second(collectText2(value));
            }
            MineLogUtil::log(enumText(w.collectMoneyType) + QStringLiteral(" checked=") +
                             (w.checked ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(" ") +
                             jsonText(w.payRecord.toJson()));
        }
    });
}

bool CollectMoneyLogic::hasOnlinePayInComposePay() const
{
    for (const ComposePayWay &w : composePayWays())
        if (w.collectMoneyType == CollectMoneyType::scan)
            return w.checked;
    return false;
}

// --- confirmations by way -------------------------------------------------------------------

void CollectMoneyLogic::doCashPay()
{
    // More than the total is fine here, as it is change. The tendered amount is not what gets
    // saved: checkCashierData books totalAmt for cash, so 50 given for 35.50 is booked as 35.50.
    if (totalAmt() - payAmt() > kCollectEps) {
        _toast(QStringLiteral("实收金额不能小于应收金额"));
        return;
    }
    confirmCashier(CollectMoneyType::cash);
}

void CollectMoneyLogic::doPayRecord()
{
    // A chosen account goes on; only "none chosen" is refused.
    static const CollectMoneyType byIndex[] = {CollectMoneyType::wechat, CollectMoneyType::alipay, CollectMoneyType::card};
    const int index = recordAcctIndex();
    if (index < 0 || index > 2) {
        _toast(QStringLiteral("请选择收款账户"));
        return;
    }
    confirmCashier(byIndex[index]);
}

// Accepts only a balance that covers the whole total. The prepaid amount itself must already be in
// the sale, put there by toSetPrepaidAmt, because checkCashierData sets none for this way.
void CollectMoneyLogic::doBalancePay()
{
    if (totalAmt() - memberBalance() > kCollectEps) {
        _toast(QStringLiteral("储值金额无法完全抵扣应收金额，请使用组合收款"));
        return;
    }
    confirmCashier(CollectMoneyType::balance);
}

void CollectMoneyLogic::doOweRecord() { confirmCashier(CollectMoneyType::owe); }

void CollectMoneyLogic::doComposePay()
{
    bool online = false;
    int checked = 0;
    // Each ticked way is tested by itself and the first one that fails ends the attempt with its
    // message. Whether the shares add up to the total is left to checkCashierData.
    for (const ComposePayWay &w : composePayWays()) {
        MineLogUtil::log(QStringLiteral("doComposePay ") + enumText(w.collectMoneyType) + QStringLiteral(" checked=") +
                         (w.checked ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(" amt=") +
                         collectNumText(w.payRecord.amt));
        if (!w.checked)
            continue;
        ++checked;
        if (w.collectMoneyType == CollectMoneyType::scan)
            online = true;
        const double amt = w.payRecord.amt;
        if (w.collectMoneyType == CollectMoneyType::balance && amt - memberBalance() > kCollectEps) {
            _toast(QStringLiteral("储值支付金额不能大于可用余额"));
            return;
        }
        if (amt <= kCollectEps) {
            _toast(w.title + QStringLiteral("支付金额不能为0"));
            return;
        }
        if (amt - totalAmt() > kCollectEps) {
            _toast(w.title + QStringLiteral("支付金额不能大于应收金额"));
            return;
        }
    }
    if (checked != 2) {
        _toast(QStringLiteral("请选择2种支付方式"));
        return;
    }
    if (online) {
        // Nothing is submitted yet. This flag makes scanCodeCallBack confirm the next valid code
        // as a combined payment, not as a scan payment of the whole bill.
        isShowComposeScan = true; // the customer's code is awaited
        emit rebuild();
        return;
    }
    confirmCashier(CollectMoneyType::compose);
}

// --- keys and scanner -----------------------------------------------------------------------

void CollectMoneyLogic::hotkeyCallBack(Hotkey key)
{
    switch (key) {
    case Hotkey::esc:
        emit closeCollectViewRequested();
        return;
    case Hotkey::arrowLeft:
        _changeSelectedTabIndex(QStringLiteral("left"));
        return;
    case Hotkey::arrowRight:
        _changeSelectedTabIndex(QStringLiteral("right"));
        return;
    default:
        return;
    }
}

void CollectMoneyLogic::scanCodeCallBack(const QString &code)
{
    MineLogUtil::log(QStringLiteral("collect scanCodeCallBack: ") + maskedCode(code));
    if (!Check::isAvailablePayBarcode(code)) {
        IToast::showToast(QStringLiteral("支付码不正确，请重新扫码"));
        return;
    }
    // Has to be stored before the confirmation, because checkCashierData validates it and the
    // payment request reads it. A malformed code was refused above and leaves the previous one in
    // place.
    payAuthCode = code;
    confirmCashier(isShowComposeScan() ? CollectMoneyType::compose : CollectMoneyType::scan);
}

// --- checking -------------------------------------------------------------------------------

bool CollectMoneyLogic::checkCashierData(CollectMoneyType type)
{
    // Works on a copy that done writes back on every exit, refusals included. A refused check
    // therefore still leaves the sale with the payment fields worked out so far.
    Sale s = sale();
    const auto done = [this, &s](bool ok, const QString &message = QString()) {
        sale.set(s);
        if (!message.isEmpty())
            _toast(message);
        return ok;
    };
    // Credit mark and payment records are cleared first, so nothing from an earlier attempt made
    // another way reaches the cloud.
    s.base.is_credit = 0;
    s.pay_records.clear();
    if (s.items.isEmpty())
        return done(false, QStringLiteral("请先添加商品"));
    if (s.base.company_id <= 0)
        return done(false, QStringLiteral("客户id不能为0"));

    bool online = false;
    switch (type) {
    case CollectMoneyType::compose: {
        double sum = 0.0;
        s.base.prepaid_amt = 0.0;
        for (const ComposePayWay &w : composePayWays()) {
            if (!w.checked)
                continue;
            MineLogUtil::log(enumText(w.collectMoneyType) + QStringLiteral("   ") + jsonText(w.payRecord.toJson()));
            if (w.collectMoneyType == CollectMoneyType::balance) {
                // The balance share becomes the prepayment and gets no payment record. For a total
                // of 100 with 60 in cash and 40 from the balance there is one record of 60,
                // bill_pay_amt is 60 and prepaid_amt is 40.
                s.base.prepaid_amt = w.payRecord.amt;
                continue;
            }
            s.pay_records.append(w.payRecord);
            sum += w.payRecord.amt;
            online = online || w.collectMoneyType == CollectMoneyType::scan;
        }
        s.base.bill_pay_amt = sum;
        // With several ways the accounts stand in the payment records, so the bill itself names
        // none.
        s.base.acct_id = 0;
        // From this payment's ways alone, never from an earlier attempt.
        s.base.online_pay = online ? 1 : 0;
        break;
    }
    case CollectMoneyType::owe:
        s.base.bill_pay_amt = 0.0;
        s.base.acct_id = 0;
        s.pay_records.clear();
        s.base.prepaid_amt = 0.0;
        s.base.is_credit = 1;
        s.base.online_pay = 0;
        // A credit sale is its own way: no drawer, no cash voice after it.
        curCollectMoneyType = CollectMoneyType::owe;
        // Leaves before the total check at the end, which a credit sale with nothing paid would
        // fail.
        return done(true);
    case CollectMoneyType::balance:
        // The prepaid amount set earlier has to cover the total by itself, or the check at the end
        // refuses the payment.
        s.base.bill_pay_amt = 0.0;
        break;
    case CollectMoneyType::scan:
    case CollectMoneyType::cash:
    case CollectMoneyType::wechat:
    case CollectMoneyType::alipay:
    case CollectMoneyType::card:
        s.base.bill_pay_amt = totalAmt();
        break;
    case CollectMoneyType::none:
        return done(false);
    }
    if (type != CollectMoneyType::compose) {
        switch (type) {
        case CollectMoneyType::scan: s.base.acct_id = scanAcct.account_id; break;
        case CollectMoneyType::cash: s.base.acct_id = cashAcct.account_id; break;
        case CollectMoneyType::wechat: s.base.acct_id = wechatAcct.account_id; break;
        case CollectMoneyType::alipay: s.base.acct_id = alipayAcct.account_id; break;
        case CollectMoneyType::card: s.base.acct_id = cardAcct.account_id; break;
        default: s.base.acct_id = 0; break;
        }
        online = type == CollectMoneyType::scan;
        s.base.online_pay = online ? 1 : 0;
    }

    // These conditions are tested before the bill is saved, so a missing merchant or account, a
    // bad code or a zero amount does not leave a saved bill that cannot be paid.
    if (online) {
        if (!hasMerchant())
            return done(false, QStringLiteral("在线账户未开通"));
        if (scanAcct.account_id < 1)
            return done(false, QStringLiteral("在线账户id为0，请先检查在线账户状态"));
        if (!Check::isAvailablePayBarcode(payAuthCode))
            return done(false, QStringLiteral("无效的支付码，请重新扫码"));
        if (s.base.bill_pay_amt <= kCollectEps)
            return done(false, QStringLiteral("在线支付金额需要大于0"));
    }
    curCollectMoneyType = type;
    // Payment and prepayment together must equal the total within the tolerance. A total of 100
    // with 60 paid and 25 prepaid leaves 15 and is refused; with 40 prepaid it leaves 0 and
    // passes.
    const double d = s.base.total_amt - s.base.bill_pay_amt - s.base.prepaid_amt;
    if (d > kCollectEps)
        return done(false, QStringLiteral("实收金额不能小于应收金额"));
    if (d < -kCollectEps)
        return done(false, QStringLiteral("实收金额不能大于应收金额"));
    return done(true);
}

// --- submitting -----------------------------------------------------------------------------

namespace {

// What a submission asks to be paid, to tell a retry of the same payment from another one.
QString collectPaymentKey(CollectMoneyType type, const Sale &s)
{
    // The records are part of the key because two combined payments can have equal sums but
    // different ways or accounts. The scanned code is left out, so a retry with a fresh code still
    // counts as the same payment.
    Json records = Json::array();
    for (const PayRecord &p : s.pay_records)
        records.push_back(p.toJson());
    return enumName(type) + QLatin1Char('|') + collectText2(s.base.bill_pay_amt) + QLatin1Char('|') +
           collectText2(s.base.prepaid_amt) + QLatin1Char('|') + QString::number(s.base.acct_id) + QLatin1Char('|') +
           jsonText(records);
}

bool collectIsOnline(CollectMoneyType type, bool composeOnline)
{
    return type == CollectMoneyType::scan || (type == CollectMoneyType::compose && composeOnline);
}

} // namespace

void CollectMoneyLogic::confirmCashier(CollectMoneyType type)
{
    if (_finished) {
        // A tap or a key on a view that is closing after the sale was done: the sale is saved.
        MineLogUtil::log(QStringLiteral("收款已完成，忽略再次确认"));
        return;
    }
    if (!checkCashierData(type) || isSubmitting)
        return;
    // An earlier post got no answer and no saved bill is known, so another post could create a
    // duplicate. A kept bill or a settlement works on an existing bill and needs no question.
    if (_maybeSaved.isOpen() && !_kept && !isSettle && !_repostConfirmed) {
        _askBeforeRepost(type);
        return;
    }
    isSubmitting = true;
    isSaved = false;
    if (_kept) {
        // The kept bill is only paid again when it is the same online payment and the cloud gave a
        // pay code for it. A change from scan to cash, or another split of the shares, goes to the
        // settlement below.
        const bool online = collectIsOnline(type, hasOnlinePayInComposePay());
        const bool samePayment = _kept->paymentKey == collectPaymentKey(type, sale());
        if (online && samePayment && !_kept->payCode.isEmpty()) {
            // The bill is saved already: pay it again, never save a second one.
            MineLogUtil::log(QStringLiteral("重新支付已保存的单据 bill_id=") + QString::number(_kept->billId));
            billId = _kept->billId;
            // Uses the bill's own pay code and amount with the code just scanned, since the
            // customer's earlier one may no longer be accepted.
            _requestScanCashier(_kept->payCode, payAuthCode, _kept->onlineAmount);
            return;
        }
        // Another payment of the saved bill: settle that bill with it.
        MineLogUtil::log(QStringLiteral("以新的收款方式结算已保存的单据 bill_id=") + QString::number(_kept->billId));
        // updateSaleSettle sends the sale as it stands, so it needs the id of the saved bill to
        // settle that one.
        sale.update([id = _kept->billId](Sale &s) { s.base.id = id; });
        updateSaleSettle(type);
        return;
    }
    if (isSettle)
        updateSaleSettle(type);
    else
        cashierNewSale(type);
}

void CollectMoneyLogic::cashierNewSale(CollectMoneyType type)
{
    _repostConfirmed = false; // one confirmation, one post
    if (_saving.isPending())
        return;
    // The bill belongs to the day it is posted on, not the day its collection began (a view
    // opened before midnight and paid after it).
    sale.update([](Sale &s) { s.base.bill_date = IDateTime::commonFormatDateTime(QString(), IDateFormat::y_mo_d); });
    // Noted before the request leaves, so that the failure handler can tell a post that certainly
    // failed from one whose outcome is unknown.
    _maybeSaved.sending();
    IToast::showLoading({.enable = false, .message = iTr(QStringLiteral("正在保存单据...."))});
    SaleApi::createSaleBill(
        ApiContext(this, _saving),
        [this](BackCode code, const QString &msg) {
            if (_maybeSaved.failed(code))
                _saveUndecided(msg);
            else
                _saveFailed(msg);
        },
        sale(), [this, type](BackCode, const QString &, const Json &result) { _afterSaved(type, result); });
}

void CollectMoneyLogic::_saveUndecided(const QString &why)
{
    // The request may have reached the cloud: the sale stays, and posting it again is the
    // clerk's choice after a look at the orders.
    MineLogUtil::log(QStringLiteral("保存单据没有收到应答，单据可能已保存: ") + why);
    IToast::showToast(iTr(kCollectMaybeSavedText));
    // The clerk may try again, but the next confirmation of a new sale finds _maybeSaved still
    // open and goes through _askBeforeRepost first.
    isSubmitting = false;
}

void CollectMoneyLogic::_askBeforeRepost(CollectMoneyType type)
{
    MineLogUtil::log(QStringLiteral("上次收款没有收到云端应答，收款前先询问"));
    const CashierPorts &hooks = _ports;
    // Without an alert there is no way to get a confirmation, so the clerk only sees the words and
    // nothing is posted.
    if (!hooks.showAlert) {
        _toast(kCollectMaybeSavedText);
        return;
    }
    CashierAlert a;
    a.title = iTr(QStringLiteral("单据可能已保存"));
    a.message = iTr(QStringLiteral("上次收款没有收到云端应答，这笔单据可能已经保存。请先到「订单」中查看，确认没有这笔单据再收款，否则会重复开单。"));
    a.confirmText = iTr(QStringLiteral("仍然收款"));
    a.onConfirm = CallContext::guard(this, [this, type] {
        MineLogUtil::log(QStringLiteral("收银员确认再次提交可能已保存的单据"));
        // Set before confirmCashier is called again, or that would ask the same question once
        // more. The whole check is repeated, because the sale or the amounts may have changed
        // while the alert was open.
        _repostConfirmed = true;
        confirmCashier(type);
    });
    hooks.showAlert(a);
}

// Settles a bill that already has an id, given by confirmCashier for a kept bill or carried by the
// sale when isSettle is set. It creates no new bill, so it does not mark _maybeSaved as the first
// save does.
void CollectMoneyLogic::updateSaleSettle(CollectMoneyType type)
{
    IToast::showLoading({.enable = false, .message = iTr(QStringLiteral("正在保存单据...."))});
    SaleApi::updateSaleSettle(
        ApiContext(this, _saving), sale(), [this](BackCode, const QString &msg) { _saveFailed(msg); },
        [this, type](BackCode, const QString &, const Json &result) { _afterSaved(type, result); });
}

void CollectMoneyLogic::_saveFailed(const QString &msg)
{
    // The toast replaces the save overlay; an empty message shows none, and the overlay goes
    // when its own time runs out.
    IToast::showToast(msg);
    // Nothing was completed, so the lock is released and the clerk can confirm again, with the
    // same way or another.
    isSubmitting = false;
}

QString CollectMoneyLogic::_onlineAmountText(CollectMoneyType type) const
{
    const Sale &s = sale();
    if (type == CollectMoneyType::compose) {
        // Only the scanned share is charged online: with 60 by scan and 40 in cash this gives
        // "60.00".
        for (const PayRecord &p : s.pay_records)
            if (p.online_pay == 1)
                return collectText2(p.amt);
        return collectText2(0.0);
    }
    // What the bill was saved with, not the tendered amount of another tab.
    return collectText2(s.base.bill_pay_amt);
}

void CollectMoneyLogic::_afterSaved(CollectMoneyType type, const Json &result)
{
    int64_t id = Check::checkIntValue(collectField(result, "id"));
    // A settlement the cloud accepted may answer without an id: the settled bill is the one shown.
    if (id < 1 && isSettle)
        id = sale().base.id;
    const QString payCode = Check::checkStringValue(collectField(result, "pay_code"));
    const bool online = collectIsOnline(type, hasOnlinePayInComposePay());
    if (id < 1 && !_kept) {
        // Accepted is saved: never post it again. The receipt from the cloud needs the id and is
        // left out; a scan payment goes by the pay code.
        MineLogUtil::log(QStringLiteral("保存成功，但应答没有单据id, bill_amt=") + collectText2(sale().base.bill_amt) +
                         QStringLiteral(" total_amt=") + collectText2(sale().base.total_amt),
                         QString(), true);
    }
    // The answer's id comes first, then that of the kept bill, whose settlement may be answered
    // without one. With neither, billId is 0.
    billId = id > 0 ? id : (_kept ? _kept->billId : 0);
    isSaved = true;
    if (!isSettle)
        _maybeSaved.clear();
    // Without an online share the saved bill is already paid, so the collection ends here and a
    // bill kept from an earlier scan attempt is dropped.
    if (!online) {
        _kept.reset();
        scanPayPhase = ScanPayPhase::idle;
        scanPayMessage = QString();
        _finish();
        LoadingManager::dismiss();
        return;
    }
    // Remembered before the payment is requested. If that is refused or stays unconfirmed,
    // confirmCashier and queryScanPayAgain find the bill here, and initSale compares the
    // fingerprint with the sale it gets next.
    _kept = KeptBill{billId, payCode, _onlineAmountText(type), _fingerprint(sale()), collectPaymentKey(type, sale())};
    _requestScanCashier(payCode, payAuthCode, _kept->onlineAmount);
}

// --- scan payment ---------------------------------------------------------------------------

void CollectMoneyLogic::_requestScanCashier(const QString &payCode, const QString &authCode, const QString &amount)
{
    // Each request gets a new number and its handlers keep a copy. When an answer to attempt 1
    // arrives while attempt 2 is running, the numbers differ and it is ignored.
    const quint64 attempt = ++_attempt;
    _attemptOpen = true;
    _pollGaveUp = false;
    queryCount = 0;
    scanPayMessage = QString();
    scanPayPhase = ScanPayPhase::paying;
    IToast::showLoading({.enable = true, .message = iTr(QStringLiteral("正在交易中...."))});
    MineLogUtil::log(QStringLiteral("requestBarcodePay amount=") + amount + QStringLiteral(" bill_code=") + payCode +
                     QStringLiteral(" code=") + maskedCode(authCode));
    PayApi::requestBarcodePay(
        this, amount, authCode, payCode, PayApi::kSaleBusiness,
        [this, attempt, payCode](BackCode code, const QString &msg) {
            if (attempt != _attempt || !_attemptOpen) {
                MineLogUtil::log(QStringLiteral("支付应答已过期，忽略"));
                return;
            }
            // This code means the payment is still pending, so neither outcome is reported. The
            // wait is shown and the result is queried; the attempt stays open and the submission
            // stays locked.
            if (code == BackCode::a0625) {
                LoadingManager::dismiss();
                showScanPayWaitView();
                _roundQueryPayResult(payCode);
                return;
            }
            if (MaybeSavedGuard::mayHaveBeenDone(code)) {
                // The payment may have been taken: unconfirmed, to be queried, never refused.
                LoadingManager::dismiss();
                scanPayMessage = kCollectUnconfirmedText;
                _scanPayEnded(ScanPayPhase::uncertain);
                IToast::showToast(iTr(kCollectUnconfirmedText));
                _fail();
                return;
            }
            LoadingManager::dismiss();
            scanPayMessage = msg.isEmpty() ? IToast::emptyToastText() : msg;
            // The attempt is over and the lock released, while the bill remains in _kept. Another
            // code scanned for the same payment pays that bill.
            _scanPayEnded(ScanPayPhase::refused);
            IToast::showToast(msg);
        },
        [this, attempt](BackCode, const QString &, const Json &) {
            if (attempt != _attempt || !_attemptOpen) {
                MineLogUtil::log(QStringLiteral("支付应答已过期，忽略"));
                return;
            }
            LoadingManager::dismiss();
            // Closes the attempt and its wait before _finish runs the opener's callback, which may
            // already begin the next collection.
            _scanPayEnded(ScanPayPhase::paid);
            _finish();
        });
}

void CollectMoneyLogic::_roundQueryPayResult(const QString &payCode)
{
    const quint64 attempt = _attempt;
    if (!_attemptOpen)
        return;
    // Counts the queries of this attempt, the first one included. Both ways of starting an attempt
    // set it back to 0.
    queryCount += 1;
    MineLogUtil::log(QStringLiteral("queryCount: ") + QString::number(queryCount));
    PayApi::queryPayResult(
        this, payCode, PayApi::kSaleBusiness,
        [this, attempt, payCode](BackCode code, const QString &msg) {
            if (attempt != _attempt || !_attemptOpen) {
                MineLogUtil::log(QStringLiteral("支付结果应答已过期，忽略"));
                return;
            }
            if (queryCount >= kMaxQueryCount) {
                // The last query: the voice prompt now, the wait stays until its countdown ends.
                LoadingManager::dismiss();
                // No further query is scheduled, but the attempt stays open so that _waitTick can
                // end it as unconfirmed. The flag keeps the countdown from calling _fail a second
                // time.
                _pollGaveUp = true;
                _fail();
                return;
            }
            if (MaybeSavedGuard::mayHaveBeenDone(code)) {
                // No answer: the payment may have been taken, so unconfirmed, never refused.
                LoadingManager::dismiss();
                scanPayMessage = kCollectUnconfirmedText;
                _scanPayEnded(ScanPayPhase::uncertain);
                IToast::showToast(iTr(kCollectUnconfirmedText));
                _fail();
                return;
            }
            if (code == BackCode::a0625) {
                _schedule(kQueryDelaySeconds, [this, attempt, payCode] {
                    // The attempt can end or be replaced during the delay, for example when the
                    // countdown runs out, and then no further query may be sent.
                    if (attempt == _attempt && _attemptOpen)
                        _roundQueryPayResult(payCode);
                });
                return;
            }
            // Decided: submission stays locked until a tab change or the opener frees it.
            scanPayMessage = msg.isEmpty() ? IToast::emptyToastText() : msg;
            _scanPayEnded(ScanPayPhase::refused, false);
            _fail();
            IToast::showToast(msg);
        },
        [this, attempt](BackCode, const QString &, const Json &) {
            if (attempt != _attempt || !_attemptOpen) {
                MineLogUtil::log(QStringLiteral("支付结果应答已过期，忽略"));
                return;
            }
            _scanPayEnded(ScanPayPhase::paid);
            _finish();
        });
}

void CollectMoneyLogic::queryScanPayAgain()
{
    // Needs a saved bill with a pay code and nothing under way. With a save or an attempt still
    // running, a second chain of queries would compete with the first.
    if (!_kept || _kept->payCode.isEmpty() || _attemptOpen || _saving.isPending())
        return;
    // Only asks for the result and requests no new payment, so the customer is not charged again.
    // The new number makes leftover timers and answers of the previous attempt stale.
    ++_attempt;
    _attemptOpen = true;
    _pollGaveUp = false;
    // Locks the submission while the result is open; a confirmation now could take a payment the
    // query is about to report as made.
    isSubmitting = true;
    queryCount = 0;
    billId = _kept->billId;
    scanPayMessage = QString();
    scanPayPhase = ScanPayPhase::paying;
    showScanPayWaitView();
    _roundQueryPayResult(_kept->payCode);
}

void CollectMoneyLogic::showScanPayWaitView()
{
    isScanPayWaitClosed = false;
    scanPayPhase = ScanPayPhase::waiting;
    // With the collect view open the wait is shown inside it through a flag. Otherwise it is a
    // pop-up of its own, and its flag lets closeScanPayWaitView know there is one to close.
    if (isShowCollectView) {
        isScanPayWaiting = true;
        emit rebuild();
    } else {
        isScanPayPopupShown = true;
        if (_ports.showScanPayWaitPopup)
            _ports.showScanPayWaitPopup(this);
    }
    _startWaitCountdown();
}

void CollectMoneyLogic::_startWaitCountdown()
{
    scanPayWaitSeconds = kWaitSeconds;
    // The countdown belongs to the attempt that started it. A later attempt starts its own, and
    // ticks of the old one stop at the number check.
    const quint64 attempt = _attempt;
    _schedule(1.0, [this, attempt] { _waitTick(attempt); });
}

void CollectMoneyLogic::_waitTick(quint64 attempt)
{
    // A newer attempt, an ended one or a closed wait breaks the chain of ticks, because the next
    // tick is scheduled only further down.
    if (attempt != _attempt || !_attemptOpen || isScanPayWaitClosed)
        return;
    scanPayWaitSeconds = scanPayWaitSeconds() - 1;
    // One tick a second: from 3 the display goes to 2 and 1, and the third tick reaches 0 and ends
    // the wait.
    if (scanPayWaitSeconds() > 0) {
        _schedule(1.0, [this, attempt] { _waitTick(attempt); });
        return;
    }
    // The wait ran out with the payment still pending: the outcome is unconfirmed.
    MineLogUtil::log(QStringLiteral("收款等待结束，支付结果未确认"));
    scanPayMessage = kCollectUnconfirmedText;
    _scanPayEnded(ScanPayPhase::uncertain);
    IToast::showToast(iTr(kCollectUnconfirmedText));
    // If the queries had already given up, _fail ran at that moment, so the opener hears of the
    // failure once.
    if (!_pollGaveUp)
        _fail();
}

void CollectMoneyLogic::closeScanPayWaitView()
{
    isScanPayWaitClosed = true;
    if (isShowCollectView) {
        isShowComposeScan = false;
        isScanPayWaiting = false;
        emit rebuild();
        return;
    }
    if (isScanPayPopupShown()) {
        // Cleared before the signal, so a handler that calls back into this function does not
        // cause a second close request.
        isScanPayPopupShown = false;
        emit closeScanPayPopupRequested();
    }
}

void CollectMoneyLogic::closeComposeScanPayView()
{
    isShowComposeScan = false;
    emit rebuild();
}

void CollectMoneyLogic::_scanPayEnded(ScanPayPhase phase, bool unlock)
{
    // Closed first, so that answers and ticks still to come are dropped before the views change. A
    // caller that passes unlock as false keeps isSubmitting set after the end.
    _attemptOpen = false;
    scanPayPhase = phase;
    // Also after an earlier sale's wait was closed: the combined tab's code prompt goes either way.
    closeScanPayWaitView();
    if (unlock)
        isSubmitting = false;
}

void CollectMoneyLogic::_finish()
{
    _kept.reset();
    isSubmitting = false;
    isSaved = true;
    // Makes confirmCashier ignore further taps on a view that is still closing. initSale clears it
    // for the next collection.
    _finished = true;
    if (!isSettle)
        _maybeSaved.clear(); // a settlement from the sale list leaves the cashier's open sale as it is
    // Called last, when all state is settled. The callback may start another collection through
    // initSale, and assignments made after it would overwrite that one's state.
    if (collectFinishCallBack)
        collectFinishCallBack();
}

// Only tells the opener. The kept bill stays, so the payment can be tried or queried again
// afterwards.
void CollectMoneyLogic::_fail()
{
    if (scanPayFailCallBack)
        scanPayFailCallBack();
}

void CollectMoneyLogic::collectViewOpened()
{
    isShowCollectView = true;
    // Opening the view releases a lock left by a decided payment, but not while a save or a
    // payment is still in flight, where a second submission could follow the first.
    if (!_saving.isPending() && !_attemptOpen)
        isSubmitting = false;
}

void CollectMoneyLogic::collectViewClosed()
{
    MineLogUtil::log(QStringLiteral("HDCollectMoneyView 关闭"));
    // A payment under way goes on without the view: its answer and the countdown still end it.
    // The view flags stay; the next opening sets them again.
    isShowCollectView = false;
}

void CollectMoneyLogic::gotoApplyForScanPay()
{
    // The link comes from the merchant query, so it is empty until that has answered and stays so
    // when the query failed.
    if (merEntryUrl().isEmpty()) {
        IToast::showToast(QStringLiteral("申请链接为空"));
        return;
    }
    CommonWebSend send;
    send.title = iTr(QStringLiteral("申请在线收款账户"));
    send.url = merEntryUrl();
    send.needApiLoadAuthCode = true;
    send.entrance = WebEntrance::none;
    send.defMessage = QString();
    send.authCode = QString();
    // The handlers below run later and use their own copy of the port. Without one the request for
    // the link is not made at all.
    const auto open = _ports.openWebPage;
    if (!open)
        return;
    // The first handler opens the page with nothing to run on closing. The second asks for the
    // merchant again once the page is closed, so a new account unlocks scan payment without a
    // restart.
    CommonWebUrl::installWebLink(
        this, [open](BackCode, const QString &, const SendArguments &arguments) { open(arguments, nullptr); },
        [this, open](BackCode, const QString &, const SendArguments &arguments) {
            // Back from the page: a merchant who has just applied sees the scan tab change.
            open(arguments, CallContext::guard(this, [this] { _initOnlinePay(); }));
        },
        send);
}
