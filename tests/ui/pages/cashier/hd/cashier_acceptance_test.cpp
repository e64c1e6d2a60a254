// Whole sales on the desktop cashier tab, driven by keys as a clerk and a scanner gun type them:
// the real page, its real dialogs and collect panel, the sandbox cloud with a scripted payer, a
// recording printer and a fake clock for the scan payment's seconds.
#include "common/utils/i_date_time.h"
#include "common/utils/mono_clock.h"
#include "cashier_page_fixture.h"
#include "../common/model/collect_fixture.h"
#include "animations.h"

#include "scan_payer.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/pages/cashier/common/view/bill_input_view.h"
#include "ui/pages/cashier/common/view/cashier_success_view.h"
#include "ui/pages/cashier/common/view/discount_view.h"
#include "ui/pages/cashier/hd/hd_cashier_dialogs.h"
#include "ui/pages/cashier/hd/hd_cashier_main_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/cashier/hd/hd_scan_pay_timer_view.h"
#include "ui/pages/choose/product/hd/hd_choose_product_detail_view.h"

#include <QLabel>
#include <QRegularExpression>

namespace {

using namespace cashierpagetest;

const char *kAcceptOrangeCode = "6962527601891"; // 橙汁饮料, 8.50
const std::string kAcceptCreate = "/v1/bill/sale/create";
const std::string kAcceptPay = "/v1/pay/barcodepay";
const std::string kAcceptQuery = "/v1/pay/tradequery";
const QString kAcceptPayCode = QStringLiteral("134629871105732846");
const QString kAcceptPayCode2 = QStringLiteral("284417360095128873");

// The last "￥amount" of a text, in fen.
qint64 acceptFen(const QString &text)
{
    QString plain = text; // a rich label draws its parts in their colours
    plain.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    const QRegularExpression re(QStringLiteral("￥\\s*(-?[0-9]+\\.[0-9]{2})"));
    qint64 fen = -1;
    for (auto it = re.globalMatch(plain); it.hasNext();)
        fen = qRound64(it.next().captured(1).toDouble() * 100);
    return fen;
}
qint64 acceptFen(double yuan) { return qRound64(yuan * 100); }

class CashierAcceptance : public CashierPageFixture {
protected:
    sandbox::ScanPayer payer;
    collecttest::CollectClock clock;
    QList<Sale> printed;

    void SetUp() override
    {
        CashierPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        payer.install(cloud, sandbox::ScanPayer::paidAtOnce());
        HDCashierDialogs::install();
        // The clock of the taps' debounce is the test clock plus the clerk's pauses.
        IDateTime::setClockForTest([this] { return now.addMSecs(pausedMs); });
    }
    void TearDown() override
    {
        IDateTime::setClockForTest({});
        CashierPageFixture::TearDown();
    }
    qint64 pausedMs = 0;
    // The printer is recorded, and prints each sale by itself.
    void swapPorts(CashierPorts &h) override
    {
        h.ticketPrint = [this](const Sale &s) { printed.append(s); };
        h.isAutoPrint = [] { return true; };
    }
    // The whole cashier: its own dialogs too. The success view goes by itself after a moment of
    // real time, so each one is counted as it opens, not looked for later.
    int successes = 0;
    CashierPorts screenPorts() override
    {
        CashierPorts h = cashierScreenPorts();
        h.showSuccessView = [this, show = h.showSuccessView](const QString &text) {
            if (show)
                show(text);
            if (successShown())
                ++successes;
        };
        return h;
    }

    void openAndFill()
    {
        openCashier();
        ASSERT_FALSE(HasFatalFailure());
        logic->collectMoneyLogic->setScheduler([this](double s, std::function<void()> step) { clock.add(s, std::move(step)); });
        ASSERT_TRUE(testkit::waitUntil([this] { return logic->collectMoneyLogic->cashAcct.account_id > 0; }));
        // Two goods at the two ends of a wedge scanner's speed.
        scanAt(QString::fromLatin1(kWaterCode), 5);
        ASSERT_TRUE(waitLines(1));
        scanAt(QString::fromLatin1(kAcceptOrangeCode), 60);
        ASSERT_TRUE(waitLines(2));
        changeQty(0, QStringLiteral("3"));
        ASSERT_FALSE(HasFatalFailure());
        giveDiscount(QStringLiteral("9.5"));
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(page->mainView()->tagTexts(), QStringList{QStringLiteral("9.5折")});
        EXPECT_EQ(acceptFen(logic->sale().base.total_amt), 1378); // 14.50 x 0.95, to the fen
    }

    void scanAt(const QString &code, int gapMs)
    {
        keyClock += 2000;
        for (QChar c : code) {
            keyClock += gapMs;
            QTest::keyClick(win(), c.toLatin1());
        }
        keyClock += gapMs;
        QTest::keyClick(win(), Qt::Key_Return);
        testkit::spin(20);
    }
    // Typed into whatever has the focus, a person's pace.
    void typeDigits(const QString &text)
    {
        for (QChar c : text) {
            keyClock += 200;
            QTest::keyClick(win(), c.toLatin1());
        }
        testkit::spin(10);
    }

    // A tap on the row opens the line editor; the clerk types the quantity and confirms with Enter.
    void changeQty(int row, const QString &qty)
    {
        HDCashierMainView *view = page->mainView();
        const QRect r = view->rowRect(row);
        ASSERT_TRUE(r.isValid());
        const KeyEventHandlerType cashierKeys = IKeyEventHandlerBinding::currentType();
        view->tapRow(row, QPoint(r.width() / 2, r.height() - 20));
        ASSERT_TRUE(testkit::waitUntil([this] { return top<HDChooseProductDetailView>() != nullptr; }));
        ASSERT_TRUE(testkit::waitTransitionsDone());
        // The editor takes the keys a moment after it shows: Enter must reach it, not the till.
        ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::billEditProduct; }));
        HDChooseProductDetailView *editor = top<HDChooseProductDetailView>();
        ASSERT_NE(editor->qtyStepper(), nullptr);
        auto *field = editor->qtyStepper()->findChild<ITextController *>();
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        testkit::spin(10);
        typeDigits(qty);
        window->setFocus(); // Enter is a hot key only while no field has the focus
        ASSERT_TRUE(testkit::waitUntil([] { return !IKeyEventHandlerBinding::hasFocus(); }));
        key(Qt::Key_Return);
        ASSERT_TRUE(testkit::waitUntil([this] { return top<HDChooseProductDetailView>() == nullptr; }));
        ASSERT_TRUE(testkit::waitUntil([this, row, qty] { return logic->sale().items.at(row).qty == qty.toDouble(); }));
        ASSERT_TRUE(testkit::waitTransitionsDone());
        ASSERT_TRUE(testkit::waitUntil([cashierKeys] { return IKeyEventHandlerBinding::currentType() == cashierKeys; }));
    }

    // F5, the custom discount chip, the ratio typed on the number keys and Enter.
    void giveDiscount(const QString &ratio)
    {
        key(Qt::Key_F5);
        ASSERT_TRUE(testkit::waitUntil([this] { return top<DiscountView>() != nullptr; }));
        testkit::spin(IBuildPage::kTransitionMs + 30);
        // A second's pause since the last tap (the cart row): taps within it count as one.
        pausedMs += 1500;
        MonoClock::advanceForTest(1500); // taps are debounced on the monotonic clock
        tap(top<DiscountView>()->customChip(DiscountType::disc)->findChild<QWidget *>(QStringLiteral("customChipTap")));
        ASSERT_TRUE(testkit::waitUntil([this] { return top<BillInputView>() != nullptr; }));
        BillInputView *input = top<BillInputView>();
        ASSERT_TRUE(testkit::waitUntil([input] { return input->editor() && input->editor()->hasFocus(); }, 2000));
        typeDigits(ratio);
        key(Qt::Key_Return);
        ASSERT_TRUE(testkit::waitUntil([this] { return top<BillInputView>() == nullptr && top<DiscountView>() == nullptr; }));
        testkit::spin(IBuildPage::kTransitionMs + 30);
    }

    // Enter on the page opens the collect panel.
    HDCollectMoneyView *openCollect()
    {
        key(Qt::Key_Return, 800);
        if (!testkit::waitUntil([this] { return top<HDCollectMoneyView>() != nullptr; }))
            return nullptr;
        testkit::spin(IBuildPage::kTransitionMs + 80);
        return top<HDCollectMoneyView>();
    }

    qint64 screenDueFen() const { return acceptFen(page->mainView()->dueLabel()->text()); }
    bool successShown() const
    {
        for (Route *r : main->routes())
            if (r->widget() && r->widget()->findChild<CashierSuccessView *>())
                return true;
        return false;
    }
    // On any route, under the success view too.
    bool collectOpen() const
    {
        for (Route *r : main->routes())
            if (r->widget() && r->widget()->findChild<HDCollectMoneyView *>())
                return true;
        return false;
    }
    Json lastCreate() const
    {
        const auto r = cloud.lastRequest(kAcceptCreate);
        return r ? Json(r->json()) : Json();
    }
    Json lastPay() const
    {
        const auto r = cloud.lastRequest(kAcceptPay);
        return r ? Json(r->json()) : Json();
    }
    // The bill the cloud recorded agrees with what the screen showed, to the fen.
    void expectBillMatches(qint64 dueFen)
    {
        const Json bill = lastCreate();
        ASSERT_TRUE(bill.is_object());
        const Json &b = bill["base"];
        EXPECT_EQ(acceptFen(Check::checkDoubleValue(b["total_amt"])), dueFen);
        EXPECT_NEAR(Check::checkDoubleValue(b["disc"]), 95, 1e-9); // sent as a percentage
        double lines = 0;
        double qty = 0;
        for (const Json &l : bill["items"]) {
            lines += Check::checkDoubleValue(l["amt"]);
            qty += Check::checkDoubleValue(l["qty"]);
        }
        EXPECT_EQ(acceptFen(lines), 1450);
        EXPECT_DOUBLE_EQ(qty, 4.0);
        EXPECT_EQ(acceptFen(Check::checkDoubleValue(b["bill_pay_amt"])), dueFen) << bill.dump();
    }
    // Runs the clock a second at a time. A second starts only once the query sent in the one
    // before has its answer (the next query is then scheduled beside the countdown's tick, or the
    // last one gave up and spoke), as a real second would always allow: the queries keep their
    // pace on a loaded machine.
    void pollSeconds(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            ASSERT_TRUE(testkit::waitUntil([this] {
                return clock.pending() >= 2 || phase() != ScanPayPhase::waiting || lastQueryGaveUp();
            }))
                << "second " << i << ": no answer to the result query";
            clock.advance(1.0);
        }
        settle();
    }
    ScanPayPhase phase() const { return logic->collectMoneyLogic->scanPayPhase(); }
    // The last query is out and no further one is scheduled: whether its answer came before the
    // countdown's end or after it, the outcome is the same unconfirmed one.
    bool lastQueryGaveUp() const
    {
        return cloud.requestCount(kAcceptQuery) >= size_t(CollectMoneyLogic::kMaxQueryCount) && clock.pending() == 1;
    }
};

// Cash: two scans, a quantity, 9.5折, 20 yuan handed over, change, "收款成功", the bill as shown.
TEST_F(CashierAcceptance, CashSaleWithChangeRecordsTheBillAsShown)
{
    openAndFill();
    ASSERT_FALSE(HasFatalFailure());
    const qint64 due = screenDueFen();
    ASSERT_EQ(due, acceptFen(logic->sale().base.total_amt));

    HDCollectMoneyView *view = openCollect();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(acceptFen(view->headerText()), due);
    for (int i = 0; i < 2 && logic->collectMoneyLogic->currentTabIndex() < 1; ++i)
        key(Qt::Key_Right);
    ASSERT_EQ(logic->collectMoneyLogic->currentTabIndex(), 1);
    view->tapCashKey(QStringLiteral("q10"));
    view->tapCashKey(QStringLiteral("q10"));
    EXPECT_EQ(view->cashFieldText(), QStringLiteral("20.00"));
    EXPECT_TRUE(view->changeText().startsWith(QStringLiteral("找零：")));
    EXPECT_EQ(acceptFen(view->changeText()), 2000 - due);
    view->tapCashKey(QStringLiteral("sure"));

    ASSERT_TRUE(testkit::waitUntil([this] { return successes == 1; }));
    EXPECT_TRUE(testkit::waitUntil([this] { return !collectOpen(); })) << "the collect panel closes";
    EXPECT_EQ(cloud.requestCount(kAcceptCreate), 1u);
    expectBillMatches(due);
    ASSERT_TRUE(testkit::waitUntil([this] { return printed.size() == 1; }));
    EXPECT_EQ(acceptFen(printed.at(0).base.total_amt), due);
    EXPECT_EQ(drawer, QList<bool>{false});
    // The next sale starts empty.
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->sale().items.isEmpty(); }, 4000));
}

// Refused at the payment, then the customer's second code pays the same bill.
TEST_F(CashierAcceptance, RefusedPaymentCodeRetriedOnTheSameBill)
{
    payer.setScript(sandbox::ScanPayer::refusedAtPay("A0626", "余额不足"));
    openAndFill();
    ASSERT_FALSE(HasFatalFailure());
    const qint64 due = screenDueFen();
    HDCollectMoneyView *view = openCollect();
    ASSERT_NE(view, nullptr);
    scanAt(kAcceptPayCode, 8);
    ASSERT_TRUE(testkit::waitUntil([this] { return phase() == ScanPayPhase::refused; }));
    settle();
    EXPECT_EQ(top<HDCollectMoneyView>(), view);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(printed.isEmpty());

    payer.setScript(sandbox::ScanPayer::paidAtOnce());
    scanAt(kAcceptPayCode2, 8);
    ASSERT_TRUE(testkit::waitUntil([this] { return successes == 1; }));
    EXPECT_EQ(cloud.requestCount(kAcceptCreate), 1u);
    EXPECT_EQ(cloud.requestCount(kAcceptPay), 2u);
    EXPECT_EQ(Check::checkStringValue(lastPay()["authorize_code"]), kAcceptPayCode2);
    EXPECT_EQ(acceptFen(Check::checkDoubleValue(lastCreate()["base"]["total_amt"])), due);
    ASSERT_TRUE(testkit::waitUntil([this] { return printed.size() == 1; }));
}

// The customer's payment code scanned in the collect panel: the roads the payment can take.
struct AcceptScanRow {
    const char *name;
    sandbox::ScanPayer::Script script;
    int seconds;            // seconds the clock runs after the scan
    ScanPayPhase phase;     // where the payment ends
    bool success;           // "收款成功" and the receipt
};

TEST_F(CashierAcceptance, PaymentCodeRoads)
{
    const AcceptScanRow rows[] = {
        {"paid on the third query", sandbox::ScanPayer::paidOnQuery(3), 5, ScanPayPhase::paid, true},
        {"pending to the end", sandbox::ScanPayer::alwaysPending(), 30, ScanPayPhase::uncertain, false},
    };
    for (const AcceptScanRow &row : rows) {
        SCOPED_TRACE(row.name);
        payer.setScript(row.script);
        cloud.clearRequests();
        printed.clear();
        if (!logic)
            openAndFill();
        else {
            scanAt(QString::fromLatin1(kWaterCode), 20);
            ASSERT_TRUE(waitLines(1));
        }
        ASSERT_FALSE(HasFatalFailure());
        const qint64 due = screenDueFen();
        const int lines = logic->sale().items.size();
        HDCollectMoneyView *view = openCollect();
        ASSERT_NE(view, nullptr);
        scanAt(kAcceptPayCode, 8);
        ASSERT_TRUE(testkit::waitUntil([this] { return cloud.requestCount(kAcceptQuery) >= 1; }));
        testkit::spin(60);
        settle();
        EXPECT_EQ(view->bodyKind(), QStringLiteral("wait"));
        ASSERT_NE(view->findChild<HdScanPayTimerView *>(), nullptr);
        EXPECT_EQ(view->findChild<HdScanPayTimerView *>()->shownText(), QStringLiteral("获取收款结果中（20s），请确认顾客付款情况。"));
        view->backAction(); // the back button keeps a waiting payment's panel
        EXPECT_EQ(top<HDCollectMoneyView>(), view);

        // Where the payment ended, as it ended: a paid sale gives way to the next one a second of
        // real time later, and the phase goes back to idle with it.
        QList<ScanPayPhase> reached;
        QObject watch;
        QObject::connect(&logic->collectMoneyLogic->scanPayPhase, &RxBase::changed, &watch,
                         [this, &reached] { reached << phase(); });
        const int successesBefore = successes;
        ASSERT_NO_FATAL_FAILURE(pollSeconds(row.seconds));
        ASSERT_TRUE(testkit::waitUntil([&] { return reached.contains(row.phase); })) << "ended at " << int(phase());
        settle();
        EXPECT_EQ(cloud.requestCount(kAcceptCreate), 1u);
        EXPECT_EQ(Check::checkStringValue(lastPay()["amount"]),
                  INumber::formatDoubleNumber(2, double(due) / 100));
        if (row.success) {
            EXPECT_EQ(cloud.requestCount(kAcceptQuery), 3u);
            ASSERT_TRUE(testkit::waitUntil([&] { return successes == successesBefore + 1; }));
            ASSERT_TRUE(testkit::waitUntil([this] { return printed.size() == 1; }));
            const Json b = lastCreate()["base"];
            EXPECT_EQ(acceptFen(Check::checkDoubleValue(b["total_amt"])), due);
            ASSERT_TRUE(testkit::waitUntil([this] { return logic->sale().items.isEmpty() && !successShown(); }, 4000));
            ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::cashierHome; }));
        } else {
            EXPECT_EQ(view->bodyKind(), QStringLiteral("unconfirmed"));
            EXPECT_FALSE(view->shownTexts().contains(QStringLiteral("收款成功")));
            EXPECT_EQ(successes, successesBefore);
            EXPECT_TRUE(printed.isEmpty());
            EXPECT_EQ(logic->sale().items.size(), lines); // the cart waits for the clerk
            // A query a second from the first: the last one is asked before the countdown ends.
            EXPECT_EQ(cloud.requestCount(kAcceptQuery), size_t(CollectMoneyLogic::kMaxQueryCount));
        }
    }
}

// Esc during the wait closes the panel and the payment goes on: the cloud's confirmation still
// gives the success view, the receipt and the next sale, with no wait pop-up in the panel's place.
TEST_F(CashierAcceptance, EscDuringTheWaitLeavesThePaymentToFinishTheSale)
{
    payer.setScript(sandbox::ScanPayer::paidOnQuery(3));
    openAndFill();
    ASSERT_FALSE(HasFatalFailure());
    HDCollectMoneyView *view = openCollect();
    ASSERT_NE(view, nullptr);
    scanAt(kAcceptPayCode, 8);
    ASSERT_TRUE(testkit::waitUntil([this] { return cloud.requestCount(kAcceptQuery) >= 1; }));
    testkit::spin(60);
    settle();
    ASSERT_EQ(view->bodyKind(), QStringLiteral("wait"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDCollectMoneyView>() == nullptr; }));
    EXPECT_FALSE(logic->collectMoneyLogic->isShowCollectView);
    EXPECT_EQ(successes, 0);

    ASSERT_NO_FATAL_FAILURE(pollSeconds(5));
    ASSERT_TRUE(testkit::waitUntil([this] { return successes == 1; }));
    ASSERT_TRUE(testkit::waitUntil([this] { return printed.size() == 1; }));
    EXPECT_EQ(cloud.requestCount(kAcceptCreate), 1u);
    EXPECT_EQ(cloud.requestCount(kAcceptQuery), 3u);
    EXPECT_EQ(top<HdScanPayTimerView>(), nullptr);
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->sale().items.isEmpty() && !successShown(); }, 4000));
    EXPECT_EQ(top<HDTabCashierPage>(), page);
}

// A payment code scanned at the home while no panel is open: the wait shows as a pop-up; unconfirmed
// at its end, the sale stays; Enter opens the collect panel on the kept bill, and "重新查询" finds it paid.
TEST_F(CashierAcceptance, HomeScanLeftUnconfirmedIsSettledFromTheCollectPanel)
{
    payer.setScript(sandbox::ScanPayer::alwaysPending());
    openAndFill();
    ASSERT_FALSE(HasFatalFailure());
    const qint64 due = screenDueFen();
    scanAt(kAcceptPayCode, 8);
    ASSERT_TRUE(testkit::waitUntil([this] { return cloud.requestCount(kAcceptQuery) >= 1; }));
    settle();
    EXPECT_TRUE(logic->collectMoneyLogic->isScanPayPopupShown());
    EXPECT_EQ(top<HDCollectMoneyView>(), nullptr);
    ASSERT_NO_FATAL_FAILURE(pollSeconds(30));
    ASSERT_TRUE(testkit::waitUntil([this] { return phase() == ScanPayPhase::uncertain; }));
    EXPECT_EQ(cloud.requestCount(kAcceptQuery), size_t(CollectMoneyLogic::kMaxQueryCount));
    settle();
    EXPECT_EQ(top<HDCollectMoneyView>(), nullptr) << "only the voice prompt follows";
    key(Qt::Key_Return);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDCollectMoneyView>() != nullptr; }));
    settle();
    HDCollectMoneyView *view = top<HDCollectMoneyView>();
    EXPECT_EQ(view->bodyKind(), QStringLiteral("unconfirmed"));
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_FALSE(logic->collectMoneyLogic->isScanPayPopupShown());

    payer.setScript({{sandbox::ScanPayer::pending()}, {sandbox::ScanPayer::paid()}});
    view->tapQueryAgain();
    ASSERT_TRUE(testkit::waitUntil([this] { return successes == 1; }));
    ASSERT_TRUE(testkit::waitUntil([this] { return printed.size() == 1; }));
    EXPECT_EQ(cloud.requestCount(kAcceptCreate), 1u);
    EXPECT_EQ(cloud.requestCount(kAcceptPay), 1u);
    EXPECT_EQ(acceptFen(printed.at(0).base.total_amt), due);
    EXPECT_TRUE(testkit::waitUntil([this] { return !collectOpen(); })) << "the collect panel closes";
}

// Esc leaves each dialog without a change; F7's amount dialog takes the number keys and Enter.
TEST_F(CashierAcceptance, HotkeysOfThePageAndItsDialogs)
{
    openCashier();
    scanAt(QString::fromLatin1(kWaterCode), 30);
    ASSERT_TRUE(waitLines(1));
    const double total = logic->sale().base.total_amt;

    key(Qt::Key_F5);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<DiscountView>() != nullptr; }));
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::discView; }));
    key(Qt::Key_Escape);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<DiscountView>() == nullptr; }));

    key(Qt::Key_F7);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<BillInputView>() != nullptr; }));
    BillInputView *input = top<BillInputView>();
    ASSERT_TRUE(testkit::waitUntil([input] { return input->editor() && input->editor()->hasFocus(); }, 2000));
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::billAmtInput; }));
    typeDigits(QStringLiteral("3.5"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<BillInputView>() == nullptr; }));
    EXPECT_DOUBLE_EQ(logic->sale().base.express_amt, 0.0);

    key(Qt::Key_F7);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<BillInputView>() != nullptr; }));
    input = top<BillInputView>();
    ASSERT_TRUE(testkit::waitUntil([input] { return input->editor() && input->editor()->hasFocus(); }, 2000));
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::billAmtInput; }));
    typeDigits(QStringLiteral("3.5"));
    key(Qt::Key_Return);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<BillInputView>() == nullptr; }));
    EXPECT_DOUBLE_EQ(logic->sale().base.express_amt, 3.5);
    EXPECT_EQ(page->mainView()->tagTexts(), QStringList{QStringLiteral("其他费用￥3.50")});
    EXPECT_EQ(acceptFen(logic->sale().base.total_amt), acceptFen(total + 3.5));

    HDCollectMoneyView *view = openCollect();
    ASSERT_NE(view, nullptr);
    const int tab = logic->collectMoneyLogic->currentTabIndex();
    key(Qt::Key_F5); // the page's keys do nothing in the panel
    EXPECT_EQ(top<DiscountView>(), nullptr);
    key(Qt::Key_Right);
    EXPECT_EQ(logic->collectMoneyLogic->currentTabIndex(), tab + 1);
    key(Qt::Key_Escape);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDCollectMoneyView>() == nullptr; }));
    testkit::spin(IBuildPage::kTransitionMs + 80);
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::cashierHome; }));
    key(Qt::Key_F8);
    EXPECT_EQ(drawer.size(), 1);
    EXPECT_EQ(logic->sale().items.size(), 1);
}

} // namespace
