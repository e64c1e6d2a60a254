// The goods chooser's registry, pricing, merging, caps, stock tip and totals, on goods built in memory.
#include "choose_fixture.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"

#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"

namespace {

using choosetest::goods;
using choosetest::member;

// Drives the goods chooser's logic directly on products built in memory and checks the cart it
// leaves behind. The tests take a chooser from ChooseProductHelper by bill type, add goods through
// _addNoSpecProduct or the parse methods, and read the selected lines, the toast or the callbacks.
// A chooser and its cart are shared for as long as the registry holds them, so the loops over rows
// reset the registry or set the list anew before each row. The chooser's flag, "z" or "f", is the
// direction a new line gets, and it also decides which lines the totals and the shown map count.
class GoodsChooser : public choosetest::ChooserStore {
protected:
    // Asking again for the same type hands back the registered chooser with its cart; after
    // DI::reset() the call makes a fresh one, which the row loops rely on.
    ChooseProductLogic *chooser(BillType t) { return ChooseProductHelper::putChooseProductLogic(t); }
};

// One SKU in two units. The static is shared between tests, so a test that needs a variant copies
// it before changing anything.
const ProductDetail &chooseWater()
{
    // Each unit row reads name, ratio, barcode, retail, member and purchase price. The fixture's
    // SKU id is the product id times ten, here 30010.
    static const ProductDetail d = goods(3001, "矿泉水", {{"瓶", 1, "6952601815900", 2, 1.8, 0.9}, {"箱", 24, "6983016613188", 42, 0, 20}});
    return d;
}

TEST_F(GoodsChooser, RegistryKeepsFirstChooserAndRoutesCallbacks)
{
    ChooseProductLogic *first = chooser(BillType::sale);
    // The line marks the instance: had the second request built a new chooser, the cart read
    // through it would be empty.
    first->_addNoSpecProduct(chooseWater(), 30010);
    EXPECT_EQ(chooser(BillType::sale), first);
    EXPECT_EQ(first->selectedProducts().size(), 1);
    EXPECT_EQ(ChooseProductHelper::_tags(), QSet<BillType>{BillType::sale});

    // A sale and its return share one callback slot in both directions, and so do a purchase and
    // its return. Stocktake and marketing deliver nothing on this route, even when a callback is
    // registered and sent under the same type.
    struct Row {
        BillType registerAs, sendAs;
        bool reaches;
    };
    const Row rows[] = {
        {BillType::sale, BillType::saleReturn, true}, {BillType::saleReturn, BillType::sale, true},
        {BillType::pur, BillType::purReturn, true},   {BillType::sale, BillType::pur, false},
        {BillType::pdd, BillType::pdd, false},        {BillType::marketing, BillType::marketing, false},
    };
    for (const Row &r : rows) {
        // Starts the row without the former callback, which holds a reference to a counter that
        // has gone out of scope.
        ChooseProductHelper::resetForTest();
        int calls = 0;
        ChooseProductHelper::acceptNormalProductsCallback(r.registerAs, [&](const QList<SaleItem> &, const SaleItem &) { ++calls; });
        ChooseProductHelper::sendNormalProductsCallback(r.sendAs, SaleItem{}, {});
        EXPECT_EQ(calls, r.reaches ? 1 : 0) << enumName(r.registerAs).toStdString() << "->" << enumName(r.sendAs).toStdString();
    }

    // Closing: its log and the tag go before the base close.
    ChooseProductHelper::putChooseProductLogic(BillType::pur);
    QStringList logs;
    // The switch is remembered here and restored after the close. The sink must come off as well,
    // because it writes into the local list.
    const bool console = MineLogUtil::consoleEnabled();
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&logs](const QString &l) { logs << l; });
    // Removing the instance runs its close while the sink still listens, so the log lines land in
    // the order they were written.
    DI::remove<ChooseProductLogic>(QStringLiteral("pur"), true);
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(console);
    EXPECT_FALSE(ChooseProductHelper::_tags().contains(BillType::pur));
    // Index of the first log holding the text, or -1. Since -1 is below every index, the order
    // check means something only after the ASSERT_GE has shown that the first text was found.
    const auto at = [&logs](const char *text) {
        for (int i = 0; i < logs.size(); ++i)
            if (logs.at(i).contains(QString::fromUtf8(text)))
                return i;
        return -1;
    };
    ASSERT_GE(at("调用了销毁"), 0) << logs.join(u'\n').toStdString();
    EXPECT_LT(at("调用了销毁"), at("super.onClose"));
}

TEST_F(GoodsChooser, NewLinePriceByChooserAndCustomer)
{
    // A member price of 0 counts as not set and gives way to retail 3.
    const ProductDetail noMemberPrice = goods(3002, "冰红茶", {{"瓶", 1, "690001", 3, 0, 1.5}});
    const ProductDetail zeroPur = goods(3003, "赠品", {{"个", 1, "690002", 1, 0.8, 0}});
    struct Row {
        const char *name;
        BillType type;
        std::optional<int64_t> isSys; // none: the placeholder customer (is_sys 0) still stands
        const ProductDetail *d;
        double want;
        // The level follows the chooser and customer, not the price found: it stays "2" where a
        // member's line falls back to retail.
        const char *level;
    };
    const Row rows[] = {
        {"member gets member price", BillType::sale, 0, &chooseWater(), 1.8, "2"},
        {"member price 0 falls back to retail", BillType::sale, 0, &noMemberPrice, 3, "2"},
        {"walk-in customer gets retail", BillType::sale, 1, &chooseWater(), 2, "1"},
        {"placeholder customer prices as a member", BillType::sale, std::nullopt, &chooseWater(), 1.8, "2"},
        {"stocktake uses retail", BillType::pdd, 0, &chooseWater(), 2, "1"},
        {"marketing uses retail", BillType::marketing, 0, &chooseWater(), 2, "1"},
    };
    for (const Row &r : rows) {
        // The chosen customer stays with the instance. Without the reset the row that sets no
        // customer would inherit the walk-in one of the row before and price at 2 instead of 1.8.
        DI::reset();
        ChooseProductLogic *c = chooser(r.type);
        if (r.isSys)
            c->toSelectCompany(member(*r.isSys));
        const SaleItem s = c->_createSaleItem(*r.d, r.d->base.id * 10, {});
        EXPECT_DOUBLE_EQ(s.prc, r.want) << r.name;
        EXPECT_DOUBLE_EQ(s.oprc, r.want) << r.name;
        EXPECT_EQ(c->priceLevelDigit, QString::fromUtf8(r.level)) << r.name;
    }
    DI::reset();
    ChooseProductLogic *pur = chooser(BillType::pur);
    const SaleItem box = pur->_createSaleItem(chooseWater(), 30010, {});
    EXPECT_EQ(box.unit_index, 1); // the purchase chooser enters in the last unit
    EXPECT_EQ(box.unit_name, QStringLiteral("箱"));
    EXPECT_DOUBLE_EQ(box.prc, 20);
    EXPECT_EQ(box.bar_code, QStringLiteral("6983016613188"));
    // A barcode beats the default of the last unit: this code belongs to the 瓶, index 0, so the
    // price is 0.9.
    const SaleItem piece = pur->_createSaleItem(chooseWater(), 30010, {.searchBarcode = QStringLiteral("6952601815900")});
    EXPECT_EQ(piece.unit_index, 0);
    EXPECT_DOUBLE_EQ(piece.prc, 0.9);
    // A purchase price of 0 stands, unlike a member price of 0: neither retail 1 nor member price
    // 0.8 takes its place.
    EXPECT_DOUBLE_EQ(pur->_createSaleItem(zeroPur, 30030, {}).prc, 0.0);
}

TEST_F(GoodsChooser, SameLineGrowsOtherwiseANewLine)
{
    // Two adds meet in one line only if product, SKU, direction, unit and price agree. Each row
    // changes at most one of these for the second add.
    struct Row {
        const char *name;
        QString secondFlag;
        std::optional<double> secondPrc;
        QString secondCode;
        qsizetype lines;
    };
    const Row rows[] = {
        {"same product twice", "z", std::nullopt, {}, 1},
        {"other direction", "f", std::nullopt, {}, 2},
        {"other price", "z", 2.5, {}, 2},
        {"price equal to the decimals", "z", 2.001, {}, 1},
        {"other unit by code", "z", std::nullopt, QStringLiteral("6983016613188"), 2},
    };
    for (const Row &r : rows) {
        DI::reset();
        ChooseProductLogic *c = chooser(BillType::sale);
        c->toSelectCompany(member(1)); // the walk-in customer: retail prices
        c->_addNoSpecProduct(chooseWater(), 30010);
        // The first line was added under the starting direction, which is "z", so only a row that
        // sets "f" differs here.
        c->flag = r.secondFlag;
        c->_addNoSpecProduct(chooseWater(), 30010, {.prc = r.secondPrc, .searchBarcode = r.secondCode});
        ASSERT_EQ(c->selectedProducts().size(), r.lines) << r.name;
        if (r.lines == 1) {
            EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, 2) << r.name;
        }
    }
    // The price enters the key with its decimals, which is why 2.001 and 2 meet at "2.00". An
    // absent part is written as null and so stays distinct from 0.
    EXPECT_EQ(ChooseProductLogic::installKey(7, 70, QStringLiteral("z"), 1, 2.0), QStringLiteral("7>>70>>z>>1>>2.00"));
    EXPECT_EQ(ChooseProductLogic::installKey(7, 70, std::nullopt, std::nullopt, std::nullopt), QStringLiteral("7>>70>>null>>null>>null"));
}

TEST_F(GoodsChooser, HundredLineCapBindsTheChoosersOwnAddsOnly)
{
    ChooseProductLogic *c = chooser(BillType::sale);
    // Ids 4000 to 4099 are separate products, so no add merges and the cart ends exactly at the
    // cap.
    for (int i = 0; i < ChooseProductLogic::kMaxSaleLines; ++i)
        c->_addNoSpecProduct(goods(4000 + i, "货", {{"个", 1, "", 1, 1, 1}}), (4000 + i) * 10);
    ASSERT_EQ(c->selectedProducts().size(), 100);
    c->_addNoSpecProduct(chooseWater(), 30010);
    EXPECT_EQ(c->selectedProducts().size(), 100);
    EXPECT_EQ(toastText(), QStringLiteral("最多添加100种商品"));

    // A line back from a pop-up is appended all the same.
    LoadingManager::dismiss();
    // _createSaleItem only builds a line; the cart changes when onPopupResult takes it.
    SaleItem fromPopup = c->_createSaleItem(chooseWater(), 30010, {});
    c->onPopupResult(fromPopup, Operation::add);
    EXPECT_EQ(c->selectedProducts().size(), 101);
    EXPECT_EQ(toastText(), QString());
    // Index 100 is the line just appended. Taking it out brings the cart back to the cap for the
    // growth checks.
    c->deleteProduct(100);

    c->_addNoSpecProduct(goods(4000, "货", {{"个", 1, "", 1, 1, 1}}), 40000); // grows, never refused
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, 2);
    // The copy keeps product, SKU, direction, unit and price, so the result finds its own line and
    // adds to it: 2 + 0.5 = 2.5.
    SaleItem again = c->selectedProducts().first();
    again.qty = 0.5;
    c->onPopupResult(again, Operation::add);
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, 2.5);
    EXPECT_EQ(c->selectedProducts().size(), 100);
}

TEST_F(GoodsChooser, StockTipInMainUnitRetestedAfterUnitSwitch)
{
    // Must be on before the first add, because the mark is only renewed while selling below zero
    // stock is forbidden.
    forbidZeroStockSale(true);
    // The stock of 30 counts 个, and a 箱 holds 12, so a quantity in boxes is multiplied by 12
    // before it is compared.
    const ProductDetail d = goods(3010, "饼干", {{"个", 1, "A1", 1, 1, 1}, {"箱", 12, "A2", 10, 10, 8}}, 30);
    ChooseProductLogic *c = chooser(BillType::sale);
    c->_addNoSpecProduct(d, 30100, {.qty = 2.0, .searchBarcode = QStringLiteral("A2")});
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_FALSE(c->selectedProducts().first().is_show_stock_tip); // 24 of 30
    c->changeQtyFromItem(0, 3);
    EXPECT_TRUE(c->selectedProducts().first().is_show_stock_tip); // 36 of 30
    SaleItem line = c->selectedProducts().first();
    line.unit_index = 0; // switched to pieces: 3 of 30
    // Works on the line it is given, here a copy. The cart's own line stays at 3 boxes with its
    // mark set, which the next step builds on.
    c->updateStockTip(line);
    EXPECT_FALSE(line.is_show_stock_tip);

    forbidZeroStockSale(false);
    c->changeQtyFromItem(0, 30);
    EXPECT_TRUE(c->selectedProducts().first().is_show_stock_tip); // sales below zero allowed: mark untouched
}

TEST_F(GoodsChooser, RefusalsAndKeptSkus)
{
    // One chooser serves all the parts below, so each part has to clear its line or pop-up before
    // the next begins.
    ChooseProductLogic *c = chooser(BillType::sale);
    ProductDetail batch = chooseWater();
    batch.base.use_shelf_life = true;
    c->parseProductDetails(batch);
    c->parseProductDetailsFromBarcode(QStringLiteral("6952601815999"), batch); // not a SKU's code
    EXPECT_TRUE(c->selectedProducts().isEmpty());
    EXPECT_EQ(toastText(), QStringLiteral("暂不支持批次保质期商品"));
    // A SKU's own code names the SKU: it is added as it is, in that SKU's unit.
    LoadingManager::dismiss();
    c->parseProductDetailsFromBarcode(QStringLiteral("6983016613188"), batch);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_EQ(c->selectedProducts().first().unit_name, QStringLiteral("箱"));
    EXPECT_EQ(toastText(), QString());
    // Quantity 0 removes the line, so the next part starts with an empty cart.
    c->changeQtyFromItem(0, 0);

    ProductDetail twoSkus = chooseWater();
    twoSkus.base.spec_num = 1;
    // The second unit row becomes a SKU of its own. The price list has to follow, or 30011 would
    // have no price row. Naming the SKU in the call spares the question about attributes that
    // spec_num 1 would raise.
    twoSkus.spec_unit_sku_list[1].product_sku_id = 30011;
    twoSkus.prc_list[1].product_sku_id = 30011;
    c->parseProductDetails(twoSkus, {.skuId = 30011});
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_EQ(c->selectedProducts().first().product_sku_id, 30011);

    ProductDetail weighed = goods(3036, "苹果", {{"斤", 1, "2031672326868", 6.8, 6.2, 4.2, true}});
    weighed.base.spec_num = 1;
    weighed.spec_unit_sku_list.push_back(weighed.spec_unit_sku_list.first());
    weighed.spec_unit_sku_list[1].product_sku_id = 30361;
    weighed.spec_unit_sku_list[1].code = QStringLiteral("2031672326875");
    std::optional<int64_t> weighSku;
    // Takes the place of the real pop-up and only records the SKU. Nothing closes by itself, so
    // isPopupShowing stays true until popupClosed() is called.
    c->openWeighPopup = [&](const ProductDetail &, std::optional<int64_t> sku) { weighSku = sku; };
    c->parseProductDetailsFromBarcode(QStringLiteral("2031672326875"), weighed);
    EXPECT_EQ(weighSku, 30361);
    EXPECT_TRUE(c->isPopupShowing);
    c->parseProductDetailsFromBarcode(QStringLiteral("2031672326868"), weighed); // one pop-up at a time
    // Had the second code got through, the hook would have recorded the first SKU, 30360.
    EXPECT_EQ(weighSku, 30361);
    c->popupClosed();

    // The cart still holds the line of SKU 30011, as the weighed goods never became a line.
    SaleItem zero = c->selectedProducts().first();
    zero.qty = 0;
    EXPECT_FALSE(c->checkProduct(zero));
    EXPECT_EQ(toastText(), QStringLiteral("数量必须大于0"));
}

TEST_F(GoodsChooser, StocktakeHoldsEachSkuOnce)
{
    ChooseProductLogic *c = chooser(BillType::pdd);
    int calls = 0;
    // Stocktake lines have a callback of their own, since the normal route delivers nothing for
    // this type.
    ChooseProductHelper::pddProductsCallback = [&](const QList<PddItem> &, const PddItem &) { ++calls; };
    c->_addNoSpecProduct(chooseWater(), 30010);
    c->_addNoSpecProduct(chooseWater(), 30010);
    ASSERT_EQ(c->selectedPddProducts().size(), 1);
    EXPECT_TRUE(c->selectedProducts().isEmpty());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(toastText(), QStringLiteral("该商品已加入列表，不能重复添加"));
    const PddItem &p = c->selectedPddProducts().first();
    // The counted quantity starts out equal to the stock on record, 100 for these goods.
    EXPECT_EQ(p.actual_qty, 100);
    EXPECT_EQ(p.current_qty, 100);
    EXPECT_FALSE(c->checkProduct(p));
}

TEST_F(GoodsChooser, EditsAndTotalsOfTheCurrentDirection)
{
    ChooseProductLogic *c = chooser(BillType::pur);
    bool purCostRight = true;
    // The hook reads the local variable each time it is asked, so changing purCostRight later
    // changes the answer at once.
    c->maySeePurchasePrice = [&] { return purCostRight; };
    QList<SaleItem> seen;
    SaleItem lastTouched;
    ChooseProductHelper::acceptNormalProductsCallback(BillType::pur, [&](const QList<SaleItem> &cart, const SaleItem &t) {
        seen = cart;
        lastTouched = t;
    });
    for (int i = 0; i < 3; ++i)
        c->_addNoSpecProduct(goods(5000 + i, "件", {{"个", 1, "", 1, 1, 1.111}}), (5000 + i) * 10, {.qty = 0.333});
    c->flag = QStringLiteral("f");
    c->_addNoSpecProduct(goods(6000, "退", {{"个", 1, "", 1, 1, 7}}), 60000, {.qty = 5.0});
    c->flag = QStringLiteral("z");
    // 3 × 0.333 is 0.999, which the quantity total rounds to 1.0, while the amount stays at
    // 1.109889. The return line of 5 × 7 counts in neither, its direction being "f".
    EXPECT_DOUBLE_EQ(c->totalSelectedQty(), 1.0);
    EXPECT_NEAR(c->totalAmt(), 3 * 0.333 * 1.111, 1e-12); // unrounded
    // The callback hands over the whole cart, both directions together: three lines of "z" and one
    // of "f".
    EXPECT_EQ(seen.size(), 4);

    // 0.333 × 2 is 0.666, and the amount is rounded to 0.67.
    c->changePrcFromItem(0, 2);
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().amt, 0.67);
    // Hidden purchase prices are only hidden on screen: an edit still reaches the line.
    purCostRight = false;
    c->changePrcFromItem(0, 9);
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().prc, 9);
    // An edited amount is divided back into the price: 9 / 0.333 = 27.027027. The price is not cut
    // to two decimals, as 27.03 would fail the tolerance.
    c->changeAmtFromItem(0, 9);
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().amt, 9);
    EXPECT_NEAR(c->selectedProducts().first().prc, 9 / 0.333, 1e-6);
    EXPECT_FALSE(c->canSeePurchasePrice());

    c->changeQtyFromItem(0, 0);
    EXPECT_EQ(c->selectedProducts().size(), 3);
    EXPECT_EQ(lastTouched.product_id, 0); // a removal hands a blank line
    // Clears the lines of the direction in force only, here the two "z" lines left.
    c->toClearProduct();
    ASSERT_EQ(c->selectedProducts().size(), 1); // the return line stays
    EXPECT_EQ(c->selectedProducts().first().flag, QStringLiteral("f"));
}

// Unticking a goods tile takes away the first line of that goods, the others stay, and the cart
// callback is not sent.
TEST_F(GoodsChooser, UntickingAGoodsTileRemovesItsFirstLine)
{
    ChooseProductLogic *c = chooser(BillType::pur);
    int callbacks = 0;
    ChooseProductHelper::acceptNormalProductsCallback(BillType::pur, [&](const QList<SaleItem> &, const SaleItem &) { ++callbacks; });
    const ProductDetail a = goods(5100, "甲", {{"个", 1, "", 1, 1, 2}});
    const ProductDetail b = goods(5200, "乙", {{"个", 1, "", 1, 1, 3}});
    // The SKU id is set by hand because 51, 52 and 61 are not SKUs of these goods; they only tell
    // the lines apart.
    const auto line = [&](const ProductDetail &d, int64_t sku, const char *flag) {
        SaleItem l = c->_createSaleItem(d, sku, {});
        l.product_sku_id = sku;
        l.flag = QString::fromLatin1(flag);
        return l;
    };
    // Writes each line as product/SKU/direction in cart order, so one comparison shows which line
    // went and that the rest kept their places.
    const auto cartKeys = [&] {
        QStringList out;
        for (const SaleItem &l : c->selectedProducts())
            out << QStringLiteral("%1/%2/%3").arg(l.product_id).arg(l.product_sku_id).arg(l.flag);
        return out;
    };
    struct Row {
        const char *name;
        const char *direction;
        int64_t goodsId;
        QStringList left;
    };
    const Row rows[] = {
        {"purchase: the first line only", "z", 5100, {"5100/52/z", "5100/51/f", "5200/61/z"}},
        {"whichever direction shows, the first line", "f", 5100, {"5100/52/z", "5100/51/f", "5200/61/z"}},
        {"goods not in the cart", "z", 9999, {"5100/51/z", "5100/52/z", "5100/51/f", "5200/61/z"}},
        {"goods with a line of the other direction only", "f", 5200, {"5100/51/z", "5100/52/z", "5100/51/f"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        c->selectedProducts.set({line(a, 51, "z"), line(a, 52, "z"), line(a, 51, "f"), line(b, 61, "z")});
        callbacks = 0;
        c->flag = QString::fromLatin1(r.direction);
        // Only the id is filled in, so the removal has nothing but the goods to go by, neither SKU
        // nor direction.
        ProductTransItem row;
        row.id = r.goodsId;
        c->deleteSpuProduct(row);
        EXPECT_EQ(cartKeys(), r.left);
        EXPECT_EQ(callbacks, 0);
    }
    // The map of the lines shown: by line id, the later line of an id winning, this direction only.
    c->selectedProducts.set({line(a, 51, "z"), line(a, 52, "z"), line(a, 51, "f"), line(b, 61, "z")});
    c->flag = QStringLiteral("z");
    // Four lines give two entries: the "f" line is left out, and SKUs 51 and 52 share the key
    // 5100, where 52 comes later.
    const QHash<int64_t, SaleItem> shown = c->selectedProductsMap();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.value(5100).product_sku_id, 52);
    EXPECT_EQ(shown.value(5200).product_sku_id, 61);
    c->flag = QStringLiteral("f");
    EXPECT_EQ(c->selectedProductsMap().keys(), QList<int64_t>{5100});
    c->flag = QStringLiteral("z");
}

// The chooser's AI scale settings, taken again, read the stored switch and unit and leave the
// list as it is, the mode showing or not: no recognition starts from them.
TEST_F(GoodsChooser, AiScaleSettingsAreReadAgainWithoutARecognition)
{
    ChooseProductLogic *c = chooser(BillType::sale);
    ChooseAiBalanceProductLogic *ai = c->chooseAiProductLogic;
    ASSERT_NE(ai, nullptr);
    // The flag plays two parts, the stored unit and the mode's showing, so 斤 is read with the mode
    // off and kg with it on.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        SettingStorage::saveAiFreshUnitKG(shown);
        // Cleared first, so a true value afterwards could only come from initAiBalance().
        ai->isAiRecognize = false;
        ai->isShowAiBalance = shown;
        c->initAiBalance();
        EXPECT_FALSE(ai->isAiRecognize);
        EXPECT_EQ(ai->unitLabel(), shown ? "kg" : "斤");
        EXPECT_EQ(toastText(), QString()); // a recognition without a recogniser would say so
    }
}

TEST_F(GoodsChooser, ConfirmWithoutAnActivityEditorStoresNothingAndCloses)
{
    ChooseProductLogic *c = chooser(BillType::marketing);
    const ProductDetail one = goods(7000, "活动货", {{"个", 1, "", 1, 1, 1}});
    // Set directly, because adding the same goods 1001 times would merge them into one line.
    c->selectedProducts.set(QList<SaleItem>(1001, c->_createSaleItem(one, 70000, {})));
    c->confirmedProducts.set({});
    EXPECT_TRUE(c->onSure());
    EXPECT_TRUE(c->confirmedProducts().isEmpty());
    EXPECT_EQ(toastText(), QString());
}

TEST_F(GoodsChooser, ActivityTakesGoodsWithAttributesByTheirFirstSku)
{
    ChooseProductLogic *c = chooser(BillType::marketing);
    bool popup = false;
    c->openSpecPopup = [&](const ProductDetail &) { popup = true; };
    ProductDetail withSpecs = chooseWater();
    withSpecs.base.spec_num = 1;
    c->parseProductDetails(withSpecs);
    // The second pass merges into the first line, hence one line with quantity 2.
    c->parseProductDetails(withSpecs);
    EXPECT_FALSE(popup);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_EQ(c->selectedProducts().first().product_sku_id, 30010);
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, 2);
    // The counter-check: the same product does open the pop-up in a sale, so the false above is
    // the marketing chooser's doing.
    chooser(BillType::sale)->openSpecPopup = [&](const ProductDetail &) { popup = true; };
    chooser(BillType::sale)->parseProductDetails(withSpecs);
    EXPECT_TRUE(popup);
}

TEST_F(GoodsChooser, PurchaseReturnHidesPurchasePriceToo)
{
    ChooseProductLogic *c = chooser(BillType::purReturn);
    // Set on this chooser alone; the sale chooser is another instance with its own answer.
    c->maySeePurchasePrice = [] { return false; };
    EXPECT_FALSE(c->canSeePurchasePrice());
    EXPECT_TRUE(chooser(BillType::sale)->canSeePurchasePrice());
}

} // namespace
