/*
 * Carries out a recharge, a full refund or a points change for one member, from checking the form
 * to handing the new balances to doneCallback. save is the entry: points go straight to the
 * server, cash and transfers through _toRecharge, and scanned payments through permission,
 * merchant check, scan page, bill, barcode payment and result queries. isBusy keeps a second
 * recharge or refund out meanwhile. _maybeSaved remembers per member that an earlier recharge may
 * have gone through, so the next one asks first. _kept holds the scan bill until it is credited,
 * and the release given to sheetClosed waits while a payment is open.
 */
#include "ui/pages/member/common/member_other_edit_logic.h"

#include "ui/base/ports.h"
#include "api_center/api/acct_api.h"
#include "api_center/api/company_api.h"
#include "api_center/api/pay_api.h"
#include "api_center/api/prestore_api.h"
#include "api_center/api/system_global_api.h"
#include "common/utils/check.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "common/utils/system_permission.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"

#include <QPointer>
#include <QTimer>

namespace {

// The reference points into map or to the static null, so callers need no test of their own for a
// missing key but must keep the answer alive while they read.
const Json &otherEditAt(const Json &map, const char *key)
{
    static const Json none;
    return map.is_object() && map.contains(key) ? map[key] : none;
}

// Used until the stored setting arrives: with supply false, updateRechargeAmt leaves the gift
// amount alone.
PreStoreGift otherEditDefaultGift()
{
    PreStoreGift g;
    g.supply = false;
    g.detail = {PreStoreGiftItem()};
    return g;
}

Company otherEditEmptyMember()
{
    Company c;
    c.id = 0;
    c.type = 1;
    c.disc = 1.0;
    c.prc_field = 1;
    return c;
}

// Translates the message itself, so callers pass the untranslated text. The time limit is 20
// seconds unless the caller gives another.
void otherEditLoading(const QString &message, bool enable = true, double seconds = 20)
{
    IToast::showLoading(IToastLoadingArgs{.enable = enable, .message = iTr(message), .seconds = seconds});
}

} // namespace

MemberOtherEditLogic::MemberOtherEditLogic(MemberPorts ports)
    : member(otherEditEmptyMember()), giftSetting(otherEditDefaultGift()), _ports(std::move(ports))
{
    Ports::require("MemberOtherEditLogic", {ORVANE_PORT(_ports, showAlert), ORVANE_PORT(_ports, closeSheet),
                                            ORVANE_PORT(_ports, openScanPage), ORVANE_PORT(_ports, closeScanPage)});
}

// The text is returned untranslated. The switch has no default, so a compiler can warn when an
// operation is added; the last return serves values outside the enum.
QString MemberOtherEditLogic::titleOf(MemberOperation operation)
{
    switch (operation) {
    case MemberOperation::recharge: return QStringLiteral("会员充值");
    case MemberOperation::points: return QStringLiteral("积分调整");
    case MemberOperation::refund: return QStringLiteral("全额退款");
    }
    return QString();
}

QString MemberOtherEditLogic::confirmTextOf(MemberOperation operation)
{
    switch (operation) {
    case MemberOperation::recharge: return QStringLiteral("充值");
    case MemberOperation::points: return QStringLiteral("确认");
    case MemberOperation::refund: return QStringLiteral("确认退款");
    }
    return QString();
}

// The ways with an empty label for a refund, scan and card, are the same ones that waysOf leaves
// out for it.
QString MemberOtherEditLogic::wayLabel(RechargeWay way, MemberOperation operation)
{
    const bool refund = operation == MemberOperation::refund;
    switch (way) {
    case RechargeWay::scan: return refund ? QString() : QStringLiteral("扫码收款");
    case RechargeWay::cash: return refund ? QStringLiteral("现金退款") : QStringLiteral("现金收款");
    case RechargeWay::wechat: return QStringLiteral("微信转账");
    case RechargeWay::alipay: return QStringLiteral("支付宝转账");
    case RechargeWay::card: return refund ? QString() : QStringLiteral("银行卡转账");
    case RechargeWay::none: return QString();
    }
    return QString();
}

// A points change moves no money, so it gets an empty list.
QList<RechargeWay> MemberOtherEditLogic::waysOf(MemberOperation operation)
{
    if (operation == MemberOperation::refund)
        return {RechargeWay::cash, RechargeWay::wechat, RechargeWay::alipay};
    if (operation == MemberOperation::recharge)
        return {RechargeWay::scan, RechargeWay::cash, RechargeWay::wechat, RechargeWay::alipay, RechargeWay::card};
    return {};
}

// The first matching account wins. Scan goes by account type 2, the others by the exact account
// name, so an account under another name is not found. Each break leaves only the switch, and the
// loop goes on to the next account.
std::optional<Acct> MemberOtherEditLogic::accountOf(const QList<Acct> &accts, RechargeWay way)
{
    for (const Acct &a : accts) {
        switch (way) {
        case RechargeWay::scan:
            if (a.account_type == 2)
                return a;
            break;
        case RechargeWay::cash:
            if (a.account_name == QStringLiteral("现金"))
                return a;
            break;
        case RechargeWay::wechat:
            if (a.account_name == QStringLiteral("微信"))
                return a;
            break;
        case RechargeWay::alipay:
            if (a.account_name == QStringLiteral("支付宝"))
                return a;
            break;
        case RechargeWay::card:
            if (a.account_name == QStringLiteral("银行卡"))
                return a;
            break;
        case RechargeWay::none: break;
        }
    }
    return std::nullopt;
}

// Keeps the length and shows the first two and last four characters: 134567890123456789 becomes
// 13, twelve stars and 6789. Up to six characters nothing would be left to hide between the two
// ends, so the whole code is starred.
QString MemberOtherEditLogic::maskedCode(const QString &code)
{
    if (code.size() <= 6)
        return QString(code.size(), QLatin1Char('*'));
    return code.left(2) + QString(code.size() - 6, QLatin1Char('*')) + code.right(4);
}

// member and operation must be set before this runs, since the record of open recharges is looked
// up by the member's id.
void MemberOtherEditLogic::initConstant()
{
    _loadAccts();
    _loadRechargeGift();
    _loadShops();
    if (operation == MemberOperation::recharge) {
        _maybeSaved.useSubject(QString::number(member.id)); // each member has his own outcome
        if (_maybeSaved.isLeftFromEarlierRun())
            IToast::showToast(iTr(_maybeSaved.text()), 5); // a recharge of an earlier run got no answer
    }
}

// Until the answer is in, payeeAccts holds no accounts from it, and a payment way without a
// matching account is refused.
void MemberOtherEditLogic::_loadAccts()
{
    QPointer<MemberOtherEditLogic> self(this);
    AcctApi::queryPayeeAccts(
        this, 0, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [self](BackCode, const QString &, const Json &result) {
            if (!self)
                return;
            QList<Acct> accts;
            for (const Json &row : Check::checkListValue(otherEditAt(result, "list")))
                if (row.is_object())
                    accts << Acct::fromJson(row);
            self->payeeAccts = accts;
        });
}

void MemberOtherEditLogic::_loadRechargeGift()
{
    QPointer<MemberOtherEditLogic> self(this);
    SystemGlobalApi::queryCorpCfgByKey(this, SysGlobalCropCfgKey::memberRechargeGift, nullptr,
                                       [self](BackCode, const QString &, const Json &result) {
                                           if (!self)
                                               return;
                                           // The setting is JSON text inside the JSON answer, so
                                           // it is parsed a second time. Empty text, broken text
                                           // and anything but an object all end as an empty
                                           // object, which is what PreStoreGift is then read from.
                                           const QString value = Check::checkStringValue(otherEditAt(result, "value"));
                                           Json map = Json::object();
                                           if (!value.isEmpty()) {
                                               map = parseJson(value).value_or(Json());
                                               if (!map.is_object())
                                                   map = Json::object();
                                           }
                                           self->giftSetting = PreStoreGift::fromJson(map);
                                       });
}

void MemberOtherEditLogic::_loadShops()
{
    QPointer<MemberOtherEditLogic> self(this);
    shopCenter.loadBillShopList([](BackCode, const QString &msg) { IToast::showToast(msg); },
                                [self] {
                                    if (self)
                                        self->defaultShop = self->shopCenter.helper.findDefaultSingleShopForNormal();
                                },
                                this);
}

// The last tier reached wins, not the largest gift, so the tiers have to stand in rising order.
// With 100 giving 10 and 500 giving 80, a recharge of 300 gets 10, 500 gets 80 and 50 gets 0. The
// tolerance lets an amount a rounding error below a tier still reach it. Without supply the gift
// stays as entered.
void MemberOtherEditLogic::updateRechargeAmt()
{
    const PreStoreGift &setting = giftSetting();
    if (!setting.supply)
        return;
    double gift = 0;
    for (const PreStoreGiftItem &tier : setting.detail)
        if (rechargeAmt() - tier.recharge_amt >= -INumber::kTolerance)
            gift = tier.gift_amt;
    giftAmt = gift;
}

void MemberOtherEditLogic::setRechargeText(const QString &text)
{
    rechargeAmt = Check::checkDoubleValue(Json(text.toStdString()));
    // Comes after the assignment because it reads rechargeAmt. With supply on, it also replaces a
    // gift typed earlier.
    updateRechargeAmt();
}

void MemberOtherEditLogic::setGiftText(const QString &text) { giftAmt = Check::checkDoubleValue(Json(text.toStdString())); }

// This is the balance wanted, not the difference; _savePoints works out the change.
void MemberOtherEditLogic::setPointsText(const QString &text) { newPoints = Check::checkIntValue(Json(text.toStdString())); }

void MemberOtherEditLogic::_close()
{
    // A payment can finish after the sheet has gone, and then there is nothing left to close.
    if (!_sheetGone && _ports.closeSheet)
        _ports.closeSheet();
}

// Takes over the caller's release and runs it now or, if a payment or an offered retry is still
// open, when that ends. Without the delay the controller could go before the answer to a payment
// is handled.
void MemberOtherEditLogic::sheetClosed(std::function<void()> release)
{
    _sheetGone = true;
    _release = std::move(release);
    _releaseIfOver();
}

void MemberOtherEditLogic::_releaseIfOver()
{
    if (!_sheetGone || isPaymentWaiting() || _retryOffered || !_release)
        return;
    // Moved out and cleared first, so it runs at most once. Nothing touches a member after the
    // call, as release may delete this controller.
    auto release = std::move(_release);
    _release = nullptr;
    release();
}

// Checks only what the operation needs: a recharge needs an amount above zero and a way, a refund
// only a way, because its amount comes from the balances. Scan is split off since the payment must
// be collected before the recharge counts.
void MemberOtherEditLogic::save()
{
    if (isBusy())
        return; // one recharge or refund at a time
    switch (operation) {
    case MemberOperation::points: _savePoints(); return;
    case MemberOperation::recharge:
        if (INumber::isLessThanOrEqualZero(rechargeAmt())) {
            IToast::showToast(iTr(QStringLiteral("充值金额必须大于0")));
            return;
        }
        if (rechargeWay() == RechargeWay::none) {
            IToast::showToast(iTr(QStringLiteral("请选择收款方式")));
            return;
        }
        if (rechargeWay() == RechargeWay::scan)
            _toScanRecharge();
        else
            _toRecharge(rechargeWay());
        return;
    case MemberOperation::refund:
        if (rechargeWay() == RechargeWay::none) {
            IToast::showToast(iTr(QStringLiteral("请选择退款方式")));
            return;
        }
        _toRecharge(rechargeWay());
        return;
    }
}

// A points change carries the request's own blanks, the id and the change.
void MemberOtherEditLogic::_savePoints()
{
    QPointer<MemberOtherEditLogic> self(this);
    CompanyEditRequest request;
    request.id = member.id;
    const double target = double(newPoints());
    BonusChange change;
    // The server gets both the step and the result: going from 120 points to 100 sends -20 and
    // 100.
    change.change_value = target - member.cur_bonus;
    change.real_value = target;
    request.bonus_change = change;
    CompanyApi::updateCompany(this, CompanyType::customer, request, [](BackCode, const QString &msg) { IToast::showToast(msg); },
                              [self, target](BackCode, const QString &, const Json &) {
                                  if (!self)
                                      return;
                                  // The local balance changes only after the server has accepted
                                  // it. doneCallback runs before the sheet closes, while the
                                  // controller is certain to be there.
                                  self->member.cur_bonus = target;
                                  if (self->doneCallback)
                                      self->doneCallback(self->member);
                                  self->_close();
                              });
}

// Handles payments taken outside the scan road, and refunds. Only a recharge is held back by an
// open earlier outcome; after a yes the method is entered again with the same way and passes,
// because the mark has been cleared.
void MemberOtherEditLogic::_toRecharge(RechargeWay way)
{
    if (operation == MemberOperation::recharge)
        _maybeSaved.useSubject(QString::number(member.id));
    if (operation == MemberOperation::recharge && _maybeSaved.isOpen()) {
        _askBeforeRechargingAgain([this, way] { _toRecharge(way); });
        return;
    }
    otherEditLoading(QStringLiteral("处理中"));
    // Looked up before isBusy is set, so a missing account returns with the form still ready for
    // another choice.
    const std::optional<Acct> acct = accountOf(payeeAccts(), way);
    if (!acct) {
        static const QMap<RechargeWay, QString> missing = {{RechargeWay::cash, QStringLiteral("没有现金账户")},
                                                           {RechargeWay::wechat, QStringLiteral("没有微信账户")},
                                                           {RechargeWay::alipay, QStringLiteral("没有支付宝账户")},
                                                           {RechargeWay::card, QStringLiteral("没有银行卡账户")}};
        IToast::showToast(iTr(missing.value(way)));
        return;
    }
    // Only cash is booked to a shop; transfers send 0.
    const int64_t shopId = way == RechargeWay::cash ? defaultShop.id : 0;
    isBusy = true;
    QPointer<MemberOtherEditLogic> self(this);
    const bool recharging = operation == MemberOperation::recharge;
    auto fail = [self, recharging](BackCode code, const QString &msg) {
        // The loading display does not belong to the controller, so it goes even when the
        // controller has been deleted.
        LoadingManager::dismiss();
        if (!self)
            return;
        self->isBusy = false;
        if (recharging)
            self->_maybeSaved.failed(code); // a time-out may have stored the recharge: the next one asks
        IToast::showToast(msg);
    };
    if (recharging) {
        PrestoreRechargeRequest r;
        r.company_id = member.id;
        r.acct_id = acct->account_id;
        r.online_pay = 0;
        r.recharge_amt = rechargeAmt();
        r.remark = QString();
        r.shop_id = shopId;
        r.gift_amt = giftAmt();
        // Copied when the request is sent: the form may change before the answer, and the balance
        // must grow by what was sent.
        const double amt = rechargeAmt(), gift = giftAmt();
        if (!_saving.isPending())
            _maybeSaved.sending();
        PrestoreApi::addPreStore({this, _saving}, fail, r, [self, amt, gift](BackCode, const QString &, const Json &) {
            LoadingManager::dismiss();
            if (!self)
                return;
            self->isBusy = false;
            self->_maybeSaved.clear();
            self->_backActionRecharge(amt, gift);
        });
        return;
    }
    PrestoreRefundRequest r;
    r.company_id = member.id;
    r.acct_id = acct->account_id;
    r.remark = QString();
    // Only the paid part goes back: a balance of 500 with 80 of gifts refunds 420. On success both
    // figures become 0, so the gift part is lost with it.
    r.refund_amt = member.prepaid_amt - member.prepaid_gift_amt;
    r.shop_id = shopId;
    PrestoreApi::prepaidRefund({this, _saving}, fail, r, [self](BackCode, const QString &, const Json &) {
        if (!self)
            return;
        self->isBusy = false;
        self->member.prepaid_amt = 0;
        self->member.prepaid_gift_amt = 0;
        if (self->doneCallback)
            self->doneCallback(self->member);
        LoadingManager::dismiss();
        self->_close();
    });
}

// A recharge whose outcome is open (no answer to the bill, or a payment the cloud never confirmed)
// may have been taken: the next one goes only when the clerk says so.
void MemberOtherEditLogic::_askBeforeRechargingAgain(std::function<void()> again)
{
    // The alert is passed in as a function and the answer is guarded by the controller's call
    // context. The recharge continues only from the yes branch, where both marks of the earlier
    // one are removed before again is called, or it would ask once more.
    _maybeSaved.post(
        [this](const QString &title, const QString &message, std::function<void()> yes) {
            const auto &hooks = _ports;
            if (hooks.showAlert)
                hooks.showAlert(MemberAlert{.title = iTr(title), .message = iTr(message), .rightOnTap = std::move(yes)});
        },
        CallContext::guard(this, [this, again = std::move(again)] {
            _maybeSaved.clear(); // asked and answered: this recharge goes
            // The earlier bill is given up as well, so leaving the scan page without a code ends
            // as idle and not as unknown.
            _kept.reset();
            again();
        }));
}

// For a caller without amounts of its own: it credits what the form holds now.
void MemberOtherEditLogic::_backActionRecharge() { _backActionRecharge(rechargeAmt(), giftAmt()); }

void MemberOtherEditLogic::_backActionRecharge(double amt, double gift)
{
    // The balance includes the gift, which is also counted separately: 500 with a gift of 80 adds
    // 580 here and 80 below. The refund relies on this when it subtracts one from the other.
    member.prepaid_amt += INumber::toDoubleFromDoubleNumber(2, amt + gift);
    member.prepaid_gift_amt += INumber::toDoubleFromDoubleNumber(2, gift);
    if (doneCallback)
        doneCallback(member);
    _close();
}

// ---- the scan road ----

void MemberOtherEditLogic::_schedule(double seconds, std::function<void()> step)
{
    // A scheduler that has been set replaces the timer entirely.
    if (_scheduler) {
        _scheduler(seconds, std::move(step));
        return;
    }
    // The scope object is the timer's context, so Qt drops the step if that object is destroyed
    // first. Without a scope the step is not run at all. Seconds become whole milliseconds: 1.5
    // gives 1500.
    if (QObject *scope = callScope())
        QTimer::singleShot(int(seconds * 1000), scope, std::move(step));
}

// True from the making of the bill until its outcome is settled or given up. Checking and scanning
// do not count, as no bill has been sent yet.
bool MemberOtherEditLogic::isPaymentWaiting() const
{
    const ScanRechargeState s = scanState();
    return s == ScanRechargeState::paying || s == ScanRechargeState::polling || s == ScanRechargeState::confirming;
}

void MemberOtherEditLogic::_roadEnded(ScanRechargeState state)
{
    // The state goes first, because _releaseIfOver reads it and would hold back on a paying,
    // polling or confirming left from before.
    scanState = state;
    isBusy = false;
    _releaseIfOver();
}

// Goes through three gates before the scan page: no merchant application in progress, no open
// earlier recharge unless the clerk agrees, and permission with a registered merchant. Each exit
// after isBusy is set goes through _roadEnded, so the form can be used again.
void MemberOtherEditLogic::_toScanRecharge()
{
    if (isApplyingMerchant)
        return;
    _maybeSaved.useSubject(QString::number(member.id));
    if (_maybeSaved.isOpen()) {
        _askBeforeRechargingAgain([this] { _toScanRecharge(); });
        return;
    }
    isBusy = true;
    scanState = ScanRechargeState::checking;
    QPointer<MemberOtherEditLogic> self(this);
    SystemPermission::requestPermission([self](bool granted) {
        if (!self || self->isClosed())
            return;
        if (!granted) {
            self->_roadEnded(ScanRechargeState::idle);
            return;
        }
        otherEditLoading(QStringLiteral("处理中"));
        PayApi::queryHasMerchant(
            self.data(),
            [self](BackCode, const QString &msg) {
                LoadingManager::dismiss();
                IToast::showToast(msg);
                if (self)
                    self->_roadEnded(ScanRechargeState::idle);
            },
            [self](BackCode, const QString &, const Json &result) {
                LoadingManager::dismiss();
                if (!self)
                    return;
                if (Check::checkIntValue(otherEditAt(result, "has_merchant")) < 1) {
                    // Ended before the application starts: applying for a merchant is not a
                    // payment and must not keep the form busy.
                    self->_roadEnded(ScanRechargeState::idle);
                    self->fetchApplyMerchantUrl();
                    return;
                }
                self->_openScanPage();
            });
    });
}

void MemberOtherEditLogic::_openScanPage()
{
    const MemberPorts &hooks = _ports;
    // Set before the page opens, since scanPageClosed tells by this state whether a code was
    // handled.
    scanState = ScanRechargeState::scanning;
    isBusy = true;
    if (!hooks.openScanPage) {
        _roadEnded(ScanRechargeState::idle);
        return;
    }
    QPointer<MemberOtherEditLogic> self(this);
    hooks.openScanPage(rechargeAmt(), [self] {
        if (self)
            self->scanPageClosed();
    });
}

// After a valid code the state is already past scanning, so the closing of the page does not
// disturb the running payment.
void MemberOtherEditLogic::scanPageClosed()
{
    // Back from the scan page without a code: the confirm may start again.
    if (scanState() == ScanRechargeState::scanning)
        _roadEnded(_kept ? ScanRechargeState::unknown : ScanRechargeState::idle);
}

// Only a user with the right to add online accounts gets the application page; others see the
// permission notice and nothing is requested.
void MemberOtherEditLogic::fetchApplyMerchantUrl()
{
    if (!AuthSetting::onlineAcctAdd()) {
        AuthOther::showNoPermissionToast();
        return;
    }
    otherEditLoading(QStringLiteral("处理中"), false);
    QPointer<MemberOtherEditLogic> self(this);
    AcctApi::queryApplyPayMerchantUrl(this, [self](BackCode, const QString &, const Json &result) {
        LoadingManager::dismiss();
        if (!self)
            return;
        const QString url = Check::checkStringValue(otherEditAt(result, "mer_entry_url"));
        if (url.isEmpty()) {
            IToast::showToast(iTr(QStringLiteral("申请的url为空或不可用")));
            return;
        }
        const MemberPorts &hooks = self->_ports;
        if (!hooks.openApplyView)
            return;
        // Set only when the view is really opened, because its callback is what clears the flag.
        // While it is set, no scan recharge starts.
        self->isApplyingMerchant = true;
        hooks.openApplyView(url, [self] {
            if (self)
                self->isApplyingMerchant = false;
        });
    });
}

// Takes the code through two requests: the first makes the recharge bill and brings its pay_code,
// the second charges the customer's code against it. The payment is asked for only once the bill
// exists, so a failure of the first ends as idle, not unknown.
void MemberOtherEditLogic::handleScanResult(const QString &code)
{
    if (!Check::isAvailablePayBarcode(code)) {
        IToast::showToast(iTr(QStringLiteral("无效的支付码请重新扫码")));
        if (scanState() == ScanRechargeState::scanning)
            _roadEnded(_kept ? ScanRechargeState::unknown : ScanRechargeState::idle);
        return;
    }
    // A payment code can be charged, so the log gets only the masked form.
    MineLogUtil::log(QStringLiteral("member recharge scan code: ") + maskedCode(code));
    isBusy = true;
    const std::optional<Acct> online = accountOf(payeeAccts(), RechargeWay::scan);
    if (!online || online->account_id < 1) {
        IToast::showToast(iTr(QStringLiteral("在线账户不存在")));
        _roadEnded(ScanRechargeState::idle);
        return;
    }
    // From here isPaymentWaiting holds, so closing the sheet no longer releases the controller.
    scanState = ScanRechargeState::paying;
    IToast::showToast(iTr(QStringLiteral("支付结果获取中")), 120);
    PrestoreRechargeRequest r;
    r.company_id = member.id;
    r.acct_id = online->account_id;
    r.online_pay = 1;
    r.recharge_amt = rechargeAmt();
    r.remark = QString();
    r.shop_id = 0;
    r.gift_amt = giftAmt();
    const double amt = rechargeAmt(), gift = giftAmt();
    QPointer<MemberOtherEditLogic> self(this);
    PrestoreApi::addPreStore(
        {this, _saving},
        [self](BackCode, const QString &msg) {
            LoadingManager::dismiss();
            IToast::showToast(msg);
            if (self)
                self->_roadEnded(ScanRechargeState::idle);
        },
        r,
        [self, code, amt, gift](BackCode, const QString &, const Json &result) {
            if (!self)
                return;
            const QString payCode = Check::checkStringValue(otherEditAt(result, "pay_code"));
            // Stored before the payment is requested, because _paid credits from it and ignores a
            // success without it.
            self->_kept = KeptBill{payCode, amt, gift};
            self->_toRequestCashier(payCode, code, INumber::formatDoubleNumber(2, amt));
        });
}

// A failure answer is not taken as proof that nothing was paid. a0625 means the payment is still
// in progress and leads to repeated queries; any other code leads to one confirming query.
void MemberOtherEditLogic::_toRequestCashier(const QString &payCode, const QString &authCode, const QString &amountText)
{
    MineLogUtil::log(QStringLiteral("member recharge barcode pay, code ") + maskedCode(authCode));
    QPointer<MemberOtherEditLogic> self(this);
    PayApi::requestBarcodePay(
        this, amountText, authCode, payCode, kBusinessType,
        [self, payCode](BackCode code, const QString &) {
            LoadingManager::dismiss();
            if (!self)
                return;
            if (code == BackCode::a0625) {
                self->scanState = ScanRechargeState::polling;
                otherEditLoading(QStringLiteral("交易处理中请稍候"), false, 120);
                self->_toRoundQueryPayResult(payCode);
                return;
            }
            self->_toConfirmPayResult(payCode);
        },
        [self](BackCode, const QString &, const Json &) {
            if (self)
                self->_paid();
        });
}

// Asks again after pollSeconds as long as the answer is a0625 and the limit is not reached.
// Starting from a pollCount of 0 with a limit of 3, there are up to four queries, and the fourth
// goes on to the confirm. Any other failure code goes there at once, and a success in any round is
// credited.
void MemberOtherEditLogic::_toRoundQueryPayResult(const QString &payCode)
{
    QPointer<MemberOtherEditLogic> self(this);
    PayApi::queryPayResult(
        this, payCode, kBusinessType,
        [self, payCode](BackCode code, const QString &) {
            if (!self)
                return;
            if (self->pollCount < self->maxPollCount && code == BackCode::a0625) {
                self->_schedule(self->pollSeconds, [self, payCode] {
                    // The controller may have been closed during the wait, and then the round ends
                    // here without a further query.
                    if (!self || self->isClosed())
                        return;
                    self->pollCount += 1;
                    self->_toRoundQueryPayResult(payCode);
                });
                return;
            }
            LoadingManager::dismiss();
            self->_toConfirmPayResult(payCode);
        },
        [self](BackCode, const QString &, const Json &) {
            if (self)
                self->_paid();
        });
}

// Asks a last time and, if no success comes back, leaves the outcome open instead of calling it
// failed. The clerk can then repeat the query from the alert; a repeat only asks for the result
// and does not charge again.
void MemberOtherEditLogic::_toConfirmPayResult(const QString &payCode)
{
    scanState = ScanRechargeState::confirming;
    QPointer<MemberOtherEditLogic> self(this);
    PayApi::queryPayResult(
        this, payCode, kBusinessType,
        [self, payCode](BackCode, const QString &) {
            LoadingManager::dismiss();
            if (!self)
                return;
            // Nothing is assumed: the outcome stays open until the cloud says paid, and the next
            // recharge of this member is asked first.
            self->_maybeSaved.useSubject(QString::number(self->member.id));
            self->_maybeSaved.markOpen();
            const MemberPorts &hooks = self->_ports;
            // Decided before _roadEnded, which would otherwise release the controller of a closed
            // sheet while the retry alert still needs it.
            self->_retryOffered = hooks.showAlert && self->retryCount < 3;
            self->_roadEnded(ScanRechargeState::unknown);
            if (!hooks.showAlert)
                return;
            // retryCount is both the number in the button text and the limit: at 1 the button
            // reads 第1次重试, and at 3 the alert only informs.
            if (self->retryCount >= 3) {
                hooks.showAlert(MemberAlert{.title = iTr(QStringLiteral("未查询到支付结果")),
                                            .message = iTr(QStringLiteral("支付结果确认提示")),
                                            .rightButtonText = iTr(QStringLiteral("知道了"))});
                return;
            }
            QString retry = iTr(QStringLiteral("第%s次重试"));
            retry.replace(QStringLiteral("%s"), QString::number(self->retryCount));
            hooks.showAlert(MemberAlert{.title = iTr(QStringLiteral("支付结果未知")),
                                        .message = iTr(QStringLiteral("重试2次之后如果仍无结果可人工确认支付结果")),
                                        .rightButtonText = retry,
                                        .leftOnTap = [self] {
                                            if (!self)
                                                return;
                                            // Declining ends the last reason to wait, so a sheet
                                            // closed earlier can now be released.
                                            self->_retryOffered = false;
                                            self->_releaseIfOver();
                                        },
                                        .rightOnTap = [self, payCode] {
                                            if (!self)
                                                return;
                                            self->_retryOffered = false;
                                            self->retryCount += 1;
                                            // _roadEnded cleared it before the alert, and the
                                            // repeated query must again block a second recharge.
                                            self->isBusy = true;
                                            self->_toConfirmPayResult(payCode);
                                        }});
        },
        [self](BackCode, const QString &, const Json &) {
            if (self)
                self->_paid();
        });
}

// Common end of every query or payment that reports success. The first one consumes _kept, so a
// second success for the same bill adds nothing to the balance.
void MemberOtherEditLogic::_paid()
{
    LoadingManager::dismiss();
    if (!_kept)
        return; // this bill was credited already
    // Copied before the reset. The credit uses the amounts of the bill, which the form may no
    // longer show.
    const KeptBill bill = *_kept;
    _kept.reset();
    _maybeSaved.useSubject(QString::number(member.id));
    // The outcome is known now, so this member's next recharge goes without a question.
    _maybeSaved.clear();
    _roadEnded(ScanRechargeState::paid);
    IToast::showToast(iTr(QStringLiteral("支付成功")));
    _backActionRecharge(bill.rechargeAmt, bill.giftAmt);
}
