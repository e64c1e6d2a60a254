#pragma once
// The collect-money step between the finished cart and the saved sale: payment ways, the
// two-way combined payment, the checks, saving (or settling) the sale and paying it by the
// customer's payment code, with the poll of a pending scan payment and its wait.
//
// One instance serves the cashier and the sale list (registered without a tag by whichever is
// made first). Openers prepare it (isSettle, initSale, tab, resets, memberBalance, the two
// callbacks, isShowCollectView) and then open the collect view or call confirmCashier.
//
// One sale, one bill: once a save succeeded, the bill (its id and pay code) is kept until the
// cloud confirms its payment or the opener starts another sale. A retry after a refused or
// undecided scan payment pays that bill again; another way settles it. Neither saves twice.
// A success is a saved bill even when its answer lacks the id; a create that got no answer may
// have been saved, so the next collection of that sale first asks the clerk.
#include "api_center/api/api_call.h"
#include "api_center/model/acct/acct.h"
#include "api_center/model/bill/sale.h"
#include "common/enum/enum_names.h"
#include "common/utils/i_hotkey.h"
#include "ui/base/base_controller.h"
#include "ui/base/maybe_saved_guard.h"
#include "ui/base/rx.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"

#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <optional>

// Index order is fixed: the tabs and the checks switch on it.
enum class CollectMoneyType { scan, cash, wechat, alipay, card, compose, balance, owe, none };
ORVANE_ENUM_NAMES(CollectMoneyType, "scan", "cash", "wechat", "alipay", "card", "compose", "balance", "owe", "none");

// One way of the combined payment.
struct ComposePayWay {
    CollectMoneyType collectMoneyType = CollectMoneyType::none;
    QString title{};
    bool checked = false;
    PayRecord payRecord{};
};

// Where a scan payment stands, for the wait and result screens. Only `paid` is a success.
enum class ScanPayPhase {
    idle,      // no scan payment under way
    paying,    // barcode payment posted
    waiting,   // pending: the result is polled while the wait counts down
    paid,      // the cloud confirmed the payment
    refused,   // the barcode payment or a result query was refused (decided failure)
    uncertain, // still pending when the wait ended or after the last query: unconfirmed
};
ORVANE_ENUM_NAMES(ScanPayPhase, "idle", "paying", "waiting", "paid", "refused", "uncertain");

class CollectMoneyLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr int kMaxQueryCount = 20;
    static constexpr int kWaitSeconds = 20;
    static constexpr double kQueryDelaySeconds = 1.0;

    explicit CollectMoneyLogic(CashierPorts ports, QObject *parent = nullptr);
    ~CollectMoneyLogic() override;

    // --- state (the views observe the Rx values and rebuild on rebuild()) ---
    Rx<int> currentTabIndex{0};   // 0 scan, 1 cash, 2 recorded, 3 stored value, 4 combined
    Rx<int> recordAcctIndex{-1};  // -1 none, 0 WeChat, 1 Alipay, 2 bank card
    Rx<bool> hasMerchant{false};
    Rx<QString> merEntryUrl{};
    Rx<bool> isBalancePay{false};
    Rx<double> memberBalance{0.0};
    Rx<bool> isShowComposeScan{false};
    Rx<bool> isScanPayWaiting{false};
    Rx<bool> isShowOweRecord{false};
    bool isSettle = false;
    Acct cashAcct{};
    Acct scanAcct{};
    Acct alipayAcct{};
    Acct wechatAcct{};
    Acct cardAcct{};
    int queryCount = 0;
    Rx<Sale> sale;
    Rx<double> totalAmt{0.0};
    Rx<double> payAmt{0.0};
    Rx<double> diffAmt{0.0};
    QString payAuthCode{}; // never logged as it stands
    std::function<void()> collectFinishCallBack = [] {};
    std::function<void()> scanPayFailCallBack = [] {};
    int64_t billId = 0;
    Rx<QList<ComposePayWay>> composePayWays{};
    bool isShowCollectView = false;
    CollectMoneyType curCollectMoneyType = CollectMoneyType::none;
    bool isScanPayWaitClosed = false;
    bool isSubmitting = false;
    // The cloud accepted this collection's bill (billId stays 0 when its answer had no id).
    bool isSaved = false;

    // The scan payment as the wait and result screens show it. The wait's countdown is this
    // controller's (scanPayWaitSeconds, from kWaitSeconds): a wait view shows it and runs nothing
    // when it reaches 0; running out is an unconfirmed outcome (scanPayFailCallBack), never a
    // success. Only the cloud's confirmation runs collectFinishCallBack.
    Rx<ScanPayPhase> scanPayPhase{ScanPayPhase::idle};
    Rx<int> scanPayWaitSeconds{0};         // seconds left in the wait countdown
    Rx<bool> isScanPayPopupShown{false};   // the wait shown as a pop-up (no collect view)
    Rx<QString> scanPayMessage{};          // the last refusal or the unconfirmed notice

    // --- lifecycle and loading ---
    void initConstant() override;
    void viewWillAppear() override;
    Q_INVOKABLE void refreshAccts();
    void initSale(const Sale &copy);
    // Readies a new collection of the sale put in by initSale, with memberBalance already set:
    // the tab of the shop's payment way, the payment state cleared, the prepaid and combined
    // amounts worked out.
    void prepareCollect();

    // --- amounts and tabs ---
    void recalculateDiffAmt();
    void toSetPrepaidAmt();
    void initComposePayWay();
    void switchType(int tab);

    // --- confirmations by way ---
    void doCashPay();
    void doPayRecord();
    void doBalancePay();
    void doComposePay();
    void doOweRecord();

    // --- combined payment ---
    void updateComposePayWayStatus(const ComposePayWay &way);
    // Sets the text of a way's amount field (2 decimals) and clears its selection.
    using AmountFieldSink = std::function<void(const QString &text)>;
    void updateComposePayAmt(CollectMoneyType type, const std::map<CollectMoneyType, AmountFieldSink> &fields, double x);
    bool hasOnlinePayInComposePay() const;

    // --- keys and scanner ---
    void hotkeyCallBack(Hotkey key);
    void scanCodeCallBack(const QString &code);

    // --- checking and submitting ---
    bool checkCashierData(CollectMoneyType type);
    void confirmCashier(CollectMoneyType type);
    void cashierNewSale(CollectMoneyType type);
    void updateSaleSettle(CollectMoneyType type);

    // --- scan payment ---
    void _requestScanCashier(const QString &payCode, const QString &authCode, const QString &amount);
    void _roundQueryPayResult(const QString &payCode);
    void showScanPayWaitView();
    void closeScanPayWaitView();
    void closeComposeScanPayView();
    // After an unconfirmed outcome: asks the cloud about the kept bill's payment again.
    void queryScanPayAgain();
    void gotoApplyForScanPay();

    // The collect view opened (isShowCollectView true) and closed. Opening frees a lock that an
    // earlier collection left; a scan payment under way outlives the view.
    void collectViewOpened();
    void collectViewClosed();

    // The bill saved by this collection whose payment is not confirmed yet.
    bool hasKeptBill() const { return _kept.has_value(); }
    QString keptPayCode() const { return _kept ? _kept->payCode : QString(); }
    // The opener starts another sale: the kept bill is no longer this collection's.
    void dropKeptBill();
    // A create ended without an answer from the cloud (in this run or an earlier one: the outcome
    // is kept in the store): it may have been saved, and the next collection asks before posting.
    // It stays open until a post gets a decisive answer, whatever sale comes next.
    bool mayBeSavedAlready() const { return _maybeSaved.isOpen(); }
    // Left open by an earlier run of the program and not yet told in this one.
    bool mayBeSavedFromEarlierRun() const { return _maybeSaved.isLeftFromEarlierRun(); }
    // This collection's sale is done (saved, and paid where it is paid online): nothing confirms
    // it again until the opener starts another collection (initSale), even when a view of it
    // stays open after the next sale has started.
    bool isFinished() const { return _finished; }
    // A save or a scan payment is under way (a lock left set by a finished attempt is not).
    bool isBusy() const { return _saving.isPending() || _attemptOpen; }

    // --- seams ---
    // Delayed steps (the poll's second, the countdown's ticks). Tests install a fake clock.
    using Scheduler = std::function<void(double seconds, std::function<void()> step)>;
    void setScheduler(Scheduler scheduler) { _scheduler = std::move(scheduler); }

    // Masked for the log: the first two and the last four digits.
    static QString maskedCode(const QString &code);

signals:
    // The collect view should close (Esc); the view itself pops, nothing else is popped.
    void closeCollectViewRequested();
    // The wait pop-up should close (the form without the collect view).
    void closeScanPayPopupRequested();
    // The second screen's collect figures.
    void collectDataChanged(double payAmt, double diffAmt);

private:
    struct KeptBill {
        int64_t billId = 0;
        QString payCode{};
        QString onlineAmount{}; // the amount the saved bill carries for its online part
        QString fingerprint{};  // which sale it belongs to
        QString paymentKey{};   // the way and amounts it was saved with
    };

    void _initOnlinePay();
    void _initAccts();
    void _changeSelectedTabIndex(const QString &direction);
    void _sendDataToSecondScreen();
    void _afterSaved(CollectMoneyType type, const Json &result);
    void _saveFailed(const QString &msg);
    void _saveUndecided(const QString &why);
    void _askBeforeRepost(CollectMoneyType type);
    void _startWaitCountdown();
    void _waitTick(quint64 attempt);
    void _scanPayEnded(ScanPayPhase phase, bool unlock = true);
    void _finish();
    void _fail();
    void _schedule(double seconds, std::function<void()> step);
    QString _onlineAmountText(CollectMoneyType type) const;
    static QString _fingerprint(const Sale &sale);
    void _toast(const QString &text);

    const CashierPorts _ports;
    Scheduler _scheduler{};
    SaveSlot _saving{};
    // The last result query failed: the fail callback ran, the wait's end does not run it again.
    bool _pollGaveUp = false;
    std::optional<KeptBill> _kept{};
    // Each scan payment attempt has its own number; answers and ticks of an earlier one are stale.
    quint64 _attempt = 0;
    bool _attemptOpen = false;
    // A create of a sale got no decisive answer; kept in the store per shop.
    MaybeSavedGuard _maybeSaved{QStringLiteral("单据"), QStringLiteral("订单"), QStringLiteral("sale")};
    bool _finished = false;        // the sale of this collection is done
    bool _repostConfirmed = false; // the clerk chose to post it again
};
