// The points, recharge and refund sheet's controller against the demo shop: the gift tiers, the
// checks, the bodies of each way, the member handed back, and one confirm at a time.
#include "../member_fixture.h"
#include "sandbox_faults.h"
#include "ui/base/maybe_saved_guard.h"

using namespace membertest;

class MemberSheet : public MemberFixture {};

// The tier rule: the last qualifying tier in list order wins; no tier gives 0; supply off
// never touches the gift.
TEST_F(MemberSheet, GiftTiers)
{
    struct Row {
        Json tiers;
        bool supply;
        QString typed;
        double gift;
    };
    const Json ascending = Json::array({{{"recharge_amt", 100}, {"gift_amt", 10}}, {{"recharge_amt", 200}, {"gift_amt", 30}}});
    const Json descending = Json::array({{{"recharge_amt", 200}, {"gift_amt", 30}}, {{"recharge_amt", 100}, {"gift_amt", 10}}});
    const QList<Row> rows = {
        {ascending, true, QStringLiteral("100"), 10},   {ascending, true, QStringLiteral("250"), 30},
        {ascending, true, QStringLiteral("99.99"), 0},  {ascending, true, QString(), 0},
        {descending, true, QStringLiteral("250"), 10},  {ascending, false, QStringLiteral("250"), 7},
    };
    for (const Row &row : rows) {
        giftTiers(row.tiers, row.supply);
        MemberOtherEditLogic *sheet = makeSheet(demoMember(101, 356.5, 50), MemberOperation::recharge);
        ASSERT_TRUE(testkit::waitUntil([sheet] { return sheet->giftSetting().detail.size() == 2; }));
        sheet->setGiftText(QStringLiteral("7"));
        sheet->setRechargeText(row.typed);
        EXPECT_NEAR(sheet->giftAmt(), row.gift, 1e-9) << row.typed.toStdString() << " supply " << row.supply;
        DI::remove<MemberOtherEditLogic>();
        testkit::spin(5);
    }
}

// The checks in order, each with its toast and nothing sent.
TEST_F(MemberSheet, RechargeAndRefundChecks)
{
    MemberOtherEditLogic *sheet = makeSheet(demoMember(101, 356.5, 50), MemberOperation::recharge);
    sheet->save();
    EXPECT_EQ(toast(), QStringLiteral("充值金额必须大于0"));
    sheet->setRechargeText(QStringLiteral("50"));
    sheet->save();
    EXPECT_EQ(toast(), QStringLiteral("请选择收款方式"));
    sheet->selectWay(RechargeWay::card);
    sheet->save();
    EXPECT_EQ(toast(), QStringLiteral("没有银行卡账户")); // the demo shop has none
    EXPECT_EQ(countOf(kRecharge), 0u);
    EXPECT_FALSE(sheet->isBusy());
    sheet->operation = MemberOperation::refund;
    sheet->rechargeWay = RechargeWay::none;
    sheet->save();
    EXPECT_EQ(toast(), QStringLiteral("请选择退款方式"));
    EXPECT_EQ(countOf(kRefund), 0u);
}

// Cash sends the default shop, a transfer shop 0; the member comes back with the principal and
// gift added, rounded to cents; a double confirm recharges once.
TEST_F(MemberSheet, RechargeByCashAndTransfer)
{
    giftTiers(Json::array({{{"recharge_amt", 100}, {"gift_amt", 10}}}));
    QList<Company> done;
    MemberOtherEditLogic *sheet =
        makeSheet(demoMember(101, 50, 5), MemberOperation::recharge, [&done](const Company &c) { done.append(c); });
    ASSERT_TRUE(testkit::waitUntil([sheet] { return sheet->giftSetting().supply && sheet->defaultShop.id == 1; }));
    sheet->setRechargeText(QStringLiteral("100"));
    sheet->selectWay(RechargeWay::cash);
    sheet->save();
    sheet->save(); // a second Enter while the first is under way
    ASSERT_TRUE(testkit::waitUntil([&done] { return done.size() == 1; }));
    testkit::spin(40);
    EXPECT_EQ(countOf(kRecharge), 1u);
    EXPECT_EQ(bodyOf(kRecharge), (Json{{"company_id", 101}, {"acct_id", 501}, {"online_pay", 0}, {"recharge_amt", 100.0},
                                       {"remark", ""}, {"shop_id", 1}, {"gift_amt", 10.0}}));
    EXPECT_NEAR(done[0].prepaid_amt, 160, 1e-9);
    EXPECT_NEAR(done[0].prepaid_gift_amt, 15, 1e-9);
    EXPECT_EQ(sheetsClosed, 1);

    MemberOtherEditLogic *other = nullptr;
    DI::remove<MemberOtherEditLogic>();
    testkit::spin(5);
    other = makeSheet(demoMember(102, 0, 0), MemberOperation::recharge);
    other->setRechargeText(QStringLiteral("20.005"));
    other->selectWay(RechargeWay::wechat);
    other->save();
    ASSERT_TRUE(waitCount(kRecharge, 2));
    EXPECT_EQ(bodyOf(kRecharge)["shop_id"], 0);
    EXPECT_EQ(bodyOf(kRecharge)["acct_id"], 502);
}

// A refund pays out the principal; the member is handed back with nothing stored.
TEST_F(MemberSheet, RefundPaysThePrincipal)
{
    QList<Company> done;
    Company member = demoMember(103, 120, 20);
    MemberOtherEditLogic *sheet = makeSheet(member, MemberOperation::refund, [&done](const Company &c) { done.append(c); });
    sheet->selectWay(RechargeWay::alipay);
    sheet->save();
    ASSERT_TRUE(testkit::waitUntil([&done] { return done.size() == 1; }));
    EXPECT_EQ(bodyOf(kRefund),
              (Json{{"company_id", 103}, {"acct_id", 503}, {"remark", ""}, {"refund_amt", 100.0}, {"shop_id", 0}}));
    EXPECT_EQ(done[0].prepaid_amt, 0);
    EXPECT_EQ(done[0].prepaid_gift_amt, 0);
    EXPECT_EQ(sheetsClosed, 1);
}

// A failed recharge keeps the sheet open and the confirm usable again.
TEST_F(MemberSheet, FailedRechargeKeepsTheSheet)
{
    cloud.setEnvelope(kRecharge, Json{{"code", "A0500"}, {"msg", "充值失败"}, {"data", nullptr}});
    MemberOtherEditLogic *sheet = makeSheet(demoMember(101, 0, 0), MemberOperation::recharge);
    sheet->setRechargeText(QStringLiteral("30"));
    sheet->selectWay(RechargeWay::cash);
    sheet->save();
    ASSERT_TRUE(waitCount(kRecharge, 1));
    ASSERT_TRUE(testkit::waitUntil([sheet] { return !sheet->isBusy(); }));
    EXPECT_EQ(toast(), QStringLiteral("充值失败"));
    EXPECT_EQ(sheetsClosed, 0);
    sheet->save();
    ASSERT_TRUE(waitCount(kRecharge, 2));
}

// A cash recharge the cloud stored but never answered: the net layer's text is shown, and the
// next "充值" asks first; only a yes sends a second recharge.
TEST_F(MemberSheet, UnansweredRechargeAsksBeforeASecond)
{
    cloud.setHandler(kRecharge, sandbox::faults::droppedAfterWork([this](const sandbox::RecordedRequest &r) {
        return demo.answer(kRecharge, r.json());
    }));
    pressAlertRight = false;
    QList<Company> done;
    MemberOtherEditLogic *sheet = makeSheet(demoMember(101, 0, 0), MemberOperation::recharge, [&done](const Company &m) { done << m; });
    sheet->setRechargeText(QStringLiteral("30"));
    sheet->selectWay(RechargeWay::cash);
    sheet->save();
    ASSERT_TRUE(waitCount(kRecharge, 1));
    ASSERT_TRUE(testkit::waitUntil([sheet] { return !sheet->isBusy(); }));
    EXPECT_FALSE(toast().isEmpty());
    EXPECT_FALSE(toast().startsWith(QStringLiteral("未收到云端应答"))) << toast().toStdString();
    EXPECT_TRUE(sheet->mayBeSavedAlready());
    sheet->save();
    testkit::spin(50);
    ASSERT_EQ(memberAlerts.size(), 1);
    EXPECT_EQ(memberAlerts[0].title, MaybeSavedGuard::questionTitle());
    EXPECT_EQ(cloud.requestCount(kRecharge), 1u);
    cloud.clearBehaviours();
    demo.install(cloud);
    memberAlerts[0].rightOnTap();
    ASSERT_TRUE(testkit::waitUntil([&done] { return done.size() == 1; }));
    EXPECT_EQ(cloud.requestCount(kRecharge), 2u);
    EXPECT_FALSE(sheet->mayBeSavedAlready());
}

// A cash recharge the cloud stored and answered with a 200 whose body does not read: as
// unanswered. One recharge, Chinese words, and the next "充值" asks first.
TEST_F(MemberSheet, StoredRechargeWithAnAnswerThatDoesNotReadAsksFirst)
{
    const sandbox::faults::Garbled garbled[] = {sandbox::faults::Garbled::plainText, sandbox::faults::Garbled::html,
                                                sandbox::faults::Garbled::empty, sandbox::faults::Garbled::cutShort};
    size_t posts = 0;
    for (const sandbox::faults::Garbled how : garbled) {
        SCOPED_TRACE(sandbox::faults::garbledName(how));
        memberAlerts.clear();
        cloud.setHandler(kRecharge, sandbox::faults::garbledAfterWork(
                                        [this](const sandbox::RecordedRequest &r) { return demo.answer(kRecharge, r.json()); }, how));
        pressAlertRight = false;
        auto done = std::make_shared<QList<Company>>();
        MemberOtherEditLogic *sheet =
            makeSheet(demoMember(101, 0, 0), MemberOperation::recharge, [done](const Company &m) { *done << m; });
        sheet->setRechargeText(QStringLiteral("30"));
        sheet->selectWay(RechargeWay::cash);
        sheet->save();
        ASSERT_TRUE(waitCount(kRecharge, ++posts));
        ASSERT_TRUE(testkit::waitUntil([sheet] { return !sheet->isBusy(); }));
        EXPECT_EQ(toast(), QStringLiteral("数据解析错误 服务器的应答无法读取，可能已处理，请核对后再操作"));
        EXPECT_TRUE(sheet->mayBeSavedAlready());
        sheet->save();
        testkit::spin(50);
        ASSERT_EQ(memberAlerts.size(), 1);
        EXPECT_EQ(memberAlerts[0].title, MaybeSavedGuard::questionTitle());
        EXPECT_EQ(cloud.requestCount(kRecharge), posts) << "asked, not sent";
        cloud.clearBehaviours();
        demo.install(cloud);
        memberAlerts[0].rightOnTap();
        ASSERT_TRUE(testkit::waitUntil([done] { return done->size() == 1; }));
        EXPECT_EQ(cloud.requestCount(kRecharge), ++posts);
        EXPECT_FALSE(sheet->mayBeSavedAlready());
        DI::remove<MemberOtherEditLogic>(); // the sheet closed; the next row opens its own
    }
}

// Points: the request carries its own blanks, the member's id and the change, nothing read from
// the member; the cloud takes it as a points change and keeps phone and remark.
TEST_F(MemberSheet, PointsChangeSendsTheIdAndTheChange)
{
    QList<Company> done;
    MemberOtherEditLogic *sheet =
        makeSheet(demoMember(101, 356.5, 50, 1280), MemberOperation::points, [&done](const Company &c) { done.append(c); });
    sheet->setPointsText(QStringLiteral("1300"));
    sheet->save();
    ASSERT_TRUE(testkit::waitUntil([&done] { return done.size() == 1; }));
    EXPECT_EQ(countOf(kMemberUpdate), 1u);
    const Json expected = {{"id", 101},
                           {"disc", 1.0},
                           {"init_bonus", 0},
                           {"cur_bonus", 0},
                           {"belong_uid", 0},
                           {"bonus_change", {{"change_value", 20.0}, {"real_value", 1300.0}}},
                           {"tel", ""},
                           {"mail", ""},
                           {"fax", ""},
                           {"bank_name", ""},
                           {"bank_card_code", ""},
                           {"wechat_account", ""},
                           {"qq_account", ""},
                           {"remark", ""},
                           {"phone", ""},
                           {"currency", ""},
                           {"init_prepaid_amt", 0.0}};
    EXPECT_EQ(bodyOf(kMemberUpdate), expected) << bodyOf(kMemberUpdate).dump();
    EXPECT_EQ(done[0].cur_bonus, 1300);
    EXPECT_EQ(sheetsClosed, 1);
    bool read = false;
    CompanyDetail after;
    CompanyApi::getCompanyDetail(ApiContext::none(), 101, [](BackCode, const QString &) {},
                                 [&](BackCode, const QString &, const Json &r) {
                                     after = CompanyDetail::fromJson(r);
                                     read = true;
                                 });
    ASSERT_TRUE(testkit::waitUntil([&read] { return read; }));
    EXPECT_EQ(after.phone, QStringLiteral("13612345678"));
    EXPECT_EQ(after.remark, QStringLiteral("常买牛奶"));
    EXPECT_EQ(after.cur_bonus, 1300);
}

// An empty points field sets the points to 0. Points move no money: a second confirm while the
// first is out is sent as well, with the same new value.
TEST_F(MemberSheet, EmptyPointsSendsZeroOnEveryConfirm)
{
    MemberOtherEditLogic *sheet = makeSheet(demoMember(104, 0, 0, 85), MemberOperation::points);
    sheet->setPointsText(QString());
    sheet->save();
    sheet->save();
    ASSERT_TRUE(waitCount(kMemberUpdate, 2));
    for (const sandbox::RecordedRequest &r : cloud.requestsTo(kMemberUpdate))
        EXPECT_EQ(r.json()["bonus_change"]["real_value"], 0.0);
    EXPECT_EQ(bodyOf(kMemberUpdate)["bonus_change"], (Json{{"change_value", -85.0}, {"real_value", 0.0}}));
}
