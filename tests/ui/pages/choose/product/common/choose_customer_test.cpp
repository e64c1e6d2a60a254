// The sale chooser and its customer: activity marks and discounts of new lines, a customer change,
// re-pricing, and which pop-up weighed and batch goods open.
#include "choose_fixture.h"

namespace {

using choosetest::goods;
using choosetest::member;

// Builds an activity the goods take part in. Scope 1 stands for all customers and 2 for members
// only. The 80 is filled in for every type, so the full reduction rows also show that it is
// ignored there.
std::optional<MarketingProductDetail> customerActivity(int64_t type, bool allCustomers)
{
    MarketingProductDetail a;
    a.in_activity = true;
    a.activity_id = 88;
    Marketing m;
    m.activity_base.type = type;
    m.activity_base.disc = 80.0;
    m.activity_base.customer_scope_type = allCustomers ? 1 : 2;
    a.activity_info = m;
    return a;
}

// Retail price 10 and member price 9 unless told otherwise, which gives 10 * 80 / 100 = 8 for a
// walk-in and 9 * 80 / 100 = 7.2 for a member.
ProductDetail customerTea(int64_t type, bool allCustomers, double member = 9)
{
    ProductDetail d = goods(3002, "冰红茶", {{"瓶", 1, "690001", 10, member, 6}});
    d.activity = customerActivity(type, allCustomers);
    return d;
}

class ChooserCustomer : public choosetest::ChooserStore {
protected:
    ChooseProductLogic *sale() { return ChooseProductHelper::putChooseProductLogic(BillType::sale); }
};

TEST_F(ChooserCustomer, NewLineActivityByCustomer)
{
    struct Row {
        const char *name;
        std::optional<int64_t> isSys; // none: the placeholder customer (a member) still stands
        int64_t type;
        bool allCustomers;
        bool shows;
        // A discount that does not apply to the customer leaves the line at 100 and at the retail
        // price of 10.
        double disc, prc;
        int64_t lineType; // the line's activity kind: 1 discount, else 2
        bool rules;       // the line carries the activity's rules (a full reduction only)
    };
    const Row rows[] = {
        {"discount for all, walk-in", 1, 1, true, true, 80, 8, 1, false},
        {"discount for members, walk-in", 1, 1, false, false, 100, 10, 1, false},
        {"discount for members, before the walk-in customer is loaded", std::nullopt, 1, false, true, 80, 7.2, 1, false},
        {"discount for members, member", 0, 1, false, true, 80, 7.2, 1, false},
        {"full reduction keeps the price", 1, 2, true, true, 100, 10, 2, true},
        {"an activity of no known kind: no rules", 1, 0, true, true, 100, 10, 2, false},
    };
    for (const Row &r : rows) {
        // Everything is reset for each row, so a customer picked earlier cannot stand in for the
        // placeholder in the row that selects none.
        DI::reset();
        ChooseProductHelper::resetForTest();
        ChooseProductLogic *c = sale();
        if (r.isSys)
            c->toSelectCompany(member(*r.isSys));
        c->parseProductDetails(customerTea(r.type, r.allCustomers));
        ASSERT_EQ(c->selectedProducts().size(), 1) << r.name;
        const SaleItem &l = c->selectedProducts().first();
        EXPECT_EQ(l.is_show_activity, r.shows) << r.name;
        EXPECT_DOUBLE_EQ(l.disc, r.disc) << r.name;
        EXPECT_DOUBLE_EQ(l.prc, r.prc) << r.name;
        // The activity stays attached to the line even where its mark is hidden, as for the
        // walk-in customer and a members' discount.
        ASSERT_TRUE(l.activity_detail) << r.name;
        EXPECT_EQ(l.activity_detail->activity_id, 88) << r.name;
        EXPECT_EQ(l.activity_detail->activity_type, r.lineType) << r.name;
        // The discount value belongs to type 1 alone. A type that is neither 1 nor 2 ends up as
        // line kind 2, but without discount and without rules.
        EXPECT_EQ(l.activity_detail->activity_disc.has_value(), r.type == 1) << r.name;
        EXPECT_EQ(l.activity_detail->activity_full_disc_rules.has_value(), r.rules) << r.name;
    }
    // Other choosers carry no activity.
    ChooseProductLogic *pur = ChooseProductHelper::putChooseProductLogic(BillType::pur);
    pur->parseProductDetails(customerTea(1, true));
    EXPECT_FALSE(pur->selectedProducts().first().activity_detail.has_value());
    EXPECT_FALSE(pur->selectedProducts().first().is_show_activity);
}

TEST_F(ChooserCustomer, CustomerChangeMovesActivityMarksInCartAndCallerLines)
{
    ChooseProductLogic *c = sale();
    c->toSelectCompany(member(0));
    c->parseProductDetails(customerTea(1, false));
    ASSERT_TRUE(c->selectedProducts().first().is_show_activity);
    // A separate list, as the cashier page would hold it. QList detaches when one copy is changed,
    // so updating the cart does not update these lines.
    QList<SaleItem> cashierLines = c->selectedProducts();
    // The caller's list is changed in place, so it must be a variable the test can read
    // afterwards.
    c->toSelectCompany(member(1), false, cashierLines);
    EXPECT_FALSE(c->selectedProducts().first().is_show_activity);
    EXPECT_FALSE(cashierLines.first().is_show_activity);
    // Going back to the member brings the marks back, so hiding them must not have removed the
    // activity from the lines.
    c->toSelectCompany(member(0), false, cashierLines);
    EXPECT_TRUE(c->selectedProducts().first().is_show_activity);
    EXPECT_TRUE(cashierLines.first().is_show_activity);
}

TEST_F(ChooserCustomer, RepricingForTheCustomer)
{
    struct Row {
        const char *name;
        int64_t isSys;
        double retail, memberPrice;
        bool discount; // the line shows a time-limited discount of 80
        // The member's discount is taken off the member price, 9 * 80 / 100 = 7.2. A member price
        // of 0 means there is none, and retail 10 applies.
        double prc;
        // Empty means no message at all, which is the case for the walk-in customer.
        const char *toast;
    };
    const Row rows[] = {
        {"member price", 0, 10, 9, false, 9, "已更新最新价格"},
        {"member without member price", 0, 10, 0, false, 10, "已更新最新价格"},
        {"walk-in", 1, 10, 9, false, 10, ""},
        {"walk-in retail price of 0 stays", 1, 0, 9, false, 0, ""},
        {"member in a discount", 0, 10, 9, true, 7.2, "已更新最新价格"},
    };
    for (const Row &r : rows) {
        LoadingManager::dismiss();
        DI::reset();
        ChooseProductHelper::resetForTest();
        ChooseProductLogic *c = sale();
        c->toSelectCompany(member(r.isSys));
        SaleItem l;
        l.qty = 2;
        // The line's own price is left unset, so the expected value can come only from these two
        // prices and the discount.
        l.custom_prc1 = r.retail;
        l.custom_prc2 = r.memberPrice;
        l.disc = 100;
        if (r.discount) {
            l.activity = customerActivity(1, true);
            l.is_show_activity = true;
        }
        QList<SaleItem> got;
        // The result is read right after the call without waiting, so the callback has to run
        // before the function returns.
        c->updateSelectedProductsPrc({l}, [&](const QList<SaleItem> &lines) { got = lines; });
        ASSERT_EQ(got.size(), 1) << r.name;
        EXPECT_DOUBLE_EQ(got.first().prc, r.prc) << r.name;
        // The amount must follow the new price: at quantity 2 the discounted member line comes to
        // 14.4.
        EXPECT_DOUBLE_EQ(got.first().amt, r.prc * 2) << r.name;
        EXPECT_EQ(toastText(), QString::fromUtf8(r.toast)) << r.name;
    }
    // Only the sale chooser re-prices.
    bool called = false;
    ChooseProductHelper::putChooseProductLogic(BillType::pur)->updateSelectedProductsPrc({SaleItem{}}, [&](const QList<SaleItem> &) { called = true; });
    EXPECT_FALSE(called);
}

TEST_F(ChooserCustomer, WeighedAndBatchGoodsOpenTheirPopUps)
{
    ChooseProductLogic *c = sale();
    int specs = 0, weighs = 0;
    // Both pop-ups are replaced by counters, so a row can tell which one was asked for without any
    // window.
    c->openSpecPopup = [&](const ProductDetail &) { ++specs; };
    c->openWeighPopup = [&](const ProductDetail &, std::optional<int64_t>) { ++weighs; };
    struct Row {
        const char *name;
        bool weighed;
        int64_t specNum;
        bool batch, shelfLife;
        int specs, weighs;
        bool refused;
    };
    // Weighing is decided first, whatever else the goods have; then attributes; and only batch
    // goods with neither are refused.
    const Row rows[] = {
        {"weighed with attributes: weighing", true, 1, false, false, 0, 1, false},
        {"weighed without attributes: weighing", true, 0, false, false, 0, 1, false},
        {"weighed batch goods: weighing", true, 0, true, false, 0, 1, false},
        {"batch goods with attributes: attribute pop-up", false, 1, true, false, 1, 0, false},
        {"shelf-life goods with attributes: attribute pop-up", false, 1, false, true, 1, 0, false},
        {"batch goods without attributes: refused", false, 0, true, false, 0, 0, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        LoadingManager::dismiss();
        specs = weighs = 0;
        // The last value in the weighed unit sets its weighing flag. The other goods leave it out
        // and get the default false.
        ProductDetail d = r.weighed ? goods(3036, "苹果", {{"斤", 1, "2031672326868", 6.8, 6.2, 4.2, true}})
                                    : goods(3037, "奶粉", {{"罐", 1, "690037", 98, 96, 80}});
        // The builder makes plain goods without attributes, so these fields are set afterwards for
        // each row.
        d.base.spec_num = r.specNum;
        d.base.use_batch = r.batch;
        d.base.use_shelf_life = r.shelfLife;
        c->parseProductDetails(d);
        EXPECT_EQ(specs, r.specs);
        EXPECT_EQ(weighs, r.weighs);
        EXPECT_EQ(toastText(), r.refused ? QStringLiteral("暂不支持批次保质期商品") : QString());
        EXPECT_TRUE(c->selectedProducts().isEmpty());
        // One chooser serves all rows, so each row ends by telling it that the pop-up is gone
        // before the next goods arrive.
        c->popupClosed();
    }
}

} // namespace
