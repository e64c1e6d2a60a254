/*
 * Drives a sale's return from loading its detail to the posted refund bill, against a demo cloud
 * that answers the requests. The usual path is to load a sale, set quantities, choose a reason and
 * a refund way, then confirm, and to check the controller's state, the message shown and the body
 * that was posted. Quantities stay positive in the controller and turn negative only in the bill
 * built from it. The later tests make the cloud fail, stay silent or answer unreadably, and check
 * when a second confirm may post again. Request counts and close counters kept by the base fixture
 * show what did or did not happen.
 */
#include "../sale_fixture.h"
#include "sandbox_faults.h"

#include <cmath>

namespace {

using namespace saletest;

// The controller lives in DI, not in the fixture, so a test gets a new one by removing it there
// and loading again.
class SaleReturn : public SaleOrdersFixture {
protected:
    // Set by load. After DI::remove it must not be used until load has set it again.
    SaleReturnLogic *ret = nullptr;
    // Runs on over several loads in one test, so load compares it with the count taken just before
    // the request.
    int loaded = 0;

    // Returns void because gtest's ASSERT macros need that. A failed wait ends load itself, not
    // the test that called it.
    void load(int64_t saleId)
    {
        // Reuses a registered controller, so a second load in one test also checks that the first
        // sale's state is replaced.
        ret = DI::isRegistered<SaleReturnLogic>() ? DI::find<SaleReturnLogic>() : DI::put(new SaleReturnLogic(ports));
        const int before = loaded;
        ret->loadSaleDetail(saleId, [this] { ++loaded; });
        // Waits for both the callback and the five refund ways, because way() searches that list
        // and would find nothing before it is filled.
        ASSERT_TRUE(testkit::waitUntil([&] { return loaded == before + 1 && ret->returnPayWays.size() == 5; }));
    }
    // A demo sale of 2 water (2.00) and 1 crisps (7.50) for the walk-in customer, paid as given.
    int64_t paidSale(const QList<PayRecord> &records, double prepaid, int64_t acctId = 0)
    {
        Sale s = saleOfWater(4.0);
        // The crisps line starts as a copy of the water line, so each field not overwritten below
        // keeps the water's value.
        SaleItem crisps = s.items[0];
        crisps.product_id = 3012;
        crisps.qty = 1;
        crisps.prc = 7.5;
        crisps.amt = 7.5;
        s.items.append(crisps);
        // 2 x 2.00 + 1 x 7.50 = 11.5.
        s.base.bill_amt = s.base.total_amt = 11.5;
        s.base.prepaid_amt = prepaid;
        // What stored value did not cover: with 5 prepaid, 6.5 is left, which the caller's pay
        // records should add up to.
        s.base.bill_pay_amt = 11.5 - prepaid;
        s.base.acct_id = acctId;
        s.pay_records = records;
        // Stores the sale by calling the demo directly, the same call the fault handlers below
        // wrap, instead of posting it through the controller.
        const Json out = demo.answer("/v1/bill/sale/create", s.toJson(WhatJson::request));
        return Check::checkIntValue(out["data"]["id"]);
    }
    static PayRecord payRecord(int64_t acct, double amt)
    {
        PayRecord p;
        p.acct_id = acct;
        p.amt = amt;
        // Only account 504 is marked as an online payment; the offered ways depend on how the sale
        // was paid.
        p.online_pay = acct == 504 ? 1 : 0;
        return p;
    }
    // Keeps the controller's order, so comparing the list checks the order of the ways as well as
    // which are offered.
    QStringList offeredTitles() const
    {
        QStringList out;
        for (const ReturnPayWay &w : ret->offeredReturnPayWays())
            out << w.title;
        return out;
    }
    // Searches all loaded ways, not just the offered ones, and gives a default-constructed way
    // when the type is absent.
    ReturnPayWay way(CollectMoneyType type) const
    {
        for (const ReturnPayWay &w : ret->returnPayWays)
            if (w.type == type)
                return w;
        return {};
    }
};

TEST_F(SaleReturn, SettledSaleStartsAtZeroAndRefusesAnEmptyReturn)
{
    const SaleTransItem sale = cashSaleOf("张伟");
    load(sale.id);
    const Sale &s = ret->sale();
    EXPECT_EQ(s.base.bind_sale_id, sale.id);
    EXPECT_EQ(s.base.refund_reason_type, -1);
    EXPECT_FALSE(ret->isCheckOtherAmt());
    ASSERT_FALSE(s.items.isEmpty());
    for (const SaleItem &l : s.items) {
        EXPECT_EQ(l.qty, 0.0);
        EXPECT_GT(l.origin_qty, 0.0);
    }
    EXPECT_EQ(s.base.total_amt, 0.0);
    // Reason and way are both chosen, so the zero quantities are the only thing left for
    // confirmReturn to refuse.
    ret->checkReturnReason(0);
    ret->checkReturnWay(way(CollectMoneyType::cash));
    ret->confirmReturn();
    EXPECT_EQ(toast(), QStringLiteral("退货数量不能全部为0，请确认退货信息"));
    // Lets the event loop run a little, so that a request sent by mistake would have been counted
    // before the check for none.
    testkit::spin(40);
    EXPECT_EQ(cloud.requestCount(kSaleReturn), 0u);
}

// One stepper action on a line of returnable quantity 2.5 (refund price 2.00).
TEST_F(SaleReturn, QuantityStepsStayWithinTheReturnableQuantity)
{
    struct StepRow {
        double start;
        OperationType op;
        // Empty means that no number was passed, which a change step treats as 0.
        std::optional<double> typed;
        double expected;
        // True when the step asked for more than 2.5 and the message must appear; stopping at 0 is
        // silent.
        bool capped;
    };
    // A step is one whole unit, cut to the range 0 to 2.5: 2.0 + 1 = 3.0 becomes 2.5 with the
    // message, 0.5 - 1 becomes 0 without it. Typed values are cut the same way, 9.0 to 2.5 and
    // -3.0 to 0.
    const std::vector<StepRow> rows = {
        {2.5, OperationType::add, {}, 2.5, true},   {2.0, OperationType::add, {}, 2.5, true},
        {0.5, OperationType::min, {}, 0.0, false},  {1.0, OperationType::add, {}, 2.0, false},
        {1.0, OperationType::change, {}, 0.0, false}, {0.0, OperationType::change, 1.5, 1.5, false},
        {0.0, OperationType::change, 9.0, 2.5, true}, {1.0, OperationType::change, -3.0, 0.0, false},
    };
    load(cashSaleOf("张伟").id);
    for (const StepRow &row : rows) {
        SCOPED_TRACE(testing::Message() << row.start << ' ' << enumText(row.op).toStdString() << ' ' << row.typed.value_or(-1));
        // Writes the start state straight into the sale, so no row depends on the result of the
        // row before it.
        ret->sale.update([&](Sale &s) {
            s.items[0].origin_qty = 2.5;
            s.items[0].refund_prc = 2.0;
            s.items[0].qty = row.start;
            for (int i = 1; i < s.items.size(); ++i)
                s.items[i].qty = 0;
        });
        // Clears the message of the previous row; otherwise a row that expects no message would
        // read the old one.
        LoadingManager::dismiss();
        ret->toChangeProductQty(0, row.op, row.typed);
        EXPECT_DOUBLE_EQ(ret->sale().items[0].qty, row.expected);
        EXPECT_EQ(toast(), row.capped ? QStringLiteral("退货数量不能大于可退数量") : QString());
        // 200 is the refund price 2.00 in hundredths, so a quantity of 2.5 gives round(500) / 100
        // = 5.00.
        EXPECT_DOUBLE_EQ(ret->sale().base.bill_amt, std::round(row.expected * 200) / 100);
        EXPECT_DOUBLE_EQ(ret->sale().base.total_amt, ret->sale().base.bill_amt);
    }
}

TEST_F(SaleReturn, FullQuantityAndTheOtherCharges)
{
    // The credit sale owes and carries 5.00 of other charges: it comes back whole, charges included.
    const SaleTransItem credit = creditSale();
    load(credit.id);
    const Sale &s = ret->sale();
    double lines = 0;
    for (const SaleItem &l : s.items) {
        EXPECT_EQ(l.qty, l.origin_qty);
        // Each line is rounded to cents before it is added, so the expected sum is one of rounded
        // lines, not a rounded sum.
        lines += std::round(l.qty * l.refund_prc * 100) / 100;
    }
    EXPECT_TRUE(ret->isOweAllSale());
    EXPECT_TRUE(ret->isCheckOtherAmt());
    EXPECT_DOUBLE_EQ(ret->otherAmt, 5.0);
    EXPECT_NEAR(s.base.bill_amt, lines, 1e-9);
    EXPECT_NEAR(s.base.total_amt, lines + 5.0, 1e-9);
    // Each call flips the choice: the first takes the 5.00 off the total, the second puts it back.
    ret->checkOtherAmt();
    EXPECT_NEAR(ret->sale().base.total_amt, lines, 1e-9);
    ret->checkOtherAmt();
    EXPECT_NEAR(ret->sale().base.total_amt, lines + 5.0, 1e-9);

    // The next, settled sale starts without the other charges, and "全退" fills every line.
    load(cashSaleOf("张伟").id);
    // The credit sale left the other charges switched on in this same controller, so loading must
    // reset the flag.
    EXPECT_FALSE(ret->isCheckOtherAmt());
    ret->setFullQty();
    double all = 0;
    for (const SaleItem &l : ret->sale().items) {
        EXPECT_EQ(l.qty, l.origin_qty);
        all += std::round(l.origin_qty * l.refund_prc * 100) / 100;
    }
    // Keeps the comparison below from passing with both sides at zero.
    EXPECT_GT(all, 0.0);
    EXPECT_NEAR(ret->sale().base.total_amt, all, 1e-9);
}

TEST_F(SaleReturn, OfferedWaysFollowHowTheSaleWasPaid)
{
    struct WayRow {
        const char *name;
        QList<PayRecord> records;
        double prepaid;
        int64_t acct;
        // Titles in the order shown; they are compared once before and once after the layout call.
        QStringList offered;
        CollectMoneyType chosen;
    };
    const QStringList threeWays{QStringLiteral("现金退款"), QStringLiteral("微信转账"), QStringLiteral("支付宝转账")};
    // The way back through the scan payment is offered only when one scan record covers the whole
    // sale. A second record, or 5 of stored value beside a 6.5 scan, leaves the three manual ways.
    // A sale paid wholly from stored value offers only the balance, and that single way is chosen
    // by itself.
    const std::vector<WayRow> rows = {
        {"one scan payment", {payRecord(504, 11.5)}, 0, 0, QStringList{QStringLiteral("原路返回（扫码收款）")} + threeWays,
         CollectMoneyType::none},
        {"scan and cash", {payRecord(504, 5), payRecord(501, 6.5)}, 0, 0, threeWays, CollectMoneyType::none},
        {"scan and stored value", {payRecord(504, 6.5)}, 5, 0, threeWays, CollectMoneyType::none},
        {"one cash payment", {}, 0, 501, threeWays, CollectMoneyType::none},
        {"stored value only", {}, 11.5, 0, {QStringLiteral("原路返回（储值收款）")}, CollectMoneyType::balance},
    };
    for (const WayRow &row : rows) {
        SCOPED_TRACE(row.name);
        load(paidSale(row.records, row.prepaid, row.acct));
        EXPECT_EQ(offeredTitles(), row.offered);
        // Must be read before layoutReturnPayWays, since that call is what makes the choice.
        EXPECT_EQ(ret->returnPayWay.type, CollectMoneyType::none) << "nothing chosen before the page lays the ways out";
        QStringList laid;
        for (const ReturnPayWay &w : ret->layoutReturnPayWays())
            laid << w.title;
        EXPECT_EQ(laid, row.offered);
        EXPECT_EQ(ret->returnPayWay.type, row.chosen) << "chosen when the page lays the ways out";
    }
    // The stored-value return gives everything back to the balance.
    ret->setFullQty();
    // The controller still holds the last row's sale, paid with 11.5 of stored value, so that row
    // has to stay last. Returned in full, the bill has a total and prepaid amount of -11.5 and
    // nothing in bill_pay_amt.
    ret->checkReturnReason(2);
    const Sale bill = ret->installReturnData();
    EXPECT_DOUBLE_EQ(bill.base.prepaid_amt, bill.base.total_amt);
    EXPECT_DOUBLE_EQ(bill.base.bill_pay_amt, 0.0);
    EXPECT_DOUBLE_EQ(bill.base.total_amt, -11.5);
}

TEST_F(SaleReturn, ReasonAndRemarkAsTheBillCarriesThem)
{
    struct ReasonRow {
        int slot;
        const char *remark;
        int64_t code;
        const char *sent;
    };
    // The code sent is the slot plus one, so slot 4 gives 5. Only slot 4 puts its own label before
    // the remark, in brackets when there is one; the other slots send the remark as typed, even
    // when empty.
    const std::vector<ReasonRow> rows = {
        {4, "", 5, "其他原因"}, {4, "包装破损", 5, "其他原因（包装破损）"}, {0, "留言", 1, "留言"}, {2, "", 3, ""}};
    load(cashSaleOf("张伟").id);
    ret->toChangeProductQty(0, OperationType::add);
    // All rows share one loaded sale, so each sets both the slot and the remark; the empty remark
    // in the last row also clears the one before.
    for (const ReasonRow &row : rows) {
        ret->checkReturnReason(row.slot);
        ret->setReasonRemark(QString::fromUtf8(row.remark));
        const Sale bill = ret->installReturnData();
        EXPECT_EQ(bill.base.refund_reason_type, row.code);
        EXPECT_EQ(bill.base.refund_reason_remark, QString::fromUtf8(row.sent));
        EXPECT_EQ(ret->sale().base.refund_reason_remark, QString::fromUtf8(row.remark)) << "the sale itself is untouched";
    }
}

// With a quantity set, the reason is asked for first and the refund way second. Nothing may be
// posted until both are there.
TEST_F(SaleReturn, ConfirmChecksInOrder)
{
    load(cashSaleOf("张伟").id);
    ret->toChangeProductQty(0, OperationType::add);
    ret->confirmReturn();
    EXPECT_EQ(toast(), QStringLiteral("请选择退款原因"));
    ret->checkReturnReason(0);
    ret->confirmReturn();
    EXPECT_EQ(toast(), QStringLiteral("请选择退款方式"));
    testkit::spin(40);
    EXPECT_EQ(cloud.requestCount(kSaleReturn), 0u);
}

TEST_F(SaleReturn, LineReturnPostsANegativeBillBoundToItsSale)
{
    // A fatal failure inside makeList would end only that helper; the wrapper ends the test too.
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem sale = cashSaleOf("张伟");
    load(sale.id);
    // A copy taken before the quantity changes, used below for the expected price.
    const Sale loadedSale = ret->sale();
    ret->toChangeProductQty(0, OperationType::add);
    ret->checkReturnReason(0);
    ret->checkReturnWay(way(CollectMoneyType::cash));
    // Counted before the confirm, so that the reload after the return shows as exactly one request
    // more.
    const size_t lists = cloud.requestCount(kSaleList);
    ret->confirmReturn();
    ASSERT_TRUE(waitCount(kSaleReturn, 1));
    const Json body = lastSaleBody(kSaleReturn);
    EXPECT_EQ(body["base"]["type"], "RETURN");
    // The return goes out as a new bill with id 0; its link to the original sale is bind_sale_id
    // alone.
    EXPECT_EQ(body["base"]["id"], 0);
    EXPECT_EQ(body["base"]["bind_sale_id"], sale.id);
    // Follows from the cash way chosen above.
    EXPECT_EQ(body["base"]["acct_id"], 501);
    EXPECT_EQ(body["base"]["refund_reason_type"], 1);
    ASSERT_EQ(body["items"].size(), 1u);
    const SaleItem &first = loadedSale.items[0];
    // One unit is returned, so the line amount and the bill total are both the refund price with
    // its sign turned, for example -2.00 for a price of 2.00.
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(body["items"][0]["qty"]), -1.0);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(body["items"][0]["amt"]), -std::round(first.refund_prc * 100) / 100);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(body["base"]["total_amt"]), -std::round(first.refund_prc * 100) / 100);
    EXPECT_TRUE(body["pay_records"].empty());
    ASSERT_TRUE(testkit::waitUntil([this] { return returnsClosed == 1; }));
    EXPECT_EQ(membersChanged, 1); // the member pages are told, once
    ASSERT_TRUE(waitCount(kSaleList, lists + 1)) << "the list reloads from page 1";
    EXPECT_EQ(lastSaleBody(kSaleList)["page_num"], 1);
    // The cloud now lists the return and counts the sale as partly refunded.
    const QList<SaleTransItem> bills = allBills();
    EXPECT_TRUE(std::any_of(bills.begin(), bills.end(), [](const SaleTransItem &r) { return r.type == QStringLiteral("RETURN") && r.company_name == QStringLiteral("张伟"); }));
    EXPECT_EQ(billWhere([&](const SaleTransItem &r) { return r.id == sale.id; }).refund_status, 4);
}

TEST_F(SaleReturn, WholeUnsettledSaleNeedsAReasonButNoWayAndPaysNothingBack)
{
    load(creditSale().id);
    // Quantities are already full after loading a wholly owed sale, so the first thing missing is
    // the reason.
    ret->confirmReturn();
    EXPECT_EQ(toast(), QStringLiteral("请选择退款原因"));
    ret->checkReturnReason(4);
    const Sale bill = ret->installReturnData();
    EXPECT_EQ(bill.items.size(), ret->sale().items.size());
    // The 5.00 of other charges goes back with the goods, negated like the other amounts.
    EXPECT_DOUBLE_EQ(bill.base.express_amt, -5.0);
    // Nothing was paid, so the bill moves no money: both paid amounts are zero and no account is
    // named.
    EXPECT_DOUBLE_EQ(bill.base.prepaid_amt, 0.0);
    EXPECT_DOUBLE_EQ(bill.base.bill_pay_amt, 0.0);
    EXPECT_EQ(bill.base.acct_id, 0);
    EXPECT_EQ(bill.base.acct_name, QString());
    // Posts although checkReturnWay was not called, since there is no money to send back.
    ret->confirmReturn();
    ASSERT_TRUE(waitCount(kSaleReturn, 1));
    ASSERT_TRUE(testkit::waitUntil([this] { return returnsClosed == 1; }));
    EXPECT_EQ(toast(), QStringLiteral("退货成功"));
}

TEST_F(SaleReturn, AConfirmWhilePendingPostsNothingAndAFailureAllowsAnother)
{
    load(cashSaleOf("张伟").id);
    ret->toChangeProductQty(0, OperationType::add);
    ret->checkReturnReason(0);
    ret->checkReturnWay(way(CollectMoneyType::scan));
    ret->checkReturnWay(way(CollectMoneyType::cash));
    // A readable answer with an error code is a definite refusal, unlike the silent and unreadable
    // answers in the tests below.
    cloud.setEnvelope(kSaleReturn, Json{{"code", "A0500"}, {"msg", "退货失败，请稍后再试"}, {"data", nullptr}});
    // Holds the first request open long enough for the second confirm to arrive while isSending is
    // still true.
    cloud.setDelay(kSaleReturn, 300);
    ret->confirmReturn();
    EXPECT_TRUE(ret->isSending());
    ret->confirmReturn();
    ASSERT_TRUE(testkit::waitUntil([this] { return !ret->isSending(); }));
    EXPECT_EQ(cloud.requestCount(kSaleReturn), 1u);
    EXPECT_EQ(toast(), QStringLiteral("退货失败，请稍后再试"));
    EXPECT_EQ(returnsClosed, 0);
    EXPECT_DOUBLE_EQ(ret->sale().items[0].qty, 1.0) << "a failed send keeps the return as it was";

    // The quantity, reason and way are still set, so confirming again is enough to send a second
    // request.
    ret->confirmReturn();
    ASSERT_TRUE(waitCount(kSaleReturn, 2));
}

// A return the cloud stored without answering shows the failure as it came; the next confirm of
// that sale asks first and sends only on yes, so a resend does not refund twice. A later run
// tells it once when that sale's return opens.
TEST_F(SaleReturn, AnUnansweredReturnIsAskedBeforeItGoesAgain)
{
    const int64_t saleId = cashSaleOf("张伟").id;
    load(saleId);
    ret->toChangeProductQty(0, OperationType::add);
    ret->checkReturnReason(0);
    ret->checkReturnWay(way(CollectMoneyType::cash));
    // The demo does its work before the reply is dropped, so the return exists in the cloud while
    // the controller sees only a failure.
    cloud.setHandler(kSaleReturn, sandbox::faults::droppedAfterWork([this](const sandbox::RecordedRequest &r) {
        return demo.answer(kSaleReturn, r.json());
    }));
    ret->confirmReturn();
    ASSERT_TRUE(waitCount(kSaleReturn, 1));
    ASSERT_TRUE(testkit::waitUntil([this] { return !ret->isSending(); }));
    EXPECT_EQ(toast(), QStringLiteral("服务不可用，请稍后再试"));
    EXPECT_EQ(returnsClosed, 0);
    EXPECT_TRUE(ret->mayBeSavedAlready());

    // The question will be answered with no. The record of earlier questions is cleared so that
    // the count below belongs to this confirm.
    answerConfirm = false;
    confirms.clear();
    ret->confirmReturn();
    // Time for a wrongly sent request to show up before the count is checked.
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount(kSaleReturn), 1u) << "asked, not sent";
    ASSERT_EQ(confirms.size(), 1);
    EXPECT_EQ(confirmTitles, QStringList{QStringLiteral("可能已保存")});
    answerConfirm = true;
    ret->confirmReturn();
    ASSERT_TRUE(waitCount(kSaleReturn, 2));
    ASSERT_TRUE(testkit::waitUntil([this] { return !ret->isSending(); }));

    // The next run: a new controller finds the open return in the store.
    DI::remove<SaleReturnLogic>();
    const QString told = QStringLiteral("未收到云端应答，退货单可能已保存，请先到「订单」中查看");
    LoadingManager::dismiss();
    // The old controller was removed, so load builds a new one; what it reports must come from
    // stored state, not from the old object's memory.
    load(saleId);
    EXPECT_EQ(toast(), told);
    // Without clearing the message first, the old text would still be there and the check for
    // "told once" would fail.
    LoadingManager::dismiss();
    load(saleId);
    EXPECT_NE(toast(), told) << "told once";
}

// A return the cloud stored and answered with a 200 whose body does not read: as unanswered.
// One refund, Chinese words, and the next confirm of that sale asks first.
TEST_F(SaleReturn, AStoredReturnWithAnAnswerThatDoesNotReadAsksFirst)
{
    const sandbox::faults::Garbled garbled[] = {sandbox::faults::Garbled::plainText, sandbox::faults::Garbled::html,
                                                sandbox::faults::Garbled::empty, sandbox::faults::Garbled::cutShort};
    // Total over all kinds of answer: each round adds two, the post with the unreadable reply and
    // the confirmed resend.
    size_t posts = 0;
    for (const sandbox::faults::Garbled how : garbled) {
        SCOPED_TRACE(sandbox::faults::garbledName(how));
        LoadingManager::dismiss();
        const int64_t saleId = paidSale({payRecord(501, 11.5)}, 0); // a sale of its own, paid in cash
        load(saleId);
        ret->toChangeProductQty(0, OperationType::add);
        ret->checkReturnReason(0);
        ret->checkReturnWay(way(CollectMoneyType::cash));
        cloud.setHandler(kSaleReturn, sandbox::faults::garbledAfterWork(
                                          [this](const sandbox::RecordedRequest &r) { return demo.answer(kSaleReturn, r.json()); }, how));
        ret->confirmReturn();
        ASSERT_TRUE(waitCount(kSaleReturn, ++posts));
        ASSERT_TRUE(testkit::waitUntil([this] { return !ret->isSending(); }));
        EXPECT_EQ(toast(), QStringLiteral("数据解析错误 服务器的应答无法读取，可能已处理，请核对后再操作"));
        EXPECT_EQ(returnsClosed, 0);
        EXPECT_TRUE(ret->mayBeSavedAlready());
        answerConfirm = false;
        confirms.clear();
        confirmTitles.clear();
        ret->confirmReturn();
        testkit::spin(100);
        EXPECT_EQ(cloud.requestCount(kSaleReturn), posts) << "asked, not sent";
        ASSERT_EQ(confirms.size(), 1);
        EXPECT_EQ(confirmTitles, QStringList{QStringLiteral("可能已保存")});
        // Clearing drops the garbling handler, and installing the demo again gives the cloud its
        // normal answers. The resend then gets a readable reply, which is what ends the doubt
        // about that sale.
        cloud.clearBehaviours();
        demo.install(cloud);
        answerConfirm = true;
        ret->confirmReturn();
        ASSERT_TRUE(waitCount(kSaleReturn, ++posts));
        ASSERT_TRUE(testkit::waitUntil([this] { return !ret->isSending(); }));
        EXPECT_FALSE(ret->mayBeSavedAlready());
        // The next kind of answer starts with a new controller and a zero close count, because the
        // successful resend closes the return and the check above expects 0.
        DI::remove<SaleReturnLogic>();
        returnsClosed = 0;
    }
}

TEST_F(SaleReturn, ScanRefundTellsTheCustomerToWait)
{
    load(paidSale({payRecord(504, 11.5)}, 0));
    // Index 1 is the crisps line that paidSale appends, so part of a scanned sale is refunded
    // through the original payment.
    ret->toChangeProductQty(1, OperationType::add);
    ret->checkReturnReason(2);
    ret->checkReturnWay(way(CollectMoneyType::scan));
    ret->confirmReturn();
    ASSERT_TRUE(testkit::waitUntil([this] { return returnsClosed == 1; }));
    EXPECT_EQ(toast(), QStringLiteral("操作成功，系统将在1~3个工作日退款到顾客账户"));
    // The refund goes to the account the scan payment came in on.
    EXPECT_EQ(lastSaleBody(kSaleReturn)["base"]["acct_id"], 504);
}

} // namespace
