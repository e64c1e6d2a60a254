// Goods that arrive in numbers: created by name into the system category, recognised lists added
// in order against the sandbox cloud, and the marketing chooser's select-all.
#include "../../../../mainstay/frame_fixture.h"
#include "choose_fixture.h"

#include "ui/pages/choose/product/common/choose_product_logic.h"

namespace {

using frametest::FrameFixture;

const std::string kBatchCreatePath = "/v1/baseinfo/product/create";
const std::string kBatchDetailPath = "/v1/baseinfo/product/query/detail";
const std::string kBatchTypesPath = "/v1/baseinfo/product/type/query/list";
const std::string kBatchListPath = "/v1/baseinfo/product/query/list";

// Creation always answers with id 880003, and the detail handler knows the same id, so a test can
// follow new goods from the create request through the detail query into the cart. Both answers
// can be replaced by a single test, as the refusal test does.
class ChooseBatch : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        signIn(true);
        // Two price decimals matter to the creation test below: the purchase price goes in as
        // 5.678 and is expected in the create body as 5.68.
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
        ChooseProductHelper::resetForTest();
        // The cloud's creation answers with one known id, whatever the demo would number it.
        cloud.setData("/v1/baseinfo/product/create", Json{{"id", 880003}});
        // The created goods answer as the demo's water under the new id.
        cloud.setHandler(kBatchDetailPath, [this](const sandbox::RecordedRequest &req) {
            const Json body = Json::parse(req.body, nullptr, false);
            Json d = demo.answer("/v1/baseinfo/product/query/by/code", Json{{"code", "6952601815900"}});
            // Any other id gets the water unchanged. For 880003 only the id and the name are
            // swapped, so units, codes and prices of the created goods are still those of the
            // water.
            if (body.value("id", int64_t(0)) == 880003) {
                d["data"]["base"]["id"] = 880003;
                d["data"]["base"]["name"] = "苹果";
            }
            return d;
        });
    }
    void TearDown() override
    {
        // The helper is reached through static calls and shared by all tests of the program, so it
        // is reset at both ends and nothing leaks into the next test.
        ChooseProductHelper::resetForTest();
        FrameFixture::TearDown();
    }
    ChooseProductLogic *chooser(BillType type)
    {
        ChooseProductLogic *c = ChooseProductHelper::putChooseProductLogic(type);
        // The right to add goods is granted by default. A test that needs it refused replaces this
        // callback after calling chooser().
        c->mayAddGoods = [] { return true; };
        return c;
    }
    Json lastCreateBody() const
    {
        // Gives the body of the latest creation, or a null Json when none was sent. Parsing runs
        // without exceptions, so a malformed body yields a discarded value instead of a throw.
        const auto r = cloud.lastRequest(kBatchCreatePath);
        return r ? Json::parse(r->body, nullptr, false) : Json();
    }
    static QString toast()
    {
        const auto &box = LoadingManager::currentBox();
        // With no box on screen the text is empty, so comparing with an empty string also means
        // that no message was shown.
        return box ? box->text : QString();
    }
    ProductDetail water()
    {
        return ProductDetail::fromJson(demo.answer("/v1/baseinfo/product/query/by/code", Json{{"code", "6952601815900"}})["data"]);
    }
};

TEST_F(ChooseBatch, NewGoodsByNameGoToTheSystemCategoryAndIntoTheCart)
{
    struct Row {
        const char *name;
        BillType type;
        bool categoriesLoaded;
        // Both rows pass in 5.678. The purchase bill sends it rounded as the purchase price, while
        // the sale bill sends 0 there, since its price is not what the goods were bought for.
        double purPrice; // what the create body carries
        double qty;      // handed on as it came, none included
    };
    const Row rows[] = {
        {"purchase, categories loaded later, no quantity recognised", BillType::pur, false, 5.68, 0},
        {"sale, categories already loaded", BillType::sale, true, 0.0, 2},
    };
    for (const Row &r : rows) {
        ChooseProductHelper::resetForTest();
        ChooseProductLogic *c = chooser(r.type);
        if (r.categoriesLoaded) {
            c->_loadCategories();
            // Waits for a system category with a real id. Without this the creation could start
            // while the categories are still on their way, and the row would test the same path as
            // the first one.
            ASSERT_TRUE(testkit::waitUntil([c] { return c->_isSysCategory()->id != 0; })) << r.name;
        }
        const size_t typeLoads = count(kBatchTypesPath);
        int ok = 0, failed = 0;
        c->addNewProductByName([&failed](const QString &) { ++failed; }, [&ok](const ProductDetail &) { ++ok; },
                               QStringLiteral("苹果"), QStringLiteral("瓶"), 5.678, r.qty);
        // Either callback ends the wait, so a failed creation shows up as ok being 0 at the next
        // check and not as a timeout.
        ASSERT_TRUE(testkit::waitUntil([&] { return ok + failed > 0; })) << r.name;
        EXPECT_EQ(ok, 1) << r.name;
        if (!r.categoriesLoaded) {
            EXPECT_GT(count(kBatchTypesPath), typeLoads) << r.name; // the system category came with them
        }
        const Json body = lastCreateBody();
        EXPECT_EQ(body["base"]["name"], "苹果") << r.name;
        // The same category id is expected in both rows, whether the categories were there
        // beforehand or had to be fetched by the creation.
        EXPECT_EQ(body["base"]["product_type_id"], 1000) << r.name;
        EXPECT_EQ(body["unit_list"][0]["name"], "瓶") << r.name;
        EXPECT_DOUBLE_EQ(body["prc_list"][0]["pur_prc"].get<double>(), r.purPrice) << r.name;
        // This has to be an ASSERT, because first() below must not be called on an empty list.
        ASSERT_EQ(c->selectedProducts().size(), 1) << r.name;
        EXPECT_EQ(c->selectedProducts().first().product_id, 880003) << r.name;
        // In the purchase row the quantity stays 0. A missing quantity is not raised to 1 on the
        // way into the cart.
        EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, r.qty) << r.name;
        EXPECT_TRUE(c->selectedProducts().first().is_new) << r.name;
    }
}

TEST_F(ChooseBatch, RefusedCreationReportsTheMessageOnce)
{
    ChooseProductLogic *c = chooser(BillType::sale);
    // Replaces the whole envelope, code and message included, where setData in SetUp supplies only
    // the data part of the answer.
    cloud.setEnvelope(kBatchCreatePath, Json{{"code", "A0500"}, {"msg", "商品分类不存在"}, {"data", nullptr}});
    QStringList failures;
    int ok = 0;
    c->addNewProductByName([&failures](const QString &m) { failures << m; }, [&ok](const ProductDetail &) { ++ok; },
                           QStringLiteral("苹果"), QString(), 1, 1);
    ASSERT_TRUE(testkit::waitUntil([&] { return !failures.isEmpty(); }));
    // The wait above ends with the first message. The extra pause gives a second report time to
    // arrive, otherwise the check for exactly one would pass too early.
    testkit::spin(50);
    EXPECT_EQ(failures, QStringList{QStringLiteral("商品分类不存在")});
    EXPECT_EQ(ok, 0);
    // The message has to reach both the caller's callback and the toast.
    EXPECT_EQ(toast(), QStringLiteral("商品分类不存在"));
    EXPECT_TRUE(c->selectedProducts().isEmpty());
}

TEST_F(ChooseBatch, RecognisedGoodsAreAddedInOrderThenTheListReloads)
{
    struct Row {
        const char *name;
        bool mayAdd;
        int lines;
    };
    const Row rows[] = {{"with the add right", true, 2}, {"without it the new one is skipped", false, 1}};
    for (const Row &r : rows) {
        ChooseProductHelper::resetForTest();
        // Takes down a box left by the previous row, so the text checked further down can only
        // come from this one.
        LoadingManager::dismiss();
        ChooseProductLogic *c = chooser(BillType::sale);
        c->toClearProduct(); // the chooser lives on between rows
        // The callback keeps a reference into rows. That array lives until the end of the test, so
        // the empty batch after the loop can still call it.
        c->mayAddGoods = [&r] { return r.mayAdd; };
        BatchIProductItem fresh;
        fresh.name = QStringLiteral("苹果");
        fresh.unitName = QStringLiteral("瓶");
        fresh.qty = 2;
        fresh.isNew = true;
        BatchIProductItem known;
        // Known goods are told by the product detail they carry, new ones by isNew. The third item
        // has neither.
        known.productDetail = water();
        known.qty = 3;
        known.prc = 1.5;
        BatchIProductItem empty; // neither new nor known: skipped
        // The map form the recognition pages hand over.
        const QList<BatchIProductItem> items{BatchIProductItem::fromJson(fresh.toJson()),
                                             BatchIProductItem::fromJson(known.toJson()), empty};
        testkit::spin(50); // what clearing the cart asked for has landed
        // Counted just before the batch, because clearing the cart may have sent requests of its
        // own that must not be taken for the batch's.
        const size_t creates = count(kBatchCreatePath), lists = count(kBatchListPath);
        c->batchAddProduct(items);
        // The wait accepts at least the wanted number of lines. The exact size is checked after
        // the pause, which catches a line too many.
        ASSERT_TRUE(testkit::waitUntil([&] { return c->selectedProducts().size() >= r.lines; })) << r.name;
        ASSERT_TRUE(testkit::waitUntil([&] { return count(kBatchListPath) > lists; })) << r.name;
        testkit::spin(30);
        EXPECT_EQ(count(kBatchCreatePath) - creates, r.mayAdd ? 1u : 0u) << r.name;
        ASSERT_EQ(c->selectedProducts().size(), r.lines) << r.name;
        if (r.mayAdd)
            EXPECT_EQ(c->selectedProducts().first().product_id, 880003) << r.name; // the new one first
        else
            EXPECT_EQ(toast(), QStringLiteral("没有新增商品权限")) << r.name;
        // The water is last in both rows: second after the created goods, or alone when the new
        // item was skipped.
        const SaleItem &w = c->selectedProducts().last();
        EXPECT_EQ(w.product_name, QStringLiteral("矿泉水")) << r.name;
        EXPECT_DOUBLE_EQ(w.qty, 3) << r.name;
    }
    // An empty list reloads nothing.
    const size_t lists = count(kBatchListPath);
    ChooseProductHelper::findChooseProductLogic(BillType::sale)->batchAddProduct({});
    // There is no event to wait for when nothing should happen, so a fixed pause gives an unwanted
    // reload time to be counted.
    testkit::spin(50);
    EXPECT_EQ(count(kBatchListPath), lists);
}

TEST_F(ChooseBatch, FailedCategoriesLeaveTheListAloneAndTheBatchGoesOn)
{
    // Categories not loaded yet: the new goods wait for them. When they fail, the new goods are
    // not created, the list keeps its (empty) categories and the next goods still go in.
    ChooseProductLogic *c = chooser(BillType::sale);
    // Set before the batch starts, so that the category load the new goods wait for is one that
    // fails.
    cloud.setEnvelope(kBatchTypesPath, Json{{"code", "A0500"}, {"msg", "分类读取失败"}, {"data", nullptr}});
    BatchIProductItem fresh;
    fresh.name = QStringLiteral("苹果");
    fresh.isNew = true;
    fresh.qty = 1;
    BatchIProductItem known;
    known.productDetail = water();
    known.qty = 3;
    const size_t creates = count(kBatchCreatePath), lists = count(kBatchListPath);
    // The new goods stand first on purpose: the water can get into the cart only if the batch
    // carries on after their failure.
    c->batchAddProduct({fresh, known});
    ASSERT_TRUE(testkit::waitUntil([&] { return count(kBatchListPath) > lists; }));
    // The list's answer lands after the sandbox counted the request.
    ASSERT_TRUE(testkit::waitUntil([&] { return !c->selectedProducts().isEmpty(); }));
    testkit::spin(30);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_EQ(c->selectedProducts().first().product_name, QStringLiteral("矿泉水"));
    EXPECT_EQ(count(kBatchCreatePath), creates);
    EXPECT_TRUE(c->categories().isEmpty());
}

TEST_F(ChooseBatch, RecognisedGoodsEnterInTheUnitTheyWereReadIn)
{
    struct Row {
        const char *name;
        // The unit the recognition read, or none. When it is missing or not among the goods'
        // units, the line keeps the unit the purchase bill picks, here index 1.
        std::optional<int64_t> unitIndex;
        int64_t shownIndex;
        const char *unit;
    };
    // The water: 瓶, and 箱 of 24; a purchase bill enters goods in their largest unit by itself.
    const Row rows[] = {
        {"read in bottles", 0, 0, "瓶"},
        {"read in cases", 1, 1, "箱"},
        {"no unit named", std::nullopt, 1, "箱"},
        {"a unit the goods lacks", 5, 1, "箱"},
    };
    for (const Row &r : rows) {
        ChooseProductHelper::resetForTest();
        ChooseProductLogic *c = chooser(BillType::pur);
        c->toClearProduct();
        BatchIProductItem known;
        known.productDetail = water();
        // The number 24 is also the size of a case, so a conversion would show: 24 read in cases
        // must stay 24 and not become 1.
        known.qty = 24;
        known.prc = 0.9;
        known.unitIndex = r.unitIndex;
        c->batchAddProduct({known});
        ASSERT_TRUE(testkit::waitUntil([c] { return c->selectedProducts().size() == 1; })) << r.name;
        const SaleItem &line = c->selectedProducts().first();
        EXPECT_EQ(line.unit_index, r.shownIndex) << r.name;
        EXPECT_EQ(line.unit_name, QString::fromUtf8(r.unit)) << r.name;
        EXPECT_DOUBLE_EQ(line.qty, 24) << r.name;
        // The price is taken as read for whichever unit the line ends up in. For the case it stays
        // 0.9 and is not multiplied by 24.
        EXPECT_DOUBLE_EQ(line.prc, 0.9) << r.name;
        testkit::spin(30); // the reload the batch asked for lands
    }
}

TEST_F(ChooseBatch, AutomaticCreationOfAScannedCodeUsesTheSystemCategory)
{
    ChooseProductLogic *c = chooser(BillType::sale);
    // Switches on creation from the bill, so that scanning a code the demo does not know leads to
    // a create request.
    SettingStorage::saveBillSetting(Json{{"create_product_with_bill", 1}});
    c->_loadCategories();
    // The system category must be known before the scan, since the create body is checked for its
    // id.
    ASSERT_TRUE(testkit::waitUntil([c] { return c->_isSysCategory()->id != 0; }));
    c->queryProductDetailFromBarcode(QStringLiteral("6928804011142"));
    ASSERT_TRUE(testkit::waitUntil([this] { return count(kBatchCreatePath) == 1; }));
    EXPECT_EQ(lastCreateBody()["base"]["product_type_id"], 1000);
}

// ---- select-all of the marketing chooser (no cloud) ----

class ChooseSelectAll : public choosetest::ChooserStore {
protected:
    static ProductTransItem row(int64_t id, bool otherActivity = false)
    {
        ProductTransItem r;
        r.id = id;
        r.name = QStringLiteral("商品%1").arg(id);
        // SKU ids are ten times the goods id, so the line of goods 2 must show SKU 20 and a mix-up
        // of the two ids is noticed.
        r.product_sku_ids = {id * 10};
        r.sku_number = QStringLiteral("SKU%1").arg(id);
        r.product_type = 2;
        r.unit_name = QStringLiteral("瓶");
        r.max_custom_prc1 = 3;
        r.sum_stock = 7;
        // The activity id is arbitrary. The test names no goods as belonging to the edited
        // activity, so a row with any activity counts as taken by another one.
        if (otherActivity) {
            MarketingProductDetail a;
            a.activity_id = 900;
            r.activity = a;
        }
        return r;
    }
};

TEST_F(ChooseSelectAll, SelectsTheListedGoodsCapsAtAThousandAndDeselectsOnlyThem)
{
    ChooseProductLogic *c = ChooseProductHelper::putChooseProductLogic(BillType::marketing);
    EXPECT_FALSE(c->isAllSelected()); // empty list
    c->products = QList<ProductTransItem>{row(1), row(2), row(3, true)};
    // A tap leaves the SKU at 0 while select-all fills in the row's SKU, so the two can be
    // recognised as the same goods only by the product id.
    c->handleSelectProduct(1, c->products().first()); // a tapped tile (SKU 0)
    SaleItem elsewhere;
    elsewhere.id = elsewhere.product_id = 99;
    // Goods 99 is not among the listed rows. It shows that select-all and its reversal leave lines
    // from elsewhere alone.
    c->selectedProducts.update([&](QList<SaleItem> &cart) { cart.push_back(elsewhere); });
    EXPECT_FALSE(c->isAllSelected());

    // The tapped tile's line stands for goods 1: select-all adds no second line of it, which would
    // put the goods twice into the activity.
    c->toggleAllProducts(true);
    ASSERT_EQ(c->selectedProducts().size(), 3); // tapped 1, other 99, added 2; 3 is in another activity
    // Goods 3 is missing from the cart, yet everything counts as selected: rows of another
    // activity cannot be chosen and are left out of the question.
    EXPECT_TRUE(c->isAllSelected());
    const SaleItem &added = c->selectedProducts().last();
    EXPECT_EQ(added.product_id, 2);
    EXPECT_EQ(added.product_sku_id, 20);
    EXPECT_DOUBLE_EQ(added.prc, 3);
    EXPECT_DOUBLE_EQ(added.cur_stock, 7);
    EXPECT_DOUBLE_EQ(added.qty, 0);
    EXPECT_EQ(added.sku_number, QStringLiteral("SKU2"));
    EXPECT_EQ(added.product_type, 2);
    EXPECT_EQ(added.unit_name, QStringLiteral("瓶"));
    EXPECT_EQ(added.unit_index, 0);

    // Removes goods 1 and 2, the tapped line included, because both are in the list.
    c->toggleAllProducts(false);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_EQ(c->selectedProducts().first().product_id, 99);

    QList<ProductTransItem> many;
    // Goods 99 is already in the cart and also among these rows, so 1000 others remain to be
    // added. With the existing line that makes 1001, one above the cap; with 1000 rows the limit
    // would not be hit.
    for (int64_t i = 1; i <= 1001; ++i)
        many << row(i);
    c->products = many;
    c->toggleAllProducts(true);
    EXPECT_EQ(c->selectedProducts().size(), 1000);
    EXPECT_EQ(toastText(), QStringLiteral("最多选择1000个商品"));
    EXPECT_EQ(c->selectedProducts().first().product_id, 99); // the first 1000 stay
}

} // namespace
