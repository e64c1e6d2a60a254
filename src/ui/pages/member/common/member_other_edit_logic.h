#pragma once
// The sheet of one member: points set to a new value, a stored-value recharge (cash, transfer, or
// the customer's scanned payment code, with the merchant's gift tiers) and the refund of the
// whole stored value.
//
// The scan recharge holds one bill: once "/v1/bill/prepaid/recharge" answered, its pay code is
// kept until the cloud confirms the payment; retries and a later confirm query or pay that bill
// again. A result left open asks "可能已保存" before the next confirm, and only after the clerk's yes
// does a new bill go out. Only a success answer of the cloud credits the member, once.
#include "api_center/api/api_call.h"
#include "api_center/model/acct/acct.h"
#include "api_center/model/company/company.h"
#include "api_center/model/company/prepaid_bonus.h"
#include "common/enum/enum_names.h"
#include "ui/base/base_controller.h"
#include "ui/base/maybe_saved_guard.h"
#include "ui/base/rx.h"
#include "ui/pages/choose/shops_houses/choose_shop_house_center.h"
#include "ui/pages/member/common/member_ports.h"

#include <QList>
#include <functional>
#include <optional>

// Declaration order: scan, cash, wechat, alipay, card; none: no way chosen yet.
enum class RechargeWay { scan, cash, wechat, alipay, card, none };
ORVANE_ENUM_NAMES(RechargeWay, "scan", "cash", "wechat", "alipay", "card", "none");

// Where a scan recharge stands. Only `paid` is a success; `unknown` is never shown as paid.
enum class ScanRechargeState { idle, checking, scanning, paying, polling, confirming, paid, unknown };
ORVANE_ENUM_NAMES(ScanRechargeState, "idle", "checking", "scanning", "paying", "polling", "confirming", "paid", "unknown");

class MemberOtherEditLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr int kMaxPollCount = 20;
    static constexpr double kPollSeconds = 2.0;
    static inline const QString kBusinessType = QStringLiteral("0003");

    explicit MemberOtherEditLogic(MemberPorts ports);

    Company member;
    MemberOperation operation = MemberOperation::points;
    std::function<void(const Company &)> doneCallback;
    Rx<double> rechargeAmt{0.0};
    Rx<double> giftAmt{0.0};
    Rx<QList<Acct>> payeeAccts;
    Rx<int64_t> newPoints{0};
    Rx<RechargeWay> rechargeWay{RechargeWay::none};
    Rx<PreStoreGift> giftSetting;
    SingleChooseShop defaultShop;
    ChooseShopHouseCenter shopCenter;
    int pollCount = 1;
    int retryCount = 1;
    bool isApplyingMerchant = false;
    // A recharge, refund or scan road is under way: the confirm does nothing (points go each time).
    Rx<bool> isBusy{false};
    Rx<ScanRechargeState> scanState{ScanRechargeState::idle};
    // The poll's delay and bound (2 s, 20 queries).
    double pollSeconds = kPollSeconds;
    int maxPollCount = kMaxPollCount;

    static QString titleOf(MemberOperation operation);
    static QString confirmTextOf(MemberOperation operation);
    static QString wayLabel(RechargeWay way, MemberOperation operation);
    // The ways the sheet offers for its operation, in order.
    static QList<RechargeWay> waysOf(MemberOperation operation);
    // The payee account of a way in the list (none: no such account).
    static std::optional<Acct> accountOf(const QList<Acct> &accts, RechargeWay way);

    void initConstant() override;
    void save();
    void selectWay(RechargeWay way) { rechargeWay = way; }
    bool checkIsSelect(RechargeWay way) const { return rechargeWay() == way; }
    void updateRechargeAmt();
    // Field input of the sheet.
    void setRechargeText(const QString &text);
    void setGiftText(const QString &text);
    void setPointsText(const QString &text);

    void _toRecharge(RechargeWay way);
    void _backActionRecharge();
    void _backActionRecharge(double amt, double gift);

    // The scan road.
    void _toScanRecharge();
    void fetchApplyMerchantUrl();
    void handleScanResult(const QString &code);
    void _toRequestCashier(const QString &payCode, const QString &authCode, const QString &amountText);
    void _toRoundQueryPayResult(const QString &payCode);
    void _toConfirmPayResult(const QString &payCode);
    // The scan page went without handing over a code.
    void scanPageClosed();
    // A payment is waiting for the cloud.
    bool isPaymentWaiting() const;
    // The sheet went: release runs now, or, while a payment waits or a retry is offered, once
    // that road is over; a later result does not close whatever stands in the sheet's place.
    void sheetClosed(std::function<void()> release);
    bool hasKeptBill() const { return _kept.has_value(); }
    QString keptPayCode() const { return _kept ? _kept->payCode : QString(); }

    // Delayed steps of the poll; tests install a fake clock.
    using Scheduler = std::function<void(double seconds, std::function<void()> step)>;
    void setScheduler(Scheduler scheduler) { _scheduler = std::move(scheduler); }

    // The first two and the last four characters, for logs.
    static QString maskedCode(const QString &code);
    // A recharge that got no answer may be stored: the next one is asked first.
    bool mayBeSavedAlready() const { return _maybeSaved.isOpen(); }

private:
    struct KeptBill {
        QString payCode;
        double rechargeAmt = 0;
        double giftAmt = 0;
    };

    void _loadAccts();
    void _loadRechargeGift();
    void _loadShops();
    void _savePoints();
    void _openScanPage();
    void _askBeforeRechargingAgain(std::function<void()> again);
    void _paid();
    void _roadEnded(ScanRechargeState state);
    void _schedule(double seconds, std::function<void()> step);
    void _close();
    void _releaseIfOver();

    Scheduler _scheduler;
    bool _sheetGone = false;
    bool _retryOffered = false;
    std::function<void()> _release;
    SaveSlot _saving;
    std::optional<KeptBill> _kept;
    MaybeSavedGuard _maybeSaved{QStringLiteral("充值"), QStringLiteral("储值记录"), QStringLiteral("recharge")};
    MemberPorts _ports;
};
