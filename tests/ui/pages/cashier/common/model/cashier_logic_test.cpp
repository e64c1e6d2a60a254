// The cashier controller's own roads: the second-screen mirror, the open collect view, the line
// editor, the drawer and the spoken texts by pay way, and what the log may hold.
#include "cashier_fixture.h"

#include "common/helper_center/process_state.h"
#include "common/utils/mine_log_util.h"
#include "ui/pages/other/app_popup/app_popup_center.h"

#include <QElapsedTimer>
#include <QWidget>

using namespace cashiertest;

// Follows one cart from empty to one line and back to empty, checking which picture the second
// screen is sent and what the home data port is told about the discount.
TEST_F(CashierFixture, SecondScreenShowsWelcomeForAnEmptyCartAndTheCartOtherwise)
{
    SaleItem l = cashierLine(3001, 1, 120);
    // The one rule takes 10 off from 100 on. The line comes to 1 × 120, so the rule is met and the
    // free amount expected below is 10.
    cashierActivity(l, 7, {{100, 10}});
    QStringList tips;
    double freeAmt = -1;
    // Set before makeCashier, because the cashier works with the ports as they stand when it is
    // made.
    ports.updateCashierHomeData = [&](const Sale &s, const QStringList &t, double f) {
        tips = t;
        freeAmt = f;
        EXPECT_EQ(s.base.price_float_num, 2);
    };
    makeCashier();
    // How many welcomes the start-up sends is left open, so only their presence is checked here
    // and later counts are compared with a remembered one.
    EXPECT_GT(secondScreenWelcome, 0);
    EXPECT_EQ(secondScreenCart, 0);
    putCart({l});
    EXPECT_GT(secondScreenCart, 0);
    EXPECT_EQ(tips, QStringList{QStringLiteral("已享/满100减10")});
    EXPECT_DOUBLE_EQ(freeAmt, 10.0);
    const int welcomes = secondScreenWelcome;
    // Deleting the only line empties the cart, which must bring exactly one more welcome.
    logic->deleteProduct(0);
    EXPECT_EQ(secondScreenWelcome, welcomes + 1);
}

// The collect step holds a sale of its own. While its view is open the cashier's changes are
// carried over to it, and once the view is closed the two sales may differ.
TEST_F(CashierFixture, TheOpenCollectViewFollowsEveryChangeOfTheAmounts)
{
    makeCashier();
    putCart({cashierLine(3001, 2, 10)});
    logic->gotoCollectMoney();
    ASSERT_EQ(collectViewsOpened, 1);
    CollectMoneyLogic *c = logic->collectMoneyLogic;
    EXPECT_DOUBLE_EQ(c->totalAmt(), 20.0);
    // This can be set after the cashier is made: the fixture's inputAmount port looks amountAnswer
    // up at each call, while a port swapped now would not be asked.
    amountAnswer = [](BillInputType, double, std::function<void(double)> done) { done(3); };
    logic->inputOtherCost();
    // 2 × 10 for the goods plus the other cost of 3 gives 23, and the collect step must already
    // have it without being reopened.
    EXPECT_DOUBLE_EQ(c->totalAmt(), 23.0);
    EXPECT_DOUBLE_EQ(c->sale().base.express_amt, 3.0);
    // Closed: the cashier's changes stay its own.
    c->collectViewClosed();
    // Taking the cost off brings the cashier's own total back to 20, while the closed collect step
    // keeps the 23 it last got.
    logic->removeExpressAmt();
    EXPECT_DOUBLE_EQ(c->totalAmt(), 23.0);
    EXPECT_DOUBLE_EQ(base().total_amt, 20.0);
}

TEST_F(CashierFixture, EditingALineOpensOneEditorAndRecomputes)
{
    int editors = 0;
    std::function<void(const SaleItem &)> answer;
    // This port keeps the callback instead of answering, so the editor counts as open until the
    // test calls answer, and the same answer can be given again later against a changed cart.
    ports.editLine = [&](const Company &, const ProductDetail &d, const SaleItem &line,
                         std::function<void(const SaleItem &)> edited) {
        ++editors;
        EXPECT_EQ(d.base.id, 3002);
        EXPECT_EQ(line.product_id, 3002);
        answer = edited;
    };
    makeCashier();
    putCart({cashierLine(3001, 1, 2), cashierLine(3002, 1, 3.5)});
    logic->gotoModifySaleItem(1);
    logic->gotoModifySaleItem(1); // a double tap
    // The editor need not be open when gotoModifySaleItem returns, so it is waited for. The short
    // spin after it gives the second tap time to open another one, which would make the count 2.
    ASSERT_TRUE(testkit::waitUntil([&] { return editors == 1; }));
    testkit::spin(100);
    EXPECT_EQ(editors, 1);
    // A copy of the line is changed, as an editor would do it: 4 × 3.5 = 14. With the untouched
    // line of 2 the bill comes to 16, and the quantities add up to 1 + 4 = 5.
    SaleItem changed = logic->sale().items.at(1);
    changed.qty = 4;
    changed.amt = 14;
    answer(changed);
    EXPECT_DOUBLE_EQ(base().bill_amt, 16.0);
    EXPECT_DOUBLE_EQ(logic->sumQty(), 5.0);
    EXPECT_EQ(logic->sale().items.at(1).house_id, 1);

    // The edited line replaces the line at its index, whatever stands there now.
    putCart({cashierLine(3001, 1, 2), cashierLine(3003, 2, 1)});
    // The answer still belongs to index 1, where 3003 now stands. That line gives way to 3002, so
    // the bill is 2 + 14 = 16 again and the cart keeps its two lines.
    answer(changed);
    ASSERT_EQ(logic->sale().items.size(), 2);
    EXPECT_EQ(logic->sale().items.at(1).product_id, 3002);
    EXPECT_DOUBLE_EQ(base().bill_amt, 16.0);
    // A cart emptied meanwhile has no line there: the answer changes nothing.
    logic->clearProducts();
    // Index 1 is now past the end of the list, so the answer must be dropped without adding a line
    // or touching the amounts.
    answer(changed);
    EXPECT_TRUE(logic->sale().items.isEmpty());
    EXPECT_DOUBLE_EQ(base().bill_amt, 0.0);
}

// The drawer opens when cash is part of the payment: for plain cash, and for a composed payment
// only if cash is among its ticked ways.
TEST_F(CashierFixture, DrawerAfterASaleFollowsTheCashPart)
{
    makeCashier();
    CollectMoneyLogic *c = logic->collectMoneyLogic;
    // The list of ticked ways matters only for compose; the single ways leave it empty.
    const struct {
        CollectMoneyType way;
        std::vector<CollectMoneyType> checked;
        bool opens;
    } rows[] = {
        {CollectMoneyType::cash, {}, true},
        {CollectMoneyType::scan, {}, false},
        {CollectMoneyType::wechat, {}, false},
        {CollectMoneyType::balance, {}, false},
        {CollectMoneyType::compose, {CollectMoneyType::scan, CollectMoneyType::cash}, true},
        {CollectMoneyType::compose, {CollectMoneyType::scan, CollectMoneyType::balance}, false},
    };
    for (const auto &r : rows) {
        // All rows share one cashier, so the record is emptied and the composed ways are set up
        // again before each, or one row's result would count for the next.
        drawer.clear();
        c->initComposePayWay();
        // Every way is set one way or the other, so nothing ticked by default can slip into a row.
        c->composePayWays.update([&r](QList<ComposePayWay> &ways) {
            for (ComposePayWay &w : ways)
                w.checked = std::find(r.checked.begin(), r.checked.end(), w.collectMoneyType) != r.checked.end();
        });
        c->curCollectMoneyType = r.way;
        // The port records its toast flag. One false therefore means that one command went out
        // without a toast, and an empty list means that the drawer stayed shut.
        logic->openCashDrawer(true);
        // As a std::vector: Qt's own comparison of an emptied list with an empty one hands memcmp a null.
        EXPECT_EQ(std::vector<bool>(drawer.begin(), drawer.end()), r.opens ? std::vector<bool>{false} : std::vector<bool>{})
            << enumName(r.way).toStdString();
    }
}

// Balance speaks the prepaid amount and the other ways speak the amount paid. The two are given
// different values, 56 and 0.3, so that a mix-up shows in the text.
TEST_F(CashierFixture, SpokenTextNamesTheWayAndItsAmount)
{
    makeCashier();
    CollectMoneyLogic *c = logic->collectMoneyLogic;
    Sale s = Sale::fromJson(Json::object());
    s.base.bill_pay_amt = 0.3;
    s.base.prepaid_amt = 56;
    // The sale is put straight into the collect step, without a cart, since the spoken text takes
    // its amounts from there.
    c->sale.set(s);
    // A whole amount keeps one decimal, so 56 is spoken as 56.0, and without a pay way only the
    // amount is left.
    const struct {
        CollectMoneyType way;
        const char *text;
    } rows[] = {
        {CollectMoneyType::cash, "现金收款0.3元"},      {CollectMoneyType::wechat, "微信收款0.3元"},
        {CollectMoneyType::alipay, "支付宝收款0.3元"},  {CollectMoneyType::card, "银行卡收款0.3元"},
        {CollectMoneyType::scan, "扫码收款0.3元"},      {CollectMoneyType::compose, "组合收款0.3元"},
        {CollectMoneyType::balance, "会员储值抵扣56.0元"}, {CollectMoneyType::none, "0.3元"},
    };
    for (const auto &r : rows) {
        c->curCollectMoneyType = r.way;
        EXPECT_EQ(logic->speechText(true), QString::fromUtf8(r.text));
    }
    // With false the text asks to check whether the customer's payment went through, and names no
    // amount.
    EXPECT_EQ(logic->speechText(false), QStringLiteral("请确认顾客支付是否成功"));
    // The setting is saved while the cashier is already running, so the voice switch has to be
    // read when the text is made. Switched off, the text is empty.
    billSetting(Json{{"receipt_voice", 0}});
    EXPECT_EQ(logic->speechText(true), QString());
}

// Suspends a sale larger than the stock and takes it back. The line must carry the fresh stock and
// its warning, suspending again must stay possible, and only collecting is refused.
TEST_F(CashierFixture, ATakenBackLineBeyondTheStockIsFlaggedAndCollectingIsRefused)
{
    // Turns off selling beyond the stock; billSetting lays this value over its defaults, so the
    // other settings stay as the fixture has them.
    billSetting(Json{{"enable_zero_sale", 0}});
    makeCashier();
    putCart({cashierLine(3001, 1000, 2)}); // the demo holds 480 bottles
    logic->addWaitFinishSale();
    logic->restoreLastSale(0);
    ASSERT_TRUE(waitCount(kSkuByIds, 1));
    // The request being counted does not mean that its answer is in the cart yet, so the stock on
    // the line is waited for as well.
    ASSERT_TRUE(testkit::waitUntil([this] { return !logic->sale().items.isEmpty() && logic->sale().items.first().cur_stock > 0; }));
    EXPECT_DOUBLE_EQ(logic->sale().items.first().cur_stock, 480.0);
    EXPECT_TRUE(logic->sale().items.first().is_show_stock_tip);
    EXPECT_TRUE(logic->checkSale()); // suspending is still allowed
    // Earlier alerts are dropped so that the one counted below can only come from the attempt to
    // collect.
    alerts.clear();
    logic->gotoCollectMoney();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().subtitle, QStringLiteral("以下商品库存不足，请调整"));
    EXPECT_EQ(collectViewsOpened, 0);
}

// Goes through the combinations: no right with the walk-in customer, the right with the walk-in
// customer, both conditions met, and a member without the right. Only the third may open the
// recharge.
TEST_F(CashierFixture, RechargeNeedsTheRightAndAMember)
{
    bool may = false;
    int opened = 0;
    // The port reads the variable at every call, so the right can be given and taken away without
    // making a new cashier.
    ports.mayRecharge = [&may] { return may; };
    ports.openRecharge = [&opened](const Company &, std::function<void(const Company &)>) { ++opened; };
    // Answers at once with member 101, so the customer has changed by the time gotoChooseCompany
    // returns.
    ports.chooseMember = [](const Company &, std::function<void(const Company &)> chosen) {
        Company c = CashierLogic::emptyCompany(0);
        c.id = 101;
        c.status = 1;
        chosen(c);
    };
    makeCashier();
    logic->hotkeyCallBack(Hotkey::ctrlY); // walk-in customer
    may = true;
    logic->hotkeyCallBack(Hotkey::ctrlY);
    EXPECT_EQ(opened, 0);
    logic->gotoChooseCompany();
    logic->hotkeyCallBack(Hotkey::ctrlY);
    EXPECT_EQ(opened, 1);
    may = false;
    // Called directly this time, to show that the right is checked behind the hotkey too and not
    // just in the key handling.
    logic->gotoRecharge();
    EXPECT_EQ(opened, 1);
}

TEST_F(CashierFixture, TheLogHoldsNeitherThePaymentCodeNorTheUserRecord)
{
    QStringList lines;
    // Listening starts before the cashier is made, so the lines of its start-up requests are
    // searched as well as those of the payment.
    MineLogUtil::setConsoleSink([&lines](const QString &line) { lines.append(line); });
    const bool wasOn = MineLogUtil::consoleEnabled();
    MineLogUtil::setConsoleEnabled(true);
    makeCashier();
    putCart({cashierLine(3001, 1, 5)});
    logic->scanCodeCallBack(QStringLiteral("134567890123456789"));
    // The spoken text marks the point where the scanned payment has come to a result, so its log
    // lines have been written by then.
    ASSERT_TRUE(testkit::waitUntil([this] { return !spoken.isEmpty(); }));
    // The sink writes into a list local to this test, so it is taken out before the test ends.
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(wasOn);
    // Without this check an empty log would pass the loop below without anything having been
    // looked at.
    EXPECT_FALSE(lines.isEmpty());
    for (const QString &l : lines) {
        EXPECT_FALSE(l.contains(QStringLiteral("134567890123456789"))) << l.toStdString();
        EXPECT_FALSE(l.contains(QStringLiteral("demo-user-token"))) << l.toStdString();
    }
}

TEST_F(CashierFixture, LifecycleAndCustomerChangesAreLoggedUnderTheCashiersName)
{
    // Here the cashier is made before listening starts, so what is found below comes from the
    // calls in this test and not from the start-up.
    makeCashier();
    QStringList lines;
    MineLogUtil::setConsoleSink([&lines](const QString &line) { lines.append(line); });
    const bool wasOn = MineLogUtil::consoleEnabled();
    MineLogUtil::setConsoleEnabled(true);
    logic->onInactive();
    logic->onPaused();
    logic->onResumed();
    logic->onHidden();
    logic->clearCompany();
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(wasOn);
    const QString all = lines.join('\n');
    for (const char *name : {"onInactive", "onPaused", "onResumed", "onHidden"})
        EXPECT_TRUE(all.contains(QStringLiteral("TabCashierLogic=========") + QLatin1String(name))) << name;
    EXPECT_FALSE(all.contains(QStringLiteral("=========A22222")));
    // The customer goes to the log whole, as its JSON copy.
    const QString expected = QStringLiteral("变更客户信息 ----- ")
                             + QString::fromStdString(Company::fromJson(logic->retailCompany.toJson()).toJson().dump());
    EXPECT_TRUE(all.contains(expected)) << all.toStdString();
}

TEST_F(CashierFixture, WithoutAWalkInCustomerTheNextChangeLooksAgain)
{
    const std::string list = "/v1/baseinfo/customer/query/list";
    // The list holds one ordinary customer whose sys_name is empty, so the lookup is answered but
    // finds no walk-in customer.
    cloud.setHandler(list, [](const sandbox::RecordedRequest &) {
        return sandbox::SandboxCloud::ok(sandbox::Json{{"list", sandbox::Json::array({{{"id", 101}, {"name", "王丽"}, {"sys_name", ""}}})}});
    });
    // Made by hand, because makeCashier waits for a walk-in customer and would fail in this case.
    logic = DI::put(new CashierLogic(ports));
    ASSERT_TRUE(waitCount(list, 1));
    EXPECT_EQ(cloud.lastRequest(list)->json(),
              (sandbox::Json{{"page_num", 1}, {"page_size", 10}, {"keyword", ""}, {"hide_sys", 0}, {"order_type", 0}}));
    EXPECT_EQ(logic->retailCompany.id, 0);
    EXPECT_EQ(base().company_id, 0);
    // The demo's own answers come back, so the next lookup can succeed. Nothing is asked again
    // until the cart changes below.
    cloud.clearBehaviours();
    demo.install(cloud);
    putCart({cashierLine(3001, 1, 2)});
    ASSERT_TRUE(testkit::waitUntil([this] { return base().company_id > 0; }));
    EXPECT_EQ(base().company_is_sys, 1);
    EXPECT_EQ(logic->retailCompany.sys_name, QStringLiteral("零售客户"));
}

// A slow lookup does not hold the next one back: every change while the id is below 1 asks again.
TEST_F(CashierFixture, AChangeWhileTheWalkInLookupIsOutAsksAgain)
{
    const std::string list = "/v1/baseinfo/customer/query/list";
    // Two seconds keep the first answer out long enough for the cart change to come in between.
    cloud.setDelay(list, 2000);
    logic = DI::put(new CashierLogic(ports));
    ASSERT_TRUE(waitCount(list, 1));
    putCart({cashierLine(3001, 1, 2)});
    ASSERT_TRUE(waitCount(list, 2));
    EXPECT_EQ(base().company_id, 0); // the first answer is still out
    // The wait is longer than the usual one because the answers are still held back by the delay.
    ASSERT_TRUE(testkit::waitUntil([this] { return base().company_id > 0; }, 8000));
    EXPECT_EQ(base().company_is_sys, 1);
}

// Enter must only open the view: no sale is created, and a second Enter changes nothing while the
// view is up.
TEST_F(CashierFixture, EnterOpensTheCollectViewOnTheDefaultTab)
{
    billSetting(Json{{"payment_way", 2}});
    makeCashier();
    putCart({cashierLine(3001, 1, 2)});
    // If this flag survived the opening, the new view would start out as if a payment were still
    // being sent.
    logic->collectMoneyLogic->isSubmitting = true; // left from an earlier attempt
    logic->hotkeyCallBack(Hotkey::enter);
    EXPECT_EQ(collectViewsOpened, 1);
    EXPECT_TRUE(logic->collectMoneyLogic->isShowCollectView);
    EXPECT_FALSE(logic->collectMoneyLogic->isSubmitting);
    // The saved payment way is 2 and the tab index expected for it is 1.
    EXPECT_EQ(logic->collectMoneyLogic->currentTabIndex(), 1);
    EXPECT_FALSE(logic->collectMoneyLogic->isSettle);
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 0u);
    // While it is up, another Enter opens no second view over the same sale.
    logic->hotkeyCallBack(Hotkey::enter);
    logic->gotoCollectMoney();
    EXPECT_EQ(collectViewsOpened, 1);
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 0u);
}

// The cashier keeps the ports it was made with, and so does the discount step it makes: its
// maker's ports, changed to other screens afterwards, are never asked.
TEST_F(CashierFixture, TheCashierAndItsDiscountStepAskOnlyThePortsTheyWereMadeWith)
{
    // Collects calls to the ports swapped in later; it has to stay empty to the end.
    QStringList startUp;
    QList<BillInputType> asked;
    amountAnswer = [&asked](BillInputType t, double, std::function<void(double)> done) {
        asked << t;
        done(9);
    };
    makeCashier();
    // A reference to the fixture's own table, so the three ports are replaced in the very object
    // the cashier was made from.
    CashierPorts &table = ports;
    table.inputAmount = [&startUp](BillInputType, double, std::function<void(double)>) { startUp << QStringLiteral("amount"); };
    table.openWaitFinishSaleList = [&startUp] { startUp << QStringLiteral("list"); };
    table.closeTopPage = [&startUp] { startUp << QStringLiteral("close"); };
    ASSERT_NE(logic->discountLogic, nullptr);
    double chosen = 0;
    logic->discountLogic->onChoose = [&chosen](double value, DiscountType) { chosen = value; };
    logic->discountLogic->gotoSetCustomDiscount(DiscountType::disc);
    EXPECT_EQ(asked, QList<BillInputType>{BillInputType::disc});
    // The 9 typed in stands for nine tenths of the price, so the discount handed on is 0.9. The
    // page is closed once after that, through the port the step was made with.
    EXPECT_DOUBLE_EQ(chosen, 0.9);
    EXPECT_EQ(pagesClosed, 1);
    // Two suspended sales: taking one back opens the list (one alone comes back at once).
    for (int64_t id : {3001, 3002}) {
        putCart({cashierLine(id, 1, 5)});
        logic->addWaitFinishSale();
    }
    logic->gotoFinishLastSale();
    EXPECT_EQ(listsOpened, 1);
    EXPECT_TRUE(startUp.isEmpty()) << startUp.join(',').toStdString();
}

// A cashier, its discount step or its collection made without a port it cannot work without says
// which at once, instead of leaving a refusal, the pay step or a dialog silently out.
TEST_F(CashierFixture, MadeWithoutARequiredPortItSaysWhich)
{
    struct Case {
        const char *controller;
        const char *port;
        std::function<void(CashierPorts &)> drop;
    };
    const Case cases[] = {
        {"CashierLogic", "showAlert", [](CashierPorts &h) { h.showAlert = {}; }},
        {"CashierLogic", "chooseMember", [](CashierPorts &h) { h.chooseMember = {}; }},
        {"CashierLogic", "openRecharge", [](CashierPorts &h) { h.openRecharge = {}; }},
        {"CashierLogic", "editLine", [](CashierPorts &h) { h.editLine = {}; }},
        {"CashierLogic", "inputRemark", [](CashierPorts &h) { h.inputRemark = {}; }},
        {"CashierLogic", "openDiscountView", [](CashierPorts &h) { h.openDiscountView = {}; }},
        {"CashierLogic", "openCollectView", [](CashierPorts &h) { h.openCollectView = {}; }},
        {"CashierLogic", "openWaitFinishSaleList", [](CashierPorts &h) { h.openWaitFinishSaleList = {}; }},
        {"CashierLogic", "showSuccessView", [](CashierPorts &h) { h.showSuccessView = {}; }},
        {"CashierLogic", "showHotkeyHelp", [](CashierPorts &h) { h.showHotkeyHelp = {}; }},
        {"CashierLogic", "closeTopPage", [](CashierPorts &h) { h.closeTopPage = {}; }},
        {"CashierLogic", "inputAmount", [](CashierPorts &h) { h.inputAmount = {}; }},
        {"DiscountLogic", "inputAmount", [](CashierPorts &h) { h.inputAmount = {}; }},
        {"DiscountLogic", "closeTopPage", [](CashierPorts &h) { h.closeTopPage = {}; }},
        {"CollectMoneyLogic", "showScanPayWaitPopup", [](CashierPorts &h) { h.showScanPayWaitPopup = {}; }},
        {"CollectMoneyLogic", "openWebPage", [](CashierPorts &h) { h.openWebPage = {}; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.port);
        // Each case works on a fresh copy, so exactly one port is missing and the fixture's table
        // stays complete.
        CashierPorts missing = ports;
        c.drop(missing);
        QStringList faults;
        ProcessState::setFaultHandler([&faults](const QString &what) { faults << what; });
        // The controller is made and thrown away at once. No call is made on it, so the message
        // has to come without anyone using the missing port.
        if (QLatin1String(c.controller) == QLatin1String("CashierLogic"))
            std::make_unique<CashierLogic>(missing).reset();
        else if (QLatin1String(c.controller) == QLatin1String("CollectMoneyLogic"))
            std::make_unique<CollectMoneyLogic>(missing).reset();
        else
            std::make_unique<DiscountLogic>(missing).reset();
        // The handler above writes into a list that ends with this round, so it is replaced, and
        // from here on a fault fails the test.
        ProcessState::setFaultHandler([](const QString &what) { ADD_FAILURE() << "program fault: " << what.toStdString(); });
        const QString expected = QString::fromLatin1(c.controller) + QStringLiteral(" made without its port ") + QString::fromLatin1(c.port);
        // Looks for the message among others, because a cashier also makes its discount and
        // collect steps, and one missing port can be reported by more than one of them.
        EXPECT_TRUE(faults.contains(expected)) << faults.join(QLatin1Char('\n')).toStdString();
    }
    // With every port it needs, neither says anything.
    QStringList faults;
    ProcessState::setFaultHandler([&faults](const QString &what) { faults << what; });
    std::make_unique<DiscountLogic>(ports).reset();
    std::make_unique<CollectMoneyLogic>(ports).reset();
    ProcessState::setFaultHandler([](const QString &what) { ADD_FAILURE() << "program fault: " << what.toStdString(); });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

namespace {
// Starts its clock at the program's next paint after it was made.
class FramePainted : public QObject {
public:
    // A filter on the application sees the events of all its widgets, so the window need not exist
    // yet.
    FramePainted() { qApp->installEventFilter(this); }
    ~FramePainted() override { qApp->removeEventFilter(this); }
    QElapsedTimer since;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The clock is invalid until started, so only the first paint of a widget starts it and
        // later frames leave the time alone.
        if (!since.isValid() && event->type() == QEvent::Paint && watched->isWidgetType())
            since.start();
        // The event is only watched; returning true would keep it from the widget.
        return false;
    }
};
} // namespace

// The newbie guide comes up 0.2 s after the first frame drawn once the cashier is made, not
// while nothing is on screen yet.
TEST_F(CashierFixture, TheGuideComesAFifthOfASecondAfterTheFirstFrame)
{
    // Switches the guide to the cashier for this test. The old type is read before the
    // constructor's body changes it, and the destructor puts it back even when an ASSERT leaves
    // the test early.
    struct GuideRun {
        GuideType saved = AppPopupCenter::instance().guideHelper.guideType;
        GuideRun() { AppPopupCenter::instance().guideHelper.guideType = GuideType::cashier; }
        ~GuideRun() { AppPopupCenter::instance().guideHelper.guideType = saved; }
    } run;
    FramePainted frame;
    QList<int> steps;
    qint64 shownAfterFrameMs = -1;
    ports.showGuide = [&](int step) {
        steps << step;
        // Without a frame the time is -1, which fails the check for at least 200 ms.
        shownAfterFrameMs = frame.since.isValid() ? frame.since.elapsed() : -1;
    };
    makeCashier();
    // Twice the guide's delay passes with nothing drawn, so a delay counted from the making of the
    // cashier would show here.
    testkit::spin(400);
    ASSERT_FALSE(frame.since.isValid()) << "something was drawn meanwhile";
    EXPECT_TRUE(steps.isEmpty()) << "shown with nothing drawn";

    QWidget window;
    window.resize(320, 200);
    window.show();
    ASSERT_TRUE(testkit::waitUntil([&] { return !steps.isEmpty(); }));
    EXPECT_EQ(steps, QList<int>{0});
    EXPECT_GE(shownAfterFrameMs, 200);
    // Longer than the delay, so a second guide started by a later frame would have come by now.
    testkit::spin(300);
    EXPECT_EQ(steps.size(), 1) << "later frames bring no second one";
}

// Scans that come faster than frames (or with nothing on screen at all, as on a busy till) leave
// one wait for the next frame, not one each that every later event of the program walks; that
// frame scrolls the list once, to the line of the last change.
TEST_F(CashierFixture, CartChangesBeforeAFrameScrollOnceToTheLastTouchedLine)
{
    QList<std::pair<int, int>> scrolls;
    ports.scrollCartTo = [&](int index, int count) { scrolls.append({index, count}); };
    makeCashier();
    testkit::spin(50);
    // A wait for the next frame shows up as a child object of the cashier, so the number of
    // children tells how many are pending.
    const qsizetype childrenBefore = logic->children().size();
    QList<SaleItem> cart;
    // Forty changes without a window to draw: the cart grows by one line each time, from 5001 to
    // 5040.
    for (int i = 0; i < 40; ++i) {
        cart.append(cashierLine(5001 + i, 1, 2));
        putCart(cart);
    }
    // The first line touched again: the cart keeps its order, the list goes back to the top.
    cart[0].qty = 2;
    // putCart names the last line as the touched one. Here it has to be the first, so its two
    // steps are written out.
    ChooseProductHelper::findChooseProductLogic(BillType::sale)->selectedProducts.set(cart);
    ChooseProductHelper::sendNormalProductsCallback(BillType::sale, cart.first(), cart);
    EXPECT_LE(logic->children().size(), childrenBefore + 1) << "a wait left behind for each change";
    EXPECT_TRUE(scrolls.isEmpty()) << "scrolled before the frame that draws the lines";

    QWidget window;
    window.resize(320, 200);
    window.show();
    ASSERT_TRUE(testkit::waitUntil([&] { return !scrolls.isEmpty(); }));
    testkit::spin(100);
    // One call for 41 changes, with the index of the line touched last and the size of the cart.
    // Going by the last line added would give 39 instead of 0.
    EXPECT_EQ(scrolls, (QList<std::pair<int, int>>{{0, 40}}));
    // Once the frame has come, the wait must be gone too.
    EXPECT_LE(logic->children().size(), childrenBefore);
}
