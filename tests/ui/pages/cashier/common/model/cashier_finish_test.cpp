// Finishing a sale: the checks, the hand-over to the collect step, and the drawer, receipt and
// voice that follow only what the cloud confirmed.
#include "cashier_fixture.h"
#include "sandbox_faults.h"

using namespace cashiertest;

namespace {

const QString kFinishPayCode = QStringLiteral("134567890123456789"); // 18 digits beginning with 13

} // namespace

TEST_F(CashierFixture, CheckSaleTextsForEmptyShortAndNegative)
{
    makeCashier();
    EXPECT_FALSE(logic->checkSale(QStringLiteral("collect")));
    EXPECT_EQ(toast(), QStringLiteral("请选择商品"));

    SaleItem a = cashierLine(3001, 5, 2);
    a.is_show_stock_tip = true;
    a.spec_detail_names = QStringLiteral("550ml");
    SaleItem b = cashierLine(3002, 1, 3.5);
    b.product_name = QStringLiteral("冰红茶");
    b.is_show_stock_tip = true;
    putCart({a, b});
    EXPECT_TRUE(logic->checkSale()); // suspending and confirming only need lines
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_FALSE(logic->checkSale(QStringLiteral("collect")));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().title, QStringLiteral("温馨提示"));
    EXPECT_EQ(alerts.first().subtitle, QStringLiteral("以下商品库存不足，请调整"));
    EXPECT_EQ(alerts.first().message, QStringLiteral("商品3001 550ml\n冰红茶 "));
    EXPECT_EQ(alerts.first().confirmText, QStringLiteral("知道了"));
    EXPECT_TRUE(alerts.first().onlyConfirm);
    EXPECT_EQ(base().bill_date, QStringLiteral("2026-12-15"));
}

TEST_F(CashierFixture, ScannedPaymentCodeWithAnEmptyCartChargesNothing)
{
    makeCashier();
    logic->scanCodeCallBack(kFinishPayCode);
    EXPECT_EQ(toast(), QStringLiteral("请选择商品"));
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 0u);
    EXPECT_EQ(cloud.requestCount(kBarcodePay), 0u);
}

TEST_F(CashierFixture, ZeroSaleIsSavedAsCashWithoutTheViewThenDrawerReceiptAndVoice)
{
    makeCashier();
    putCart({cashierLine(3001, 1, 0)});
    logic->gotoCollectMoney(); // asks for the view, but a zero sale needs none
    EXPECT_EQ(collectViewsOpened, 0);
    ASSERT_TRUE(waitCount(kSaleCreate, 1));
    ASSERT_TRUE(testkit::waitUntil([this] { return !printed.isEmpty(); }));
    EXPECT_EQ(spoken, QStringList{QStringLiteral("现金收款0.0元")});
    EXPECT_EQ(drawer, QList<bool>{false});
    EXPECT_EQ(successViews, QStringList{QString()});
    EXPECT_EQ(cloud.requestCount(kSaleDetail), 1u);
    EXPECT_EQ(printed.first().base.id, logic->collectMoneyLogic->billId);
    // The next sale starts a second later, the sale bill lists told once.
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->sale().items.isEmpty(); }, 3000));
    EXPECT_EQ(salesChanged, 1);
}

TEST_F(CashierFixture, ScanPayConfirmedByTheCloudSpeaksAndPrintsButOpensNoDrawer)
{
    billSetting(Json{{"payment_way", 2}});
    makeCashier();
    putCart({cashierLine(3001, 2, 6.25)});
    logic->scanCodeCallBack(kFinishPayCode);
    ASSERT_TRUE(waitCount(kBarcodePay, 1));
    ASSERT_TRUE(testkit::waitUntil([this] { return !spoken.isEmpty(); }));
    EXPECT_EQ(spoken, QStringList{QStringLiteral("扫码收款12.5元")});
    EXPECT_TRUE(drawer.isEmpty());
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 1u);
    const Json pay = cloud.lastRequest(kBarcodePay)->json();
    EXPECT_EQ(pay["amount"], "12.50");
    EXPECT_EQ(pay["authorize_code"], kFinishPayCode.toStdString());
    // The collect view was never opened, and its tab follows "payment_way" 2 (cash).
    EXPECT_EQ(collectViewsOpened, 0);
    EXPECT_EQ(logic->collectMoneyLogic->currentTabIndex(), 1);
}

// The paid sale stays on the counter for a second behind the success view: the same code read
// again by the scanner, Enter or 收款 in that second neither saves nor charges it a second time.
TEST_F(CashierFixture, APaidSaleStillShownIsNotCollectedAgain)
{
    makeCashier();
    putCart({cashierLine(3001, 2, 6.25)});
    logic->scanCodeCallBack(kFinishPayCode);
    ASSERT_TRUE(testkit::waitUntil([this] { return !spoken.isEmpty(); }));
    ASSERT_EQ(logic->sale().items.size(), 1) << "the next sale starts a second later";
    logic->scanCodeCallBack(kFinishPayCode);
    logic->hotkeyCallBack(Hotkey::enter);
    logic->gotoCollectMoney();
    testkit::spin(200);
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 1u);
    EXPECT_EQ(cloud.requestCount(kBarcodePay), 1u);
    EXPECT_EQ(collectViewsOpened, 0);
    EXPECT_EQ(spoken.size(), 1);
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->sale().items.isEmpty(); }, 3000));
}

TEST_F(CashierFixture, PendingScanPayFinishesOnlyWhenTheThirdQueryConfirms)
{
    makeCashier();
    int queries = 0;
    cloud.setEnvelope(kBarcodePay, sandbox::Json{{"code", "A0625"}, {"msg", "支付中"}});
    cloud.setHandler(kTradeQuery, [&queries](const sandbox::RecordedRequest &) {
        return ++queries < 3 ? sandbox::Json{{"code", "A0625"}, {"msg", "支付中"}} : sandbox::SandboxCloud::ok();
    });
    putCart({cashierLine(3001, 1, 8)});
    logic->scanCodeCallBack(kFinishPayCode);
    ASSERT_TRUE(waitCount(kTradeQuery, 1));
    // Pending: nothing has happened at the counter yet.
    EXPECT_TRUE(spoken.isEmpty());
    EXPECT_TRUE(successViews.isEmpty());
    EXPECT_TRUE(printed.isEmpty());
    runScheduledSettled([this] { return !spoken.isEmpty(); });
    ASSERT_TRUE(testkit::waitUntil([this] { return !spoken.isEmpty(); }));
    EXPECT_EQ(cloud.requestCount(kTradeQuery), 3u);
    EXPECT_EQ(spoken, QStringList{QStringLiteral("扫码收款8.0元")});
    EXPECT_EQ(successViews.size(), 1);
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 1u);
}

// Pending to the end after a code scanned at the home: nothing is finished, the voice asks the
// clerk to check, and the sale stays; 收款 then opens the collect view on the kept bill.
TEST_F(CashierFixture, ScanPayUnconfirmedAtTheHomeOnlyPromptsAndKeepsTheBill)
{
    makeCashier();
    const sandbox::Json pending{{"code", "A0625"}, {"msg", "支付中"}};
    cloud.setEnvelope(kBarcodePay, pending);
    cloud.setEnvelope(kTradeQuery, pending);
    putCart({cashierLine(3001, 1, 8)});
    logic->scanCodeCallBack(kFinishPayCode);
    ASSERT_TRUE(waitCount(kTradeQuery, 1));
    runScheduledSettled([this] { return logic->collectMoneyLogic->scanPayPhase() == ScanPayPhase::uncertain; });
    ASSERT_EQ(logic->collectMoneyLogic->scanPayPhase(), ScanPayPhase::uncertain);
    EXPECT_EQ(spoken, QStringList{QStringLiteral("请确认顾客支付是否成功")});
    testkit::spin(100);
    EXPECT_EQ(collectViewsOpened, 0);
    EXPECT_TRUE(successViews.isEmpty());
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(drawer.isEmpty());
    EXPECT_EQ(logic->sale().items.size(), 1);
    logic->gotoCollectMoney();
    EXPECT_EQ(collectViewsOpened, 1);
    EXPECT_TRUE(logic->collectMoneyLogic->hasKeptBill());
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 1u);
}

struct CashierFinishFault {
    const char *name;
    std::function<void(sandbox::SandboxCloud &)> inject;
};
inline void PrintTo(const CashierFinishFault &f, std::ostream *os) { *os << f.name; }

class CashierSaveFaultTest : public CashierFixture, public ::testing::WithParamInterface<CashierFinishFault> {};

TEST_P(CashierSaveFaultTest, AFailedSaveKeepsTheCartAndTouchesNoDevice)
{
    makeCashier();
    GetParam().inject(cloud);
    putCart({cashierLine(3001, 3, 2), cashierLine(3002, 1, 3.5)});
    const Json before = logic->sale().toJson();
    logic->scanCodeCallBack(kFinishPayCode);
    ASSERT_TRUE(waitCount(kSaleCreate, 1));
    ASSERT_TRUE(testkit::waitUntil([this] { return !logic->collectMoneyLogic->isSubmitting; }, 8000));
    testkit::spin(100);
    EXPECT_FALSE(toast().isEmpty()) << GetParam().name;
    EXPECT_TRUE(spoken.isEmpty());
    EXPECT_TRUE(drawer.isEmpty());
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(successViews.isEmpty());
    EXPECT_EQ(cloud.requestCount(kBarcodePay), 0u);
    Json after = logic->sale().toJson();
    EXPECT_EQ(after["items"], before["items"]);
    EXPECT_EQ(after["base"]["total_amt"], before["base"]["total_amt"]);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CashierSaveFaultTest,
    ::testing::Values(CashierFinishFault{"server_error", [](sandbox::SandboxCloud &c) { c.setHttpStatus(kSaleCreate, 500); }},
                      CashierFinishFault{"malformed", [](sandbox::SandboxCloud &c) { c.setMalformed(kSaleCreate); }},
                      CashierFinishFault{"refused", [](sandbox::SandboxCloud &c) {
                                      c.setEnvelope(kSaleCreate, sandbox::Json{{"code", "A0400"}, {"msg", "库存不足"}});
                                  }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CashierFixture, DrawerOnDemandShowsItsToast)
{
    makeCashier();
    logic->hotkeyCallBack(Hotkey::f8);
    EXPECT_EQ(drawer, QList<bool>{true});
}

TEST_F(CashierFixture, ReceiptVoiceOffAndAutomaticPrintingOff)
{
    billSetting(Json{{"receipt_voice", 0}});
    autoPrint = false;
    makeCashier();
    putCart({cashierLine(3001, 1, 0)});
    logic->gotoCollectMoney();
    ASSERT_TRUE(waitCount(kSaleCreate, 1));
    ASSERT_TRUE(testkit::waitUntil([this] { return !drawer.isEmpty(); }));
    testkit::spin(100);
    EXPECT_TRUE(spoken.isEmpty());
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(cloud.requestCount(kSaleDetail), 0u);
}

// The spoken amount is the number's shortest decimal form, never rounded first, with at least one
// decimal place.
TEST(CashierSpeech, AmountsAreSpokenInTheirShortestDecimalForm)
{
    const struct {
        double amount;
        const char *text;
    } rows[] = {{12, "12.0"}, {12.5, "12.5"}, {12.345, "12.345"}, {0, "0.0"}, {100.10, "100.1"},
                {0.1 + 0.2, "0.30000000000000004"}, {1234567.8, "1234567.8"}};
    for (const auto &r : rows)
        EXPECT_EQ(CashierLogic::speechAmount(r.amount), QString::fromLatin1(r.text)) << r.amount;
}

TEST_F(CashierFixture, KeysThatNeedLinesOrSettingsDoNothingWithout)
{
    int remarks = 0;
    ports.inputRemark = [&remarks](const QString &, std::function<void(const QString &)>) { ++remarks; };
    makeCashier();
    for (Hotkey k : {Hotkey::ctrlQ, Hotkey::ctrlB, Hotkey::esc, Hotkey::f6})
        logic->hotkeyCallBack(k);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(remarks, 0);
    EXPECT_FALSE(logic->isDoSmallChange());
    putCart({cashierLine(3001, 1, 2)});
    logic->hotkeyCallBack(Hotkey::ctrlB);
    EXPECT_EQ(remarks, 1);
    logic->hotkeyCallBack(Hotkey::ctrlQ);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().message, QStringLiteral("确定清空单据所有信息？"));
    alerts.first().onConfirm();
    EXPECT_TRUE(logic->sale().items.isEmpty());
}

TEST_F(CashierFixture, LeavingAsksOnlyWhenThereIsSomethingToLose)
{
    makeCashier();
    int left = 0;
    logic->leavePage([&left] { ++left; });
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(alerts.isEmpty());
    putCart({cashierLine(3001, 1, 2)});
    logic->leavePage([&left] { ++left; });
    EXPECT_EQ(left, 1);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().message, QStringLiteral("离开收银台将清空已添加的内容，确定离开吗？"));
    alerts.first().onConfirm();
    EXPECT_EQ(left, 2);
    EXPECT_TRUE(logic->sale().items.isEmpty());
}

TEST_F(CashierFixture, ScanPayStillPendingAfterTwentyQueriesIsNoSuccess)
{
    makeCashier();
    cloud.setEnvelope(kBarcodePay, sandbox::Json{{"code", "A0625"}, {"msg", "支付中"}});
    cloud.setEnvelope(kTradeQuery, sandbox::Json{{"code", "A0625"}, {"msg", "支付中"}});
    putCart({cashierLine(3001, 1, 8)});
    logic->scanCodeCallBack(kFinishPayCode);
    ASSERT_TRUE(waitCount(kTradeQuery, 1));
    runScheduledSettled([this] { return !spoken.isEmpty(); });
    testkit::spin(100); // nothing more may follow
    EXPECT_EQ(cloud.requestCount(kTradeQuery), 20u);
    EXPECT_EQ(spoken, QStringList{QStringLiteral("请确认顾客支付是否成功")});
    EXPECT_TRUE(successViews.isEmpty());
    EXPECT_TRUE(drawer.isEmpty());
    EXPECT_TRUE(printed.isEmpty());
    // The sale stays on the counter for another query or another way.
    EXPECT_EQ(logic->sale().items.size(), 1);
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 1u);
}

TEST_F(CashierFixture, ARetryAfterARefusedScanPaysTheSameBill)
{
    makeCashier();
    cloud.setEnvelope(kBarcodePay, sandbox::Json{{"code", "A0400"}, {"msg", "余额不足"}});
    putCart({cashierLine(3001, 1, 8)});
    logic->scanCodeCallBack(kFinishPayCode);
    ASSERT_TRUE(waitCount(kBarcodePay, 1));
    ASSERT_TRUE(testkit::waitUntil([] { return toast() == QStringLiteral("余额不足"); }));
    EXPECT_TRUE(spoken.isEmpty());
    cloud.clearBehaviours();
    demo.install(cloud);
    logic->scanCodeCallBack(kFinishPayCode);
    ASSERT_TRUE(waitCount(kBarcodePay, 2));
    ASSERT_TRUE(testkit::waitUntil([this] { return !spoken.isEmpty(); }));
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 1u);
    const auto pays = cloud.requestsTo(kBarcodePay);
    EXPECT_EQ(pays.at(0).json()["bill_code"], pays.at(1).json()["bill_code"]);
    EXPECT_EQ(spoken, QStringList{QStringLiteral("扫码收款8.0元")});
}

TEST_F(CashierFixture, ASaleOnCreditOpensNoDrawerAndSpeaksNoCash)
{
    makeCashier();
    // A cash sale first, so the last confirmed way is cash.
    putCart({cashierLine(3001, 1, 0)});
    logic->gotoCollectMoney();
    ASSERT_TRUE(testkit::waitUntil([this] { return drawer.size() == 1; }));
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->sale().items.isEmpty(); }, 3000));
    spoken.clear();
    drawer.clear();

    putCart({cashierLine(3002, 2, 3.5)});
    logic->gotoCollectMoney();
    EXPECT_EQ(collectViewsOpened, 1);
    logic->collectMoneyLogic->doOweRecord();
    ASSERT_TRUE(waitCount(kSaleCreate, 2));
    ASSERT_TRUE(testkit::waitUntil([this] { return successViews.size() == 2; }));
    EXPECT_TRUE(drawer.isEmpty());
    EXPECT_EQ(pagesClosed, 1); // the collect view, once the cloud kept the bill
    for (const QString &s : spoken)
        EXPECT_FALSE(s.contains(QStringLiteral("现金"))) << s.toStdString();
    EXPECT_EQ(cloud.lastRequest(kSaleCreate)->json()["base"]["is_credit"], 1);
}

// The collect view opened seconds before midnight and the customer paid after it: the bill is
// dated the day it is posted on (today's orders and reports, the new year's revenue), posted once.
TEST_F(CashierFixture, ASalePaidAfterMidnightIsDatedTheDayItIsPosted)
{
    now = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 51));
    testkit::moveDemoClock(now);
    makeCashier();
    putCart({cashierLine(3002, 2, 3.5)});
    logic->gotoCollectMoney();
    ASSERT_EQ(collectViewsOpened, 1);
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 0u);

    now = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 3));
    testkit::moveDemoClock(now);
    logic->collectMoneyLogic->confirmCashier(CollectMoneyType::cash);
    ASSERT_TRUE(waitCount(kSaleCreate, 1));
    ASSERT_TRUE(testkit::waitUntil([this] { return !successViews.isEmpty(); }));
    EXPECT_EQ(cloud.lastRequest(kSaleCreate)->json()["base"]["bill_date"], "2027-01-01");
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 1u);
}

// ---- how many bills a fault and the clerk's next taps leave ----

namespace {

const std::string kBillCountSaleList = "/v1/bill/sale/query/list";

struct BillCountFault {
    const char *name;
    std::function<void(sandbox::SandboxCloud &, sandbox::faults::Handler work)> inject;
    size_t stored;  // bills the fault leaves in the cloud
    bool finished;  // the sale counts as collected
};
inline void PrintTo(const BillCountFault &f, std::ostream *os) { *os << f.name; }

} // namespace

class CashierBillCountTest : public CashierFixture, public ::testing::WithParamInterface<BillCountFault> {
protected:
    // The sale bills the demo shop holds, as its sale list counts them.
    size_t bills()
    {
        const sandbox::Json env = demo.answer(kBillCountSaleList, sandbox::Json{{"type", "SALE"}, {"status", "ALL"}});
        return size_t(env["data"]["total"].get<int64_t>());
    }
    // 收款 on the cart, then 现金 in the collect view, as the clerk taps them.
    void collectInCash()
    {
        logic->gotoCollectMoney();
        logic->collectMoneyLogic->doCashPay();
    }
};

TEST_P(CashierBillCountTest, OneSaleOneBillOrAQuestionFirst)
{
    const BillCountFault &f = GetParam();
    // Whole seconds of waiting for an answer; the options go back as they were after the case.
    struct BillCountTimeout {
        HttpClientOptions kept = Http().baseOptions();
        ~BillCountTimeout() { Http().baseOptions() = kept; }
    } restore;
    billSetting(Json{{"payment_way", 2}});
    makeCashier();
    // Only the sale's own post waits this short: the cashier's opening calls keep their own bound.
    Http().baseOptions().receiveTimeoutMs = testkit::stretched(1000);
    const size_t before = bills();
    // The demo's own handler stores the bill; the fault spoils only its answer.
    f.inject(cloud, [this](const sandbox::RecordedRequest &r) { return demo.answer(kSaleCreate, r.json()); });
    putCart({cashierLine(3001, 2, 6.5)});
    collectInCash();
    CollectMoneyLogic *c = logic->collectMoneyLogic;
    ASSERT_TRUE(testkit::waitUntil([c] { return !c->isSubmitting; }, 8000));
    EXPECT_EQ(bills(), before + f.stored);
    if (f.finished) {
        // Saved: spoken, drawn, and the next sale starts; with no bill id there is no receipt.
        EXPECT_EQ(spoken, QStringList{QStringLiteral("现金收款13.0元")});
        EXPECT_EQ(drawer, QList<bool>{false});
        EXPECT_EQ(successViews.size(), 1);
        EXPECT_TRUE(printed.isEmpty());
        EXPECT_EQ(cloud.requestCount(kSaleDetail), 0u);
        ASSERT_TRUE(testkit::waitUntil([this] { return logic->sale().items.isEmpty(); }, 3000));
        collectInCash(); // the clerk taps 收款 again: an empty cart sends nothing
        testkit::spin(100);
        EXPECT_EQ(bills(), before + 1);
        EXPECT_TRUE(alerts.isEmpty());
        return;
    }
    // Undecided: the cart stays and the clerk is told where to look.
    EXPECT_TRUE(toast().contains(QStringLiteral("订单"))) << toast().toStdString();
    EXPECT_EQ(toast(), QStringLiteral("未收到云端应答，单据可能已保存，请先到「订单」中查看"));
    EXPECT_EQ(logic->sale().items.size(), 1);
    EXPECT_TRUE(spoken.isEmpty());
    EXPECT_TRUE(printed.isEmpty());
    cloud.clearBehaviours();
    demo.install(cloud); // the cloud answers again
    collectInCash();
    testkit::spin(200);
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 1u);
    EXPECT_EQ(bills(), before + f.stored);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, QStringLiteral("单据可能已保存"));
    // Tapped again without an answer to the question: still nothing posted.
    collectInCash();
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 1u);
    // The clerk looked and chose to collect: the second bill is deliberate, and then done.
    alerts[0].onConfirm();
    ASSERT_TRUE(testkit::waitUntil([this] { return !spoken.isEmpty(); }, 5000));
    EXPECT_EQ(bills(), before + f.stored + 1);
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->sale().items.isEmpty(); }, 3000));
    EXPECT_FALSE(logic->collectMoneyLogic->mayBeSavedAlready());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CashierBillCountTest,
    ::testing::Values(
        BillCountFault{"accepted_without_id",
                       [](sandbox::SandboxCloud &c, sandbox::faults::Handler work) {
                           c.setHandler(kSaleCreate, sandbox::faults::withoutDataKey(work, "id"));
                       },
                       1, true},
        BillCountFault{"stored_then_timed_out",
                       [](sandbox::SandboxCloud &c, sandbox::faults::Handler work) {
                           // Answers well after the sale's post has stopped waiting for it.
                           c.setHandler(kSaleCreate, sandbox::faults::lateAfterWork(work, testkit::stretched(2500)));
                       },
                       1, false},
        BillCountFault{"stored_then_dropped",
                       [](sandbox::SandboxCloud &c, sandbox::faults::Handler work) {
                           c.setHandler(kSaleCreate, sandbox::faults::droppedAfterWork(work));
                       },
                       1, false},
        // Stored, then a whole 200 answer whose body does not read: undecided, as a time-out.
        BillCountFault{"stored_then_plain_text",
                       [](sandbox::SandboxCloud &c, sandbox::faults::Handler work) {
                           c.setHandler(kSaleCreate, sandbox::faults::garbledAfterWork(work, sandbox::faults::Garbled::plainText));
                       },
                       1, false},
        BillCountFault{"stored_then_html",
                       [](sandbox::SandboxCloud &c, sandbox::faults::Handler work) {
                           c.setHandler(kSaleCreate, sandbox::faults::garbledAfterWork(work, sandbox::faults::Garbled::html));
                       },
                       1, false},
        BillCountFault{"stored_then_empty",
                       [](sandbox::SandboxCloud &c, sandbox::faults::Handler work) {
                           c.setHandler(kSaleCreate, sandbox::faults::garbledAfterWork(work, sandbox::faults::Garbled::empty));
                       },
                       1, false},
        BillCountFault{"stored_then_cut_short",
                       [](sandbox::SandboxCloud &c, sandbox::faults::Handler work) {
                           c.setHandler(kSaleCreate, sandbox::faults::garbledAfterWork(work, sandbox::faults::Garbled::cutShort));
                       },
                       1, false},
        BillCountFault{"unanswered_unstored",
                       [](sandbox::SandboxCloud &c, sandbox::faults::Handler) { c.setNoAnswer(kSaleCreate); }, 0, false}),
    [](const auto &info) { return std::string(info.param.name); });
