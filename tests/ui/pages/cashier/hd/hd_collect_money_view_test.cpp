// The desktop collect panel over the real collect controller and the sandbox cloud: each payment
// tab, the cash keyboard and change, the combined split, credit, and the scan payment's wait,
// refusal and unconfirmed end as the clerk sees them.
#include "cashier_view_fixture.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/pages/cashier/common/view/cashier_success_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/cashier/hd/hd_scan_pay_timer_view.h"
#include "pictures.h"

namespace {

using cashierviewtest::CashierViewFixture;
using collecttest::kBarcodePay;
using collecttest::kCreate;
using collecttest::kPayCode;
using collecttest::kPayCode2;
using collecttest::kTradeQuery;

class CollectView : public CashierViewFixture {
protected:
    HDCollectMoneyView *view = nullptr;
    int closedCount = 0;

    // The opener's steps, then the panel as the cashier opens it.
    void openView(const Sale &sale, double balance = 0.0)
    {
        open(sale, balance);
        HDCollectMoneyView::show([this] {
            ++closedCount;
            logic->collectViewClosed();
        });
        settle();
        view = top<HDCollectMoneyView>();
        ASSERT_NE(view, nullptr);
        layout();
    }
    QWidget *child(const QString &name) const { return view->findChild<QWidget *>(name); }
    // Moves the clock a second at a time until the wait ends or n result queries were answered.
    void pollUntil(size_t queries)
    {
        while (count(kTradeQuery) < queries && !terminal()) {
            clock.advance(1.0);
            ASSERT_TRUE(waitQueryHandled(count(kTradeQuery)));
        }
        settle();
    }
    bool successShown() const
    {
        for (Route *r : main->routes())
            if (r->widget() && r->widget()->findChild<CashierSuccessView *>())
                return true;
        return false;
    }
};

TEST_F(CollectView, TabsFollowTheCustomer)
{
    struct Row {
        int64_t companyId;
        QList<int> tabs;
        bool balanceTile;
    };
    const Row rows[] = {{1, {0, 1, 2, 4}, false}, {101, {0, 1, 2, 3, 4}, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.companyId);
        openView(demoSale(100, row.companyId), 50);
        EXPECT_EQ(view->bodyKind(), "tabs");
        EXPECT_EQ(view->headerText(), "应收: ￥100.00");
        EXPECT_EQ(view->shownTabs(), row.tabs);
        logic->switchType(4);
        EXPECT_EQ(child("collectWay_balance") != nullptr, row.balanceTile);
        EXPECT_NE(child("collectWay_cash"), nullptr);
        view->close();
        settle();
        EXPECT_EQ(top<HDCollectMoneyView>(), nullptr);
    }
    EXPECT_EQ(closedCount, 2);
}

// 86.50 due: ￥100 gives 13.50 change, a digit then replaces the amount, a quick amount after
// typing starts from 0 again; the tall key pays what is shown.
TEST_F(CollectView, CashKeysQuickAmountsAndChange)
{
    openView(demoSale(86.5));
    tap(child("collectTab1"));
    ASSERT_EQ(logic->currentTabIndex(), 1);
    EXPECT_EQ(view->cashFieldText(), "86.50");
    EXPECT_EQ(view->changeText(), "找零：￥ 0.00");
    struct Step {
        const char *key;
        const char *field;
        const char *change;
    };
    const Step steps[] = {
        {"q100", "100.00", "找零：￥ 13.50"}, {"5", "5", "待收：￥ 81.50"},   {"0", "50", "待收：￥ 36.50"},
        {"delete", "5", "待收：￥ 81.50"},    {"q50", "50.00", "待收：￥ 36.50"}, {"q50", "100.00", "找零：￥ 13.50"},
        {"clear", "", "待收：￥ 86.50"},      {"q100", "100.00", "找零：￥ 13.50"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.key);
        view->tapCashKey(QString::fromLatin1(s.key));
        EXPECT_EQ(view->cashFieldText(), QString::fromUtf8(s.field));
        EXPECT_EQ(view->changeText(), QString::fromUtf8(s.change));
        EXPECT_EQ(view->findChild<QLabel *>("collectChange")->text(), QString::fromUtf8(s.change));
    }
    view->tapCashKey("sure");
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_EQ(count(kCreate), 1u);
    const Json base = lastBody(kCreate)["base"];
    EXPECT_EQ(Check::checkIntValue(base["acct_id"]), 501);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(base["bill_pay_amt"]), 86.5);
    EXPECT_EQ(logic->curCollectMoneyType, CollectMoneyType::cash);
}

// Touched and left empty, the cash field gets back the amount it was built with, not the quick
// amount pressed since; the confirm key with an empty buffer then pays the field's text.
TEST_F(CollectView, CashFieldLeftEmptyGetsBackItsBuiltAmount)
{
    openView(demoSale(86.5));
    tap(child("collectTab1"));
    view->tapCashKey("q100");
    ASSERT_EQ(view->cashFieldText(), "100.00");
    ASSERT_EQ(view->changeText(), "找零：￥ 13.50");
    auto *field = view->findChild<INumberTextField *>("collectCashField");
    ASSERT_NE(field, nullptr);
    tap(field->textController);
    ASSERT_TRUE(field->textController->hasFocus());
    EXPECT_EQ(view->cashFieldText(), "");
    EXPECT_EQ(view->cashBuffer(), "");
    field->textController->clearFocus();
    settle();
    EXPECT_EQ(view->cashFieldText(), "86.50");
    EXPECT_DOUBLE_EQ(logic->payAmt(), 86.5);
    EXPECT_EQ(view->changeText(), "找零：￥ 0.00");

    view->tapCashKey("sure");
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(lastBody(kCreate)["base"]["bill_pay_amt"]), 86.5);
}

// Too little cash is refused by the controller and nothing is saved.
TEST_F(CollectView, CashBelowTheTotalIsRefused)
{
    openView(demoSale(86.5));
    logic->switchType(1);
    view->tapCashKey("5");
    view->tapCashKey("sure");
    testkit::spin(100);
    EXPECT_EQ(count(kCreate), 0u);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(toast().isEmpty());
}

TEST_F(CollectView, RecordedAccountNeedsAChoiceThenPays)
{
    openView(demoSale(100));
    tap(child("collectTab2"));
    view->tapConfirm();
    EXPECT_EQ(toast(), "请选择收款账户");
    EXPECT_EQ(count(kCreate), 0u);
    tap(child("collectRecord1"));
    EXPECT_EQ(logic->recordAcctIndex(), 1);
    tap(child("collectConfirm"));
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_EQ(logic->curCollectMoneyType, CollectMoneyType::alipay);
    EXPECT_EQ(Check::checkIntValue(lastBody(kCreate)["base"]["acct_id"]), logic->alipayAcct.account_id);
}

TEST_F(CollectView, StoredValueShowsWhatItTakes)
{
    openView(demoSale(100, 101), 150);
    tap(child("collectTab3"));
    ASSERT_EQ(logic->currentTabIndex(), 3);
    const QString texts = view->shownTexts();
    EXPECT_TRUE(texts.contains("可抵扣余额：￥")) << texts.toStdString();
    EXPECT_TRUE(texts.contains("100.00"));
    EXPECT_TRUE(texts.contains("剩余余额：￥50.00"));
    tap(child("collectConfirm"));
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(lastBody(kCreate)["base"]["prepaid_amt"]), 100.0);
}

// Typing 30 into the cash box of a 100.00 total rewrites the WeChat box to 70.00; both are paid.
TEST_F(CollectView, CombinedPaymentSplitsTheTotal)
{
    openView(demoSale(100));
    tap(child("collectTab4"));
    tap(child("collectWay_cash"));
    tap(child("collectWay_wechat"));
    tap(child("collectWay_alipay")); // a third way is refused
    EXPECT_EQ(toast(), "最多选择两种支付方式");
    ASSERT_NE(child("collectAmt_cash"), nullptr);
    ASSERT_NE(child("collectAmt_wechat"), nullptr);
    EXPECT_EQ(child("collectAmt_alipay"), nullptr);
    view->typeComposeAmount(CollectMoneyType::cash, "30");
    EXPECT_EQ(view->composeFieldText(CollectMoneyType::wechat), "70.00");
    EXPECT_DOUBLE_EQ(wayAmt(CollectMoneyType::cash), 30.0);
    EXPECT_DOUBLE_EQ(wayAmt(CollectMoneyType::wechat), 70.0);
    tap(child("collectConfirm"));
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_EQ(logic->curCollectMoneyType, CollectMoneyType::compose);
    EXPECT_EQ(count(kCreate), 1u);
    EXPECT_EQ(count(kBarcodePay), 0u);
}

TEST_F(CollectView, CreditNeedsAMemberAndConfirms)
{
    openView(demoSale(100));
    tap(child("collectOwe"));
    EXPECT_EQ(toast(), "请先选择会员");
    EXPECT_EQ(view->bodyKind(), "tabs");
    view->close();
    settle();

    openView(demoSale(100, 101));
    tap(child("collectOwe"));
    EXPECT_EQ(view->bodyKind(), "oweRecord");
    EXPECT_TRUE(view->shownTexts().contains("赊账金额: ￥100.00"));
    EXPECT_TRUE(view->shownTexts().contains("会员信息：王丽"));
    tap(child("collectOweCancel"));
    EXPECT_EQ(view->bodyKind(), "tabs");
    tap(child("collectOwe"));
    tap(child("collectOweConfirm"));
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_EQ(Check::checkIntValue(lastBody(kCreate)["base"]["is_credit"]), 1);
}

TEST_F(CollectView, SettlingASavedSaleOffersNoCredit)
{
    logic->isSettle = true;
    open(demoSale(100, 101));
    logic->isSettle = true;
    HDCollectMoneyView::show();
    settle();
    view = top<HDCollectMoneyView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(child("collectOwe"), nullptr);
}

// Paid on the third query: the wait shows the countdown and refuses the back button, then goes;
// the finish runs once.
TEST_F(CollectView, ScanPaidOnTheThirdQuery)
{
    payer.setScript(sandbox::ScanPayer::paidOnQuery(3));
    openView(demoSale(100));
    scan(kPayCode);
    ASSERT_TRUE(waitSaved());
    ASSERT_TRUE(waitQueryHandled(1));
    settle();
    EXPECT_EQ(view->bodyKind(), "wait");
    EXPECT_EQ(view->headerText(), "实收: ￥100.00");
    auto *box = view->findChild<HdScanPayTimerView *>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->shownText(), "获取收款结果中（20s），请确认顾客付款情况。");
    clock.advance(1.0);
    ASSERT_TRUE(waitQueryHandled(2));
    EXPECT_EQ(box->shownText(), "获取收款结果中（19s），请确认顾客付款情况。");

    view->backAction();
    EXPECT_EQ(toast(), "扫码支付中，无法返回");
    EXPECT_EQ(top<HDCollectMoneyView>(), view);
    EXPECT_EQ(view->bodyKind(), "wait");
    EXPECT_EQ(closedCount, 0);

    pollUntil(3);
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    settle();
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::paid);
    EXPECT_NE(view->bodyKind(), "wait");
    EXPECT_EQ(count(kCreate), 1u);
    EXPECT_EQ(failed, 0);
    // Once paid, Esc closes the panel again.
    key(Qt::Key_Escape);
    EXPECT_EQ(top<HDCollectMoneyView>(), nullptr);
    EXPECT_EQ(closedCount, 1);
}

// Esc and a tap outside close the panel during the wait; the poll and the countdown go on in the
// controller without it and without a wait pop-up: a confirmation finishes the sale once, a
// payment still pending at the end is told unconfirmed and finishes nothing.
TEST_F(CollectView, EscOrATapOutsideClosesTheWaitAndThePaymentGoesOn)
{
    const struct {
        const char *name;
        std::function<void()> closeIt;
        sandbox::ScanPayer::Script script;
        bool paid;
    } rows[] = {
        {"esc", [this] { key(Qt::Key_Escape); }, sandbox::ScanPayer::paidOnQuery(3), true},
        {"outside", [this] { tapOutside(); }, sandbox::ScanPayer::paidOnQuery(3), true},
        {"esc, pending to the end", [this] { key(Qt::Key_Escape); }, sandbox::ScanPayer::alwaysPending(), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        cloud.clearRequests();
        payer.setScript(row.script);
        const int finishedBefore = finished, failedBefore = failed, closedBefore = closedCount;
        openView(demoSale(100));
        scan(kPayCode);
        ASSERT_TRUE(waitSaved());
        ASSERT_TRUE(waitQueryHandled(1));
        settle();
        ASSERT_EQ(view->bodyKind(), "wait");

        row.closeIt();
        EXPECT_EQ(top<HDCollectMoneyView>(), nullptr);
        EXPECT_EQ(closedCount, closedBefore + 1);
        EXPECT_FALSE(logic->isShowCollectView);
        EXPECT_NE(toast(), "扫码支付中，无法返回");
        EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::waiting);

        pollUntil(30);
        ASSERT_TRUE(testkit::waitUntil([this] { return terminal(); }));
        settle();
        EXPECT_EQ(logic->scanPayPhase(), row.paid ? ScanPayPhase::paid : ScanPayPhase::uncertain);
        EXPECT_EQ(finished, finishedBefore + (row.paid ? 1 : 0));
        EXPECT_EQ(failed, failedBefore + (row.paid ? 0 : 1));
        EXPECT_FALSE(logic->isScanPayPopupShown());
        EXPECT_EQ(top<HdScanPayTimerView>(), nullptr);
        EXPECT_FALSE(successShown());
        EXPECT_EQ(count(kCreate), 1u);
        EXPECT_EQ(count(kBarcodePay), 1u);
    }
}

// While the customer's code is only being posted the panel still closes (Esc, a tap outside, the
// back button); the payment goes on without it: its pending answer brings the wait up as a pop-up,
// and the cloud's confirmation finishes the sale once, in both window sizes.
TEST_F(CollectView, ClosedWhileTheCodeIsPostedTheWaitComesAsAPopUp)
{
    const QSize sizes[] = {kWindow, QSize(1920, 1080)};
    const std::function<void()> closers[] = {[this] { key(Qt::Key_Escape); }, [this] { tapOutside(); },
                                             [this] { view->backAction(); }};
    int round = 0;
    for (const std::function<void()> &closeIt : closers) {
        const QSize size = sizes[round % 2];
        SCOPED_TRACE(round);
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        settle();
        cloud.clearBehaviours();
        demo.install(cloud);
        payer.install(cloud, sandbox::ScanPayer::paidOnQuery(2));
        cloud.clearRequests();
        // The payment's answer leaves the cloud well after the panel has gone.
        sandbox::Behaviour slowPay;
        slowPay.delayMs = testkit::stretched(600);
        slowPay.envelope = sandbox::ScanPayer::pending();
        cloud.setBehaviour(kBarcodePay, slowPay);
        const int finishedBefore = finished;
        const int closedBefore = closedCount;
        openView(demoSale(100));
        scan(kPayCode);
        ASSERT_TRUE(testkit::waitUntil([this] { return count(kBarcodePay) == 1; }));
        ASSERT_EQ(logic->scanPayPhase(), ScanPayPhase::paying);
        closeIt();
        settle();
        EXPECT_EQ(top<HDCollectMoneyView>(), nullptr);
        EXPECT_EQ(closedCount, closedBefore + 1);
        EXPECT_NE(toast(), "扫码支付中，无法返回");
        ASSERT_TRUE(testkit::waitUntil([this] { return logic->isScanPayPopupShown(); }));
        settle();
        auto *box = top<HdScanPayTimerView>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->shownText(), "获取收款结果中（20s），请确认顾客付款情况。");
        if (round < 2) {
            layout();
            testkit::spin(30);
            const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
            QDir().mkpath(dir);
            EXPECT_TRUE(testkit::savePicture(window->grab(),
                dir + QStringLiteral("/hd_collect_closed_paying_wait_%1x%2.png").arg(size.width()).arg(size.height())));
        }
        EXPECT_EQ(finished, finishedBefore);
        pollUntil(2);
        ASSERT_TRUE(testkit::waitUntil([&] { return finished == finishedBefore + 1; }));
        settle();
        EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::paid);
        EXPECT_EQ(top<HdScanPayTimerView>(), nullptr);
        EXPECT_EQ(count(kCreate), 1u);
        EXPECT_EQ(count(kBarcodePay), 1u);
        ++round;
    }
}

// Pending to the end: the panel says the payment is unconfirmed, never finishes, shows no
// success; querying again finds the payment of the same bill.
TEST_F(CollectView, ScanPendingToTheEndIsUnconfirmed)
{
    payer.setScript(sandbox::ScanPayer::alwaysPending());
    openView(demoSale(100));
    scan(kPayCode);
    ASSERT_TRUE(waitSaved());
    ASSERT_TRUE(waitQueryHandled(1));
    pollUntil(30);
    ASSERT_TRUE(testkit::waitUntil([this] { return terminal(); }));
    settle();
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::uncertain);
    EXPECT_EQ(view->bodyKind(), "unconfirmed");
    EXPECT_EQ(view->findChild<QLabel *>("collectUnconfirmedText")->text(), "支付结果未确认，请查询或改用其他方式收款");
    EXPECT_FALSE(view->shownTexts().contains("收款成功"));
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(successShown());
    clock.advance(30);
    testkit::spin(30);
    EXPECT_EQ(finished, 0);

    // Another way shows the tabs; the bill is kept for it.
    tap(child("collectOtherWay"));
    EXPECT_EQ(view->bodyKind(), "tabs");
    EXPECT_TRUE(logic->hasKeptBill());
    logic->scanPayPhase = ScanPayPhase::idle;
    logic->scanPayPhase = ScanPayPhase::uncertain; // the outcome told again brings the notice back
    EXPECT_EQ(view->bodyKind(), "unconfirmed");

    payer.setScript(sandbox::ScanPayer::paidOnQuery(1));
    const size_t queries = count(kTradeQuery);
    tap(child("collectQueryAgain"));
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_EQ(count(kTradeQuery), queries + 1);
    EXPECT_EQ(count(kCreate), 1u);
    EXPECT_EQ(count(kBarcodePay), 1u);
}

// Refused: the controller's toast tells why and the scan tab adds nothing; the next scan pays the
// same bill.
TEST_F(CollectView, ScanRefusedThenRetriedOnTheSameBill)
{
    payer.setScript(sandbox::ScanPayer::refusedAtPay("A0626", "余额不足"));
    openView(demoSale(100));
    scan(kPayCode);
    ASSERT_TRUE(testkit::waitUntil([this] { return terminal(); }));
    settle();
    EXPECT_EQ(logic->scanPayPhase(), ScanPayPhase::refused);
    EXPECT_EQ(view->bodyKind(), "tabs");
    EXPECT_EQ(toast(), "余额不足");
    for (const QLabel *l : view->findChildren<QLabel *>())
        EXPECT_FALSE(l->isVisible() && l->text() == "余额不足") << "the view shows no error of its own";
    EXPECT_EQ(finished, 0);

    payer.setScript(sandbox::ScanPayer::paidAtOnce());
    scan(kPayCode2);
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_EQ(count(kCreate), 1u);
    EXPECT_EQ(count(kBarcodePay), 2u);
    EXPECT_EQ(lastBody(kBarcodePay)["authorize_code"], kPayCode2.toStdString());
}

// Arrow keys move between tabs, skipping the stored-value slot of the walk-in customer.
TEST_F(CollectView, ArrowKeysMoveBetweenTabs)
{
    openView(demoSale(100));
    logic->switchType(2);
    key(Qt::Key_Right);
    EXPECT_EQ(logic->currentTabIndex(), 4);
    key(Qt::Key_Left);
    EXPECT_EQ(logic->currentTabIndex(), 2);
    key(Qt::Key_Escape);
    EXPECT_EQ(top<HDCollectMoneyView>(), nullptr);
}

// Two arrow presses less than 300 ms apart move one tab: a hot key counts only after a pause,
// so the second is taken for the tail of a burst; apart by more, each moves a tab.
TEST_F(CollectView, ArrowsCloserThanTheHotkeyPauseMoveOneTab)
{
    const struct {
        int gapMs;
        int tab;
    } cases[] = {{100, 1}, {290, 1}, {400, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gapMs);
        openView(demoSale(100));
        logic->switchType(0);
        key(Qt::Key_Left); // nothing left of the first tab
        ASSERT_EQ(logic->currentTabIndex(), 0);
        key(Qt::Key_Right);
        ASSERT_EQ(logic->currentTabIndex(), 1);
        keyMs += c.gapMs;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Right);
        settle();
        EXPECT_EQ(logic->currentTabIndex(), c.tab);
        key(Qt::Key_Escape);
        ASSERT_EQ(top<HDCollectMoneyView>(), nullptr);
    }
}

TEST_F(CollectView, Pictures)
{
    payer.setScript(sandbox::ScanPayer::alwaysPending());
    openView(demoSale(86.5, 101), 150);
    const char *names[] = {"hd_collect_scan", "hd_collect_cash", "hd_collect_record", "hd_collect_balance", "hd_collect_compose"};
    for (int tab = 0; tab < 5; ++tab) {
        logic->switchType(tab);
        if (tab == 1)
            view->tapCashKey("q100");
        if (tab == 2)
            view->tapRecordAcct(0);
        if (tab == 4) {
            view->tapComposeWay(CollectMoneyType::cash);
            view->tapComposeWay(CollectMoneyType::wechat);
            view->typeComposeAmount(CollectMoneyType::cash, "30");
        }
        shoot(QString::fromLatin1(names[tab]));
    }
    logic->switchType(0);
    scan(kPayCode);
    ASSERT_TRUE(waitSaved());
    ASSERT_TRUE(waitQueryHandled(1));
    clock.advance(3.0);
    testkit::spin(50);
    shoot("hd_collect_wait");
    pollUntil(30);
    ASSERT_TRUE(testkit::waitUntil([this] { return terminal(); }));
    shoot("hd_collect_unconfirmed");
}

} // namespace
