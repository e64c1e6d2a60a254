// The goods list controller against the sandbox's demo shop: the query body, paging to the end,
// conditions, the stale reply, the selection and every bulk action with its right and failure.
#include "product_tab_fixture.h"

#include "ui/component/button/i_custom_button.h"
#include "ui/pages/filter/common_filter_view.h"
#include "ui/pages/product/tab/hd/hd_product_list_dialogs.h"

#include "api_center/net/open_calls.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

using namespace producttabtest;

namespace {

QStringList listLogicKeys(const sandbox::Json &body)
{
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

FilterChecker listLogicTag(const char *tag)
{
    FilterChecker c;
    c.tag = QString::fromLatin1(tag);
    return c;
}

} // namespace

TEST_F(ProductTabFixture, FirstPageBodyHasTheListKeysInOrder)
{
    ProductListLogic *l = listLogic();
    ASSERT_EQ(l->products().size(), 10);
    const sandbox::Json body = lastBody(kTabGoodsList);
    EXPECT_EQ(listLogicKeys(body), (QStringList{"custom_attribute_list", "hide_no_stock", "hide_stop", "need_prc", "need_product_bundle",
                                                 "need_stock", "page_num", "page_size", "product_type_id", "strcmp", "sum_stock_house_id",
                                                 "need_activity", "need_spec_unit_sku_detail", "only_weight_unit", "plu_codes"}));
    EXPECT_EQ(body["hide_stop"], true);
    EXPECT_EQ(body["hide_no_stock"], false);
    EXPECT_EQ(body["need_product_bundle"], true);
    EXPECT_EQ(body["page_size"], 10);
    EXPECT_EQ(body["product_type_id"], 0);
    EXPECT_TRUE(body["only_weight_unit"].is_null());
    EXPECT_TRUE(body["plu_codes"].is_null());
    EXPECT_EQ(l->categoryName(), QStringLiteral("全部分类"));
    EXPECT_EQ(l->pageNum, 2);
}

// The goods page asks for a clean list as it is built, and its first frame comes late (a slow
// machine): the controller's ready event still finds the reset under way and asks nothing more.
TEST_F(ProductTabFixture, AResetHoldsOffTheReadyRefreshHoweverLateTheFirstFrame)
{
    const size_t before = count(kTabGoodsList);
    ProductListLogic *l = ProductListLogic::obtain();
    l->resetAndRefresh();
    QThread::msleep(300); // the event loop held
    // Once ready, whatever viewWillAppear asked for is on its way or answered.
    ASSERT_TRUE(testkit::waitUntil([l] { return l->isReady() && !l->isRefreshing() && HttpCalls::open() == 0; }));
    EXPECT_EQ(count(kTabGoodsList), before + 1);
}

TEST_F(ProductTabFixture, PagingTakesEveryGoodsThenStopsAtTheEnd)
{
    ProductListLogic *l = listLogic();
    for (int page = 2; page <= 5; ++page) {
        loadAndWait(l, true);
        EXPECT_EQ(lastBody(kTabGoodsList)["page_num"], page);
        EXPECT_EQ(l->products().size(), page * 10);
    }
    EXPECT_FALSE(noMore(l));
    loadAndWait(l, true);
    EXPECT_EQ(lastBody(kTabGoodsList)["page_num"], 6);
    EXPECT_TRUE(noMore(l));
    EXPECT_EQ(l->products().size(), 50);
    EXPECT_EQ(l->pageNum, 6);
    // A refresh starts again at page 1 and leaves the end state.
    loadAndWait(l, false);
    EXPECT_EQ(lastBody(kTabGoodsList)["page_num"], 1);
    EXPECT_EQ(l->products().size(), 10);
    EXPECT_FALSE(noMore(l));
}

TEST_F(ProductTabFixture, ConditionsReachTheBodyAndReload)
{
    ProductListLogic *l = listLogic();
    struct Step {
        const char *name;
        std::function<void()> change;
        const char *key;
        sandbox::Json expected;
    };
    const std::vector<Step> steps = {
        {"category", [&] { l->toChangeType(ICategory::create(1001, QStringLiteral("饮料"))); }, "product_type_id", 1001},
        {"hide stock", [&] { l->toggleHideStock(true); }, "hide_no_stock", true},
        {"show stopped", [&] { l->toggleHideStop(false); }, "hide_stop", false},
        {"scan", [&] { l->scanCodeCallBack(QStringLiteral("可乐")); }, "strcmp", "可乐"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        const size_t before = count(kTabGoodsList);
        s.change();
        ASSERT_TRUE(waitCount(kTabGoodsList, before + 1));
        EXPECT_EQ(lastBody(kTabGoodsList)[s.key], s.expected);
        EXPECT_EQ(lastBody(kTabGoodsList)["page_num"], 1);
    }
    waitIdle(l->refreshController());
    EXPECT_EQ(l->searchText(), QStringLiteral("可乐"));
    EXPECT_TRUE(names(l).contains(QStringLiteral("可乐")));
    // "全部类别" reads "全部".
    l->toChangeType(ICategory::create(0, QStringLiteral("全部类别"), 1));
    EXPECT_EQ(l->categoryName(), QStringLiteral("全部"));
}

TEST_F(ProductTabFixture, StockSortCyclesAscDescUnsorted)
{
    ProductListLogic *l = listLogic();
    const struct {
        std::optional<int> code;
        SortType type;
    } expected[] = {{4, SortType::asc}, {5, SortType::desc}, {std::nullopt, SortType::normal}};
    for (const auto &e : expected) {
        const size_t before = count(kTabGoodsList);
        l->currentListSortType.update([](ListSortType &s) { s.name = SortTypeName::productStock; });
        l->toChangeSortType();
        ASSERT_TRUE(waitCount(kTabGoodsList, before + 1));
        waitIdle(l->refreshController());
        const sandbox::Json body = lastBody(kTabGoodsList);
        EXPECT_EQ(l->currentListSortType().type, e.type);
        if (e.code)
            EXPECT_EQ(body["sorting_type"], *e.code);
        else
            EXPECT_FALSE(body.contains("sorting_type"));
    }
    // Stock up then down as the sandbox sorts them.
    l->currentListSortType = ListSortType{SortType::asc, SortTypeName::productStock};
    loadAndWait(l, false);
    ASSERT_GE(l->products().size(), 2);
    EXPECT_LE(l->products()[0].sum_stock, l->products()[1].sum_stock);
    l->currentListSortType = ListSortType{SortType::desc, SortTypeName::productStock};
    loadAndWait(l, false);
    EXPECT_GE(l->products()[0].sum_stock, l->products()[1].sum_stock);
    // The phone's creation-time choices: normal and desc newest first (2), asc oldest first (3).
    for (const auto &[type, code] : {std::pair{SortType::normal, 2}, std::pair{SortType::desc, 2}, std::pair{SortType::asc, 3}}) {
        l->currentListSortType = ListSortType{type, SortTypeName::productCreateTime};
        EXPECT_EQ(l->requestBody().toJson()["sorting_type"], code);
    }
}

TEST_F(ProductTabFixture, EmptyQueryEndsAtOnceWithPageTwo)
{
    ProductListLogic *l = listLogic();
    l->searchText = QStringLiteral("不存在的商品名");
    loadAndWait(l, false);
    EXPECT_TRUE(l->products().isEmpty());
    EXPECT_EQ(l->pageNum, 2);
    EXPECT_TRUE(noMore(l));
}

TEST_F(ProductTabFixture, OnlyTheLatestSearchIsShown)
{
    ProductListLogic *l = listLogic();
    // The first search's answer comes late; the second one's at once.
    cloud.setHandler(kTabGoodsList, [this](const sandbox::RecordedRequest &r) {
        const sandbox::Json body = r.json();
        if (body.value("strcmp", "") == "可乐")
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return demo.answer(kTabGoodsList, body);
    });
    l->scanCodeCallBack(QStringLiteral("可乐"));
    l->scanCodeCallBack(QStringLiteral("矿泉水"));
    ASSERT_TRUE(waitCount(kTabGoodsList, 3));
    testkit::spin(800);
    EXPECT_TRUE(names(l).contains(QStringLiteral("矿泉水")));
    EXPECT_FALSE(names(l).contains(QStringLiteral("可乐")));
    EXPECT_EQ(l->pageNum, 2);
}

// A search typed while the next page is still on its way: the footer ends at once, the late page
// joins nothing, and the new search pages on.
TEST_F(ProductTabFixture, ALoadMoreOvertakenByASearchEndsItsFooterAndPagingGoesOn)
{
    ProductListLogic *l = listLogic();
    auto *footer = dynamic_cast<RefreshController *>(l->refreshController().get());
    ASSERT_NE(footer, nullptr);
    // The second page answers late; the handler says when it has come in.
    auto lateIn = std::make_shared<std::atomic<bool>>(false);
    cloud.setHandler(kTabGoodsList, [this, lateIn](const sandbox::RecordedRequest &r) {
        const sandbox::Json body = r.json();
        if (body.value("page_num", 0) == 2 && body.value("strcmp", "").empty()) {
            *lateIn = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return demo.answer(kTabGoodsList, body);
    });
    // The list's footer is pulled, as the list view does it.
    QObject::connect(footer, &RefreshController::loadingRequested, l, [l] { l->loadMore(); });
    footer->requestLoading();
    ASSERT_TRUE(footer->isLoading());
    ASSERT_TRUE(testkit::waitUntil([&] { return lateIn->load(); }));
    l->scanCodeCallBack(QStringLiteral("矿泉水"));
    EXPECT_FALSE(footer->isLoading()) << "the footer waits for a page nobody will use";
    ASSERT_TRUE(testkit::waitUntil([&] { return !l->isRefreshing(); }));
    const QString found = names(l);
    EXPECT_TRUE(found.contains(QStringLiteral("矿泉水")));
    testkit::spin(700); // the late page comes in and is dropped
    EXPECT_EQ(names(l), found);
    EXPECT_EQ(l->pageNum, 2);
    EXPECT_FALSE(footer->isLoading());
    // The next pull loads the search's next page.
    const size_t before = count(kTabGoodsList);
    footer->requestLoading();
    ASSERT_TRUE(waitCount(kTabGoodsList, before + 1));
    EXPECT_EQ(lastBody(kTabGoodsList)["page_num"], 2);
    EXPECT_EQ(lastBody(kTabGoodsList)["strcmp"], "矿泉水");
    EXPECT_TRUE(waitIdle(l->refreshController()));
}

// What was to follow a reload (a delete's pruning of the selection) runs only after that reload, or
// a newer one, brought a page: never after a later unrelated one. A pull before any page is in ends.
TEST_F(ProductTabFixture, WhatFollowsAFailedReloadIsDropped)
{
    ProductListLogic *l = listLogic();
    auto *footer = dynamic_cast<RefreshController *>(l->refreshController().get());
    ASSERT_NE(footer, nullptr);
    const struct {
        const char *name;
        std::function<void()> breakIt, mend;
        bool sends;
    } cases[] = {
        {"refused", [&] { cloud.setEnvelope(kTabGoodsList, tabFail("查询太频繁")); },
         [&] { cloud.setHandler(kTabGoodsList, [this](const sandbox::RecordedRequest &r) { return demo.answer(kTabGoodsList, r.json()); }); },
         true},
        {"offline", [&] { online = false; }, [&] { online = true; }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int ran = 0;
        c.breakIt();
        const size_t before = count(kTabGoodsList);
        l->onRefresh([&ran] { ++ran; });
        if (c.sends) {
            ASSERT_TRUE(waitCount(kTabGoodsList, before + 1));
        }
        ASSERT_TRUE(testkit::waitUntil([&] { return !l->isRefreshing(); }));
        EXPECT_TRUE(waitIdle(l->refreshController()));
        EXPECT_EQ(l->pageNum, 1);
        // No page yet: a pull has nothing to ask for and ends at once.
        const size_t pulled = count(kTabGoodsList);
        footer->setFooterStatus(LoadStatus::loading);
        l->loadMore();
        EXPECT_FALSE(footer->isLoading());
        testkit::spin(50);
        EXPECT_EQ(count(kTabGoodsList), pulled);
        c.mend();
        loadAndWait(l, false);
        EXPECT_EQ(l->products().size(), 10);
        EXPECT_EQ(ran, 0);
        // A reload that lands runs what follows it once.
        l->onRefresh([&ran] { ++ran; });
        ASSERT_TRUE(testkit::waitUntil([&] { return ran == 1; }));
        testkit::spin(50);
        EXPECT_EQ(ran, 1);
    }
}

TEST_F(ProductTabFixture, OfflineRefreshSendsNothingAndKeepsRows)
{
    ProductListLogic *l = listLogic();
    online = false;
    const size_t before = count(kTabGoodsList);
    l->onRefresh();
    testkit::spin(100);
    EXPECT_EQ(count(kTabGoodsList), before);
    EXPECT_EQ(l->products().size(), 10);
    EXPECT_TRUE(waitIdle(l->refreshController()));
}

TEST_F(ProductTabFixture, FailedQueryShowsTheMessageAndKeepsRows)
{
    ProductListLogic *l = listLogic();
    cloud.setEnvelope(kTabGoodsList, tabFail("查询太频繁"));
    loadAndWait(l, false);
    EXPECT_TRUE(waitToast(QStringLiteral("查询太频繁")));
    EXPECT_EQ(l->products().size(), 10);
}

TEST_F(ProductTabFixture, SelectAllCoversTheLoadedPagesOnly)
{
    ProductListLogic *l = listLogic();
    loadAndWait(l, true);
    l->toggleAllProducts(true);
    EXPECT_EQ(l->selectedIds().size(), 20);
    loadAndWait(l, true);
    EXPECT_EQ(l->products().size(), 30);
    EXPECT_EQ(l->selectedIds().size(), 20);
    EXPECT_FALSE(l->isSelected(l->products()[25].id));
    const int64_t first = l->products()[0].id;
    l->toggleProductSelection(first);
    EXPECT_FALSE(l->isSelected(first));
    l->toggleProductSelection(first);
    EXPECT_EQ(l->selectedIds().last(), first);
    l->toggleAllProducts(false);
    EXPECT_TRUE(l->selectedIds().isEmpty());
}

TEST_F(ProductTabFixture, RowUnitFollowsTheChoiceOfMultiUnitRowsOnly)
{
    ProductListLogic *l = listLogic();
    int multi = -1, single = -1;
    for (int i = 0; i < l->products().size(); ++i) {
        if (l->products()[i].unit_list.size() > 1 && multi < 0)
            multi = i;
        if (l->products()[i].unit_list.size() == 1 && single < 0)
            single = i;
    }
    ASSERT_GE(multi, 0);
    ASSERT_GE(single, 0);
    EXPECT_EQ(l->getCurrentUnit(multi).unit_index, 0);
    l->chooseUnit(multi, 1);
    EXPECT_EQ(l->getCurrentUnit(multi).unit_index, 1);
    EXPECT_EQ(l->getCurrentUnit(single).unit_index, 0);
    const Unit past = l->getCurrentUnit(999);
    EXPECT_EQ(past.name, QString());
    EXPECT_EQ(past.ratio_forward, 1.0);
    // A refresh forgets the choices.
    loadAndWait(l, false);
    EXPECT_EQ(l->getCurrentUnit(multi).unit_index, 0);
}

TEST_F(ProductTabFixture, BulkActionsCheckNoRightThemselves)
{
    // The menu offers only what the staff member holds; what it hands on runs as asked.
    ProductListLogic *l = listLogic();
    l->toggleAllProducts(true);
    signIn(false, {38});
    const struct {
        const char *tag;
        std::function<void()> direct;
        std::string path;
    } rows[] = {
        {"category", [&] { l->chooseTargetCategory(ICategory::create(1002, QStringLiteral("零食"))), l->toMoveType(); }, kTabMoveById},
        {"setCode", [&] { l->batchCreateProductCode(l->selectedIds()); }, kTabGenCodeById},
        {"start", [&] { l->handleStartStop(); }, kTabRecoverById},
        {"delete", [&] { l->deleteProduct(); }, kTabDelete},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.tag);
        LoadingManager::dismiss();
        const size_t before = count(r.path);
        l->onHandleItem(listLogicTag(r.tag));
        settle();
        EXPECT_NE(toast(), QStringLiteral("管理员暂未分配权限"));
        r.direct();
        EXPECT_TRUE(waitCount(r.path, before + 1));
        for (int i = 0; i < 3 && (top<ICommonAlertView>() || top<HDMoveCategoryDialog>() || top<HDStartProductDialog>()); ++i)
            IRouter::pop(), settle();
        l->toggleAllProducts(true);
    }
    EXPECT_TRUE(ProductListLogic::bulkMenu().isEmpty());
    signIn(false, {38, 41});
    QStringList texts;
    for (const FilterChecker &c : ProductListLogic::bulkMenu())
        texts << c.text;
    EXPECT_EQ(texts, (QStringList{"生成条码", "移至分类"}));
}

TEST_F(ProductTabFixture, DeleteWithFailuresOpensTheResultAndPrunesTheSelection)
{
    ProductListLogic *l = listLogic();
    const int64_t a = l->products()[0].id, b = l->products()[1].id, c = l->products()[2].id;
    for (int64_t id : {a, b, c})
        l->toggleProductSelection(id);
    l->selectedIds.update([](QList<int64_t> &ids) { ids << 999999; }); // a goods not on the page
    cloud.setData(kTabDelete, sandbox::Json{{"success_count", 2}, {"failed_count", 1},
                                         {"failed_products", sandbox::Json::array({{{"name", "矿泉水"}, {"reason", "销售单XS001"}}})}});
    l->onHandleItem(listLogicTag("delete"));
    settle();
    auto *confirm = top<ICommonAlertView>();
    ASSERT_NE(confirm, nullptr);
    click(confirm->rightButton());
    ASSERT_TRUE(waitCount(kTabDelete, 1));
    EXPECT_EQ(lastBody(kTabDelete), (sandbox::Json{{"id_list", {a, b, c, 999999}}}));
    ASSERT_TRUE(testkit::waitUntil([&] { return top<HDFailedProductView>() != nullptr; }));
    HDFailedProductView *v = top<HDFailedProductView>();
    EXPECT_EQ(v->resultLabel()->text().remove(QRegularExpression(QStringLiteral("<[^>]*>"))),
              QStringLiteral("成功删除2个商品，1个商品删除失败"));
    EXPECT_EQ(v->lineTexts(), QStringList{QStringLiteral("1 矿泉水 销售单XS001")});
    ASSERT_TRUE(testkit::waitUntil([&] { return !l->selectedIds().contains(999999); }));
    EXPECT_EQ(l->selectedIds(), (QList<int64_t>{a, b, c}));
    click(v->okButton());
    EXPECT_EQ(top<HDFailedProductView>(), nullptr);

    // Nothing failed: the toast, and a delete without a selection asks for one.
    cloud.setData(kTabDelete, nullptr);
    l->deleteProduct();
    EXPECT_TRUE(waitToast(QStringLiteral("删除成功")));
    l->toggleAllProducts(false);
    l->onHandleItem(listLogicTag("delete"));
    EXPECT_EQ(toast(), QStringLiteral("请选择要删除的商品"));
    // A refused request shows the cloud's message.
    l->toggleProductSelection(a);
    cloud.setEnvelope(kTabDelete, tabFail("商品不存在"));
    l->deleteProduct();
    EXPECT_TRUE(waitToast(QStringLiteral("商品不存在")));
    EXPECT_EQ(l->selectedIds(), QList<int64_t>{a});
}

TEST_F(ProductTabFixture, DeletedGoodsLeaveTheSelectionWhenANewerReloadOvertakes)
{
    ProductListLogic *l = listLogic();
    const int64_t a = l->products()[0].id;
    l->toggleProductSelection(a);
    l->selectedIds.update([](QList<int64_t> &ids) { ids << 999999; }); // gone from the page after the delete
    // The reload the delete asks for answers late; a refresh started meanwhile answers first and wins.
    // The sandbox counts a request once answered: the handler itself says when the late one has come in.
    auto slowNext = std::make_shared<std::atomic<bool>>(false);
    auto lateIn = std::make_shared<std::atomic<bool>>(false);
    cloud.setHandler(kTabGoodsList, [this, slowNext, lateIn](const sandbox::RecordedRequest &r) {
        if (slowNext->exchange(false)) {
            *lateIn = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return demo.answer(kTabGoodsList, r.json());
    });
    cloud.setData(kTabDelete, sandbox::Json{{"success_count", 2}, {"failed_count", 0}});
    *slowNext = true;
    const size_t before = count(kTabGoodsList);
    l->deleteProduct();
    ASSERT_TRUE(waitCount(kTabDelete, 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return lateIn->load(); }));
    l->onRefresh();
    ASSERT_TRUE(waitCount(kTabGoodsList, before + 2));
    ASSERT_TRUE(testkit::waitUntil([&] { return !l->selectedIds().contains(999999); }));
    EXPECT_EQ(l->selectedIds(), QList<int64_t>{a});
    testkit::spin(700); // the late answer is dropped and runs nothing twice
    EXPECT_EQ(l->selectedIds(), QList<int64_t>{a});
}

TEST_F(ProductTabFixture, StartAndStopByIdsAndByCondition)
{
    ProductListLogic *l = listLogic();
    const int64_t a = l->products()[0].id, b = l->products()[1].id;
    struct Case {
        int status;
        int type;
        std::string path;
    };
    // Stopped by condition, every listed goods leaves the list (it hides stopped goods): the
    // stopped ones are shown before they are started by condition.
    for (const Case &k : {Case{2, 1, kTabStopById}, Case{1, 1, kTabRecoverById}, Case{2, 2, kTabStopByCondition}, Case{1, 2, kTabRecoverByCondition}}) {
        if (k.path == kTabRecoverByCondition) {
            const size_t pages = count(kTabGoodsList);
            l->toggleHideStop(false);
            ASSERT_TRUE(waitCount(kTabGoodsList, pages + 1));
            ASSERT_TRUE(testkit::waitUntil([&] { return !l->isRefreshing(); }));
        }
        SCOPED_TRACE(k.path);
        l->toggleAllProducts(false);
        l->toggleProductSelection(a);
        l->toggleProductSelection(b);
        l->onHandleItem(listLogicTag("start"));
        settle();
        ASSERT_NE(top<HDStartProductDialog>(), nullptr);
        EXPECT_EQ(l->startStopStatus().id, 1);
        FilterChecker status;
        status.id = k.status;
        status.text = k.status == 1 ? QStringLiteral("启用") : QStringLiteral("停用");
        l->startStopStatus = status;
        l->startStopType = k.type;
        const size_t before = count(k.path);
        l->handleStartStop();
        ASSERT_TRUE(waitCount(k.path, before + 1));
        const sandbox::Json body = lastBody(k.path);
        if (k.type == 1) {
            EXPECT_EQ(body, (sandbox::Json{{"id_list", {a, b}}}));
        } else {
            // The list's conditions, on one page that holds every match.
            EXPECT_EQ(body["page_num"], 1);
            EXPECT_GE(body["page_size"].get<int64_t>(), std::max<int64_t>(10, l->productTrans.total));
            EXPECT_EQ(body["hide_stop"], k.status == 2);
            EXPECT_EQ(body["product_type_id"], 0);
        }
        EXPECT_TRUE(waitToast(QStringLiteral("操作成功")));
        EXPECT_TRUE(l->selectedIds().isEmpty());
        ASSERT_TRUE(testkit::waitUntil([&] { return top<HDStartProductDialog>() == nullptr; }));
        // The list reloads after the change, back at its first page.
        ASSERT_TRUE(testkit::waitUntil([&] { return !l->isRefreshing(); }));
    }
    EXPECT_EQ(demo.goodsStatus(a), 1);
    // Without a selection in scope 1; a refusal keeps the dialog and shows the cloud's message.
    l->startStopType = 1;
    l->onHandleItem(listLogicTag("start"));
    settle();
    EXPECT_EQ(l->startStopType(), 1);
    l->handleStartStop();
    EXPECT_EQ(toast(), QStringLiteral("请选择要启用的商品"));
    l->toggleProductSelection(a);
    cloud.setEnvelope(kTabRecoverById, tabFail("商品状态已变化"));
    const size_t sent = count(kTabRecoverById);
    l->handleStartStop();
    ASSERT_TRUE(waitCount(kTabRecoverById, sent + 1));
    testkit::spin(100);
    EXPECT_FALSE(waitToast(QStringLiteral("商品状态已变化"), 50));
    EXPECT_NE(top<HDStartProductDialog>(), nullptr);
    EXPECT_EQ(l->selectedIds(), QList<int64_t>{a});
}

// Start and stop by condition change every goods that matches, counted at the cloud, also when
// the list has loaded more than one page of ten.
TEST_F(ProductTabFixture, StartAndStopByConditionChangeEveryMatch)
{
    ProductListLogic *l = listLogic();
    loadAndWait(l, true); // the next page to load is the third
    const auto statuses = [this] {
        std::map<int64_t, int64_t> out;
        const sandbox::Json all = demo.answer(kTabGoodsList, sandbox::Json{{"hide_stop", false}, {"page_size", 1000}});
        for (const sandbox::Json &row : all["data"]["list"])
            out[row["id"].get<int64_t>()] = row["status"].get<int64_t>();
        return out;
    };
    const auto withStatus = [](const std::map<int64_t, int64_t> &all, int64_t status) {
        return std::count_if(all.begin(), all.end(), [status](const auto &e) { return e.second == status; });
    };
    const std::map<int64_t, int64_t> before = statuses();
    const auto active = withStatus(before, 1);
    ASSERT_GT(active, 20) << "the demo shop needs more than two pages of goods";
    ASSERT_EQ(l->productTrans.total, active);
    struct Case {
        int status;
        std::string path;
        bool hideStop;
        int64_t left; // goods with the other status afterwards
    };
    for (const Case &k : {Case{2, kTabStopByCondition, true, 0}, Case{1, kTabRecoverByCondition, false, 0}}) {
        SCOPED_TRACE(k.path);
        if (l->isHideStop() != k.hideStop) {
            const size_t pages = count(kTabGoodsList);
            l->toggleHideStop(k.hideStop);
            ASSERT_TRUE(waitCount(kTabGoodsList, pages + 1));
            ASSERT_TRUE(testkit::waitUntil([&] { return !l->isRefreshing(); }));
        }
        l->onHandleItem(listLogicTag("start"));
        settle();
        ASSERT_NE(top<HDStartProductDialog>(), nullptr);
        FilterChecker status;
        status.id = k.status;
        status.text = k.status == 1 ? QStringLiteral("启用") : QStringLiteral("停用");
        l->startStopStatus = status;
        l->startStopType = 2;
        const size_t sent = count(k.path);
        l->handleStartStop();
        ASSERT_TRUE(waitCount(k.path, sent + 1));
        EXPECT_TRUE(waitToast(QStringLiteral("操作成功")));
        const std::map<int64_t, int64_t> after = statuses();
        EXPECT_EQ(withStatus(after, k.status == 1 ? 2 : 1), k.left);
        EXPECT_EQ(count(k.path), sent + 1);
        ASSERT_TRUE(testkit::waitUntil([&] { return !l->isRefreshing(); }));
    }
}

// A goods page that lands while the clerk's finger is on 确定 (a slow cloud, a slow till) does
// not swallow the tap: the stop goes, once. The press and the lift come through the window, as a
// screen's do, so the lift finds whatever the press went to.
TEST_F(ProductTabFixture, ASureTapWhileTheListReloadsStopsOnce)
{
    ProductListLogic *l = listLogic();
    const int64_t a = l->products()[0].id, b = l->products()[1].id;
    l->toggleAllProducts(false);
    l->toggleProductSelection(a);
    l->toggleProductSelection(b);
    l->onHandleItem(listLogicTag("start"));
    settle();
    auto *dialog = top<HDStartProductDialog>();
    ASSERT_NE(dialog, nullptr);
    FilterChecker stop;
    stop.id = 2;
    stop.text = QStringLiteral("停用");
    l->startStopStatus = stop;
    settle();
    ASSERT_TRUE(testkit::waitUntil([&] { return dialog->sureButton() && dialog->sureButton()->isVisible(); }));

    // A reload under way, its page held back by the cloud.
    cloud.setDelay(kTabGoodsList, 400);
    const size_t pages = count(kTabGoodsList);
    l->onRefresh();
    ASSERT_TRUE(waitCount(kTabGoodsList, pages + 1));
    const size_t before = count(kTabStopById);
    QWidget *sure = dialog->sureButton();
    QWindow *screen = sure->window()->windowHandle();
    ASSERT_NE(screen, nullptr);
    const QPoint at = sure->mapTo(sure->window(), sure->rect().center());
    QTest::mousePress(screen, Qt::LeftButton, {}, at);
    // The page lands with the finger still down.
    ASSERT_TRUE(testkit::waitUntil([&] { return !l->isRefreshing(); }, 5000));
    testkit::spin(50);
    QTest::mouseRelease(screen, Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitCount(kTabStopById, before + 1)) << "the tap was lost";
    EXPECT_EQ(lastBody(kTabStopById), (sandbox::Json{{"id_list", {a, b}}}));
    testkit::spin(300);
    EXPECT_EQ(count(kTabStopById), before + 1);
    cloud.setDelay(kTabGoodsList, 0);
}

// The cloud refuses a by-condition change when the conditions match no goods: nothing is said,
// the dialog stays open and the selection is kept.
TEST_F(ProductTabFixture, StartStopByConditionRefusedSaysNothing)
{
    ProductListLogic *l = listLogic();
    const int64_t a = l->products()[0].id;
    l->toggleProductSelection(a);
    l->searchText = QStringLiteral("不存在的商品名");
    loadAndWait(l, false);
    ASSERT_TRUE(l->products().isEmpty());
    struct Case {
        int status;
        std::string path;
    };
    for (const Case &k : {Case{2, kTabStopByCondition}, Case{1, kTabRecoverByCondition}}) {
        SCOPED_TRACE(k.path);
        l->onHandleItem(listLogicTag("start"));
        settle();
        ASSERT_NE(top<HDStartProductDialog>(), nullptr);
        FilterChecker status;
        status.id = k.status;
        status.text = k.status == 1 ? QStringLiteral("启用") : QStringLiteral("停用");
        l->startStopStatus = status;
        l->startStopType = 2;
        FrameworkHooks::callShowToast(QStringLiteral("-"));
        const size_t before = count(k.path);
        l->handleStartStop();
        ASSERT_TRUE(waitCount(k.path, before + 1));
        EXPECT_EQ(lastBody(k.path)["strcmp"], "不存在的商品名");
        testkit::spin(100);
        EXPECT_FALSE(waitToast(QStringLiteral("没有符合条件的商品"), 50));
        EXPECT_NE(top<HDStartProductDialog>(), nullptr);
        EXPECT_EQ(l->selectedIds(), QList<int64_t>{a});
        IRouter::pop();
        ASSERT_TRUE(testkit::waitUntil([&] { return top<HDStartProductDialog>() == nullptr; }));
    }
}

// A move or start/stop answered only after the clerk cancelled its dialog and opened another one:
// the success is told and the list reloads, but the dialog shown now stays open.
TEST_F(ProductTabFixture, ALateSuccessClosesOnlyItsOwnDialog)
{
    ProductListLogic *l = listLogic();
    const int64_t a = l->products()[0].id;
    struct Case {
        const char *tag;
        std::string path;
        QString told;
    };
    for (const Case &k : {Case{"category", kTabMoveById, QStringLiteral("移动分类成功")},
                          Case{"start", kTabRecoverById, QStringLiteral("操作成功")}}) {
        SCOPED_TRACE(k.tag);
        // The cloud holds its answer until the other dialog is up (released at the latest when the case ends).
        auto gate = std::make_shared<std::promise<void>>();
        std::shared_future<void> opened = gate->get_future().share();
        struct Release {
            std::shared_ptr<std::promise<void>> gate;
            bool done = false;
            void open()
            {
                if (!std::exchange(done, true))
                    gate->set_value();
            }
            ~Release() { open(); }
        } release{gate};
        cloud.setHandler(k.path, [this, path = k.path, opened](const sandbox::RecordedRequest &r) {
            opened.wait_for(std::chrono::seconds(20));
            return demo.answer(path, r.json());
        });
        l->toggleAllProducts(false);
        l->toggleProductSelection(a);
        l->onHandleItem(listLogicTag(k.tag));
        settle();
        auto *dialog = top<HDProductListDialogBase>();
        ASSERT_NE(dialog, nullptr);
        const size_t before = count(k.path);
        click(dialog->sureButton());
        // Only the request: its answer is held.
        ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(k.path) > before; }));
        click(dialog->cancelButton());
        ASSERT_TRUE(testkit::waitUntil([&] { return top<HDProductListDialogBase>() == nullptr; }));
        l->onHandleItem(listLogicTag("setCode"));
        settle();
        auto *other = top<HDProductSetCodeModeDialog>();
        ASSERT_NE(other, nullptr);
        const size_t lists = count(kTabGoodsList);
        release.open();
        EXPECT_TRUE(waitToast(k.told));
        ASSERT_TRUE(waitCount(kTabGoodsList, lists + 1));
        settle();
        EXPECT_EQ(top<HDProductSetCodeModeDialog>(), other);
        click(other->cancelButton());
        ASSERT_TRUE(testkit::waitUntil([&] { return top<HDProductListDialogBase>() == nullptr; }));
        ASSERT_TRUE(testkit::waitUntil([&] { return !l->isRefreshing(); }));
        cloud.clearBehaviours();
        demo.install(cloud);
    }
}

TEST_F(ProductTabFixture, MoveSendsTheCategoriesAsTheyStand)
{
    ProductListLogic *l = listLogic();
    const int64_t a = l->products()[0].id;
    l->onHandleItem(listLogicTag("category"));
    settle();
    ASSERT_NE(top<HDMoveCategoryDialog>(), nullptr);
    // Scope 1 without a selection; then without a target, which goes out as 0.
    l->toMoveType();
    EXPECT_EQ(toast(), QStringLiteral("请选择商品"));
    EXPECT_EQ(count(kTabMoveById), 0u);
    l->toggleProductSelection(a);
    cloud.setEnvelope(kTabMoveById, tabFail("分类不存在"));
    l->toMoveType();
    ASSERT_TRUE(waitCount(kTabMoveById, 1));
    EXPECT_EQ(lastBody(kTabMoveById), (sandbox::Json{{"target_type_id", 0}, {"id_list", {a}}}));
    EXPECT_TRUE(waitToast(QStringLiteral("移动分类失败")));
    EXPECT_NE(top<HDMoveCategoryDialog>(), nullptr);
    cloud.clearBehaviours();
    demo.install(cloud);
    l->chooseTargetCategory(ICategory::create(1002, QStringLiteral("零食")));
    l->toMoveType();
    ASSERT_TRUE(waitCount(kTabMoveById, 2));
    EXPECT_EQ(lastBody(kTabMoveById), (sandbox::Json{{"target_type_id", 1002}, {"id_list", {a}}}));
    EXPECT_TRUE(waitToast(QStringLiteral("移动分类成功")));
    ASSERT_TRUE(testkit::waitUntil([&] { return top<HDMoveCategoryDialog>() == nullptr; }));
    EXPECT_EQ(l->selectedIds(), QList<int64_t>{a});

    // By category: nothing chosen sends both as 0, chosen ones their ids.
    struct Case {
        int64_t current, target;
    };
    for (const Case &k : {Case{0, 0}, Case{1001, 1002}}) {
        SCOPED_TRACE(k.current);
        l->onHandleItem(listLogicTag("category"));
        settle();
        EXPECT_EQ(l->targetCategory()->id, 0);
        l->toChooseMoveType(2);
        if (k.current)
            l->chooseCurrentCategory(ICategory::create(k.current, QStringLiteral("饮料")));
        if (k.target)
            l->chooseTargetCategory(ICategory::create(k.target, QStringLiteral("零食")));
        const size_t before = count(kTabMoveByCondition);
        l->toMoveType();
        ASSERT_TRUE(waitCount(kTabMoveByCondition, before + 1));
        EXPECT_EQ(lastBody(kTabMoveByCondition), (sandbox::Json{{"hide_stop", false}, {"product_type_id", k.current}, {"target_type_id", k.target},
                                                             {"page_num", 1}, {"page_size", 99}}));
        ASSERT_TRUE(testkit::waitUntil([&] { return top<HDMoveCategoryDialog>() == nullptr; }));
        ASSERT_TRUE(testkit::waitUntil([&] { return !l->isRefreshing(); }));
    }
}

TEST_F(ProductTabFixture, BarcodeGenerationSendsTheIdsAndReloads)
{
    ProductListLogic *l = listLogic();
    l->batchCreateProductCode({});
    testkit::spin(50);
    EXPECT_EQ(count(kTabGenCodeById), 0u);
    const size_t lists = count(kTabGoodsList);
    l->batchCreateProductCode({3001, 3002});
    ASSERT_TRUE(waitCount(kTabGenCodeById, 1));
    EXPECT_EQ(lastBody(kTabGenCodeById), (sandbox::Json{{"id_list", {3001, 3002}}, {"need_gen_sku_code", true}}));
    EXPECT_TRUE(waitCount(kTabGoodsList, lists + 1));
    // A refusal ends the overlay and is only logged.
    cloud.setEnvelope(kTabGenCodeById, tabFail("生成失败"));
    l->batchCreateProductCode({3001});
    ASSERT_TRUE(waitCount(kTabGenCodeById, 2));
    EXPECT_TRUE(testkit::waitUntil([] { return !LoadingManager::currentBox(); }));
    EXPECT_FALSE(waitToast(QStringLiteral("生成失败"), 50));
}

TEST_F(ProductTabFixture, BatchPrintNeedsBarcodesOnTheSelectedRows)
{
    ProductListLogic *l = listLogic();
    l->batchPrintLabel();
    EXPECT_EQ(toast(), QStringLiteral("请选择要打印的商品"));
    l->products.update([](QList<ProductTransItem> &rows) {
        rows[0].bar_code.clear(), rows[0].bar_code1.clear(), rows[0].name = QStringLiteral("甲");
        rows[1].bar_code.clear(), rows[1].bar_code1.clear(), rows[1].name = QStringLiteral("乙");
    });
    for (int i = 0; i < 3; ++i)
        l->toggleProductSelection(l->products()[i].id);
    l->batchPrintLabel();
    EXPECT_EQ(toast(), QStringLiteral("请先添加【甲、乙】的条形码"));
    EXPECT_TRUE(previews.isEmpty());
    l->toggleAllProducts(false);
    l->toggleProductSelection(999999);
    l->toggleProductSelection(l->products()[3].id);
    l->toggleProductSelection(l->products()[2].id);
    l->batchPrintLabel();
    ASSERT_EQ(previews.size(), 1);
    // Loaded rows in row order; an id without a row is left out.
    ASSERT_EQ(previews[0].rows.size(), 2);
    EXPECT_EQ(previews[0].rows[0].id, l->products()[2].id);
}

TEST_F(ProductTabFixture, LabelItemJoinsTheSkuCodes)
{
    ProductDetail d;
    d.base.id = 7;
    d.base.name = QStringLiteral("T恤");
    SpecItem spec;
    spec.name = QStringLiteral("颜色");
    d.spec_list = {spec};
    for (const char *code : {"A1", "", "A3"}) {
        SpecUnitSkuItem s;
        s.code = QString::fromLatin1(code);
        d.spec_unit_sku_list << s;
    }
    PrcItem p;
    p.custom_prc1 = 59;
    d.prc_list = {p};
    Unit u;
    u.name = QStringLiteral("件");
    d.unit_list = {u};
    const ProductTransItem item = ProductListLogic::labelItemOf(d);
    EXPECT_EQ(item.bar_code1, QStringLiteral("A1/A3"));
    EXPECT_EQ(item.min_custom_prc1, 59);
    EXPECT_EQ(item.min_custom_prc2, 0);
    EXPECT_EQ(item.unit_name, QStringLiteral("件"));
}

TEST_F(ProductTabFixture, FilterSheetOpensOnTheListFlagsAndSetsThem)
{
    ProductListLogic *l = listLogic();
    l->toggleHideStop(false);
    waitIdle(l->refreshController());
    l->filterLogic->hideStopProduct = true;
    l->goToFilterPage();
    settle();
    auto *sheet = top<CommonFilterView>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->workingCopy()->hideStopProduct());
    EXPECT_FALSE(sheet->workingCopy()->hideNoStockProduct());
    // The sheet's choice, confirmed.
    sheet->workingCopy()->hideNoStockProduct = true;
    const size_t before = cloud.requestsTo(kTabGoodsList).size();
    sheet->tapSure();
    // A reload asked before the sheet may reach the cloud after the sheet's own (each on a
    // connection of its own): what counts is that a reload asked after the tap carries the choice.
    sandbox::Json chosen;
    ASSERT_TRUE(testkit::waitUntil([&] {
        const auto asked = cloud.requestsTo(kTabGoodsList);
        for (size_t i = before; i < asked.size(); ++i)
            if (const sandbox::Json b = asked[i].json(); b["hide_no_stock"] == true) {
                chosen = b;
                return true;
            }
        return false;
    }));
    EXPECT_TRUE(l->isHideNoStock());
    EXPECT_FALSE(l->isHideStop());
    EXPECT_EQ(chosen["hide_stop"], false);
}
