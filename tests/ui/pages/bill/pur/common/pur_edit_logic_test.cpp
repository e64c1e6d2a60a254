// The purchase editor controller: start-up, amounts, checks and saving, against the demo shop.
#include "../stock_bill_fixture.h"
#include "sandbox_faults.h"

using namespace stockbilltest;

// Two ways into the editor are prepared here: purModifyArguments builds the route arguments of a
// saved bill, and purReadyEditor gives a new bill that already has its supplier and goods. The
// tests then drive the controller directly and read back its fields, the bodies the demo cloud
// received, and the toasts, alerts, confirmations and closed pages that were recorded.
class PurEditor : public StockBillFixture {
protected:
    // A saved bill as the list hands it to the editor: lines -2 x 10.00 (return) then 5 x 4.00.
    static SendArguments purModifyArguments(int64_t houseId = 3, int64_t shopId = 2, BillType type = BillType::pur)
    {
        // Saved lines carry no purchase or return mark, only signed numbers. The editor has to
        // turn qty -2 and amt -20 into a return line with positive values, so the sign must
        // survive here. The lines cancel out, -20 + 20 = 0, which is why the base below has zero
        // amounts.
        Json items = Json::array({{{"id", 3002}, {"product_id", 3002}, {"product_sku_id", 30020}, {"product_name", "冰红茶"},
                                   {"qty", -2.0}, {"prc", 10.0}, {"amt", -20.0}, {"unit_index", 0}, {"disc", 100.0}},
                                  {{"id", 3001}, {"product_id", 3001}, {"product_sku_id", 30010}, {"product_name", "矿泉水"},
                                   {"qty", 5.0}, {"prc", 4.0}, {"amt", 20.0}, {"unit_index", 0}, {"disc", 100.0}}});
        // disc is a percentage on the wire: 100.0 means full price and becomes the ratio 1.0 in
        // the editor. The default house 3 and shop 2 differ from the 1 and 1 a new bill gets, so a
        // test can tell a kept value from a replaced one.
        Json base{{"id", 7001}, {"code", "JH202612130001"}, {"shop_id", shopId}, {"house_id", houseId}, {"company_id", 201},
                  {"company_name", "华东饮品批发"}, {"acct_id", 502}, {"acct_name", "微信"}, {"bill_date", "2026-12-13"},
                  {"operator_id", 10001}, {"operator_name", "店长小林"}, {"disc", 100.0}, {"bill_amt", 0.0},
                  {"total_amt", 0.0}, {"bill_pay_amt", 0.0}, {"price_float_num", 2}, {"qty_float_num", 2}};
        return SendArguments(QStringLiteral("/pur_edit"), ITransition::push, FromWhere::normalToModifyPur, QString(), QString(),
                             std::make_shared<BillSendPop>(type, 0, Operation::modify, Json{{"base", base}, {"items", items}}));
    }
    // Makes a new bill that can be saved: supplier 201 is chosen before the goods go in, since a
    // bill whose company_id is 0 is stopped at saving.
    PurEditLogic *purReadyEditor(const QList<SaleItem> &lines)
    {
        PurEditLogic *e = makePurEditor();
        e->changeCompany(demoSupplier());
        putPurCart(e, lines);
        return e;
    }
};


TEST_F(PurEditor, NewBillStartsWithShopHouseTodayWalkInSupplierAndCash)
{
    // Must run before the editor is made, because start-up itself reads the supplier list and
    // takes the bill's supplier from it.
    walkInSupplierFirst();
    PurEditLogic *e = makePurEditor();
    const PurBase &b = e->pur.base;
    EXPECT_EQ(b.shop_id, 1);
    EXPECT_EQ(b.house_id, 1);
    EXPECT_EQ(b.bill_date, QStringLiteral("2026-12-15"));
    EXPECT_EQ(e->billDate(), QStringLiteral("2026-12-15"));
    EXPECT_EQ(b.company_id, 300);
    EXPECT_TRUE(b.is_sys_company);
    EXPECT_EQ(e->supplierName(), QStringLiteral("零散供应商"));
    EXPECT_EQ(b.acct_id, 501);
    EXPECT_EQ(b.acct_name, QStringLiteral("现金"));
    EXPECT_TRUE(e->pur.init_finish);
    EXPECT_FALSE(e->originJson.empty());
    // The supplier request of start-up: a page of five without stopped suppliers. hide_sys must
    // stay 0, as the walk-in supplier is itself a system one and would otherwise be left out of
    // the answer.
    const Json supplierBody = lastBody(kSupplierList);
    EXPECT_EQ(supplierBody["page_size"], 5);
    EXPECT_EQ(supplierBody["hide_stopped"], 1);
    EXPECT_EQ(supplierBody["hide_sys"], 0);

    // Return lines, marked "f", count against the bill: 10 x 3 = 30 less 2 x 2.75 = 5.50 gives
    // 24.50. With no reduction, the total and the amount to pay are the same figure.
    putPurCart(e, {purLine(3001, 10, 3), purLine(3002, 2, 2.75, "f")});
    EXPECT_DOUBLE_EQ(e->billAmount, 24.5);
    EXPECT_DOUBLE_EQ(e->totalAmt(), 24.5);
    EXPECT_DOUBLE_EQ(e->payAmount(), e->totalAmt());
    EXPECT_EQ(e->purItems().size(), 1);
    EXPECT_EQ(e->returnItems().size(), 1);
    EXPECT_EQ(e->returnSelectedIndex(), 0);
    EXPECT_EQ(e->products()[0].house_id, 1);
}

// One load fails in each round, and start-up must still reach its finished state, or the page
// would wait for ever on a bad answer.
TEST_F(PurEditor, StartUpEndsWhicheverLoadFails)
{
    struct Failing {
        const std::string path;
        const char *toastText;
    };
    // toastText goes out as the msg of the failing envelope. The rounds check that start-up ends
    // and what the account falls back to, not the toast itself.
    for (const Failing &f : {Failing{kPriceLevels, ""}, Failing{kSupplierList, "供应商读取失败"}, Failing{kPayee, "账户读取失败"}}) {
        SCOPED_TRACE(f.path);
        // The failure of the round before is cleared first, then the demo shop's answers are put
        // back, and only then is one path replaced. The failing envelope has to come last so that
        // it stands over the demo's answer for that path.
        cloud.clearBehaviours();
        demo.install(cloud);
        cloud.setEnvelope(f.path, Json{{"code", "B0001"}, {"msg", f.toastText}, {"data", nullptr}});
        auto *e = DI::put(new PurEditLogic(ports, SendArguments(QStringLiteral("/pur_edit"))));
        ASSERT_TRUE(testkit::waitUntil([e] { return e->isInitFinished(); })) << "start-up never ended";
        EXPECT_TRUE(e->pur.init_finish);
        // Without the account list the bill keeps the cash name as its default, but has no account
        // id behind it.
        if (f.path == kPayee) {
            EXPECT_EQ(e->pur.base.acct_id, 0);
            EXPECT_EQ(e->pur.base.acct_name, QStringLiteral("现金"));
        }
        // The editor and the chooser's cart outlive a loop round unless they are dropped here. The
        // short spin lets pending events finish before the next editor is made.
        DI::remove<PurEditLogic>();
        ChooseProductHelper::resetForTest();
        testkit::spin(20);
    }
}

// Edits and saving are open while the editor still loads: the bill already has its shop.
TEST_F(PurEditor, SaveWhileStartUpLoadsSendsTheBillOnce)
{
    // The slow price levels hold start-up open while the test goes on after a spin of 50. The
    // editor is put up directly, with no wait for its loading, and the assertion below makes sure
    // it really is unfinished when the edits begin.
    cloud.setDelay(kPriceLevels, 800);
    auto *e = DI::put(new PurEditLogic(ports, SendArguments(QStringLiteral("/pur_edit"))));
    testkit::spin(50);
    ASSERT_FALSE(e->isInitFinished());
    e->changeCompany(demoSupplier());
    // The cart is filled directly here, so the total is asked for explicitly before the save reads
    // it.
    e->chooser()->selectedProducts.set({purLine(3001, 1, 1)});
    e->recalculateTotal();
    e->saveBill();
    ASSERT_TRUE(waitCount(kPurCreate, 1));
    EXPECT_EQ(lastBody(kPurCreate)["base"]["shop_id"], 1);
    ASSERT_TRUE(testkit::waitUntil([&] { return closed.size() == 1; }));
    EXPECT_EQ(cloud.requestCount(kPurCreate), 1u);
    EXPECT_EQ(goodsChanged, 1); // the goods lists are told, once
}

// Opening a saved bill converts its lines: -2 x 10.00 becomes qty 2, amt 20 with flag "f", and 5 x
// 4.00 gets flag "z". House 3 is kept while shop 2 gives way to shop 1, and disc 100 turns into
// the ratio 1.0.
TEST_F(PurEditor, ModifiedBillOpensOnTheReturnTabKeepsItsHouseAndTakesShopOne)
{
    PurEditLogic *e = makePurEditor(purModifyArguments());
    ASSERT_EQ(e->products().size(), 2);
    EXPECT_EQ(e->products()[0].flag, QStringLiteral("f"));
    EXPECT_DOUBLE_EQ(e->products()[0].qty, 2);
    EXPECT_DOUBLE_EQ(e->products()[0].amt, 20);
    EXPECT_EQ(e->products()[1].flag, QStringLiteral("z"));
    EXPECT_DOUBLE_EQ(e->billAmount, 0.0);
    EXPECT_DOUBLE_EQ(e->pur.base.disc, 1.0);
    EXPECT_EQ(e->pur.base.house_id, 3);
    EXPECT_EQ(e->pur.base.shop_id, 1);
    EXPECT_EQ(e->acctName(), QStringLiteral("微信"));
    EXPECT_EQ(e->supplier.id, 201);
    // The first line is a return, so the editor moves to tab 1. The switch may come after start-up
    // has ended, hence the wait before the chooser's flag is compared with the editor's.
    ASSERT_TRUE(testkit::waitUntil([e] { return e->tabIndex() == 1; }));
    EXPECT_EQ(e->chooser()->flag, QStringLiteral("f"));
    EXPECT_EQ(e->flag(), QStringLiteral("f"));
}

TEST_F(PurEditor, ModifiedBillLinesFollowTheChoosersCartAndItsBillTypeIsTakenAsGiven)
{
    // The chooser for this bill type exists before the editor and already holds goods 3005. The
    // editor must pick up that same chooser and append the bill's two lines, giving the order
    // 3005, 3002, 3001 rather than a replaced cart.
    ChooseProductHelper::putChooseProductLogic(BillType::pur)->selectedProducts.set({purLine(3005, 1, 3)});
    PurEditLogic *e = makePurEditor(purModifyArguments());
    const QList<SaleItem> cart = e->chooser()->selectedProducts();
    ASSERT_EQ(cart.size(), 3);
    EXPECT_EQ(cart[0].product_id, 3005);
    EXPECT_EQ(cart[1].product_id, 3002);
    EXPECT_EQ(cart[2].product_id, 3001);
    EXPECT_EQ(e->billType, BillType::pur);

    // The type comes from the arguments as handed over, so a purchase-return type is not turned
    // back into a plain purchase.
    EXPECT_EQ(makePurEditor(purModifyArguments(3, 2, BillType::purReturn))->billType, BillType::purReturn);
}

// The goods' batch and shelf-life flags come from the cloud for the lines the reload was handed; a
// line added while that answer was out keeps its own (its batch check must not be switched off).
TEST_F(PurEditor, SkuFlagsReachOnlyTheLinesTheReloadWasHanded)
{
    PurEditLogic *e = purReadyEditor({});
    SaleItem handed = purLine(3001, 1, 3);
    handed.use_batch = handed.use_shelf_life = true; // the demo shop's goods 3001 answers false, false
    SaleItem addedMeanwhile = purLine(3005, 1, 3);
    addedMeanwhile.use_batch = addedMeanwhile.use_shelf_life = true;
    e->chooser()->selectedProducts.set({handed});
    bool done = false;
    // The reload gets its own list of lines and answers later through the callback. The second
    // line must be added after this call and before the answer, as that is the gap under test.
    e->toLoadSkusAndUpdateItems({handed}, [&done] { done = true; });
    e->chooser()->selectedProducts.update([&](QList<SaleItem> &cart) { cart << addedMeanwhile; });
    ASSERT_TRUE(testkit::waitUntil([&done] { return done; }));
    const QList<SaleItem> cart = e->chooser()->selectedProducts();
    ASSERT_EQ(cart.size(), 2);
    // The first line was handed to the reload and takes the cloud's false marks. The second was in
    // the cart when the answer arrived but had not been handed over, so its true marks must stand.
    EXPECT_FALSE(cart[0].use_batch);
    EXPECT_FALSE(cart[0].use_shelf_life);
    EXPECT_TRUE(cart[1].use_batch);
    EXPECT_TRUE(cart[1].use_shelf_life);
}

// Deleting a line on the phone's chosen-goods list reaches the open purchase bill: its lines and
// amount come from the chooser's callback, so without it the deleted goods would stay on the bill.
TEST_F(PurEditor, LineDeletedOnThePhoneListLeavesTheBill)
{
    PurEditLogic *e = purReadyEditor({purLine(3001, 10, 10), purLine(3002, 2, 5), purLine(3002, 1, 5, "f")});
    const double before = e->billAmount;
    // Handing in a line that is already in the cart takes it out. The bill goes from 100 + 10 - 5
    // = 105 to 95. Only the purchase line of 3002 matches, so purchase and return of the same
    // goods count as different lines.
    e->chooser()->findInAndOutProduct(purLine(3002, 2, 5));
    ASSERT_EQ(e->purItems().size(), 1);
    EXPECT_EQ(e->purItems().first().product_id, 3001);
    EXPECT_EQ(e->returnItems().size(), 1); // the return line of the same goods stays
    EXPECT_DOUBLE_EQ(e->billAmount, before - 10);
}

TEST_F(PurEditor, AmountRulesKeepPreferentialOnLinesAndRatioOnSupplier)
{
    PurEditLogic *e = purReadyEditor({purLine(3001, 10, 10)});
    EXPECT_DOUBLE_EQ(e->billAmount, 100);
    // amountAnswer stands for what the clerk types as the reduction. 10 off 100 leaves disc_amt
    // 90, and the ratio follows from it: 90 / 100 = 0.9.
    amountAnswer = 10;
    e->inputPreferentialAmt();
    EXPECT_DOUBLE_EQ(e->pur.base.disc_amt, 90);
    EXPECT_DOUBLE_EQ(e->pur.base.disc, 0.9);
    EXPECT_DOUBLE_EQ(e->totalAmt(), 90);
    EXPECT_DOUBLE_EQ(e->preferentialAmt(), 10);

    // Another supplier brings its own discount: the preferential amount is worked out again.
    Company fresh = demoSupplier(202, "鲜丰果蔬配送");
    fresh.disc = 0.8;
    e->changeCompany(fresh);
    // Here the ratio leads and the amounts follow: 100 x 0.8 = 80, so the reduction becomes 20 and
    // the typed 10 is gone.
    EXPECT_DOUBLE_EQ(e->pur.base.disc, 0.8);
    EXPECT_DOUBLE_EQ(e->pur.base.disc_amt, 80);
    EXPECT_DOUBLE_EQ(e->preferentialAmt(), 20);
    EXPECT_DOUBLE_EQ(*e->pur.base.preferential_amt, 20);
    EXPECT_DOUBLE_EQ(e->totalAmt(), 80);
    EXPECT_EQ(e->supplierName(), QStringLiteral("鲜丰果蔬配送"));
    EXPECT_EQ(e->pur.base.company_id, 202);
    EXPECT_EQ(e->supplier.id, 0); // the started-with supplier stays for the queries

    // A line change keeps the preferential amount and derives the ratio.
    e->changeItemQty(0, 20);
    // 20 x 10 = 200, less the kept reduction of 20, is 180, and the ratio becomes 180 / 200 = 0.9.
    // Keeping the supplier's 0.8 instead would give 160, so which of the two values is held
    // depends on what was changed.
    EXPECT_DOUBLE_EQ(e->billAmount, 200);
    EXPECT_DOUBLE_EQ(e->pur.base.disc_amt, 180);
    EXPECT_DOUBLE_EQ(e->pur.base.disc, 0.9);
    EXPECT_DOUBLE_EQ(e->payAmount(), 180);

    // A supplier without a discount buys at full price: no reduction is left over from the last.
    Company other = demoSupplier(203, "无折扣供应商");
    // A discount of 0 means that none is set and counts as the ratio 1. Multiplying by it as it
    // stands would make the goods free.
    other.disc = 0.0;
    e->changeCompany(other);
    EXPECT_DOUBLE_EQ(e->pur.base.disc, 1);
    EXPECT_DOUBLE_EQ(e->pur.base.disc_amt, 200);
    EXPECT_DOUBLE_EQ(e->preferentialAmt(), 0);
    EXPECT_DOUBLE_EQ(e->totalAmt(), 200);
    // Going back to the earlier supplier applies its 0.8 afresh to the present amount: 200 x 0.8 =
    // 160.
    e->changeCompany(fresh);
    EXPECT_DOUBLE_EQ(e->pur.base.disc, 0.8);
    EXPECT_DOUBLE_EQ(e->totalAmt(), 160);

    // The same supplier and the same date change nothing.
    e->changeCompany(demoSupplier(202, "另一个名字"));
    // Suppliers are compared by id: 202 is already on the bill, so the new name is ignored and no
    // discount is worked out again.
    EXPECT_EQ(e->supplierName(), QStringLiteral("鲜丰果蔬配送"));
    e->changeTime(QStringLiteral("2026"), QStringLiteral("12"), QStringLiteral("15"));
    EXPECT_EQ(e->billDate(), QStringLiteral("2026-12-15"));
}

TEST_F(PurEditor, DeletingTheLastLineOrClearingNeverLeavesANegativeBill)
{
    PurEditLogic *e = purReadyEditor({purLine(3001, 10, 10)});
    amountAnswer = 10;
    e->inputPreferentialAmt();
    // The reduction of 10 must go with the last line, otherwise the bill would stand at 0 - 10 =
    // -10. A ratio cannot be derived from an amount of zero, so disc returns to 1.
    e->deleteItem(0);
    EXPECT_DOUBLE_EQ(e->pur.base.total_amt, 0);
    EXPECT_DOUBLE_EQ(e->pur.base.disc, 1);
    EXPECT_DOUBLE_EQ(e->billAmount, 0);
    EXPECT_DOUBLE_EQ(*e->pur.base.preferential_amt, 0);
    EXPECT_DOUBLE_EQ(e->billAmount - e->preferentialAmt(), 0); // 本单实付

    // Cleared under a typed reduction of 10: the bill is nothing, not minus 10.00, and the
    // reduction goes with the goods it reduced.
    putPurCart(e, {purLine(3001, 10, 10)});
    amountAnswer = 10;
    e->inputPreferentialAmt();
    ASSERT_DOUBLE_EQ(e->totalAmt(), 90);
    e->clear();
    // Each confirmation is recorded as title and text joined by a bar. Clearing takes effect only
    // after this question is answered with yes.
    EXPECT_EQ(confirms.value(0), QStringLiteral("清空商品|确定清空当前单据的所有商品？"));
    EXPECT_TRUE(e->products().isEmpty());
    EXPECT_DOUBLE_EQ(e->pur.base.disc_amt, 0);
    EXPECT_DOUBLE_EQ(e->pur.base.total_amt, 0);
    EXPECT_DOUBLE_EQ(e->totalAmt(), 0);
    EXPECT_DOUBLE_EQ(e->payAmount(), 0);
    EXPECT_DOUBLE_EQ(e->preferentialAmt(), 0);
    EXPECT_DOUBLE_EQ(e->billAmount - e->preferentialAmt(), 0); // 本单实付
    // The next goods are bought at their own amount.
    putPurCart(e, {purLine(3002, 1, 5)});
    EXPECT_DOUBLE_EQ(e->totalAmt(), 5);
}

TEST_F(PurEditor, QuantityZeroFromTheStepperDeletesTheLine)
{
    PurEditLogic *e = purReadyEditor({purLine(3001, 1, 2), purLine(3002, 1, 3)});
    // The arguments are the line's index and its new quantity. A zero removes the line rather than
    // leaving an empty one, and the amount falls to the other line's 1 x 3.
    e->changeItemQty(0, 0);
    ASSERT_EQ(e->products().size(), 1);
    EXPECT_EQ(e->products()[0].product_id, 3002);
    EXPECT_DOUBLE_EQ(e->billAmount, 3);
}

TEST_F(PurEditor, SaveChecksInOrder)
{
    // Each arrange step spoils one thing in a bill that could otherwise be saved, so the toast
    // shows which check stopped it.
    struct Check {
        const char *name;
        std::function<void(PurEditLogic *)> arrange;
        QString toastText;
    };
    // 100000000 has nine integer digits, one more than the eight allowed. It is priced at 1 so
    // that the amount stays far below the cap and only the quantity check can answer.
    SaleItem huge = purLine(3001, 100000000, 1);
    SaleItem bigAmt = purLine(3001, 1, 1);
    // The cap itself is 999,999,999,999.99. One cent more makes 1,000,000,000,000.00, the first
    // amount that must be turned down.
    bigAmt.amt = 999999999999.99 + 0.01;
    // Eight integer digits with decimals: the limit counts only the integer part, so this quantity
    // just passes.
    SaleItem edgeQty = purLine(3001, 99999999.99999, 0.01);
    const std::vector<Check> checks = {
        {"no shop", [](PurEditLogic *e) { e->pur.base.shop_id = 0; }, QStringLiteral("请选择门店")},
        {"no supplier", [](PurEditLogic *e) { e->pur.base.company_id = 0; }, QStringLiteral("请选择客户")},
        {"only zero lines", [](PurEditLogic *e) { e->chooser()->selectedProducts.set({purLine(3001, 0, 1)}); },
         QStringLiteral("请添加开单的商品")},
        {"nine integer digits", [huge](PurEditLogic *e) { e->chooser()->selectedProducts.set({huge}); },
         QStringLiteral("商品数量整数部分最多支持8位请修改商品数量")},
        {"line amount above the cap", [bigAmt](PurEditLogic *e) { e->chooser()->selectedProducts.set({bigAmt}); },
         QStringLiteral("保存失败，单据金额最大为999,999,999,999.99")},
    };
    for (const Check &c : checks) {
        SCOPED_TRACE(c.name);
        PurEditLogic *e = purReadyEditor({purLine(3001, 1, 1)});
        c.arrange(e);
        e->saveBill();
        // These checks answer within saveBill itself, so the toast is there without a wait. The
        // busy mark must be off again, or the clerk could not save after correcting the bill.
        EXPECT_EQ(toast(), c.toastText);
        EXPECT_FALSE(e->isSaving());
        DI::remove<PurEditLogic>();
        ChooseProductHelper::resetForTest();
        testkit::spin(10);
    }
    EXPECT_EQ(cloud.requestCount(kPurCreate), 0u);

    // The largest allowed quantity passes the checks.
    PurEditLogic *e = purReadyEditor({edgeQty});
    EXPECT_TRUE(e->checkInfoIsRightful());
}

TEST_F(PurEditor, LinesWithoutBatchAreNamedInOneAlert)
{
    SaleItem a = purLine(3001, 1, 1);
    a.product_name = QStringLiteral("矿泉水");
    a.product_spec = QStringLiteral("550ml");
    SaleItem b = purLine(3002, 1, 1);
    b.product_name = QStringLiteral("冰红茶");
    PurEditLogic *e = purReadyEditor({a, b});
    // Either mark alone is enough to stop the save: the first line needs a batch, the second a
    // production date, and neither has one. Both must turn up in the same alert.
    e->chooser()->selectedProducts.update([](QList<SaleItem> &cart) {
        cart[0].use_batch = true;
        cart[1].use_shelf_life = true;
    });
    e->saveBill();
    ASSERT_EQ(stockAlerts.size(), 1);
    EXPECT_EQ(stockAlerts[0].title, QStringLiteral("未录入批次/生产日期"));
    EXPECT_EQ(stockAlerts[0].subtitle, QStringLiteral("以下商品未录入批次/生产日期请调整"));
    // The spec is added in brackets only where a line has one, so the second name stands alone.
    EXPECT_EQ(stockAlerts[0].message, QStringLiteral("【矿泉水（550ml）】\n【冰红茶】"));
    EXPECT_EQ(stockAlerts[0].buttons, QStringList{QStringLiteral("知道了")});
    EXPECT_EQ(cloud.requestCount(kPurCreate), 0u);
}

// Batch or dated goods tapped in the chooser's list keep their marks on the line, so the bill
// asks for the batch or date instead of booking the goods without one.
TEST_F(PurEditor, BatchGoodsTappedInTheListAskForTheirBatchBeforeSaving)
{
    PurEditLogic *e = makePurEditor();
    e->changeCompany(demoSupplier());
    // One row of goods is marked for batches only and the other for shelf life only, so a mix-up
    // of the two marks on the way to the cart would show.
    const struct {
        int64_t id, sku;
        const char *name;
        bool batch, shelf;
    } rows[] = {{3001, 30010, "矿泉水", true, false}, {3002, 30020, "冰红茶", false, true}};
    for (const auto &k : rows) {
        SCOPED_TRACE(k.name);
        ProductTransItem row;
        row.id = k.id;
        row.name = QString::fromUtf8(k.name);
        row.product_sku_ids = {k.sku};
        row.use_batch = k.batch;
        row.use_shelf_life = k.shelf;
        PrcItem price;
        // The price entry carries the same SKU id as the goods row, which ties the purchase price
        // to the SKU being tapped.
        price.product_sku_id = k.sku;
        price.pur_prc = 1.2;
        row.prc_list = {price};
        e->chooser()->handleSelectProduct(row.id, row);
        ASSERT_FALSE(e->products().isEmpty());
        EXPECT_EQ(e->products().last().product_id, k.id);
        EXPECT_EQ(e->products().last().use_batch, k.batch);
        EXPECT_EQ(e->products().last().use_shelf_life, k.shelf);
    }
    ASSERT_EQ(e->products().size(), 2);
    e->saveBill();
    ASSERT_EQ(stockAlerts.size(), 1);
    EXPECT_EQ(stockAlerts[0].title, QStringLiteral("未录入批次/生产日期"));
    EXPECT_EQ(stockAlerts[0].message, QStringLiteral("【矿泉水】\n【冰红茶】"));
    EXPECT_EQ(cloud.requestCount(kPurCreate), 0u);
}

TEST_F(PurEditor, StockIsCheckedOnlyForReturnsAndModifiedBills)
{
    PurEditLogic *e = purReadyEditor({purLine(3001, 2, 1)});
    // Making the editor may already have asked for SKUs, so the save is measured against this
    // count and not against zero.
    const size_t skuAsks = cloud.requestCount(cashiertest::kSkuByIds);
    e->saveBill();
    ASSERT_TRUE(waitCount(kPurCreate, 1));
    EXPECT_EQ(cloud.requestCount(cashiertest::kSkuByIds), skuAsks); // a new bill of purchases only

    // A return of more than the stock (480 bottles) is short; each short line is named.
    SaleItem second = purLine(3001, 5, 1, "f");
    // Both return lines are of goods 3001, and a separate id keeps them two lines of the cart.
    second.id = 3101;
    PurEditLogic *r = purReadyEditor({purLine(3001, 10000, 1, "f"), second});
    r->saveBill();
    ASSERT_TRUE(testkit::waitUntil([&] { return !stockAlerts.isEmpty(); }));
    EXPECT_EQ(stockAlerts[0].title, QStringLiteral("库存不足"));
    EXPECT_EQ(stockAlerts[0].message, QStringLiteral("【商品3001】\n【商品3001】"));
    // The second line returns only 5, which the stock could cover by itself. It is still marked
    // short, because the 10000 of the first line draws on the same goods.
    EXPECT_TRUE(r->products()[0].is_short_stock);
    EXPECT_TRUE(r->products()[1].is_short_stock);
    EXPECT_FALSE(r->isSaving());
    const Json ask = lastBody(cashiertest::kSkuByIds);
    EXPECT_EQ(ask["need_stock_prc"], true);
    EXPECT_EQ(ask["shop_id"], 1);
    EXPECT_EQ(cloud.requestCount(kPurCreate), 1u);
}

TEST_F(PurEditor, ModifiedBillCountsItsOldQuantityAgainstTheStock)
{
    // Stock of 3001 becomes 4: the saved bill bought 10 of it; it is cut down to 5.
    const double stock = demo.goodsStock(3001);
    // A purchase with a negative quantity is given straight to the demo shop to bring the stock
    // down: from 480, qty 4 - 480 = -476 leaves 4. It does not pass through the editor or the
    // recorded requests.
    demo.answer("/v1/bill/pur/create",
                Json{{"base", {{"company_id", 201}, {"bill_date", "2026-12-15"}}},
                     {"items", Json::array({{{"product_id", 3001}, {"product_sku_id", 30010}, {"qty", 4 - stock}, {"unit_index", 0}}})}});
    ASSERT_DOUBLE_EQ(demo.goodsStock(3001), 4);
    Json items = Json::array({{{"id", 3001}, {"product_id", 3001}, {"product_sku_id", 30010}, {"product_name", "矿泉水"},
                               {"qty", 10.0}, {"prc", 1.0}, {"amt", 10.0}, {"unit_index", 0}, {"house_id", 1}}});
    Json base{{"id", 7002}, {"shop_id", 1}, {"house_id", 1}, {"company_id", 201}, {"company_name", "华东饮品批发"},
              {"bill_date", "2026-12-14"}, {"disc", 100.0}, {"bill_amt", 10.0}, {"total_amt", 10.0}, {"bill_pay_amt", 10.0}};
    PurEditLogic *e = makePurEditor(SendArguments(QStringLiteral("/pur_edit"), ITransition::push, FromWhere::normalToModifyPur,
                                                  QString(), QString(),
                                                  std::make_shared<BillSendPop>(BillType::pur, 0, Operation::modify,
                                                                                Json{{"base", base}, {"items", items}})));
    // Cutting the purchase from 10 to 5 takes 5 back out of a stock of 4, one too many. Looking
    // only at the new quantity would miss this, since 5 on a purchase line seems to add stock.
    e->changeItemQty(0, 5);
    e->saveBill();
    ASSERT_TRUE(testkit::waitUntil([&] { return !stockAlerts.isEmpty(); }));
    EXPECT_EQ(stockAlerts[0].message, QStringLiteral("【矿泉水】"));
    EXPECT_EQ(cloud.requestCount(kPurUpdate), 0u);
}

TEST_F(PurEditor, CreateSendsTheBillAndTheListOpensIt)
{
    // The list has to exist before the save, as it is the one that must load and open the new bill
    // afterwards.
    PurLogic *list = makePurList();
    PurEditLogic *e = purReadyEditor({purLine(3001, 10, 3), purLine(3002, 2, 2.75, "f")});
    alertAnswer = 1;
    e->saveBill();
    ASSERT_TRUE(waitCount(kPurCreate, 1));
    const Json body = lastBody(kPurCreate);
    EXPECT_EQ(body["need_pur_prc_change_info"], true);
    const Json &b = body["base"];
    // Id 0 and an empty code mark the bill as new; the update test below sends the saved ones
    // instead.
    EXPECT_EQ(b["id"], 0);
    EXPECT_EQ(b["code"], "");
    EXPECT_EQ(b["type"], "PUR");
    EXPECT_EQ(b["status"], "NORMAL");
    EXPECT_EQ(b["shop_id"], 1);
    EXPECT_EQ(b["house_id"], 1);
    EXPECT_EQ(b["company_id"], 201);
    EXPECT_DOUBLE_EQ(b["bill_amt"].get<double>(), 24.5);
    EXPECT_DOUBLE_EQ(b["total_amt"].get<double>(), 24.5);
    EXPECT_DOUBLE_EQ(b["bill_pay_amt"].get<double>(), 24.5);
    // The ratio 1.0 of the editor goes back to the percentage 100 on the wire.
    EXPECT_DOUBLE_EQ(b["disc"].get<double>(), 100);
    EXPECT_EQ(b["acct_id"], 501);
    EXPECT_EQ(b["online_pay"], 0);
    EXPECT_DOUBLE_EQ(b["deposit_amt"].get<double>(), 0);
    ASSERT_EQ(body["items"].size(), 2u);
    // The sign returns only in the body: 2 x 2.75 on the "f" line is sent as -2.000000 and -5.50.
    // Quantities go as text with six decimals and amounts with two.
    EXPECT_EQ(body["items"][1]["qty"], "-2.000000");
    EXPECT_EQ(body["items"][1]["amt"], "-5.50");
    EXPECT_EQ(body["items"][0]["qty"], "10.000000");
    // The cart keeps its positive lines.
    EXPECT_DOUBLE_EQ(e->products()[1].qty, 2);

    ASSERT_TRUE(testkit::waitUntil([&] { return closed.size() == 1; }));
    // A new bill closes the page without a result, whereas an update hands one back to the page
    // that opened it.
    EXPECT_FALSE(closed[0].has_value());
    // The demo shop is asked directly for its newest bill, to learn the id without relying on the
    // list under test.
    const int64_t newId = demo.answer(kPurList, Json{{"page_num", 1}, {"page_size", 1}})["data"]["list"][0]["id"].get<int64_t>();
    // Both conditions are needed: the id alone could already match while the detail is still
    // loading.
    ASSERT_TRUE(testkit::waitUntil([&] { return list->purDetail().base.id == newId && !list->detailLoading(); }));
    EXPECT_EQ(list->selectedIndex(), 0);
}

TEST_F(PurEditor, UpdateSendsItsOwnBillAndPopsWithAResult)
{
    const int64_t id = demo.answer(kPurList, Json{{"page_num", 1}, {"page_size", 1}})["data"]["list"][0]["id"].get<int64_t>();
    PurLogic *list = makePurList();
    openPurDetail(list, id);
    list->toModifyThisBill();
    // Opening a page is only recorded here, so the editor is built by hand from the arguments the
    // list sent. This checks the real handover between list and editor, not a bill made up for the
    // test.
    ASSERT_EQ(opened.size(), 1);
    PurEditLogic *e = makePurEditor(opened[0].arguments);
    EXPECT_EQ(e->operation, Operation::modify);
    e->changeItemQty(0, e->products()[0].qty + 1);
    e->saveBill();
    ASSERT_TRUE(waitCount(kPurUpdate, 1));
    const Json body = lastBody(kPurUpdate);
    const Json &b = body["base"];
    EXPECT_EQ(b["id"], id);
    EXPECT_EQ(b["code"], list->purDetail().base.code.toStdString());
    // The request for price-change information belongs to creating a bill and must not slip into
    // an update.
    EXPECT_FALSE(lastBody(kPurUpdate).contains("need_pur_prc_change_info"));
    EXPECT_DOUBLE_EQ(b["bill_pay_amt"].get<double>(), e->totalAmt());
    ASSERT_TRUE(testkit::waitUntil([&] { return closed.size() == 1; }));
    ASSERT_TRUE(closed[0].has_value());
    EXPECT_FALSE(closed[0]->isEmpty);
}

TEST_F(PurEditor, ASavePendingPostsNothingMore)
{
    // The delay keeps the first save unanswered while the second call comes in. The busy mark must
    // already be set when the first saveBill returns, or both calls would post.
    cloud.setDelay(kPurCreate, 400);
    PurEditLogic *e = purReadyEditor({purLine(3001, 1, 1)});
    e->saveBill();
    e->saveBill();
    EXPECT_TRUE(e->isSaving());
    ASSERT_TRUE(waitCount(kPurCreate, 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return closed.size() == 1; }));
    EXPECT_FALSE(e->isSaving());
    EXPECT_EQ(cloud.requestCount(kPurCreate), 1u);
}

TEST_F(PurEditor, FailedSaveKeepsTheLinesAndClearsTheBusyMark)
{
    cloud.setEnvelope(kPurCreate, Json{{"code", "B0001"}, {"msg", "保存失败了"}, {"data", nullptr}});
    PurEditLogic *e = purReadyEditor({purLine(3001, 1, 1), purLine(3002, 1, 1, "f")});
    // With this setting on, the return line raises no stock question, so the save gets as far as
    // the failing answer.
    billSetting(Json{{"enable_zero_sale", 1}});
    e->saveBill();
    ASSERT_TRUE(waitCount(kPurCreate, 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return !e->isSaving(); }));
    EXPECT_EQ(toast(), QStringLiteral("保存失败了"));
    EXPECT_TRUE(closed.isEmpty());
    // The return line went out as a negative quantity. After a failure the cart must still hold
    // the positive one, or a second try would flip the sign and book a purchase.
    EXPECT_DOUBLE_EQ(e->products()[1].qty, 1);
    EXPECT_DOUBLE_EQ(e->products()[1].amt, 1);
}

// A save the cloud stored but never answered: the lines stay, the clerk is told to look at the
// purchases, and the next save asks first; only a yes posts a second bill.
TEST_F(PurEditor, UnansweredSaveAsksBeforeASecondBill)
{
    // The demo shop does the work first and the answer is dropped afterwards, so the bill really
    // exists although the editor sees a failure.
    cloud.setHandler(kPurCreate, sandbox::faults::droppedAfterWork([this](const sandbox::RecordedRequest &r) {
        return demo.answer(kPurCreate, r.json());
    }));
    PurEditLogic *e = purReadyEditor({purLine(3001, 1, 1)});
    billSetting(Json{{"enable_zero_sale", 1}});
    answerConfirm = false;
    e->saveBill();
    ASSERT_TRUE(waitCount(kPurCreate, 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return !e->isSaving(); }));
    // The failure shows the net layer's own text; the open outcome waits for the next save.
    EXPECT_FALSE(toast().isEmpty());
    EXPECT_NE(toast(), QStringLiteral("未收到云端应答，进货单可能已保存，请先到「进货」中查看"));
    EXPECT_TRUE(e->mayBeSavedAlready());
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_EQ(e->products().size(), 1);
    // Earlier questions are dropped so that the size below counts only what the next save asks.
    // With the answer set to no, the short spin gives a wrongly sent post time to show up.
    confirms.clear();
    e->saveBill();
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount(kPurCreate), 1u);
    ASSERT_EQ(confirms.size(), 1);
    EXPECT_TRUE(confirms[0].startsWith(QStringLiteral("可能已保存|"))) << confirms[0].toStdString();
    cloud.clearBehaviours();
    demo.install(cloud);
    answerConfirm = true;
    e->saveBill();
    ASSERT_TRUE(testkit::waitUntil([&] { return closed.size() == 1; }));
    // The second post happens only after a yes, and its readable answer settles the outcome, so
    // the doubt mark goes off.
    EXPECT_EQ(cloud.requestCount(kPurCreate), 2u);
    EXPECT_FALSE(e->mayBeSavedAlready());
}

// A save the cloud stored and answered with a 200 whose body does not read (plain text, a page,
// nothing, JSON cut short): as unanswered, never a refusal. One bill, the clerk reads Chinese
// words, and the next save asks first.
TEST_F(PurEditor, StoredSaveWithAnAnswerThatDoesNotReadAsksBeforeASecondBill)
{
    const sandbox::faults::Garbled garbled[] = {sandbox::faults::Garbled::plainText, sandbox::faults::Garbled::html,
                                                sandbox::faults::Garbled::empty, sandbox::faults::Garbled::cutShort};
    billSetting(Json{{"enable_zero_sale", 1}});
    // Request counts run on through the loop, so the expected number is carried along. Each round
    // adds two posts, the garbled one and the confirmed one, which makes eight after four rounds.
    size_t posts = 0;
    for (const sandbox::faults::Garbled how : garbled) {
        SCOPED_TRACE(sandbox::faults::garbledName(how));
        LoadingManager::dismiss();
        closed.clear();
        confirms.clear();
        cloud.setHandler(kPurCreate, sandbox::faults::garbledAfterWork(
                                         [this](const sandbox::RecordedRequest &r) { return demo.answer(kPurCreate, r.json()); }, how));
        PurEditLogic *e = purReadyEditor({purLine(3001, 1, 1)});
        answerConfirm = false;
        e->saveBill();
        ASSERT_TRUE(waitCount(kPurCreate, ++posts));
        ASSERT_TRUE(testkit::waitUntil([&] { return !e->isSaving(); }));
        // All four kinds of unreadable answer give the same Chinese text, so no raw parser message
        // or page content reaches the clerk.
        EXPECT_EQ(toast(), QStringLiteral("数据解析错误 服务器的应答无法读取，可能已处理，请核对后再操作"));
        EXPECT_TRUE(e->mayBeSavedAlready());
        EXPECT_TRUE(closed.isEmpty());
        e->saveBill();
        testkit::spin(100);
        EXPECT_EQ(cloud.requestCount(kPurCreate), posts) << "asked, not sent";
        ASSERT_EQ(confirms.size(), 1);
        EXPECT_TRUE(confirms[0].startsWith(QStringLiteral("可能已保存|"))) << confirms[0].toStdString();
        // The clerk looked and posts again: a deliberate second bill, and the outcome decided.
        cloud.clearBehaviours();
        demo.install(cloud);
        answerConfirm = true;
        e->saveBill();
        ASSERT_TRUE(testkit::waitUntil([&] { return closed.size() == 1; }));
        EXPECT_EQ(cloud.requestCount(kPurCreate), ++posts);
        EXPECT_FALSE(e->mayBeSavedAlready());
    }
}

TEST_F(PurEditor, AcceptedSaveWithoutIdSaysSoAndStays)
{
    struct Row {
        const char *name;
        bool modify;
        std::string path;
    };
    billSetting(Json{{"enable_zero_sale", 1}}); // no stock question on the modified bill
    const Row rows[] = {{"modified bill", true, kPurUpdate}, {"new bill", false, kPurCreate}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        LoadingManager::dismiss();
        closed.clear();
        confirms.clear();
        // The envelope reports success but its data is an empty object, so there is no bill id to
        // go on with.
        cloud.setData(r.path, Json::object());
        PurEditLogic *e = r.modify ? makePurEditor(purModifyArguments(1, 1)) : purReadyEditor({purLine(3001, 1, 1)});
        // Making the editor comes before this count, and waiting for sent + 1 ties the wait to
        // this save alone.
        const size_t sent = cloud.requestCount(r.path);
        e->saveBill();
        ASSERT_TRUE(waitCount(r.path, sent + 1));
        ASSERT_TRUE(testkit::waitUntil([e] { return !e->isSaving(); }));
        EXPECT_EQ(toast(), QStringLiteral("修改后返回的单据id为空"));
        EXPECT_TRUE(closed.isEmpty());
        EXPECT_FALSE(e->products().isEmpty());
        // The cloud took the new bill: saving again first asks, and sends nothing meanwhile.
        EXPECT_EQ(e->mayBeSavedAlready(), !r.modify);
        // Only a new bill is in doubt, since posting it again could create a second one. An update
        // names its bill by id, so repeating it changes the same bill and needs no question.
        if (!r.modify) {
            answerConfirm = false;
            e->saveBill();
            ASSERT_EQ(confirms.size(), 1);
            EXPECT_TRUE(confirms[0].startsWith(QStringLiteral("可能已保存|"))) << confirms[0].toStdString();
            EXPECT_EQ(cloud.requestCount(r.path), sent + 1);
            answerConfirm = true;
        }
    }
}

TEST_F(PurEditor, WalkInSupplierOfAModifiedBillWarnsWhenTheTotalChanged)
{
    SendArguments a = purModifyArguments(1, 1);
    // The sent object is held by a shared pointer, so a copy is made, marked as a system supplier
    // and put back into the arguments before the editor reads them.
    auto send = std::make_shared<BillSendPop>(*a.paramsAs<BillSendPop>());
    send->object["base"]["is_sys_company"] = true;
    a.params = send;
    PurEditLogic *e = makePurEditor(a);
    // Index 1 is the purchase line: 6 x 4 = 24 less the return of 20 moves the total from 0 to 4,
    // and that change sets off the warning.
    e->changeItemQty(1, 6);
    billSetting(Json{{"enable_zero_sale", 1}});
    alertAnswer = 0;
    e->saveBill();
    ASSERT_EQ(stockAlerts.size(), 1);
    EXPECT_EQ(stockAlerts[0].title, QStringLiteral("Tessor温馨提醒"));
    EXPECT_EQ(stockAlerts[0].message, QStringLiteral("系统预置供应商需全额付款"));
    EXPECT_EQ(stockAlerts[0].buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("知道了")}));
    EXPECT_FALSE(e->isSaving());
    // The answer is the index of the button pressed: 0 cancelled above and sent nothing, while 1
    // goes on and pays the whole new total.
    alertAnswer = 1;
    e->saveBill();
    ASSERT_TRUE(waitCount(kPurUpdate, 1));
    EXPECT_DOUBLE_EQ(lastBody(kPurUpdate)["base"]["bill_pay_amt"].get<double>(), e->totalAmt());
}

TEST_F(PurEditor, SavingLeavesTheRightsToThePages)
{
    PurEditLogic *e = purReadyEditor({purLine(3001, 1, 1)});
    // The clerk is left with the right to see purchases only, and the controller still posts. A
    // page that offers saving therefore has to check the right itself, because nothing below it
    // will.
    asStockClerk({AuthNumber::purSee});
    e->saveBill();
    EXPECT_TRUE(waitCount(kPurCreate, 1));
}

TEST_F(PurEditor, UnitChoiceTakesThePriceAndCodeOfThatUnit)
{
    SaleItem l = purLine(3001, 2, 0.9);
    Unit bottle;
    bottle.name = QStringLiteral("瓶");
    bottle.unit_index = 0;
    Unit box;
    box.name = QStringLiteral("箱");
    box.unit_index = 1;
    // A box holds 24 bottles but has a price of its own, 20, which differs from 24 x 0.9 = 21.60.
    // That lets the test tell a looked-up price from a converted one.
    box.ratio_forward = 24;
    l.units = {bottle, box};
    PrcItem p0;
    p0.unit_index = 0;
    p0.code = QStringLiteral("6952601815900");
    p0.pur_prc = 0.9;
    PrcItem p1;
    p1.unit_index = 1;
    p1.code = QStringLiteral("6983016613188");
    p1.pur_prc = 20;
    l.prcs = {p0, p1};
    PurEditLogic *e = purReadyEditor({l});
    // The first argument is the line, the second the unit's index, which finds both the unit and
    // its price entry. The quantity stays 2 and now means boxes, so the bill becomes 2 x 20 = 40.
    e->changeUnit(0, 1);
    EXPECT_EQ(e->products()[0].unit_name, QStringLiteral("箱"));
    EXPECT_EQ(e->products()[0].bar_code, QStringLiteral("6983016613188"));
    EXPECT_DOUBLE_EQ(e->products()[0].prc, 20);
    EXPECT_DOUBLE_EQ(e->billAmount, 40);
}
