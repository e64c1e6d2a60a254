// The scan recharge over real HTTP with a scripted payer and a fake clock: one bill in every
// case, success only on the cloud's word, the poll's bound, the manual retries, and the sheet
// closing under a waiting payment.
#include "../member_fixture.h"

using namespace membertest;

class MemberScanRecharge : public MemberFixture {
protected:
    QList<Company> done;
    MemberOtherEditLogic *sheet = nullptr;

    void openSheet(double amount = 100, double gift = 0)
    {
        sheet = makeSheet(demoMember(101, 356.5, 50), MemberOperation::recharge, [this](const Company &c) { done.append(c); });
        sheet->setRechargeText(QString::number(amount));
        sheet->giftAmt = gift;
        sheet->selectWay(RechargeWay::scan);
    }
    // Confirms and scans the customer's code on the page that opens.
    void confirmAndScan(const QString &code = kMemberPayCode)
    {
        const int pages = scanPagesOpened;
        sheet->save();
        ASSERT_TRUE(testkit::waitUntil([this, pages] { return scanPagesOpened == pages + 1; }));
        EXPECT_TRUE(sheet->isBusy());
        ports.closeScanPage();
        sheet->handleScanResult(code);
    }
    // Moves the clock on until n trade queries were answered or the road ended.
    void pollUntil(size_t queries)
    {
        while (countOf(kTradeQuery) < queries && sheet->isPaymentWaiting()) {
            const size_t before = countOf(kTradeQuery);
            clock.advance(MemberOtherEditLogic::kPollSeconds);
            if (!testkit::waitUntil([this, before] { return countOf(kTradeQuery) > before || !sheet->isPaymentWaiting(); }, 3000))
                return;
            // The answer handled: the next poll is set on the clock before it moves again.
            testkit::waitAnswered(3000, kTradeQuery);
        }
    }
    bool settled() const { return !sheet->isBusy(); }
};

// Paid at once: one bill online (shop 0, online_pay 1), the amount alone charged, credited once.
TEST_F(MemberScanRecharge, PaidAtOnce)
{
    openSheet(100, 10);
    confirmAndScan();
    ASSERT_TRUE(testkit::waitUntil([this] { return done.size() == 1; }));
    EXPECT_EQ(countOf(kRecharge), 1u);
    const Json bill = bodyOf(kRecharge);
    EXPECT_EQ(bill["online_pay"], 1);
    EXPECT_EQ(bill["shop_id"], 0);
    EXPECT_EQ(bill["acct_id"], 504);
    EXPECT_EQ(bill["gift_amt"], 10.0);
    const Json pay = bodyOf(kBarcodePay);
    EXPECT_EQ(pay["amount"], "100.00");
    EXPECT_EQ(pay["business_type"], "0003");
    EXPECT_EQ(pay["authorize_code"], kMemberPayCode.toStdString());
    EXPECT_FALSE(Check::checkStringValue(pay["bill_code"]).isEmpty());
    EXPECT_NEAR(done[0].prepaid_amt, 356.5 + 110, 1e-9);
    EXPECT_EQ(sheet->scanState(), ScanRechargeState::paid);
    EXPECT_FALSE(sheet->hasKeptBill());
    EXPECT_EQ(sheetsClosed, 1);
    EXPECT_EQ(countOf(kTradeQuery), 0u);
}

// Pending, then paid on the third query, 2 s apart.
TEST_F(MemberScanRecharge, PaidOnTheThirdQuery)
{
    payer.setScript(sandbox::ScanPayer::paidOnQuery(3));
    openSheet();
    confirmAndScan();
    ASSERT_TRUE(waitCount(kTradeQuery, 1));
    EXPECT_EQ(sheet->scanState(), ScanRechargeState::polling);
    EXPECT_TRUE(sheet->isPaymentWaiting());
    testkit::spin(50);
    EXPECT_EQ(countOf(kTradeQuery), 1u); // nothing until the clock moves
    pollUntil(3);
    ASSERT_TRUE(testkit::waitUntil([this] { return done.size() == 1; }));
    EXPECT_EQ(countOf(kTradeQuery), 3u);
    EXPECT_EQ(sheet->pollCount, 3);
    EXPECT_EQ(bodyOf(kTradeQuery)["business_type"], "0003");
    EXPECT_EQ(bodyOf(kTradeQuery)["bill_code"], bodyOf(kBarcodePay)["bill_code"]);
    clock.advance(30);
    testkit::spin(30);
    EXPECT_EQ(done.size(), 1);
    EXPECT_EQ(countOf(kRecharge), 1u);
}

// Twenty pending answers, the last poll's confirm and both retries: unknown, no success, no
// credit. The customer may have paid: a later "充值" asks first, and only a yes makes a new bill,
// whose payment starts polling at the count reached and ends at the final alert.
TEST_F(MemberScanRecharge, PendingToTheEndIsUnknownAndAsksBeforeANewBill)
{
    payer.setScript(sandbox::ScanPayer::alwaysPending());
    pressAlertRight = false;
    openSheet();
    confirmAndScan();
    ASSERT_TRUE(waitCount(kTradeQuery, 1));
    pollUntil(20);
    ASSERT_TRUE(testkit::waitUntil([this] { return settled(); }));
    // 20 poll queries and one confirm query, then the first retry alert.
    EXPECT_EQ(countOf(kTradeQuery), 21u);
    ASSERT_EQ(memberAlerts.size(), 1);
    EXPECT_EQ(memberAlerts[0].title, QStringLiteral("支付结果未知"));
    EXPECT_EQ(memberAlerts[0].rightButtonText, QStringLiteral("第1次重试"));
    memberAlerts[0].rightOnTap();
    ASSERT_TRUE(testkit::waitUntil([this] { return memberAlerts.size() == 2; }));
    EXPECT_EQ(memberAlerts[1].rightButtonText, QStringLiteral("第2次重试"));
    memberAlerts[1].rightOnTap();
    ASSERT_TRUE(testkit::waitUntil([this] { return memberAlerts.size() == 3; }));
    EXPECT_EQ(memberAlerts[2].title, QStringLiteral("未查询到支付结果"));
    EXPECT_EQ(memberAlerts[2].rightButtonText, QStringLiteral("知道了"));
    EXPECT_EQ(countOf(kTradeQuery), 23u);
    EXPECT_EQ(sheet->scanState(), ScanRechargeState::unknown);
    EXPECT_TRUE(done.isEmpty());
    EXPECT_EQ(sheetsClosed, 0);
    EXPECT_TRUE(sheet->mayBeSavedAlready());
    EXPECT_NE(toast(), QStringLiteral("支付成功"));
    const Json billCode = bodyOf(kBarcodePay)["bill_code"];

    // "充值" again: asked first, nothing goes.
    sheet->save();
    ASSERT_EQ(memberAlerts.size(), 4);
    EXPECT_EQ(memberAlerts[3].title, MaybeSavedGuard::questionTitle());
    testkit::spin(30);
    EXPECT_EQ(scanPagesOpened, 1);
    EXPECT_EQ(countOf(kRecharge), 1u);
    // Yes: the whole road again, a second bill; its pending payment queries once at the count
    // reached and once by hand, then the final alert.
    memberAlerts[3].rightOnTap();
    ASSERT_TRUE(testkit::waitUntil([this] { return scanPagesOpened == 2; }));
    ports.closeScanPage();
    sheet->handleScanResult(kMemberPayCode);
    ASSERT_TRUE(testkit::waitUntil([this] { return memberAlerts.size() == 5; }));
    EXPECT_EQ(memberAlerts[4].title, QStringLiteral("未查询到支付结果"));
    EXPECT_EQ(countOf(kRecharge), 2u);
    EXPECT_EQ(countOf(kBarcodePay), 2u);
    EXPECT_NE(bodyOf(kBarcodePay)["bill_code"], billCode);
    EXPECT_EQ(countOf(kTradeQuery), 25u);
    EXPECT_EQ(sheet->pollCount, 20);
    EXPECT_TRUE(done.isEmpty());
}

// A refused code leaves the outcome open: "充值" asks first; a yes makes a new bill of the amount
// now typed, and a new code pays it.
TEST_F(MemberScanRecharge, RefusedCodeAsksBeforeANewBillOfTheAmountTyped)
{
    payer.setScript(sandbox::ScanPayer::refusedAtPay());
    pressAlertRight = false;
    openSheet(80);
    confirmAndScan();
    ASSERT_TRUE(testkit::waitUntil([this] { return settled() && !memberAlerts.isEmpty(); }));
    EXPECT_TRUE(done.isEmpty());
    const Json billCode = bodyOf(kBarcodePay)["bill_code"];
    payer.setScript(sandbox::ScanPayer::paidAtOnce());
    sheet->setRechargeText(QStringLiteral("90"));
    pressAlertRight = true; // the clerk says yes
    const int pages = scanPagesOpened;
    sheet->save();
    ASSERT_TRUE(testkit::waitUntil([this, pages] { return scanPagesOpened == pages + 1; }));
    EXPECT_EQ(memberAlerts.last().title, MaybeSavedGuard::questionTitle());
    ports.closeScanPage();
    sheet->handleScanResult(QStringLiteral("284417360095128873"));
    ASSERT_TRUE(testkit::waitUntil([this] { return done.size() == 1; }));
    EXPECT_EQ(countOf(kRecharge), 2u);
    EXPECT_EQ(countOf(kBarcodePay), 2u);
    EXPECT_NE(bodyOf(kBarcodePay)["bill_code"], billCode);
    EXPECT_EQ(bodyOf(kBarcodePay)["amount"], "90.00");
    EXPECT_NEAR(done[0].prepaid_amt, 356.5 + 90, 1e-9);
    EXPECT_FALSE(sheet->mayBeSavedAlready());
}

// The sheet goes while the payment waits: the poll goes on, the payment is credited once, and
// nothing is closed in the sheet's place; the controller is released when the road is over.
TEST_F(MemberScanRecharge, ClosingTheSheetLeavesThePaymentToFinish)
{
    payer.setScript(sandbox::ScanPayer::paidOnQuery(4));
    openSheet();
    confirmAndScan();
    ASSERT_TRUE(waitCount(kTradeQuery, 1));
    int released = 0;
    sheet->sheetClosed([&released] { ++released; });
    EXPECT_EQ(released, 0);
    pollUntil(4);
    ASSERT_TRUE(testkit::waitUntil([this] { return done.size() == 1; }));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(sheetsClosed, 0);
    EXPECT_EQ(toast(), QStringLiteral("支付成功"));
    EXPECT_EQ(countOf(kRecharge), 1u);
    EXPECT_NEAR(done[0].prepaid_amt, 356.5 + 100, 1e-9);
}

// A sheet closed with no payment waiting goes at once; one closed under a retry alert stays
// until the alert is answered, and its retry still asks the cloud.
TEST_F(MemberScanRecharge, ClosedSheetIsReleasedWhenItsRoadIsOver)
{
    openSheet();
    int released = 0;
    sheet->sheetClosed([&released] {
        ++released;
        DI::remove<MemberOtherEditLogic>();
    });
    EXPECT_EQ(released, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    payer.setScript(sandbox::ScanPayer::refusedAtPay());
    pressAlertRight = false;
    openSheet();
    confirmAndScan();
    ASSERT_TRUE(testkit::waitUntil([this] { return settled() && !memberAlerts.isEmpty(); }));
    released = 0;
    sheet->sheetClosed([&released] { ++released; });
    EXPECT_EQ(released, 0);
    const size_t asked = countOf(kTradeQuery);
    memberAlerts.last().rightOnTap(); // 第1次重试
    ASSERT_TRUE(waitCount(kTradeQuery, asked + 1));
    ASSERT_TRUE(testkit::waitUntil([this] { return memberAlerts.size() == 2; }));
    EXPECT_EQ(memberAlerts[1].rightButtonText, QStringLiteral("第2次重试"));
    EXPECT_EQ(released, 0);
    memberAlerts[1].leftOnTap();
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(done.isEmpty());
    EXPECT_EQ(sheetsClosed, 0);
}

// Codes: the scan page's test and the controller's; no online account; the way back without a
// code frees the confirm.
TEST_F(MemberScanRecharge, CodesAccountsAndTheWayBack)
{
    EXPECT_TRUE(Check::isAvailablePayBarcode(kMemberPayCode));
    EXPECT_FALSE(Check::isAvailablePayBarcode(QStringLiteral("6901234567892")));
    openSheet();
    sheet->save();
    ASSERT_TRUE(testkit::waitUntil([this] { return scanPagesOpened == 1; }));
    sheet->save(); // the road is open: nothing
    testkit::spin(30);
    EXPECT_EQ(countOf(kHasMerchant), 1u);
    ports.closeScanPage();
    EXPECT_FALSE(sheet->isBusy());
    sheet->handleScanResult(QStringLiteral("6901234567892"));
    EXPECT_EQ(toast(), QStringLiteral("无效的支付码请重新扫码"));
    sheet->payeeAccts = QList<Acct>{};
    sheet->handleScanResult(kMemberPayCode);
    EXPECT_EQ(toast(), QStringLiteral("在线账户不存在"));
    EXPECT_EQ(countOf(kRecharge), 0u);
    EXPECT_FALSE(sheet->isBusy());
    EXPECT_EQ(MemberOtherEditLogic::maskedCode(kMemberPayCode), QStringLiteral("13************2846"));
}

// Without a merchant account: the application at the address the cloud gives; a confirm while
// it is open does nothing; an empty address is refused.
TEST_F(MemberScanRecharge, MerchantApplication)
{
    cloud.setData(kHasMerchant, Json{{"has_merchant", 0}});
    openSheet();
    sheet->save();
    ASSERT_TRUE(testkit::waitUntil([this] { return applyViews.size() == 1; }));
    EXPECT_TRUE(applyViews[0].startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(sheet->isApplyingMerchant);
    const size_t checks = countOf(kHasMerchant);
    sheet->save();
    testkit::spin(30);
    EXPECT_EQ(countOf(kHasMerchant), checks);
    applyViewClosed();
    EXPECT_FALSE(sheet->isApplyingMerchant);

    cloud.setData(kApplyUrl, Json{{"mer_entry_url", ""}});
    sheet->save();
    ASSERT_TRUE(testkit::waitUntil([this] { return toast() == QStringLiteral("申请的url为空或不可用"); }));
    EXPECT_EQ(applyViews.size(), 1);
    cloud.setData(kApplyUrl, Json{{"mer_entry_url", "http://pay.example.com/apply"}});
    sheet->save();
    ASSERT_TRUE(testkit::waitUntil([this] { return applyViews.size() == 2; }));
    EXPECT_EQ(applyViews[1], QStringLiteral("http://pay.example.com/apply"));
}
