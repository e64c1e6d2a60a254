// Payment ways, the combined payment and the checks before a sale is saved, against the demo shop.
#include "collect_fixture.h"

#include "ui/pages/func_module/web/common_web_url.h"

using namespace collecttest;

namespace {

// One refusal or success case. `prepare` bends the controller after a plain sale of 100 is already
// open, `confirm` triggers the payment, and `toast` is compared with the full text, so a row
// proves which check answered, not just that one did.
struct CheckRow {
    const char *name;
    std::function<void(CollectFixture &, CollectMoneyLogic &)> prepare;
    std::function<void(CollectMoneyLogic &)> confirm;
    const char *toast; // "" when the sale must be saved
};

} // namespace

class CollectChecks : public CollectFixture {
protected:
    // Runs one row on the controller that all rows share. State left by the row before is put back
    // first, then the sale is opened, and only then does `prepare` run, so that opening the sale
    // can't undo what the row sets up.
    void runCheckRow(const CheckRow &row)
    {
        SCOPED_TRACE(row.name);
        cloud.clearRequests();
        LoadingManager::dismiss();
        finished = 0;
        // Rows further down switch the merchant off and set the online account id to 0. Without
        // these two resets the scan rows after them would stop at those refusals and never reach
        // their own check.
        logic->hasMerchant = true;
        logic->scanAcct.account_id = 504;
        open(demoSale(100));
        row.prepare(*this, *logic);
        row.confirm(*logic);
        if (*row.toast) {
            // The text is read without waiting, so a refusal has to come within the confirming
            // call itself.
            EXPECT_EQ(toast(), QString::fromUtf8(row.toast));
            // A request sent by mistake needs a moment to reach the sandbox; a count of 0 read
            // straight after the call would prove little. Create and settle are added up because
            // either one would store the sale.
            testkit::spin(30);
            EXPECT_EQ(count(kCreate) + count(kSettle), 0u);
            EXPECT_FALSE(logic->isSubmitting);
            return;
        }
        // A failed ASSERT returns from this helper only, so the loop in the test still goes on to
        // the remaining rows.
        ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
        EXPECT_EQ(count(kCreate), 1u);
        EXPECT_GT(logic->billId, 0);
    }
};

// Each refusal comes with its own text, in the order the checks run: the earlier check wins
// when two fail together.
TEST_F(CollectChecks, RefusalsInOrderWithTheirTexts)
{
    // Scans with a valid payment code, so the rows using it can only be refused for something
    // other than the code.
    auto scan = [](CollectMoneyLogic &l) {
        l.payAuthCode = kPayCode;
        l.confirmCashier(CollectMoneyType::scan);
    };
    // Amount rows sit right at the limit: cash 99.99 against 100 is refused while an untouched 100
    // is saved, and a balance of 99.5 is refused. Rows named "before" break two rules at once and
    // expect the text of the earlier check, which is what pins the order.
    const std::vector<CheckRow> rows = {
        {"cash below the total", [](CollectFixture &, CollectMoneyLogic &l) { l.payAmt = 99.99; },
         [](CollectMoneyLogic &l) { l.doCashPay(); }, "实收金额不能小于应收金额"},
        {"cash equal to the total", [](CollectFixture &, CollectMoneyLogic &) {}, [](CollectMoneyLogic &l) { l.doCashPay(); }, ""},
        {"recorded without an account", [](CollectFixture &, CollectMoneyLogic &) {},
         [](CollectMoneyLogic &l) { l.doPayRecord(); }, "请选择收款账户"},
        {"recorded with an out-of-range account", [](CollectFixture &, CollectMoneyLogic &l) { l.recordAcctIndex = 3; },
         [](CollectMoneyLogic &l) { l.doPayRecord(); }, "请选择收款账户"},
        {"stored value short of the total", [](CollectFixture &, CollectMoneyLogic &l) { l.memberBalance = 99.5; },
         [](CollectMoneyLogic &l) { l.doBalancePay(); }, "储值金额无法完全抵扣应收金额，请使用组合收款"},
        {"no goods before no customer",
         [](CollectFixture &, CollectMoneyLogic &l) {
             // Both faults go in together: no items and customer id 0. The row expects the text
             // about goods, so moving the customer check ahead of it would fail here.
             l.sale.update([](Sale &s) {
                 s.items.clear();
                 s.base.company_id = 0;
             });
         },
         [](CollectMoneyLogic &l) { l.doCashPay(); }, "请先添加商品"},
        {"no customer", [](CollectFixture &, CollectMoneyLogic &l) { l.sale.update([](Sale &s) { s.base.company_id = 0; }); },
         [](CollectMoneyLogic &l) { l.doOweRecord(); }, "客户id不能为0"},
        {"no merchant account before a bad code",
         [](CollectFixture &, CollectMoneyLogic &l) { l.hasMerchant = false; },
         [](CollectMoneyLogic &l) {
             // This code is a goods barcode and would be refused by itself; with no merchant
             // either, the merchant text must win.
             l.payAuthCode = QStringLiteral("6952601815900");
             l.confirmCashier(CollectMoneyType::scan);
         },
         "在线账户未开通"},
        {"online account id 0", [](CollectFixture &, CollectMoneyLogic &l) { l.scanAcct.account_id = 0; }, scan,
         "在线账户id为0，请先检查在线账户状态"},
        {"a goods barcode as the payment code", [](CollectFixture &, CollectMoneyLogic &) {},
         [](CollectMoneyLogic &l) {
             l.payAuthCode = QStringLiteral("6952601815900");
             l.confirmCashier(CollectMoneyType::scan);
         },
         "无效的支付码，请重新扫码"},
        {"scan of nothing to pay",
         [](CollectFixture &f, CollectMoneyLogic &l) {
             // Replaces the sale of 100 that the helper opened with one of 0. Code, merchant and
             // account are all in order here, so the amount alone causes the refusal.
             l.initSale(f.demoSale(0));
         },
         scan, "在线支付金额需要大于0"},
        {"stored value on the scan way",
         [](CollectFixture &, CollectMoneyLogic &l) {
             l.memberBalance = 30;
             // Tab 3 is the stored-value tab. The scan is confirmed from there without changing
             // tabs first, so the stored-value part is still on the sale.
             l.switchType(3);
         },
         scan, "实收金额不能大于应收金额"},
    };
    for (const CheckRow &row : rows)
        runCheckRow(row);
}

// What each way writes into the saved bill, as the cloud receives it.
TEST_F(CollectChecks, EachWayWritesItsPayment)
{
    // A way to pay and what the cloud must then find in the bill: the account, the amount paid,
    // the stored-value part, the online and credit flags and the number of `pay_records`. `type`
    // is also the way the controller must report afterwards.
    struct WayRow {
        const char *name;
        std::function<void(CollectMoneyLogic &)> run;
        CollectMoneyType type;
        int64_t acctId;
        double billPay, prepaid;
        int64_t online, credit;
        size_t records;
    };
    const std::vector<WayRow> rows = {
        {"cash tendered above the total",
         [](CollectMoneyLogic &l) {
             // `payAmt` is assigned directly, so the difference is recalculated by hand before it
             // is read: 150 - 100 = 50 change. The bill must still say 100, since the tendered
             // amount is not what was paid for the sale.
             l.payAmt = 150;
             l.recalculateDiffAmt();
             EXPECT_DOUBLE_EQ(l.diffAmt(), 50.0);
             l.doCashPay();
         },
         CollectMoneyType::cash, 501, 100, 0, 0, 0, 0},
        {"recorded WeChat",
         [](CollectMoneyLogic &l) {
             // The index picks the receiving account: 0 leads to account 502 and WeChat, 1 in the
             // next row to 503 and Alipay.
             l.recordAcctIndex = 0;
             l.doPayRecord();
         },
         CollectMoneyType::wechat, 502, 100, 0, 0, 0, 0},
        {"recorded Alipay",
         [](CollectMoneyLogic &l) {
             l.recordAcctIndex = 1;
             l.doPayRecord();
         },
         CollectMoneyType::alipay, 503, 100, 0, 0, 0, 0},
        {"stored value covering exactly the total",
         [](CollectMoneyLogic &l) {
             // A balance equal to the total is enough. The whole 100 goes to `prepaid_amt`, which
             // leaves `bill_pay_amt` and the account id at 0.
             l.memberBalance = 100;
             l.switchType(3);
             l.doBalancePay();
         },
         CollectMoneyType::balance, 0, 0, 100, 0, 0, 0},
        {"credit",
         [](CollectMoneyLogic &l) {
             l.isShowOweRecord = true;
             l.doOweRecord();
         },
         CollectMoneyType::owe, 0, 0, 0, 0, 1, 0},
        {"combined cash and WeChat after a scan check",
         [](CollectMoneyLogic &l) {
             // A refused scan check leaves online_pay 1 on the copy; the combined payment decides anew.
             l.payAuthCode = QStringLiteral("1");
             l.confirmCashier(CollectMoneyType::scan);
             // Makes sure the flag really was left at 1; otherwise the 0 this row expects in the
             // saved bill would show nothing.
             ASSERT_EQ(l.sale().base.online_pay, 1);
             for (CollectMoneyType t : {CollectMoneyType::cash, CollectMoneyType::wechat})
                 for (const ComposePayWay &w : l.composePayWays())
                     if (w.collectMoneyType == t)
                         l.updateComposePayWayStatus(w);
             // Cash takes 30 and WeChat the remaining 70, so the bill is posted with 30 + 70 = 100
             // paid and two records, and without a single account of its own.
             l.updateComposePayAmt(CollectMoneyType::cash, {}, 30);
             l.doComposePay();
         },
         CollectMoneyType::compose, 0, 100, 0, 0, 0, 2},
    };
    for (const WayRow &row : rows) {
        SCOPED_TRACE(row.name);
        cloud.clearRequests();
        finished = 0;
        logic->curCollectMoneyType = CollectMoneyType::cash; // what an earlier sale left
        // Customer 101 is used for the stored-value row; the other rows sell to customer 1, the
        // walk-in.
        open(demoSale(100, row.type == CollectMoneyType::balance ? 101 : 1));
        row.run(*logic);
        ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
        EXPECT_EQ(logic->curCollectMoneyType, row.type);
        EXPECT_FALSE(logic->isSubmitting);
        EXPECT_GT(logic->billId, 0);
        ASSERT_EQ(count(kCreate), 1u);
        const Json body = lastBody(kCreate);
        const Json &base = body["base"];
        EXPECT_EQ(Check::checkIntValue(base["acct_id"]), row.acctId);
        EXPECT_DOUBLE_EQ(Check::checkDoubleValue(base["bill_pay_amt"]), row.billPay);
        EXPECT_DOUBLE_EQ(Check::checkDoubleValue(base["prepaid_amt"]), row.prepaid);
        EXPECT_EQ(Check::checkIntValue(base["online_pay"]), row.online);
        EXPECT_EQ(Check::checkIntValue(base["is_credit"]), row.credit);
        EXPECT_EQ(body["pay_records"].size(), row.records);
    }
}

// The combined parts add up in binary: 0.1 + 0.2 would post bill_pay_amt 0.30000000000000004,
// a paid amount that is not the bill's 0.30.
TEST_F(CollectChecks, CombinedPartsArePostedInCents)
{
    open(demoSale(0.3));
    for (CollectMoneyType t : {CollectMoneyType::cash, CollectMoneyType::wechat})
        for (const ComposePayWay &w : logic->composePayWays())
            if (w.collectMoneyType == t)
                logic->updateComposePayWayStatus(w);
    // Typing 0.1 for cash leaves 0.2 for WeChat, the pair whose binary sum misses 0.3.
    logic->updateComposePayAmt(CollectMoneyType::cash, {}, 0.1);
    logic->doComposePay();
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    ASSERT_EQ(count(kCreate), 1u);
    // Compares the JSON text on purpose: EXPECT_DOUBLE_EQ tolerates a few units in the last place
    // and would accept 0.30000000000000004 as 0.3.
    EXPECT_EQ(lastBody(kCreate)["base"]["bill_pay_amt"].dump(), "0.3");
}

// A zero sale goes through as cash with nothing to collect.
TEST_F(CollectChecks, ZeroTotalCollectedAsCash)
{
    open(demoSale(0));
    // Cash accepts a total of 0, whereas the scan way refuses the same sale in the table above.
    logic->confirmCashier(CollectMoneyType::cash);
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_DOUBLE_EQ(logic->diffAmt(), 0.0);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(lastBody(kCreate)["base"]["bill_pay_amt"]), 0.0);
}

// Two ways at most, the second filled with the rest, the stored value capped at the balance.
TEST_F(CollectChecks, CombinedSplitAndItsRefusals)
{
    open(demoSale(100, 101), 50);
    logic->switchType(4);
    checkWay(CollectMoneyType::cash);
    checkWay(CollectMoneyType::wechat);
    QString wechatField;
    // The map gives, for each other way, a callback that receives its recalculated amount as field
    // text. Typing 30 for cash makes WeChat 100 - 30 = 70 and hands "70.00" to its field.
    logic->updateComposePayAmt(CollectMoneyType::cash,
                               {{CollectMoneyType::wechat, [&wechatField](const QString &t) { wechatField = t; }}}, 30);
    EXPECT_DOUBLE_EQ(wayAmt(CollectMoneyType::cash), 30);
    EXPECT_DOUBLE_EQ(wayAmt(CollectMoneyType::wechat), 70);
    EXPECT_EQ(wechatField, QStringLiteral("70.00"));
    EXPECT_DOUBLE_EQ(wayAmt(CollectMoneyType::alipay), 0);

    // A third way must be turned away without unticking one of the two already chosen, hence the
    // count after the toast.
    checkWay(CollectMoneyType::alipay);
    EXPECT_EQ(toast(), QStringLiteral("最多选择两种支付方式"));
    int checked = 0;
    for (const ComposePayWay &w : logic->composePayWays())
        checked += w.checked ? 1 : 0;
    EXPECT_EQ(checked, 2);

    // Cash 20 with the stored value: the balance caps its part at 50, so 30 stay uncollected.
    checkWay(CollectMoneyType::wechat, false);
    checkWay(CollectMoneyType::balance);
    logic->updateComposePayAmt(CollectMoneyType::cash, {}, 20);
    EXPECT_DOUBLE_EQ(wayAmt(CollectMoneyType::balance), 50);
    EXPECT_DOUBLE_EQ(wayAmt(CollectMoneyType::wechat), 0);
    logic->doComposePay();
    EXPECT_EQ(toast(), QStringLiteral("实收金额不能小于应收金额"));

    // A stored-value part above the balance is refused before anything else.
    logic->composePayWays.update([](QList<ComposePayWay> &ways) {
        // Written straight into the list because the normal update caps this part at the balance
        // of 50. With cash 20 the sum is 80, still short of 100, so two checks fail and the
        // balance text has to win.
        for (ComposePayWay &w : ways)
            if (w.collectMoneyType == CollectMoneyType::balance)
                w.payRecord.amt = 60;
    });
    logic->doComposePay();
    EXPECT_EQ(toast(), QStringLiteral("储值支付金额不能大于可用余额"));

    // Nothing typed: the first checked way in list order names itself.
    logic->updateComposePayAmt(CollectMoneyType::cash, {}, 0);
    // Typing 0 for cash alone would let the other way be filled with the rest, so both amounts are
    // zeroed directly.
    logic->composePayWays.update([](QList<ComposePayWay> &ways) {
        for (ComposePayWay &w : ways)
            w.payRecord.amt = 0;
    });
    logic->doComposePay();
    EXPECT_EQ(toast(), QStringLiteral("现金支付金额不能为0"));

    logic->updateComposePayAmt(CollectMoneyType::cash, {}, 120);
    logic->doComposePay();
    EXPECT_EQ(toast(), QStringLiteral("现金支付金额不能大于应收金额"));

    // Cash goes back to a valid 30 first, so that the number of ways is the only thing left to
    // refuse.
    logic->updateComposePayAmt(CollectMoneyType::cash, {}, 30);
    checkWay(CollectMoneyType::balance, false);
    logic->doComposePay();
    EXPECT_EQ(toast(), QStringLiteral("请选择2种支付方式"));
    testkit::spin(30);
    // Requests are not cleared anywhere in this test, so this one count covers every refusal
    // above.
    EXPECT_EQ(count(kCreate), 0u);
}

// The stored value pays at most the total and at most the balance.
TEST_F(CollectChecks, StoredValueLimits)
{
    // Expected split for a total and a balance: `prepaid` is the smaller of the two but not below
    // 0, and `payAmt` is what remains of the total. With 356.5 against 100 that is 100 and 0, with
    // 50 it is 50 and 50, and with -5 it is 0 and 100.
    struct LimitRow {
        double total, balance, prepaid, payAmt;
    };
    for (const LimitRow &r : std::vector<LimitRow>{{100, 356.5, 100, 0}, {100, 50, 50, 50}, {100, 100, 100, 0}, {100, 0, 0, 100},
                                                  {100, -5, 0, 100}}) {
        SCOPED_TRACE(r.balance);
        open(demoSale(r.total, 101), r.balance);
        logic->switchType(3);
        EXPECT_TRUE(logic->isBalancePay());
        EXPECT_DOUBLE_EQ(logic->sale().base.prepaid_amt, r.prepaid);
        EXPECT_DOUBLE_EQ(logic->payAmt(), r.payAmt);
        // Leaving the stored-value tab must take its part off the sale again and restore the full
        // amount, or the next way would collect too little.
        logic->switchType(1);
        EXPECT_DOUBLE_EQ(logic->sale().base.prepaid_amt, 0);
        EXPECT_DOUBLE_EQ(logic->payAmt(), r.total);
    }
}

// The arrow keys skip the stored-value tab of the walk-in customer; Esc asks the view to close.
TEST_F(CollectChecks, ArrowKeysAndEsc)
{
    struct TabRow {
        int64_t company;
        int from;
        Hotkey key;
        int to;
    };
    // From tab 2 the walk-in customer 1 moves right to 4, while customer 101 stops at 3. At 0 and
    // 4 the arrows stay put instead of wrapping round, and F3 is no tab key, so the tab stays at
    // 1.
    const std::vector<TabRow> rows = {{1, 2, Hotkey::arrowRight, 4}, {1, 4, Hotkey::arrowLeft, 2}, {101, 2, Hotkey::arrowRight, 3},
                                      {101, 4, Hotkey::arrowLeft, 3}, {1, 0, Hotkey::arrowLeft, 0},  {1, 4, Hotkey::arrowRight, 4},
                                      {1, 1, Hotkey::f3, 1}};
    for (const TabRow &r : rows) {
        SCOPED_TRACE(testing::Message() << r.company << " " << r.from << " " << enumName(r.key).toStdString());
        open(demoSale(100, r.company));
        logic->switchType(r.from);
        logic->hotkeyCallBack(r.key);
        EXPECT_EQ(logic->currentTabIndex(), r.to);
    }
    int closes = 0;
    QObject::connect(logic, &CollectMoneyLogic::closeCollectViewRequested, logic, [&closes] { ++closes; });
    logic->hotkeyCallBack(Hotkey::esc);
    EXPECT_EQ(closes, 1);
    logic->isScanPayWaiting = true; // asked during the wait too: the view decides whether it may go
    logic->hotkeyCallBack(Hotkey::esc);
    EXPECT_EQ(closes, 2);
}

// A goods barcode read in the collect step is no payment code and changes nothing.
TEST_F(CollectChecks, ScannedGoodsBarcodeIsRefused)
{
    open(demoSale(100));
    // This entry refuses the code with its own text, before storing it, unlike `confirmCashier`,
    // which finds a bad code already in `payAuthCode`.
    logic->scanCodeCallBack(QStringLiteral("6952601815900"));
    EXPECT_EQ(toast(), QStringLiteral("支付码不正确，请重新扫码"));
    EXPECT_TRUE(logic->payAuthCode.isEmpty());
    testkit::spin(30);
    EXPECT_EQ(count(kCreate), 0u);
}

// The apply page opens as the in-app web page with the merchant's link and a login code; back
// from it, the online account is asked again. Without a code it opens all the same, with no
// second look; without a link the clerk is told.
TEST_F(CollectChecks, ApplyForOnlinePaymentOpensTheWebPageAndLooksAgainOnReturn)
{
    const std::string authCode = "/v1/user/auth/auth_code/get";
    const std::string merchant = "/v1/pay/merchant/get";
    // The link opened below is on the sandbox's own address. The setting is static and outlives
    // the controller, so the last line of the test turns it off again.
    CommonWebUrl::setLoopbackAllowed(true);
    // Stands in for the web page: it keeps the arguments the page would get and the callback to
    // run on return, which the test calls itself.
    struct Opened {
        SendArguments arguments;
        std::function<void()> popped;
    };
    QList<Opened> opened;
    // Ports are handed over at construction, so recording the page opening takes a second
    // controller rather than a change to `logic`.
    CashierPorts withWeb = ports;
    withWeb.openWebPage = [&opened](const SendArguments &a, std::function<void()> popped) { opened.append({a, popped}); };
    auto *apply = new CollectMoneyLogic(withWeb, logic);
    apply->hasMerchant = false;
    apply->merEntryUrl = QString();
    apply->gotoApplyForScanPay();
    EXPECT_EQ(toast(), QStringLiteral("申请链接为空"));
    EXPECT_TRUE(opened.isEmpty());

    const QString link = QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/apply/index.html");
    apply->merEntryUrl = link;
    cloud.setHandler(authCode, [](const sandbox::RecordedRequest &) { return sandbox::SandboxCloud::ok(sandbox::Json{{"auth_code", "ac-7"}}); });
    cloud.setHandler(merchant, [](const sandbox::RecordedRequest &) { return sandbox::SandboxCloud::ok(sandbox::Json{{"has_merchant", 1}}); });
    apply->gotoApplyForScanPay();
    ASSERT_TRUE(testkit::waitUntil([&] { return opened.size() == 1; }));
    // Refers into the first entry of `opened`. Appending may move the entries, so `page` and
    // `send` must not be used once the second page is opened.
    const SendArguments &page = opened.first().arguments;
    EXPECT_EQ(page.routerKey, QStringLiteral("/common_web"));
    const auto *send = page.paramsAs<CommonWebSend>();
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->title, QStringLiteral("申请在线收款账户"));
    EXPECT_TRUE(send->url.startsWith(link)) << send->url.toStdString();
    EXPECT_TRUE(send->url.contains(QStringLiteral("auth_code=ac-7"))) << send->url.toStdString();
    EXPECT_TRUE(send->needApiLoadAuthCode);
    ASSERT_TRUE(opened.first().popped);
    // Cleared just before the return is played, so the single merchant request counted afterwards
    // can only come from the callback.
    cloud.clearRequests();
    opened.first().popped();
    ASSERT_TRUE(testkit::waitUntil([&] { return apply->hasMerchant(); }));
    EXPECT_EQ(count(merchant), 1u);

    // Back to no merchant, with the login code now failing with 503: the page must open a second
    // time, but with an empty callback.
    apply->hasMerchant = false;
    cloud.setHttpStatus(authCode, 503);
    apply->gotoApplyForScanPay();
    ASSERT_TRUE(testkit::waitUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened.last().arguments.routerKey, QStringLiteral("/common_web"));
    EXPECT_FALSE(opened.last().popped) << "no code: the page opens without the second look";
    CommonWebUrl::setLoopbackAllowed(false);
}
