// The line pop-ups' controller on goods built in memory: attribute combinations (a combination
// without goods refused), unit switch, prices, the scale's readings and the stocktake count.
#include "../choose_fake_scale.h"
#include "choose_fixture.h"

#include "ui/pages/choose/product/common/choose_product_detail_logic.h"
#include "ui/pages/shared/unit_helper.h"

namespace {

using choosetest::goods;
using choosetest::member;

// A shirt in 颜色 红/蓝 and 尺码 M/L, sold by the piece or the box of 10; 蓝 L is not made.
ProductDetail detailShirt()
{
    // The barcode set on the base is the one the combination without goods ends up showing, since
    // no SKU row can supply a code for it.
    ProductDetail d;
    d.base.id = 4001;
    d.base.name = QStringLiteral("T恤");
    d.base.bar_code = QStringLiteral("6900000040010");
    d.base.status = 1;
    d.base.spec_num = 2;
    d.base.unit_num = 2;
    SpecItem color;
    color.name = QStringLiteral("颜色");
    color.spec_details = {SpecDetail{11, QStringLiteral("红")}, SpecDetail{12, QStringLiteral("蓝")}};
    SpecItem size;
    size.name = QStringLiteral("尺码");
    size.spec_details = {SpecDetail{21, QStringLiteral("M")}, SpecDetail{22, QStringLiteral("L")}};
    d.spec_list = {color, size};
    Unit piece;
    piece.name = QStringLiteral("件");
    Unit box;
    box.name = QStringLiteral("箱");
    // The piece keeps the defaults of Unit, so only the box needs an index and a ratio. Index 1
    // must match the rows built with u = 1 below.
    box.unit_index = 1;
    box.ratio_forward = 10;
    d.unit_list = {piece, box};
    struct Combo {
        int64_t c, s, sku;
        double retail, member, pur, stock;
    };
    // 12 with 22 is left out, and that gap alone makes 蓝 L a combination without goods. A member
    // price of 0 on 40012 stands for "no member price", which the pricing test relies on.
    const Combo combos[] = {{11, 21, 40011, 50, 45, 30, 5}, {11, 22, 40012, 55, 0, 32, 8}, {12, 21, 40013, 60, 54, 35, 0}};
    for (const Combo &k : combos)
        for (int64_t u = 0; u < 2; ++u) {
            // Each SKU gets one row per unit, and the unit index ends the code: SKU 40011 gives
            // 69400110 for the piece and 69400111 for the box.
            SpecUnitSkuItem s;
            s.product_sku_id = k.sku;
            s.spec_detail1st_id = k.c;
            s.spec_detail2nd_id = k.s;
            s.unit_index = u;
            s.code = QStringLiteral("69%1%2").arg(k.sku).arg(u);
            d.spec_unit_sku_list << s;
            PrcItem p;
            p.product_sku_id = k.sku;
            p.spec_detail1st_id = k.c;
            p.spec_detail2nd_id = k.s;
            p.unit_index = u;
            // Selling prices go up ninefold for a box but the purchase price tenfold, so an
            // expected number shows which price was taken: for 红 / M, 450 is retail, 405 member
            // and 300 purchase.
            p.custom_prc1 = u ? k.retail * 9 : k.retail;
            p.custom_prc2 = u ? k.member * 9 : k.member;
            p.pur_prc = u ? k.pur * 10 : k.pur;
            d.prc_list << p;
        }
    // Stock gets one row per SKU with no unit set, unlike the codes and prices above. Adding box
    // rows here would change the stock expected after a unit switch.
    for (const Combo &k : combos) {
        StockListItem st;
        st.product_sku_id = k.sku;
        st.spec_detail1st_id = k.c;
        st.spec_detail2nd_id = k.s;
        st.cur_stock = k.stock;
        d.stock_list << st;
    }
    return d;
}

ProductDetail detailApple(const char *unit)
{
    // Retail is 6.8, member 6.2 and purchase 4.2; the last flag marks the unit as weighed, and 80
    // is the stock the stocktake test reads back.
    return goods(3036, "苹果", {{unit, 1, "2031672326868", 6.8, 6.2, 4.2, true}}, 80);
}

// A discount of 80 % (type 1) or a full reduction (type 2), for all customers or members only.
std::optional<MarketingProductDetail> detailActivity(int64_t type, bool allCustomers)
{
    MarketingProductDetail a;
    a.in_activity = true;
    a.activity_id = 77;
    Marketing m;
    m.activity_base.type = type;
    // The 80 is set for a full reduction too, so a test can show that type 2 leaves the price
    // alone even with a discount value present.
    m.activity_base.disc = 80.0;
    m.activity_base.customer_scope_type = allCustomers ? 1 : 2;
    a.activity_info = m;
    return a;
}

// Fixture that holds one pop-up controller at a time next to a fake scale. A test first puts the
// bill's ChooseProductLogic in place and picks a customer, because a new line is priced from them,
// and then calls open. Calling open again drops the earlier controller together with its line and
// signal connections.
class DetailLogic : public choosetest::ChooserStore {
protected:
    choosetest::FakeScale scale;
    // Owned by the fixture: open replaces it and TearDown deletes it, so a pointer kept from
    // before an open call dangles.
    ChooseProductDetailLogic *logic = nullptr;

    void TearDown() override
    {
        // The controller goes first, while the store set up by the base fixture is still there.
        delete logic;
        choosetest::ChooserStore::TearDown();
    }
    // Runs the steps in a fixed order: bill type, goods, line, scale. Without a line the
    // controller starts a new one from the goods; with a line it edits a copy of it.
    ChooseProductDetailLogic *open(BillType type, const ProductDetail &d, std::optional<SaleItem> line = std::nullopt)
    {
        delete logic;
        logic = new ChooseProductDetailLogic;
        logic->setBillType(type);
        logic->receiveProductDetail(d);
        logic->receiveItem(line);
        logic->initWeightInstance();
        return logic;
    }
    // The name stays empty on purpose. Expected texts such as 蓝 / L can then only come from the
    // product's own spec_list, looked up by id.
    static SpecDetail value(int64_t id) { return SpecDetail{id, QString()}; }
};

TEST_F(DetailLogic, AttributeCombinationsAndTheOneWithoutGoods)
{
    ChooseProductHelper::putChooseProductLogic(BillType::sale)->toSelectCompany(member(1)); // the walk-in customer
    struct Row {
        const char *name;
        int64_t color, size;
        bool confirms;
        int64_t sku;
        const char *code, *names;
        double retail, stock;
    };
    const Row rows[] = {
        {"first values preselected", 11, 21, true, 40011, "69400110", "红 / M", 50, 5},
        {"other size", 11, 22, true, 40012, "69400120", "红 / L", 55, 8},
        {"other colour", 12, 21, true, 40013, "69400130", "蓝 / M", 60, 0},
        {"blue L has no goods", 12, 22, false, 0, "6900000040010", "蓝 / L", 0, 0},
    };
    for (const Row &r : rows) {
        // Clears the toast of an earlier row, so that toastText below speaks for this row only.
        LoadingManager::dismiss();
        open(BillType::sale, detailShirt());
        logic->selectSpec(value(r.color), 0);
        logic->selectSpec(value(r.size), 1);
        EXPECT_EQ(logic->detailIds(), (std::array<int64_t, 3>{r.color, r.size, 0})) << r.name;
        EXPECT_EQ(logic->specName(), QString::fromUtf8(r.names)) << r.name;
        // The displayed price and stock follow the chosen values at once, while the price on the
        // line waits. For 蓝 / M the display says 60 and the line still 50.
        EXPECT_DOUBLE_EQ(logic->retailPrice(), r.retail) << r.name;
        EXPECT_DOUBLE_EQ(logic->stockNum(), r.stock) << r.name;
        // Price and quantity stay as they were when only the values change.
        EXPECT_DOUBLE_EQ(logic->saleItem.prc, 50) << r.name;
        // A stock of 0 does not block confirming here, as the 蓝 / M row shows; only the
        // combination without goods is refused.
        EXPECT_EQ(logic->confirmItem(), r.confirms) << r.name;
        EXPECT_EQ(logic->saleItem.product_sku_id, r.sku) << r.name;
        EXPECT_EQ(logic->saleItem.bar_code, QString::fromUtf8(r.code)) << r.name;
        EXPECT_EQ(toastText(), r.confirms ? QString() : QStringLiteral("该规格组合暂无商品，请重新选择")) << r.name;
    }
    // An edited 红 / M line switched to 蓝 / L would keep SKU 40011 under the names 蓝 / L.
    open(BillType::sale, detailShirt());
    ASSERT_TRUE(logic->confirmItem());
    // A copy is needed because the next open deletes the controller that holds this line.
    const SaleItem redM = logic->saleItem;
    open(BillType::sale, detailShirt(), redM);
    logic->selectSpec(value(12), 0);
    logic->selectSpec(value(22), 1);
    EXPECT_FALSE(logic->confirmItem());
    // The names have already moved to the new values although confirming failed, so a refused line
    // must not be used as it stands.
    EXPECT_EQ(logic->saleItem.spec_detail_names, QStringLiteral("蓝 / L"));
    EXPECT_EQ(logic->saleItem.product_sku_id, 40011);
    // A fourth group's value changes no id.
    logic->selectSpec(value(99), 3);
    // There are three id slots, so group index 3 lies past the end and has to be ignored.
    EXPECT_EQ(logic->detailIds(), (std::array<int64_t, 3>{12, 22, 0}));
}

TEST_F(DetailLogic, UnitSwitchRepricesAndRetestsTheStockTip)
{
    // Set before the pop-up opens, because the stock tip tested here depends on this setting.
    forbidZeroStockSale(true);
    ChooseProductHelper::putChooseProductLogic(BillType::sale)->toSelectCompany(member(1)); // the walk-in customer
    open(BillType::sale, detailShirt());
    logic->toChangeQty(OperationType::change, 5);
    EXPECT_FALSE(logic->saleItem.is_show_stock_tip); // 5 pieces of 5
    const Unit box = logic->productDetail.unit_list.at(1);
    logic->toChangeUnit(box);
    EXPECT_EQ(logic->saleItem.unit_index, 1);
    EXPECT_EQ(logic->saleItem.unit_name, QStringLiteral("箱"));
    // The typed 5 does not carry over: switching the unit puts the quantity back to 1, so five
    // pieces do not turn into five boxes.
    EXPECT_DOUBLE_EQ(logic->saleItem.qty, 1);
    EXPECT_DOUBLE_EQ(logic->saleItem.prc, 450);
    EXPECT_DOUBLE_EQ(logic->saleItem.cur_stock, 5); // not read again on a unit switch
    // The tip compares in pieces: 1 box times ratio 10 is 10, above the stock of 5, while 5 pieces
    // times 1 was not above it.
    EXPECT_TRUE(logic->saleItem.is_show_stock_tip); // one box is 10 pieces
    EXPECT_EQ(logic->saleItem.product_sku_id, 40011);
    EXPECT_EQ(logic->saleItem.bar_code, QStringLiteral("69400111"));
    EXPECT_EQ(logic->barCode(), QStringLiteral("69400111"));
    // The stock rows are kept in pieces only: a box line of another value has no stock row.
    logic->selectSpec(value(22), 1);
    EXPECT_DOUBLE_EQ(logic->saleItem.cur_stock, 0);
    // stockNum goes by the values and not the unit, so it still finds the 8 pieces of 红 / L while
    // the line's own stock is 0.
    EXPECT_DOUBLE_EQ(logic->stockNum(), 8);
}

TEST_F(DetailLogic, NewLinePriceByBillTypeAndCustomer)
{
    struct Row {
        const char *name;
        BillType type;
        std::optional<int64_t> isSys; // the sale's customer; none: not loaded yet
        int64_t color, size;
        int64_t unitIndex;
        double prc;
    };
    const Row rows[] = {
        {"walk-in", BillType::sale, 1, 11, 21, 0, 50},
        {"member", BillType::sale, 0, 11, 21, 0, 45},
        {"member, no member price", BillType::sale, 0, 11, 22, 0, 55},
        {"placeholder customer prices as a member", BillType::sale, std::nullopt, 11, 21, 0, 45},
        {"purchase: last unit, purchase price", BillType::pur, std::nullopt, 11, 21, 1, 300},
        {"purchase return: retail price", BillType::purReturn, std::nullopt, 11, 21, 1, 450},
    };
    for (const Row &r : rows) {
        // Each row starts from an empty store. Otherwise a customer chosen in an earlier row would
        // still set the price in the rows that have none.
        ChooseProductHelper::resetForTest();
        DI::reset();
        ChooseProductLogic *c = ChooseProductHelper::putChooseProductLogic(r.type);
        if (r.isSys)
            c->toSelectCompany(member(*r.isSys));
        open(r.type, detailShirt());
        logic->selectSpec(value(r.size), 1);
        // Choosing a size leaves the line's price alone; the unit switch is what reprices it, even
        // when the unit stays the same. That is how 红 / L gets to 55, its retail price, as it has
        // no member price.
        logic->toChangeUnit(UnitHelper::getUnitByUnitIndex(r.unitIndex, logic->productDetail.unit_list));
        EXPECT_EQ(logic->saleItem.unit_index, r.unitIndex) << r.name;
        EXPECT_DOUBLE_EQ(logic->saleItem.prc, r.prc) << r.name;
        // The base price equals the price, so a member's 45 counts as the starting price and not
        // as a discount off 50.
        EXPECT_DOUBLE_EQ(logic->saleItem.oprc, r.prc) << r.name;
        EXPECT_DOUBLE_EQ(logic->saleItem.qty, 1) << r.name;
    }
}

TEST_F(DetailLogic, PriceDiscountAndAmountEdits)
{
    // Retail 10, no member price, purchase 6. The gift below has no prices at all, which leaves
    // nothing to work a discount out from.
    ProductDetail tea = goods(3002, "冰红茶", {{"瓶", 1, "690001", 10, 0, 6}});
    ProductDetail gift = goods(3003, "赠品", {{"个", 1, "690002", 0, 0, 0}});
    struct Row {
        const char *name;
        const ProductDetail *d;
        BillType type;
        ChangeType change;
        double value, qty;
        double prc, oprc, disc, amt;
    };
    const Row rows[] = {
        {"price under retail gives a discount", &tea, BillType::sale, ChangeType::prc, 8, 1, 8, 10, 80, 8},
        {"price with no retail price becomes it", &gift, BillType::sale, ChangeType::prc, 8, 1, 8, 8, 100, 8},
        {"discount", &tea, BillType::sale, ChangeType::disc, 80, 2, 8, 10, 80, 16},
        {"amount", &tea, BillType::sale, ChangeType::amt, 15, 2, 7.5, 10, 75, 15},
        {"discount off a sale is set back", &tea, BillType::saleReturn, ChangeType::disc, 80, 1, 10, 10, 100, 10},
        {"purchase price moves the base price", &tea, BillType::pur, ChangeType::prc, 5, 2, 5, 5, 100, 10},
    };
    for (const Row &r : rows) {
        ChooseProductHelper::resetForTest();
        DI::reset();
        ChooseProductLogic *c = ChooseProductHelper::putChooseProductLogic(r.type);
        // The right is granted before open, so the purchase row is tested with prices visible; the
        // refused case follows after the loop.
        c->maySeePurchasePrice = [] { return true; };
        c->toSelectCompany(member(1)); // the walk-in customer: retail prices
        open(r.type, *r.d);
        // The quantity has to be set before the price edit, because an amount is divided by it: 15
        // over 2 gives a price of 7.5, which is 75 % of 10.
        logic->toChangeQty(OperationType::change, r.qty);
        logic->toChangePrice(r.change, r.value);
        EXPECT_DOUBLE_EQ(logic->saleItem.prc, r.prc) << r.name;
        EXPECT_DOUBLE_EQ(logic->saleItem.oprc, r.oprc) << r.name;
        EXPECT_DOUBLE_EQ(logic->saleItem.disc, r.disc) << r.name;
        EXPECT_DOUBLE_EQ(logic->saleItem.amt, r.amt) << r.name;
    }
    // Without the right to see purchase prices a typed price or amount still counts.
    ChooseProductHelper::putChooseProductLogic(BillType::pur)->maySeePurchasePrice = [] { return false; };
    open(BillType::pur, tea);
    logic->toChangePrice(ChangeType::prc, 7);
    EXPECT_DOUBLE_EQ(logic->saleItem.prc, 7);
    logic->toChangePrice(ChangeType::amt, 1);
    EXPECT_DOUBLE_EQ(logic->saleItem.amt, 1);
    // The amount is spread over a quantity of 1, so the price follows it down from 7 to 1.
    EXPECT_DOUBLE_EQ(logic->saleItem.prc, 1);
    // Minus never goes below zero.
    open(BillType::sale, tea);
    logic->toChangeQty(OperationType::change, 0.5);
    logic->toChangeQty(OperationType::min);
    // One step down from 0.5 would be -0.5, and the line stops at 0 instead.
    EXPECT_DOUBLE_EQ(logic->saleItem.qty, 0);
}

TEST_F(DetailLogic, ActivityOfTheNewLine)
{
    struct Row {
        const char *name;
        int64_t type;
        bool allCustomers;
        int64_t isSys;
        bool shows;
        double disc, prc;
    };
    const Row rows[] = {
        {"discount for all, walk-in", 1, true, 1, true, 80, 8},
        {"discount for members, walk-in", 1, false, 1, false, 100, 10},
        {"discount for members, member", 1, false, 0, true, 80, 8},
        {"full reduction", 2, true, 1, true, 100, 10},
    };
    for (const Row &r : rows) {
        ChooseProductHelper::resetForTest();
        DI::reset();
        ChooseProductHelper::putChooseProductLogic(BillType::sale)->toSelectCompany(member(r.isSys));
        // Retail and member price are both 10, so the kind of customer can change the result only
        // through the activity's scope.
        ProductDetail tea = goods(3002, "冰红茶", {{"瓶", 1, "690001", 10, 10, 6}});
        tea.activity = detailActivity(r.type, r.allCustomers);
        open(BillType::sale, tea);
        EXPECT_EQ(logic->saleItem.is_show_activity, r.shows) << r.name;
        EXPECT_DOUBLE_EQ(logic->saleItem.disc, r.disc) << r.name;
        EXPECT_DOUBLE_EQ(logic->saleItem.prc, r.prc) << r.name;
        // The detail is kept even when the activity does not apply to the customer. The assertion
        // also guards the dereference in the next check.
        ASSERT_TRUE(logic->saleItem.activity_detail) << r.name;
        EXPECT_EQ(logic->saleItem.activity_detail->activity_type, r.type) << r.name;
        // These two go by the activity's type alone: the walk-in on a members' discount still gets
        // true here while paying the full 10.
        EXPECT_EQ(logic->isDiscActivity(), r.type == 1) << r.name;
        EXPECT_EQ(logic->isFullDiscActivity(), r.type == 2) << r.name;
    }
}

TEST_F(DetailLogic, ScaleReadingsFillTheQuantity)
{
    struct Row {
        const char *name;
        const char *unit;
        double kilograms;
        double qty;
    };
    const Row rows[] = {
        {"kilograms", "千克", 0.4567, 0.46},
        {"jin", "斤", 0.4567, 0.91},
        {"grams", "G", 0.4567, 456.7},
        {"negative", "千克", -0.02, 0},
    };
    ChooseProductHelper::putChooseProductLogic(BillType::sale)->toSelectCompany(member(1)); // the walk-in customer
    for (const Row &r : rows) {
        open(BillType::sale, detailApple(r.unit));
        // Starts from 0 so that a positive result can only come from the reading and not from the
        // quantity a new line begins with.
        logic->saleItem.qty = 0;
        ASSERT_TRUE(scale.reading) << r.name;
        EXPECT_EQ(scale.unit, QString::fromUtf8(r.unit)) << r.name;
        // The reading goes in as kilograms and comes out in the goods' unit, rounded: 0.4567 kg is
        // 0.9134 斤, kept as 0.91, and 456.7 in grams.
        scale.put(r.kilograms);
        EXPECT_DOUBLE_EQ(logic->saleItem.qty, r.qty) << r.name;
        EXPECT_TRUE(logic->isBalanceReady()) << r.name;
    }
    // Relies on the negative row being last, as it leaves the quantity at 0.
    EXPECT_FALSE(logic->confirmItem());
    EXPECT_EQ(toastText(), QStringLiteral("数量必须大于0"));

    // The same reading again recalculates nothing.
    open(BillType::sale, detailApple("斤"));
    scale.put(0.6);
    int rebuilds = 0;
    // Connected after the first reading, so the counter sees only what the repeated one sets off.
    QObject::connect(logic, &BaseController::rebuild, [&] { ++rebuilds; });
    scale.put(0.6);
    EXPECT_EQ(rebuilds, 0);
    EXPECT_DOUBLE_EQ(logic->saleItem.qty, 1.2);
    // 0.6 kg is 1.2 斤, and 1.2 times 6.8 is 8.16.
    EXPECT_DOUBLE_EQ(logic->saleItem.amt, 8.16);

    // Typed weights win until the unit changes or the pop-up confirms.
    logic->setModifyWeight(true);
    logic->toChangeQty(OperationType::change, 1.5);
    // Would give 4.0 斤 if the typed weight did not hold the reading back.
    scale.put(2.0);
    EXPECT_DOUBLE_EQ(logic->saleItem.qty, 1.5);
    ASSERT_TRUE(logic->confirmItem());
    EXPECT_DOUBLE_EQ(logic->saleItem.qty, 1.5);
    scale.put(2.0);
    // Confirming has released the hold, so the same 2.0 kg now reaches the line.
    EXPECT_DOUBLE_EQ(logic->saleItem.qty, 4.0);

    // A port that closes reads 0: not ready, and an untouched quantity falls back to 0.
    scale.open = false;
    scale.put(2.0);
    EXPECT_FALSE(logic->isBalanceReady());
    EXPECT_DOUBLE_EQ(logic->saleItem.qty, 0);
    // Connecting again restarts the reading.
    const int starts = scale.starts;
    logic->connectBalance();
    EXPECT_EQ(scale.inits, 1);
    EXPECT_TRUE(logic->isBalanceReady());
    EXPECT_EQ(scale.starts, starts + 1);
}

TEST_F(DetailLogic, ReadingsOnlyFillAWeighedUnit)
{
    ChooseProductHelper::putChooseProductLogic(BillType::sale)->toSelectCompany(member(1)); // the walk-in customer
    ProductDetail mixed = goods(3040, "散装糖", {{"斤", 1, "2030000000001", 10, 9, 6, true}, {"袋", 5, "2030000000002", 48, 45, 28}}, 50);
    open(BillType::sale, mixed);
    logic->toChangeUnit(mixed.unit_list.at(1));
    EXPECT_FALSE(logic->isWeighing());
    // A weighed 斤 would have become 1.6; the bag keeps its quantity of 1.
    scale.put(0.8);
    EXPECT_DOUBLE_EQ(logic->saleItem.qty, 1);
    // The scale is still told the new unit, although its readings no longer fill the line.
    EXPECT_EQ(scale.unit, QStringLiteral("袋"));
}

TEST_F(DetailLogic, StocktakeCount)
{
    ChooseProductHelper::putChooseProductLogic(BillType::pdd);
    open(BillType::pdd, detailShirt());
    EXPECT_DOUBLE_EQ(logic->pddItem.current_qty, 5);
    // The count starts out equal to the stock on record, so an untouched line shows no difference.
    EXPECT_DOUBLE_EQ(logic->pddItem.actual_qty, 5);
    logic->toChangeActualQty(OperationType::change, 3);
    // The difference is the count minus the stock: 3 - 5 is -2, and one step up gives 4 - 5, which
    // is -1.
    EXPECT_DOUBLE_EQ(logic->pddItem.diff_qty, -2);
    logic->toChangeActualQty(OperationType::add);
    EXPECT_DOUBLE_EQ(logic->pddItem.diff_qty, -1);
    logic->selectSpec(value(22), 1);
    EXPECT_DOUBLE_EQ(logic->pddItem.current_qty, 8);
    // Another value means other goods, so the count typed for 红 / M is dropped and begins again at
    // the stock of 红 / L.
    EXPECT_DOUBLE_EQ(logic->pddItem.actual_qty, 8);
    EXPECT_DOUBLE_EQ(logic->pddItem.diff_qty, 0);
    // Minus at a count of 0 goes below it; the sheet's field sets the bounds.
    logic->toChangeActualQty(OperationType::change, 0);
    logic->toChangeActualQty(OperationType::min);
    EXPECT_DOUBLE_EQ(logic->pddItem.actual_qty, -1);
    EXPECT_DOUBLE_EQ(logic->pddItem.diff_qty, -9);
    // A count of -1 does not stop the confirmation here, unlike a sale quantity of 0.
    ASSERT_TRUE(logic->confirmItem());
    EXPECT_EQ(logic->pddItem.product_sku_id, 40012);
    // Weighed goods on a stocktake: readings only refresh the ready flag.
    open(BillType::pdd, detailApple("斤"));
    EXPECT_DOUBLE_EQ(logic->pddItem.current_qty, 80);
    scale.open = false;
    scale.put(3);
    EXPECT_FALSE(logic->isBalanceReady());
    EXPECT_DOUBLE_EQ(logic->pddItem.actual_qty, 80);
}

TEST_F(DetailLogic, ModifiedLineIsADeepCopy)
{
    ChooseProductLogic *c = ChooseProductHelper::putChooseProductLogic(BillType::sale);
    c->_addNoSpecProduct(goods(3002, "冰红茶", {{"瓶", 1, "690001", 10, 9, 6}}), 30020);
    const SaleItem cartLine = c->selectedProducts().first();
    open(BillType::sale, goods(3002, "冰红茶", {{"瓶", 1, "690001", 10, 9, 6}}), cartLine);
    logic->toChangeQty(OperationType::change, 4);
    EXPECT_DOUBLE_EQ(logic->saleItem.qty, 4);
    // The cart still holds its 1, so edits in the pop-up stay out of the cart until something
    // writes them back.
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, 1);
    // The copy keeps the id, which ties the edited line to the one in the cart.
    EXPECT_EQ(logic->saleItem.id, cartLine.id);
}

} // namespace
