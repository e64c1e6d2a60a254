// The sale's member and the goods coming in by scanner: prices follow the customer.
#include "cashier_fixture.h"

#include "storage/bill_storage.h"

using namespace cashiertest;

namespace {

// Puts the member price both on the line and in its price detail, next to the retail price, so a
// change of customer has both prices to choose from. A member price of 0 stands for "no member
// price".
SaleItem memberLine(int64_t productId, double qty, double retail, double member)
{
    SaleItem l = cashierLine(productId, qty, retail);
    l.custom_prc2 = member;
    l.prc_detail = PrcDetail{.custom_prc1 = retail, .custom_prc2 = member};
    return l;
}

// Builds on the empty company so that the fields not set here keep their defaults. Status 1 is a
// member in use; the disabled case below has the cloud answer 2.
Company memberRecord(int64_t id, const char *name)
{
    Company c = CashierLogic::emptyCompany(0);
    c.id = id;
    c.name = QString::fromUtf8(name);
    c.phone = QStringLiteral("13612345678");
    c.prepaid_amt = 356.5;
    c.status = 1;
    return c;
}

} // namespace

TEST_F(CashierFixture, ChoosingAMemberRepricesTheLinesAndBackToWalkIn)
{
    // Stands in for the chooser dialog and answers inside the call, so the checks after the hotkey
    // need no waiting. It is handed the sale's present customer, here still the walk-in one.
    ports.chooseMember = [](const Company &current, std::function<void(const Company &)> chosen) {
        EXPECT_EQ(current.is_sys, 1);
        chosen(memberRecord(101, "王丽"));
    };
    makeCashier();
    putCart({memberLine(3001, 2, 2.0, 1.8), memberLine(3002, 1, 3.5, 0)});
    EXPECT_DOUBLE_EQ(base().total_amt, 7.5);
    logic->hotkeyCallBack(Hotkey::f2);
    EXPECT_EQ(base().company_id, 101);
    EXPECT_EQ(base().company_is_sys, 0);
    EXPECT_EQ(base().company_name, QStringLiteral("王丽"));
    EXPECT_EQ(toast(), QStringLiteral("已更新最新价格"));
    // A zero member price falls back to the retail price: 2 x 1.8 + 3.5.
    EXPECT_DOUBLE_EQ(base().total_amt, 7.1);
    logic->clearCompany();
    EXPECT_EQ(base().company_is_sys, 1);
    EXPECT_EQ(base().company_id, logic->retailCompany.id);
    EXPECT_DOUBLE_EQ(base().total_amt, 7.5);
}

// The chooser re-prices: a member's line in a members-only time-limited discount takes the
// member price and the activity's discount, and loses both back at the walk-in customer.
TEST_F(CashierFixture, AMemberLineInATimeLimitedDiscountIsRepricedByTheChooser)
{
    ports.chooseMember = [](const Company &, std::function<void(const Company &)> chosen) {
        chosen(memberRecord(101, "王丽"));
    };
    makeCashier();
    SaleItem limited = memberLine(3001, 2, 10.0, 9.0);
    cashierActivity(limited, 8, {}, /*time-limited*/ 1, /*members only*/ 2);
    // The discount is a percentage of the price to pay: 80 turns the member price 9.0 into 7.2,
    // and two pieces into 14.4.
    limited.activity->activity_info->activity_base.disc = 80;
    putCart({limited});
    // For the walk-in customer the members-only activity does not count yet: 2 x 10.0.
    EXPECT_DOUBLE_EQ(base().total_amt, 20.0);
    logic->gotoChooseCompany();
    const SaleItem &m = logic->sale().items.first();
    EXPECT_TRUE(m.is_show_activity);
    EXPECT_EQ(m.trust_column, QStringLiteral("DISC"));
    // oprc holds the price before the activity's discount, prc the one after it.
    EXPECT_DOUBLE_EQ(m.oprc, 9.0);
    EXPECT_DOUBLE_EQ(m.prc, 7.2);
    EXPECT_DOUBLE_EQ(base().total_amt, 14.4);
    logic->clearCompany();
    // Taken from the sale again instead of reusing m, which would dangle if the repricing replaced
    // or detached the item list.
    const SaleItem &w = logic->sale().items.first();
    EXPECT_FALSE(w.is_show_activity);
    EXPECT_DOUBLE_EQ(w.prc, 10.0);
    EXPECT_DOUBLE_EQ(base().total_amt, 20.0);
}

TEST_F(CashierFixture, AMemberWithIdZeroLeavesTheSaleAlone)
{
    ports.chooseMember = [](const Company &, std::function<void(const Company &)> chosen) {
        // The record is complete except for its id, so the id alone makes the choice fail: a toast
        // is shown and the walk-in customer stays.
        chosen(memberRecord(0, "无名"));
    };
    makeCashier();
    logic->gotoChooseCompany();
    EXPECT_EQ(toast(), QStringLiteral("会员id为0，请重新选择"));
    EXPECT_EQ(base().company_is_sys, 1);
}

TEST_F(CashierFixture, TheMemberChooserNeedsTheMemberViewRight)
{
    // Not the owner, and with an empty permission object: this user holds no view right at all.
    UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"is_owner", 0}, {"corp_id", 2001}});
    AuthStorage::savePermissionInfo(Json::object());
    // Counts calls of the port, to show that both the hotkey and the direct call stop before the
    // chooser opens.
    int opened = 0;
    ports.chooseMember = [&opened](const Company &, std::function<void(const Company &)>) { ++opened; };
    makeCashier();
    logic->hotkeyCallBack(Hotkey::f2);
    logic->gotoChooseCompany();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
}

TEST_F(CashierFixture, AMemberDisabledMeanwhileLeadsBackToTheWalkInCustomer)
{
    ports.chooseMember = [](const Company &, std::function<void(const Company &)> chosen) {
        chosen(memberRecord(101, "王丽"));
    };
    makeCashier();
    putCart({memberLine(3001, 2, 2.0, 1.8)});
    logic->gotoChooseCompany();
    EXPECT_DOUBLE_EQ(base().total_amt, 3.6);
    cloud.setHandler("/v1/baseinfo/customer/query/detail", [](const sandbox::RecordedRequest &) {
        return sandbox::SandboxCloud::ok(sandbox::Json{{"name", "王丽"}, {"status", 2}, {"prepaid_amt", 0}});
    });
    logic->refreshCompany(999); // another member: nothing to reload
    // A request that must not happen cannot be waited for, so the event loop runs a while to let a
    // wrong one show up.
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount("/v1/baseinfo/customer/query/detail"), 0u);
    logic->refreshCompany(101);
    // The member's reply comes asynchronously. The assertion ends the test here if no alert came,
    // as first() on an empty list is invalid.
    ASSERT_TRUE(testkit::waitUntil([this] { return !alerts.isEmpty(); }));
    EXPECT_EQ(alerts.first().message, QStringLiteral("会员被删除或停用，请重新选择会员！"));
    EXPECT_TRUE(alerts.first().onlyConfirm);
    EXPECT_EQ(base().company_is_sys, 1);
    // Back at the retail price: 2 x 2.0, after 2 x 1.8 = 3.6 for the member.
    EXPECT_DOUBLE_EQ(base().total_amt, 4.0);
}

TEST_F(CashierFixture, ScannerAddsGoodsAndRefusesOtherCodesWhereOnlyPaymentCodesCount)
{
    makeCashier();
    logic->scanCodeCallBack(QStringLiteral("6952601815900"));
    ASSERT_TRUE(testkit::waitUntil([this] { return !logic->sale().items.isEmpty(); }));
    EXPECT_EQ(logic->sale().items.first().product_id, 3001);
    EXPECT_EQ(logic->sale().items.first().house_id, 1);
    EXPECT_EQ(logic->currentIndex(), 0);
    // The same barcode again raises the quantity of the existing line from 1 to 2.
    logic->scanCodeCallBack(QStringLiteral("6952601815900"));
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->sale().items.first().qty == 2; }));
    EXPECT_DOUBLE_EQ(logic->sumQty(), 2.0);
    // With false, only payment codes are accepted: the goods code that worked twice above now
    // gives a toast, and the quantity stays at 2.
    logic->scanCodeCallBack(QStringLiteral("6952601815900"), false);
    EXPECT_EQ(toast(), QStringLiteral("支付码不正确，请重新扫码"));
    EXPECT_DOUBLE_EQ(logic->sumQty(), 2.0);
}

TEST_F(CashierFixture, ASavedProductRenamesItsLinesInTheSaleAndTheSuspendedOnes)
{
    makeCashier();
    SaleItem l = cashierLine(3001, 1, 2);
    l.product_name = QStringLiteral("旧名字");
    putCart({l});
    logic->addWaitFinishSale();
    // The same line goes in again after suspending, so the old name stands in both the current
    // sale and the suspended one.
    putCart({l});
    logic->refreshSaleItems(3001);
    // Only the current sale is waited for; the suspended one is read right after, so it must have
    // been renamed by then too.
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->sale().items.first().product_name == QStringLiteral("矿泉水"); }));
    EXPECT_EQ(logic->waitFinishSales().first().items.first().product_name, QStringLiteral("矿泉水"));
    EXPECT_EQ(logic->sale().items.first().bar_code, QStringLiteral("6952601815900"));
}
