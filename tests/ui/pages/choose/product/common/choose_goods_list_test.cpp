// The goods list of the chooser against the sandbox: first page, paging to the end, search by name,
// pinyin initials and code, categories with sub-categories, stale and failed answers; the values the
// tiles show (price by level, stock in units) and what a tile tap does.
#include "../../chooser_fixture.h"

#include "storage/setting_storage.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/shared/func_setting_center.h"

#include <set>

namespace {

using namespace choosertest;

const std::string kGoodsListPath = "/v1/baseinfo/product/query/list";
const std::string kCategoryPath = "/v1/baseinfo/product/type/query/list";
const std::string kDetailPath = "/v1/baseinfo/product/query/detail";

// Drives one chooser at a time against the sandbox. A test calls open() first, since the other
// helpers work on the chooser it leaves in c, and pop-ups are recorded in lists instead of being
// shown.
class GoodsList : public ChooserFixture {
protected:
    ChooseProductLogic *c = nullptr;
    QList<ProductDetail> specOpened, weighOpened;

    void SetUp() override
    {
        ChooserFixture::SetUp();
        ChooseProductHelper::resetForTest();
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
    }
    void TearDown() override
    {
        ChooseProductHelper::resetForTest();
        ChooserFixture::TearDown();
    }
    // Waits until the chooser's page of goods has been answered.
    bool waitGoods(ChooseProductLogic *logic = nullptr)
    {
        ChooseProductLogic *l = logic ? logic : c;
        // The loading flag is also down before a request has started, so callers first wait for
        // the request to be counted and only then call this.
        const bool ok = testkit::waitUntil([l] { return !l->isLoadingProducts(); });
        // A short extra turn of the event loop lets work queued behind the answer finish before
        // the test looks.
        testkit::spin(10);
        return ok;
    }
    // A chooser as an editor makes it; its first appearance loads categories and the first page.
    ChooseProductLogic *open(BillType type)
    {
        c = ChooseProductHelper::putChooseProductLogic(type);
        // The pop-up callbacks are set before any tap, so each opening ends up in the lists the
        // tests read.
        c->openSpecPopup = [this](const ProductDetail &d) { specOpened << d; };
        c->openWeighPopup = [this](const ProductDetail &d, std::optional<int64_t>) { weighOpened << d; };
        EXPECT_TRUE(waitCount(kGoodsListPath, 1));
        EXPECT_TRUE(waitGoods());
        return c;
    }
    void reload()
    {
        // The count is taken before the refresh, so the wait below cannot be met by an earlier
        // request. A failed ASSERT in here leaves only this helper, and the test runs on.
        const size_t before = count(kGoodsListPath);
        c->onRefresh();
        ASSERT_TRUE(waitCount(kGoodsListPath, before + 1));
        ASSERT_TRUE(waitGoods());
    }
    // A set ignores order and repeats, which suits the search cases. Repeated rows are looked for
    // separately, by id, in the paging test.
    std::set<QString> names() const
    {
        std::set<QString> out;
        for (const ProductTransItem &r : c->products())
            out.insert(r.name);
        return out;
    }
    // Returns null when the goods are not on a loaded page. The pointer leads into the chooser's
    // list, so copy the row before a tap or reload that may replace it.
    const ProductTransItem *row(const char *name) const
    {
        for (const ProductTransItem &r : c->products())
            if (r.name == QString::fromUtf8(name))
                return &r;
        return nullptr;
    }
    // The cast is unchecked and relies on the chooser holding exactly this kind of controller.
    RefreshController *rc() const { return static_cast<RefreshController *>(c->refreshController.get()); }
};

TEST_F(GoodsList, FirstPageThenLoadMoreUntilTheEnd)
{
    open(BillType::sale);
    const Json body = cloud.lastRequest(kGoodsListPath)->json();
    EXPECT_EQ(body["page_num"], 1);
    EXPECT_EQ(body["page_size"], 30);
    EXPECT_EQ(body["need_prc"], true);
    EXPECT_EQ(body["need_stock"], true);
    EXPECT_EQ(body["need_product_bundle"], true);
    EXPECT_EQ(body["product_type_id"], 0);
    EXPECT_EQ(body["strcmp"], "");
    EXPECT_EQ(body["hide_no_stock"], false);
    EXPECT_EQ(c->products().size(), 30);
    // pageNum is the page to ask for next, not the one on show, so it reads 2 after the first
    // page.
    EXPECT_EQ(c->pageNum, 2);

    c->loadMore();
    ASSERT_TRUE(waitCount(kGoodsListPath, 2));
    ASSERT_TRUE(waitGoods());
    EXPECT_EQ(cloud.lastRequest(kGoodsListPath)->json()["page_num"], 2);
    // The second page brings the remaining 20, 30 + 20 = 50. Though it is shorter than 30, it is
    // not yet taken as the end.
    EXPECT_EQ(c->products().size(), 50);
    EXPECT_FALSE(rc()->isNoMoreData());

    // Everything is known to be loaded only on the load-more after the last page.
    c->loadMore();
    ASSERT_TRUE(waitCount(kGoodsListPath, 3));
    ASSERT_TRUE(waitGoods());
    EXPECT_EQ(c->products().size(), 50);
    // The empty third answer does not move the counter on: page 3 was asked for and page 3 is
    // still next.
    EXPECT_EQ(c->pageNum, 3);
    EXPECT_TRUE(rc()->isNoMoreData());
    // insert() reports false for an id seen before, so this catches pages that overlap.
    std::set<int64_t> ids;
    for (const ProductTransItem &r : c->products())
        EXPECT_TRUE(ids.insert(r.id).second) << r.id;

    // A refresh starts again at page 1 and forgets the end.
    reload();
    EXPECT_EQ(c->products().size(), 30);
    EXPECT_EQ(c->pageNum, 2);
    EXPECT_FALSE(rc()->isNoMoreData());
}

TEST_F(GoodsList, SearchesByNameInitialsAndCodeWithinTheCategory)
{
    open(BillType::sale);
    const struct {
        const char *text;
        int64_t category;
        std::set<QString> expected;
    } cases[] = {
        {"矿泉", 0, {"矿泉水"}},
        {"kqs", 0, {"矿泉水"}},
        {"KQS", 0, {"矿泉水"}},
        {"6952601815900", 0, {"矿泉水"}},
        {"6983016613188", 0, {"矿泉水"}}, // the box's code
        {"pg", 0, {"苹果"}},
        {"", 1041, {"苹果", "香蕉", "橙子"}},              // a sub-category
        {"xj", 1041, {"香蕉"}},
        {"kqs", 1041, {}},
        {"不存在的商品", 0, {}},
    };
    // The cases share one chooser, so both the text and the category are set every time and
    // nothing carries over from the case before.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.text);
        c->searchText = QString::fromUtf8(k.text);
        c->selectedCategoryId = k.category;
        reload();
        EXPECT_EQ(names(), k.expected);
        // The text is sent exactly as typed, capitals included. That "KQS" finds the same goods as
        // "kqs" is the cloud's doing.
        EXPECT_EQ(cloud.lastRequest(kGoodsListPath)->json()["strcmp"], k.text);
        // An empty first page marks the end at once, yet pageNum still moves to 2, unlike an empty
        // page further on.
        if (k.expected.empty()) {
            EXPECT_TRUE(rc()->isNoMoreData());
            EXPECT_EQ(c->pageNum, 2);
        }
    }
    // A parent category holds the goods of its sub-categories.
    c->searchText.clear();
    c->selectedCategoryId = 1004;
    reload();
    EXPECT_EQ(c->products().size(), 8);
}

TEST_F(GoodsList, CategoryTreeExpandsOneTopLevelEntryAndSelects)
{
    open(BillType::sale);
    // The chooser's own entry for all goods comes first, so more than one entry means the cloud's
    // categories have joined it.
    ASSERT_TRUE(testkit::waitUntil([&] { return c->categories().size() > 1; }));
    const QList<ICategoryPtr> cats = c->categories();
    EXPECT_EQ(cats.first(), c->allCategory);
    EXPECT_EQ(cats.first()->name, QStringLiteral("全部商品"));
    QStringList top;
    // These entries are kept through all steps below and their expanded state is read from them,
    // so a tap has to change the entries themselves and not rebuild the list.
    ICategoryPtr fresh, drinks;
    for (const ICategoryPtr &k : cats) {
        top << k->name;
        if (k->name == u"生鲜")
            fresh = k;
        if (k->name == u"饮料")
            drinks = k;
    }
    EXPECT_EQ(top, (QStringList{"全部商品", "未分类", "饮料", "零食", "日用品", "生鲜", "烟酒"}));
    ASSERT_TRUE(fresh && drinks);
    ASSERT_EQ(fresh->children.size(), 2);
    const ICategoryPtr fruit = fresh->children.first();
    EXPECT_EQ(fruit->name, QStringLiteral("水果"));
    EXPECT_EQ(fruit->parent, fresh.get());

    const struct {
        ICategoryPtr tap;
        bool freshOpen, drinksOpen;
        int64_t selected;
        // A top-level entry counts as selected only for its own id, and as sub-selected when the
        // chosen id is one of its children, as with 1041 under 1004.
        bool freshSelected, freshSubSelected;
    } steps[] = {
        {fresh, true, false, 1004, true, false},
        {fruit, true, false, 1041, false, true}, // a child never touches the expanded states
        {drinks, false, true, 1001, false, false},
        {drinks, false, false, 1001, false, false}, // tapped again: collapses, stays selected
        {fresh, true, false, 1004, true, false},
        {fresh, false, false, 1004, true, false},
    };
    // The steps build on each other: the same tap opens or closes an entry depending on what the
    // step before left.
    for (const auto &s : steps) {
        SCOPED_TRACE(s.tap->name.toStdString());
        const size_t before = count(kGoodsListPath);
        c->onCategoryTap(s.tap);
        ASSERT_TRUE(waitCount(kGoodsListPath, before + 1));
        ASSERT_TRUE(waitGoods());
        EXPECT_EQ(fresh->isExpanded, s.freshOpen);
        EXPECT_EQ(drinks->isExpanded, s.drinksOpen);
        EXPECT_EQ(c->selectedCategoryId(), s.selected);
        EXPECT_EQ(c->isCategorySelected(fresh), s.freshSelected);
        EXPECT_EQ(c->isSubCategorySelected(fresh), s.freshSubSelected);
        // Each tap asks the cloud again, even one that only collapses the entry, and the category
        // sent stays the selected one.
        EXPECT_EQ(cloud.lastRequest(kGoodsListPath)->json()["product_type_id"], s.selected);
    }
    // A pull reloads goods and categories.
    const size_t catsBefore = count(kCategoryPath);
    c->manualDragRefresh();
    EXPECT_TRUE(waitCount(kCategoryPath, catsBefore + 1));
}

TEST_F(GoodsList, OnlyTheNewestAnswerChangesTheList)
{
    open(BillType::sale);
    // Holds back the answer to the first refresh long enough for a second request to overtake it.
    cloud.setDelay(kGoodsListPath, 600);
    c->searchText = QStringLiteral("kqs");
    const size_t before = count(kGoodsListPath);
    c->onRefresh(true); // a refresh with the loading box, replaced by a search before it is answered
    ASSERT_TRUE(waitCount(kGoodsListPath, before + 1)); // at the cloud, waiting for its late answer
    const auto loadingUp = [] { return LoadingManager::currentBox() && LoadingManager::currentBox()->indicator; };
    EXPECT_TRUE(loadingUp());
    // Lifted only after the first request has been counted, so the delay falls on that one and the
    // search is answered at once.
    cloud.setDelay(kGoodsListPath, 0);
    c->searchText = QStringLiteral("pg");
    c->onRefresh();
    ASSERT_TRUE(waitCount(kGoodsListPath, before + 2));
    ASSERT_TRUE(testkit::waitUntil([&] { return names() == std::set<QString>{"苹果"}; }));
    EXPECT_FALSE(loadingUp()) << "the answer the list took ends the box the refresh put up";
    // Longer than the 600 ms delay, so the old answer has arrived by the time the list is checked
    // again.
    testkit::spin(900); // the late answer for "kqs" arrives and is dropped
    EXPECT_EQ(names(), std::set<QString>{"苹果"});
    // The dropped answer must not advance the paging either, or the next load-more would skip page
    // 2.
    EXPECT_EQ(c->pageNum, 2);
}

TEST_F(GoodsList, FailureAndNoNetworkKeepTheRows)
{
    open(BillType::sale);
    ASSERT_EQ(c->products().size(), 30);
    cloud.setEnvelope(kGoodsListPath, Json{{"code", "B0001"}, {"msg", "商品列表读取失败"}});
    const size_t before = count(kGoodsListPath);
    c->onRefresh();
    ASSERT_TRUE(waitCount(kGoodsListPath, before + 1));
    EXPECT_TRUE(waitToast(QStringLiteral("商品列表读取失败")));
    // The loading flag must come down after a failure too, otherwise the chooser would look busy
    // for good.
    EXPECT_TRUE(waitGoods());
    EXPECT_EQ(c->products().size(), 30);

    // From here on the chooser believes there is no network. The request count must stand still
    // while the old rows remain.
    online = false;
    c->searchText = QStringLiteral("kqs");
    c->onRefresh();
    testkit::spin(100);
    EXPECT_EQ(count(kGoodsListPath), before + 1); // nothing asked
    EXPECT_EQ(c->products().size(), 30);
    // Although nothing was sent, the pull header has to finish, or it would go on spinning.
    EXPECT_EQ(rc()->headerStatus(), RefreshStatus::completed);

    // The old rows stand while no page has been answered: a pull at their end asks nothing and the
    // footer does not keep spinning.
    ASSERT_EQ(c->pageNum, 1);
    rc()->setFooterStatus(LoadStatus::loading); // the list's pull at the end, as its view starts it
    c->loadMore();
    testkit::spin(50);
    EXPECT_EQ(count(kGoodsListPath), before + 1);
    // Only the spinning state is ruled out. Which resting state the footer takes is left open.
    EXPECT_NE(rc()->footerStatus(), LoadStatus::loading);
}

TEST_F(GoodsList, HidesSoldOutGoodsOnlyOnTheSaleChooser)
{
    const struct {
        BillType type;
        int setting;
        // The setting takes effect only together with the sale type. The other choosers send false
        // even with it switched on.
        bool hidden;
    } cases[] = {{BillType::sale, 1, true},  {BillType::sale, 0, false}, {BillType::pur, 1, false},
                 {BillType::pdd, 1, false},  {BillType::marketing, 1, false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(enumName(k.type).toStdString() + std::to_string(k.setting));
        SettingStorage::saveProductSetting(Json{{"hide_no_stock_product", k.setting}});
        // Built directly and not through the helper, since only the request body it would send is
        // of interest.
        ChooseProductLogic logic(k.type);
        EXPECT_EQ(logic.requestBody().toJson()["hide_no_stock"], k.hidden);
        EXPECT_EQ(logic.requestBody().page_size, 30);
    }
}

TEST_F(GoodsList, TileTapAddsMergesWeighsAndOpensAttributes)
{
    open(BillType::sale);
    c->searchText.clear();
    c->selectedCategoryId = 0;
    reload();
    const ProductTransItem *water = row("矿泉水");
    ASSERT_NE(water, nullptr);
    // Copied, because the list behind the pointer may be replaced while the test goes on using the
    // row.
    const ProductTransItem waterRow = *water;
    c->handleSelectProduct(waterRow.id, waterRow);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_EQ(c->selectedProducts().first().product_name, QStringLiteral("矿泉水"));
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().prc, 2.0);
    EXPECT_EQ(c->selectedProducts().first().unit_name, QStringLiteral("瓶"));
    EXPECT_TRUE(c->isExistProduct(waterRow));
    // The second tap raises the quantity of the existing line instead of adding another, so the
    // total becomes 2 * 2.0 = 4.0.
    c->handleSelectProduct(waterRow.id, waterRow);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, 2);
    EXPECT_DOUBLE_EQ(c->totalAmt(), 4.0);

    // Weighed goods go to the scale, not straight into the cart.
    c->selectedCategoryId = 1041;
    reload();
    const ProductTransItem apple = *row("苹果");
    c->handleSelectProduct(apple.id, apple);
    ASSERT_EQ(weighOpened.size(), 1);
    EXPECT_EQ(weighOpened.first().base.name, QStringLiteral("苹果"));
    EXPECT_EQ(c->selectedProducts().size(), 1);
    c->popupClosed();

    // Goods with attributes are fetched whole and open the attribute pop-up.
    ProductTransItem withSpec = waterRow;
    // Only the row claims to have attributes. The detail comes from the cloud and may describe
    // plain water, so the wait below accepts either the pop-up or a quantity above 2.
    withSpec.spec_num = 1;
    const size_t details = count(kDetailPath);
    c->handleSelectProduct(withSpec.id, withSpec);
    ASSERT_TRUE(waitCount(kDetailPath, details + 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return !specOpened.isEmpty() || c->selectedProducts().first().qty > 2; }));

    // A row of batch goods is added from the row; only the full detail refuses them.
    ProductTransItem batch = waterRow;
    // A different id keeps this row from merging into the water line, so its presence in the cart
    // proves that it was added.
    batch.id = 99;
    batch.use_batch = true;
    c->handleSelectProduct(batch.id, batch);
    EXPECT_EQ(toast(), QString());
    EXPECT_TRUE(c->isExistProduct(batch));

    // A detail the cloud refuses: its message, and nothing is added or opened.
    c->popupClosed();
    // Both lists are remembered here because earlier steps have already filled them. The refusal
    // is checked as no change, not as emptiness.
    const qsizetype opened = specOpened.size();
    const QList<SaleItem> before = c->selectedProducts();
    cloud.setEnvelope(kDetailPath, Json{{"code", "A0500"}, {"msg", "商品详情读取失败"}, {"data", nullptr}});
    c->handleSelectProduct(withSpec.id, withSpec);
    EXPECT_TRUE(waitToast(QStringLiteral("商品详情读取失败")));
    EXPECT_EQ(specOpened.size(), opened);
    EXPECT_EQ(c->selectedProducts().size(), before.size());
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, before.first().qty);
}

TEST_F(GoodsList, SearchThatFindsNothingCreatesTheProductIntoTheCart)
{
    open(BillType::pur);
    ProductDetail asked;
    std::function<void(int64_t)> answer;
    // Takes the place of the editor page: it keeps the goods it was asked to create and the
    // callback, which the test calls later as if the user had saved.
    c->openProductAddPage = [&](const ProductDetail &d, std::function<void(int64_t)> done) {
        asked = d;
        answer = std::move(done);
    };
    // A starting text that is not empty shows that the search bar was really cleared and not
    // merely left untouched.
    QString barText = QStringLiteral("unset");
    c->searchBarController.setText = [&](const QString &t) { barText = t; };
    c->searchText = QStringLiteral("新到的茶叶");
    reload();
    EXPECT_TRUE(c->products().isEmpty());
    c->searchProductNoResult();
    EXPECT_EQ(asked.base.name, QStringLiteral("新到的茶叶"));
    ASSERT_TRUE(answer);
    const size_t lists = count(kGoodsListPath);
    // The saved id belongs to goods the demo already has, so the cart shows the name from the
    // fetched detail and not the text typed into the search.
    answer(3003); // the editor saved it
    ASSERT_TRUE(waitCount(kDetailPath, 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return !c->selectedProducts().isEmpty(); }));
    EXPECT_EQ(c->selectedProducts().first().product_name, QStringLiteral("绿茶饮料"));
    EXPECT_TRUE(c->selectedProducts().first().is_new);
    EXPECT_TRUE(c->searchText.isEmpty());
    EXPECT_EQ(barText, QString());
    EXPECT_TRUE(waitCount(kGoodsListPath, lists + 1));
    // The reload runs with an empty search. With the old text still in place the list would be
    // empty again.
    EXPECT_EQ(cloud.lastRequest(kGoodsListPath)->json()["strcmp"], "");
}

// ---- values of the tiles, built in memory ----

Unit goodsListUnit(int64_t index, const char *name, double ratio)
{
    Unit u;
    u.unit_index = index;
    u.name = QString::fromUtf8(name);
    u.ratio_forward = ratio;
    return u;
}

// The choosers here are built directly inside the tests, so open() is not called and c stays null.
class TileValues : public GoodsList {};

TEST_F(TileValues, StockInUnits)
{
    const QList<Unit> boxOf12 = {goodsListUnit(0, "个", 1), goodsListUnit(1, "箱", 12)};
    // Each ratio counts units of the next smaller one: a 箱 is 4 盒 of 6, so 24 个. For 65 that gives
    // 2 * 24 = 48, then 2 * 6 = 12 of the remaining 17, and 5 are left.
    const QList<Unit> three = {goodsListUnit(0, "个", 1), goodsListUnit(1, "盒", 6), goodsListUnit(2, "箱", 4)};
    const QList<Unit> oneUnit = {goodsListUnit(0, "斤", 1)};
    const struct {
        // The unit to start from. Beginning at the 盒, 53 splits into 8 * 6 = 48 and 5, and the 箱
        // is not used.
        int64_t index;
        QList<Unit> units;
        // Fractions are cut off, not rounded: 3.456 shows as 3.45 and 3.999 as 3.99. When split
        // over units the rest is cut to a whole number, so 17.5 leaves 5.
        double qty;
        // When false, the bare number is shown without a unit name.
        bool showMain;
        const char *text;
    } cases[] = {
        {1, boxOf12, 17, true, "1箱5个"},   {1, boxOf12, 5, true, "0箱5个"},   {1, boxOf12, 27, true, "2箱3个"},
        {1, boxOf12, 24, true, "2箱0个"},   {1, boxOf12, 17.5, true, "1箱5个"}, {0, oneUnit, 2.5, true, "2.5斤"},
        {0, boxOf12, 17, false, "17"},      {0, {}, 3.456, true, "3.45"},       {0, boxOf12, 3.999, true, "3.99个"},
        {2, three, 65, true, "2箱2盒5个"},  {2, three, 53, true, "2箱0盒5个"},  {1, three, 53, true, "8盒5个"},     {0, oneUnit, 0, true, "0斤"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(ChooseProductLogic::getMultipleUnitStock(k.index, k.units, k.qty, k.showMain), QString::fromUtf8(k.text));
    }
}

TEST_F(TileValues, PriceByChooserAndCustomer)
{
    ProductTransItem r;
    r.id = 7;
    r.unit_list = {goodsListUnit(0, "个", 1), goodsListUnit(1, "箱", 12)};
    PrcItem small, box;
    small.unit_index = 0;
    small.custom_prc1 = 3;
    small.custom_prc2 = 0; // no member price
    small.pur_prc = 1.5;
    box.unit_index = 1;
    box.custom_prc1 = 30;
    box.custom_prc2 = 28;
    box.pur_prc = 16;
    r.prc_list = {small, box};
    Company member;
    member.id = 501;
    member.is_sys = 0;
    Company walkIn;
    walkIn.id = 1;
    walkIn.is_sys = 1;
    const struct {
        // Customer prices matter to the sale chooser alone. Purchase takes the box's 16, and the
        // remaining type shows the main unit's retail price.
        BillType type;
        std::optional<Company> customer;
        QList<PrcItem> rows;
        double price;
    } cases[] = {
        {BillType::sale, std::nullopt, {small, box}, 3},  // customer not loaded: walk-in price
        {BillType::sale, walkIn, {small, box}, 3},
        {BillType::sale, member, {small, box}, 3},        // member price 0 falls back to retail
        {BillType::sale, member, {box}, 0},               // no row for the main unit
        {BillType::pur, std::nullopt, {small, box}, 16},  // the largest unit's purchase price
        {BillType::pdd, std::nullopt, {small, box}, 3},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(enumName(k.type).toStdString());
        // A new chooser for each case, so the customer of one cannot affect the price of the next.
        ChooseProductLogic logic(k.type);
        if (k.customer)
            logic.toSelectCompany(*k.customer);
        ProductTransItem item = r;
        // Only the price rows are swapped and the units stay. That is how the main unit can exist
        // without a price, which gives 0.
        item.prc_list = k.rows;
        EXPECT_DOUBLE_EQ(logic.getProductCellPrice(item), k.price);
    }
    ChooseProductLogic sale(BillType::sale);
    sale.toSelectCompany(member);
    ProductTransItem withMember = r;
    withMember.prc_list.first().custom_prc2 = 2.6;
    EXPECT_DOUBLE_EQ(sale.getProductCellPrice(withMember), 2.6);
}

TEST_F(TileValues, SoldOutAndOtherActivities)
{
    SettingStorage::saveBillSetting(Json{{"enable_zero_sale", 0}});
    ProductTransItem empty;
    empty.id = 1;
    // A remainder this small counts as nothing in stock, so leftovers of floating-point arithmetic
    // do not keep goods on sale.
    empty.sum_stock = 0.00000001;
    ProductTransItem stocked;
    stocked.id = 2;
    stocked.sum_stock = 1;
    ChooseProductLogic sale(BillType::sale), pur(BillType::pur);
    EXPECT_TRUE(sale.isSoldOut(empty));
    EXPECT_FALSE(sale.isSoldOut(stocked));
    EXPECT_FALSE(pur.isSoldOut(empty));
    // The chooser already exists when the setting changes, so it has to read the setting at each
    // call and not keep a copy.
    SettingStorage::saveBillSetting(Json{{"enable_zero_sale", 1}});
    EXPECT_FALSE(sale.isSoldOut(empty));

    ChooseProductLogic marketing(BillType::marketing);
    ProductTransItem own = stocked, other = stocked, free = stocked;
    own.id = 10;
    other.id = 11;
    free.id = 12;
    MarketingProductDetail a;
    a.activity_id = 801;
    own.activity = a;
    other.activity = a;
    MarketingProductDetail none;
    free.activity = none; // an activity record without an id
    // Goods of the activity being edited. Rows 10 and 11 carry the same activity id, so this list
    // alone decides which of them is foreign.
    marketing.activityProductIds = {10};
    marketing.products.set({own, other, free});
    EXPECT_FALSE(marketing.isInOtherActivity(own));
    EXPECT_TRUE(marketing.isInOtherActivity(other));
    EXPECT_FALSE(marketing.isInOtherActivity(free));
    QList<int64_t> kept;
    for (const ProductTransItem &r : marketing.filterStopProducts())
        kept << r.id;
    EXPECT_EQ(kept, (QList<int64_t>{10, 12}));
    // The same three rows in the sale chooser: nothing is filtered out, as activities block goods
    // only for marketing.
    sale.products.set({own, other, free});
    EXPECT_EQ(sale.filterStopProducts().size(), 3);
    EXPECT_FALSE(sale.isInOtherActivity(other));

    // A marketing tap takes the row's highest prices, one line per product (the tile of goods in
    // another activity is covered, so its taps never reach the chooser).
    ProductTransItem tea = free;
    tea.name = QStringLiteral("乌龙茶");
    tea.max_custom_prc1 = 12;
    tea.max_custom_prc2 = 11;
    // Two codes in one string. The line must take it over whole and not pick one of them.
    tea.bar_code1 = QStringLiteral("6900000000012/6900000000013");
    marketing.handleSelectProduct(tea.id, tea);
    ASSERT_EQ(marketing.selectedProducts().size(), 1);
    const SaleItem &line = marketing.selectedProducts().first();
    EXPECT_EQ(line.product_id, tea.id);
    EXPECT_EQ(line.id, 0); // the tap names the goods only; the line has no id of its own
    EXPECT_DOUBLE_EQ(line.prc, 12);
    EXPECT_DOUBLE_EQ(line.custom_prc2, 11);
    // No single SKU is chosen by a tap, so this stays 0, where select-all writes the row's SKU.
    EXPECT_EQ(line.product_sku_id, 0);
    EXPECT_EQ(line.bar_code, QStringLiteral("6900000000012/6900000000013"));
    EXPECT_EQ(marketing.currentDidChooseIndex(), 0);
}

} // namespace
