// Saving the sale and paying it by the customer's code: the poll, the wait, the retries and the
// faults of the cloud, over real HTTP against the sandbox, with a fake clock for the seconds.
#include "collect_fixture.h"
#include "common/utils/mine_log_util.h"
#include "sandbox_faults.h"

using namespace collecttest;

const QString kUnconfirmedText = QStringLiteral("支付结果未确认，请查询或改用其他方式收款");

class CollectScanPay : public CollectFixture {
protected:
    // Scans the code in the collect view and waits for the save and the first answers.
    void scanToPay(const QString &code = kPayCode)
    {
        logic->scanCodeCallBack(code);
        ASSERT_TRUE(waitSaved());
    }
    // Moves the clock one second at a time until n result queries were answered.
    void pollUntil(size_t queries)
    {
        while (count(kTradeQuery) < queries && !terminal()) {
            clock.advance(1.0);
            ASSERT_TRUE(waitQueryHandled(count(kTradeQuery)));
        }
    }
    // Every path answers as the demo shop again, the payer with this script.
    void resetCloud(sandbox::ScanPayer::Script script, bool clearRequests = true)
    {
        cloud.clearBehaviours();
        demo.install(cloud);
        payer.install(cloud, std::move(script));
        if (clearRequests)
            cloud.clearRequests();
    }
    void expectOneBill() const { EXPECT_EQ(cloud.requestCount(kCreate), 1u); }
};

// The same with the cashier's alert port recorded: the controller is made with it.
class CollectScanPayAsking : public CollectScanPay {
protected:
    QList<CashierAlert> alerts;

    void SetUp() override
    {
        ports.showAlert = [this](const CashierAlert &a) { alerts.append(a); };
        CollectScanPay::SetUp();
    }
};

// Paid at once: no wait, the finish callback once, the amount with two decimals and the pay code.
TEST_F(CollectScanPay, PaidAtOnce)
{
    open(demoSale(100));
    scanToPay();
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::paid);
    EXPECT_FALSE(logic->isScanPayWaiting());
    EXPECT_EQ(clock.pending(), 0);
    expectOneBill();
    const Json pay = lastBody(kBarcodePay);
    EXPECT_EQ(pay["amount"], "100.00");
    EXPECT_EQ(pay["authorize_code"], kPayCode.toStdString());
    EXPECT_EQ(pay["business_type"], "");
    EXPECT_FALSE(Check::checkStringValue(pay["bill_code"]).isEmpty());
    EXPECT_EQ(Check::checkIntValue(lastBody(kCreate)["base"]["acct_id"]), 504);
    EXPECT_EQ(Check::checkIntValue(lastBody(kCreate)["base"]["online_pay"]), 1);
    EXPECT_EQ(logic->curCollectMoneyType, CollectMoneyType::scan);
    EXPECT_FALSE(logic->isSubmitting);
    EXPECT_FALSE(logic->hasKeptBill());
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(count(kTradeQuery), 0u);
}

// The scan charges what the bill was saved with, not an amount typed on the cash tab.
TEST_F(CollectScanPay, ChargesTheSavedAmountNotTheTendered)
{
    open(demoSale(100));
    logic->switchType(1);
    logic->payAmt = 200;
    scanToPay();
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_EQ(lastBody(kBarcodePay)["amount"], "100.00");
}

// Pending, then paid on the third query, a second apart; the wait closes and finishes once.
TEST_F(CollectScanPay, PaidOnTheThirdQuery)
{
    payer.setScript(sandbox::ScanPayer::paidOnQuery(3));
    open(demoSale(100));
    scanToPay();
    ASSERT_TRUE(waitQueryHandled(1));
    EXPECT_TRUE(logic->isScanPayWaiting());
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::waiting);
    EXPECT_EQ(logic->scanPayWaitSeconds(), CollectMoneyLogic::kWaitSeconds);
    EXPECT_FALSE(overlayShown());
    // Nothing is asked again until the second has passed.
    testkit::spin(50);
    EXPECT_EQ(count(kTradeQuery), 1u);
    pollUntil(3);
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_EQ(count(kTradeQuery), 3u);
    EXPECT_EQ(logic->queryCount, 3);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(logic->isScanPayWaiting());
    EXPECT_TRUE(logic->isScanPayWaitClosed);
    EXPECT_EQ(logic->scanPayWaitSeconds(), CollectMoneyLogic::kWaitSeconds - 2);
    EXPECT_FALSE(logic->isSubmitting);
    const Json query = lastBody(kTradeQuery);
    EXPECT_EQ(query["trans_type"], 1);
    EXPECT_EQ(query["bill_code"], lastBody(kBarcodePay)["bill_code"]);
    clock.advance(30);
    testkit::spin(30);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(count(kTradeQuery), 3u);
    expectOneBill();
}

// Twenty pending answers: unconfirmed, not paid. The bill stays, nothing more is asked, and a
// query on demand can still find the payment.
TEST_F(CollectScanPay, TwentyPendingAnswersLeaveItUnconfirmed)
{
    payer.setScript(sandbox::ScanPayer::alwaysPending());
    open(demoSale(100));
    scanToPay();
    ASSERT_TRUE(waitQueryHandled(1));
    pollUntil(20);
    // The twentieth answer: the fail callback, no toast, and the wait stays for its last second.
    ASSERT_TRUE(testkit::waitUntil([this] { return failed == 1; }));
    EXPECT_EQ(count(kTradeQuery), 20u);
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::waiting);
    EXPECT_TRUE(logic->isScanPayWaiting());
    EXPECT_NE(toast(), kUnconfirmedText);
    EXPECT_EQ(finished, 0);
    // The countdown ends: unconfirmed and told so, no success, no second failure, no query.
    clock.advance(10);
    ASSERT_TRUE(testkit::waitUntil([this] { return terminal(); }));
    testkit::spin(50);
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::uncertain);
    EXPECT_EQ(toast(), kUnconfirmedText);
    EXPECT_EQ(count(kTradeQuery), 20u);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(logic->isScanPayWaiting());
    EXPECT_FALSE(logic->isSubmitting);
    EXPECT_TRUE(logic->hasKeptBill());
    EXPECT_GT(logic->billId, 0);
    EXPECT_FALSE(logic->scanPayMessage().isEmpty());

    payer.setScript(sandbox::ScanPayer::paidOnQuery(1));
    logic->queryScanPayAgain();
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_EQ(count(kTradeQuery), 21u);
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::paid);
    EXPECT_FALSE(logic->hasKeptBill());
    expectOneBill();
    EXPECT_EQ(count(kBarcodePay), 1u);
}

// A decided failure on the second query: the wait closes, the failure is told once with the
// cloud's message, and submission stays locked until a tab change frees it.
TEST_F(CollectScanPay, DecidedFailureWhilePolling)
{
    payer.setScript(sandbox::ScanPayer::refusedOnQuery(2, "A0626", "用户取消支付"));
    open(demoSale(100));
    scanToPay();
    ASSERT_TRUE(waitQueryHandled(1));
    pollUntil(2);
    ASSERT_TRUE(testkit::waitUntil([this] { return terminal(); }));
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::refused);
    EXPECT_EQ(toast(), QStringLiteral("用户取消支付"));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(logic->isScanPayWaiting());
    EXPECT_TRUE(logic->isSubmitting);
    clock.advance(30);
    testkit::spin(30);
    EXPECT_EQ(count(kTradeQuery), 2u);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(finished, 0);
    // Locked: another code changes nothing until the clerk changes the tab.
    logic->scanCodeCallBack(kPayCode);
    testkit::spin(50);
    EXPECT_EQ(count(kBarcodePay), 1u);
    logic->switchType(0);
    EXPECT_FALSE(logic->isSubmitting);
    logic->scanCodeCallBack(kPayCode);
    ASSERT_TRUE(testkit::waitRequests(cloud, kBarcodePay, 2, 5000, 40));
    expectOneBill();
}

// After a refusal a new code pays the same bill: barcodepay again with its pay code, no second
// bill. Another way then settles that bill instead of saving one more.
TEST_F(CollectScanPay, RetryPaysTheSavedBill)
{
    payer.setScript(sandbox::ScanPayer::refusedAtPay("A0626", "余额不足"));
    open(demoSale(100));
    scanToPay();
    ASSERT_TRUE(testkit::waitUntil([this] { return terminal(); }));
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::refused);
    EXPECT_EQ(toast(), QStringLiteral("余额不足"));
    EXPECT_FALSE(logic->isSubmitting);
    EXPECT_TRUE(logic->hasKeptBill());
    const std::string billCode = lastBody(kBarcodePay)["bill_code"];
    const int64_t savedId = logic->billId;

    // The cashier refreshes its copy while the view is open: the same sale keeps its bill.
    logic->initSale(demoSale(100));
    EXPECT_EQ(logic->billId, savedId);

    payer.setScript(sandbox::ScanPayer::paidAtOnce());
    logic->scanCodeCallBack(kPayCode2);
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_EQ(count(kBarcodePay), 2u);
    EXPECT_EQ(lastBody(kBarcodePay)["bill_code"], billCode);
    EXPECT_EQ(lastBody(kBarcodePay)["authorize_code"], kPayCode2.toStdString());
    EXPECT_EQ(logic->billId, savedId);
    expectOneBill();
    EXPECT_EQ(count(kSettle), 0u);
}

TEST_F(CollectScanPay, AnotherWayAfterARefusalSettlesTheSavedBill)
{
    payer.setScript(sandbox::ScanPayer::refusedAtPay());
    open(demoSale(100));
    scanToPay();
    ASSERT_TRUE(testkit::waitUntil([this] { return terminal(); }));
    const int64_t savedId = logic->billId;
    logic->switchType(1);
    logic->doCashPay();
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    expectOneBill();
    ASSERT_EQ(count(kSettle), 1u);
    const Json settle = lastBody(kSettle);
    EXPECT_EQ(Check::checkIntValue(settle["base"]["id"]), savedId);
    EXPECT_EQ(Check::checkIntValue(settle["base"]["online_pay"]), 0);
    EXPECT_EQ(Check::checkIntValue(settle["base"]["acct_id"]), 501);
    EXPECT_EQ(logic->curCollectMoneyType, CollectMoneyType::cash);
    EXPECT_FALSE(logic->hasKeptBill());
}

// A changed sale is another sale: the kept bill is not carried over to it.
TEST_F(CollectScanPay, ChangedSaleDoesNotReuseTheBill)
{
    payer.setScript(sandbox::ScanPayer::refusedAtPay());
    open(demoSale(100));
    scanToPay();
    ASSERT_TRUE(testkit::waitUntil([this] { return terminal(); }));
    ASSERT_TRUE(logic->hasKeptBill());
    logic->initSale(demoSale(120));
    EXPECT_FALSE(logic->hasKeptBill());
    EXPECT_EQ(logic->billId, 0);
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::idle);
}

// The wait runs out before the answer: unconfirmed; the late "paid" changes nothing.
TEST_F(CollectScanPay, LateAnswerAfterTheCountdownChangesNothing)
{
    payer.setScript(sandbox::ScanPayer::paidOnQuery(1));
    cloud.setDelay(kTradeQuery, 600);
    open(demoSale(100));
    scanToPay();
    ASSERT_TRUE(testkit::waitUntil([this] { return count(kTradeQuery) == 1; }));
    clock.advance(CollectMoneyLogic::kWaitSeconds);
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::uncertain);
    EXPECT_EQ(logic->scanPayWaitSeconds(), 0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(logic->isScanPayWaiting());
    EXPECT_FALSE(logic->isSubmitting);
    testkit::spin(900); // the answer lands
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::uncertain);
    EXPECT_EQ(clock.pending(), 0);
    EXPECT_TRUE(logic->hasKeptBill());
}

// Closing the collect view during the wait leaves the payment running: the poll goes on, and the
// cloud's confirmation still finishes the sale once, with no wait pop-up in its place.
TEST_F(CollectScanPay, ClosingTheViewLeavesThePollRunning)
{
    payer.setScript(sandbox::ScanPayer::paidOnQuery(3));
    int popupCloseAsks = 0;
    QObject::connect(logic, &CollectMoneyLogic::closeScanPayPopupRequested, logic, [&popupCloseAsks] { ++popupCloseAsks; });
    open(demoSale(100));
    scanToPay();
    ASSERT_TRUE(waitQueryHandled(1));
    logic->collectViewClosed();
    EXPECT_FALSE(logic->isShowCollectView);
    EXPECT_TRUE(logic->isScanPayWaiting()); // the close changes only isShowCollectView
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::waiting);
    EXPECT_EQ(failed, 0);
    // Opened again while the payment is under way: still locked, nothing posted twice.
    logic->collectViewOpened();
    EXPECT_TRUE(logic->isSubmitting);
    logic->collectViewClosed();
    pollUntil(3);
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::paid);
    EXPECT_EQ(count(kTradeQuery), 3u);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(logic->isScanPayPopupShown());
    EXPECT_EQ(popupCloseAsks, 0);
    clock.advance(30);
    testkit::spin(30);
    EXPECT_EQ(finished, 1);
    expectOneBill();
}

// Without the collect view (a code scanned on the cashier's home) the wait is a pop-up, which the
// controller asks to close; it never pops a page itself.
TEST_F(CollectScanPay, PopupWaitWithoutTheView)
{
    payer.setScript(sandbox::ScanPayer::paidOnQuery(2));
    int closeAsks = 0;
    QObject::connect(logic, &CollectMoneyLogic::closeScanPayPopupRequested, logic, [&closeAsks] { ++closeAsks; });
    open(demoSale(100), 0, false);
    logic->payAuthCode = kPayCode;
    logic->confirmCashier(CollectMoneyType::scan);
    ASSERT_TRUE(waitQueryHandled(1));
    EXPECT_TRUE(logic->isScanPayPopupShown());
    EXPECT_FALSE(logic->isScanPayWaiting());
    pollUntil(2);
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_FALSE(logic->isScanPayPopupShown());
    EXPECT_EQ(closeAsks, 1);
}

// Combined cash 40 and scan 60: both records saved, the code awaited, then 60.00 charged.
TEST_F(CollectScanPay, CombinedWithTheScanWay)
{
    open(demoSale(100));
    logic->switchType(4);
    checkWay(CollectMoneyType::cash);
    checkWay(CollectMoneyType::scan);
    logic->updateComposePayAmt(CollectMoneyType::cash, {}, 40);
    EXPECT_DOUBLE_EQ(wayAmt(CollectMoneyType::scan), 60);
    logic->doComposePay();
    EXPECT_TRUE(logic->isShowComposeScan());
    testkit::spin(20);
    EXPECT_EQ(count(kCreate), 0u);
    logic->scanCodeCallBack(kPayCode);
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_EQ(logic->curCollectMoneyType, CollectMoneyType::compose);
    const Json body = lastBody(kCreate);
    ASSERT_EQ(body["pay_records"].size(), 2u);
    EXPECT_EQ(Check::checkIntValue(body["base"]["online_pay"]), 1);
    EXPECT_EQ(Check::checkIntValue(body["base"]["acct_id"]), 0);
    EXPECT_EQ(lastBody(kBarcodePay)["amount"], "60.00");
}

// The controller outlives its sales: after an earlier sale's wait has come and gone, a refused
// combined code still takes the clerk off the code prompt.
TEST_F(CollectScanPay, ARefusedCombinedCodeAfterAnEarlierWaitLeavesTheCodePrompt)
{
    payer.setScript(sandbox::ScanPayer::paidOnQuery(1));
    open(demoSale(100));
    scanToPay();
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    payer.setScript(sandbox::ScanPayer::refusedAtPay());
    open(demoSale(100));
    logic->switchType(4);
    checkWay(CollectMoneyType::cash);
    checkWay(CollectMoneyType::scan);
    logic->updateComposePayAmt(CollectMoneyType::cash, {}, 40);
    logic->doComposePay();
    ASSERT_TRUE(logic->isShowComposeScan());
    logic->scanCodeCallBack(kPayCode);
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->scanPayPhase() == ScanPayPhase::refused; }));
    EXPECT_FALSE(logic->isShowComposeScan());
    EXPECT_EQ(finished, 1);
}

// The sale list settles a saved sale through the settle path.
TEST_F(CollectScanPay, SettleTakesTheSettlePath)
{
    Sale saved = demoSale(100, 101);
    saved.base.id = 9001;
    open(saved);
    logic->isSettle = true;
    logic->payAuthCode = kPayCode;
    logic->confirmCashier(CollectMoneyType::scan);
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_EQ(count(kSettle), 1u);
    EXPECT_EQ(count(kCreate), 0u);
    EXPECT_EQ(lastBody(kBarcodePay)["bill_code"], "P202612151030110002");
}

// A second confirmation while the save is out sends nothing.
TEST_F(CollectScanPay, DoubleConfirmSavesOnce)
{
    cloud.setDelay(kCreate, 200);
    open(demoSale(100));
    logic->doCashPay();
    logic->doCashPay();
    logic->switchType(1); // a tab change does not free a save in flight
    logic->doCashPay();
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    testkit::spin(50);
    EXPECT_EQ(count(kCreate), 1u);
    EXPECT_EQ(finished, 1);
}

namespace {

struct CollectFault {
    const char *name;
    // work: the path's own handler (the demo's store), for the faults that spoil its answer.
    std::function<void(sandbox::SandboxCloud &, const std::string &path, sandbox::faults::Handler work)> inject;
    bool undecided; // no decisive answer: what was asked may have been done
    // A read (the trade query) that gets this fault fails decidedly: it changed nothing.
    bool readDecides = false;
};

std::vector<CollectFault> collectFaults()
{
    return {
        {"time-out", [](sandbox::SandboxCloud &c, const std::string &p, sandbox::faults::Handler) { c.setDelay(p, 2500); }, true, false},
        {"HTTP 502", [](sandbox::SandboxCloud &c, const std::string &p, sandbox::faults::Handler) { c.setHttpStatus(p, 502, "bad gateway"); }, true, false},
        // A 200 whose body does not read says neither done nor refused.
        {"malformed body", [](sandbox::SandboxCloud &c, const std::string &p, sandbox::faults::Handler) { c.setMalformed(p); }, true,
         true},
        {"refused", [](sandbox::SandboxCloud &c, const std::string &p, sandbox::faults::Handler) {
             c.setEnvelope(p, sandbox::Json{{"code", "A0400"}, {"msg", "库存不足"}});
         }, false, false},
        {"no answer", [](sandbox::SandboxCloud &c, const std::string &p, sandbox::faults::Handler) {
             sandbox::Behaviour b;
             b.noAnswer = true;
             b.holdMs = 3000;
             c.setBehaviour(p, b);
         }, true, false},
        {"stored, then too late",
         [](sandbox::SandboxCloud &c, const std::string &p, sandbox::faults::Handler work) {
             if (work)
                 c.setHandler(p, sandbox::faults::lateAfterWork(work, 2500));
         },
         true, false},
        {"stored, then dropped",
         [](sandbox::SandboxCloud &c, const std::string &p, sandbox::faults::Handler work) {
             if (work)
                 c.setHandler(p, sandbox::faults::droppedAfterWork(work));
         },
         true, false},
    };
}

const QString kMaybeSavedText = QStringLiteral("未收到云端应答，单据可能已保存，请先到「订单」中查看");

} // namespace

// A save the cloud refused: one outcome (its message in place of the overlay), the lock free, the
// sale as it was, no finish; the next confirmation saves.
// A save without a decisive answer (an answer that does not read among them) may be stored: the
// message says where to look, the sale stays, and the next confirmation asks first; only the
// clerk's yes posts the sale again.
TEST_F(CollectScanPayAsking, SaveFaults)
{
    Http().baseOptions().receiveTimeoutMs = 1000; // whole seconds
    for (const CollectFault &fault : collectFaults()) {
        SCOPED_TRACE(fault.name);
        resetCloud(sandbox::ScanPayer::paidAtOnce());
        logic->dropKeptBill(); // the opener starts each sale afresh
        finished = failed = 0;
        alerts.clear();
        fault.inject(cloud, kCreate, [this](const sandbox::RecordedRequest &r) { return demo.answer(kCreate, r.json()); });
        open(demoSale(100));
        const QString before = jsonText(logic->sale().toJson()["items"]);
        logic->payAuthCode = kPayCode;
        logic->confirmCashier(CollectMoneyType::scan);
        ASSERT_TRUE(testkit::waitUntil([this] { return !logic->isSubmitting; }, 8000));
        EXPECT_FALSE(toast().isEmpty());
        EXPECT_EQ(toast() == kMaybeSavedText, fault.undecided) << toast().toStdString();
        EXPECT_EQ(logic->mayBeSavedAlready(), fault.undecided);
        EXPECT_FALSE(overlayShown());
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(logic->billId, 0);
        EXPECT_EQ(count(kBarcodePay), 0u);
        EXPECT_EQ(jsonText(logic->sale().toJson()["items"]), before);
        testkit::spin(100);
        EXPECT_EQ(finished, 0);
        resetCloud(sandbox::ScanPayer::paidAtOnce(), false);
        logic->confirmCashier(CollectMoneyType::scan);
        if (fault.undecided) {
            testkit::spin(100);
            EXPECT_EQ(count(kCreate), 1u) << "posted again without asking";
            ASSERT_EQ(alerts.size(), 1);
            EXPECT_EQ(alerts[0].title, QStringLiteral("单据可能已保存"));
            EXPECT_TRUE(alerts[0].message.contains(QStringLiteral("订单")));
            EXPECT_FALSE(logic->isSubmitting);
            alerts[0].onConfirm();
        }
        ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }, 8000));
        EXPECT_EQ(count(kCreate), 2u);
        EXPECT_FALSE(logic->mayBeSavedAlready());
    }
}

// An accepted sale whose answer lacks the id is saved: finished once, never posted again. A scan
// payment cannot be asked for without the bill's pay code: the clerk is told to look at the orders
// and the next confirmation asks first.
TEST_F(CollectScanPayAsking, AcceptedWithoutTheId)
{
    const auto saleBills = [this] {
        return size_t(demo.answer("/v1/bill/sale/query/list", sandbox::Json{{"type", "SALE"}, {"status", "ALL"}})["data"]["total"].get<int64_t>());
    };
    const size_t bills = saleBills(); // the demo shop's own
    QStringList logged;
    MineLogUtil::setRecordSink([&logged](const QDateTime &, qint64, const QString &m) { logged << m; });
    cloud.setHandler(kCreate, [this](const sandbox::RecordedRequest &r) {
        sandbox::Json env = demo.answer(kCreate, r.json());
        env["data"] = sandbox::Json::object(); // stored, answered without the bill
        return env;
    });
    open(demoSale(100));
    logic->payAmt = 100;
    logic->doCashPay();
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_TRUE(logic->isSaved);
    EXPECT_EQ(logic->billId, 0);
    EXPECT_FALSE(logic->isSubmitting);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(saleBills(), bills + 1);
    MineLogUtil::setRecordSink({});
    EXPECT_TRUE(logged.join('\n').contains(QStringLiteral("应答没有单据id")));

    EXPECT_TRUE(alerts.isEmpty());

    // A scan payment goes by the reply's pay code: the bill is paid once, never saved again.
    std::string payCode;
    cloud.setHandler(kCreate, [this, &payCode](const sandbox::RecordedRequest &r) {
        sandbox::Json env = demo.answer(kCreate, r.json());
        payCode = env["data"]["pay_code"].get<std::string>();
        env["data"].erase("id");
        return env;
    });
    logic->dropKeptBill();
    finished = 0;
    open(demoSale(40));
    logic->payAuthCode = kPayCode;
    logic->confirmCashier(CollectMoneyType::scan);
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_TRUE(logic->isSaved);
    EXPECT_EQ(logic->billId, 0);
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::paid);
    ASSERT_EQ(count(kBarcodePay), 1u);
    ASSERT_FALSE(payCode.empty());
    EXPECT_EQ(lastBody(kBarcodePay)["bill_code"], payCode);
    EXPECT_EQ(lastBody(kBarcodePay)["amount"], "40.00");
    EXPECT_EQ(saleBills(), bills + 2);
    logic->confirmCashier(CollectMoneyType::scan); // the view closing after the sale: nothing more
    testkit::spin(100);
    EXPECT_EQ(count(kBarcodePay), 1u);
    EXPECT_EQ(saleBills(), bills + 2);
    EXPECT_TRUE(alerts.isEmpty());
}

// A failed barcode payment or result query: one outcome, the bill kept, no second bill.
TEST_F(CollectScanPay, PayFaults)
{
    Http().baseOptions().receiveTimeoutMs = 1000; // whole seconds
    for (const std::string &path : {kBarcodePay, kTradeQuery}) {
        for (const CollectFault &fault : collectFaults()) {
            if (std::string(fault.name).rfind("stored", 0) == 0)
                continue; // the payer's work is not the demo's: these faults are the save's
            SCOPED_TRACE(path + " " + fault.name);
            const bool undecided = fault.undecided && !(path == kTradeQuery && fault.readDecides);
            resetCloud(path == kTradeQuery ? sandbox::ScanPayer::alwaysPending() : sandbox::ScanPayer::paidAtOnce());
            logic->dropKeptBill();
            finished = failed = 0;
            fault.inject(cloud, path, nullptr);
            open(demoSale(100));
            scanToPay();
            ASSERT_TRUE(testkit::waitUntil([this] { return terminal(); }, 8000));
            // A payment that may have been taken is unconfirmed, to be queried, never refused.
            EXPECT_EQ(logic->scanPayPhase(), undecided ? ScanPayPhase::uncertain : ScanPayPhase::refused);
            EXPECT_FALSE(toast().isEmpty());
            EXPECT_EQ(finished, 0);
            const int fails = path == kTradeQuery || undecided ? 1 : 0;
            EXPECT_EQ(failed, fails);
            // A decided answer to a result query keeps the lock; every other ending frees it.
            EXPECT_EQ(logic->isSubmitting, path == kTradeQuery && !undecided);
            EXPECT_FALSE(logic->isScanPayWaiting());
            EXPECT_TRUE(logic->hasKeptBill());
            clock.advance(30);
            testkit::spin(100);
            EXPECT_EQ(finished, 0);
            EXPECT_EQ(failed, fails);
            expectOneBill();
        }
    }
}

// A save answered without a pay code goes on to the barcode payment all the same, with an empty
// bill code: what the cloud answers to that payment decides.
TEST_F(CollectScanPay, ASaveAnsweredWithoutAPayCodeIsPaidWithAnEmptyBillCode)
{
    cloud.setHandler(kCreate, [this](const sandbox::RecordedRequest &r) {
        sandbox::Json env = demo.answer(kCreate, r.json());
        env["data"].erase("pay_code");
        return env;
    });
    open(demoSale(100));
    scanToPay();
    ASSERT_TRUE(testkit::waitRequests(cloud, kBarcodePay, 1, 5000, 40));
    EXPECT_EQ(lastBody(kBarcodePay)["bill_code"], "");
    EXPECT_EQ(lastBody(kBarcodePay)["amount"], "100.00");
    expectOneBill();
}
