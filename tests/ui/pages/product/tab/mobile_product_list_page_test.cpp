// The phone goods list's category panel by route, with the real list controller: the tree's rows,
// opening and closing parents, the check mark and what a choice does to the list.
#include "product_tab_fixture.h"

#include "common/style/i_colors.h"
#include "ui/component/bar/i_filter_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/pages/filter/common_filter_view.h"
#include "ui/pages/product/bulk_operation/mobile_choose_category_drop_view.h"
#include "ui/pages/product/tab/mobile/mobile_product_list_page.h"

using namespace producttabtest;

namespace {

MobileCategoryCell *phoneListCell(const QList<MobileCategoryCell *> &cells, int64_t id)
{
    for (MobileCategoryCell *c : cells)
        if (c->category()->id == id)
            return c;
    return nullptr;
}

} // namespace

class MobileProductListTest : public ProductTabFixture {
protected:
    MobileProductListPage *page = nullptr;

    void openPhoneList()
    {
        signIn(false, {38});
        const size_t before = count(kTabGoodsList);
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_list")));
        settle();
        ASSERT_TRUE(waitCount(kTabGoodsList, before + 1));
        page = top<MobileProductListPage>();
        ASSERT_NE(page, nullptr);
        waitIdle(page->logic()->refreshController());
        settle();
    }
    MobileChooseCategoryDropView *openPanel()
    {
        page->tapFilter(QStringLiteral("type"));
        settle();
        auto *drop = top<MobileChooseCategoryDropView>();
        if (drop)
            testkit::waitUntil([&] { return drop->isLoaded(); });
        settle();
        return drop;
    }
    QString typeItem() const { return page->filterBar()->filters().first().name; }
};

TEST_F(MobileProductListTest, CategoryPanelShowsTheTreeAndChoosesLeavesOnly)
{
    ASSERT_NO_FATAL_FAILURE(openPhoneList());
    EXPECT_EQ(typeItem(), QStringLiteral("全部分类"));
    MobileChooseCategoryDropView *drop = openPanel();
    ASSERT_NE(drop, nullptr);
    QList<MobileCategoryCell *> cells = drop->cells();
    ASSERT_GE(cells.size(), 7);
    // The whole-tree entry first, with the system mark; the list's id 0 carries the check.
    EXPECT_EQ(cells[0]->nameText(), QStringLiteral("全部类别（系统默认）"));
    EXPECT_TRUE(cells[0]->showsCheck());
    EXPECT_EQ(cells[0]->nameColor(), IColors::c_main_default());
    EXPECT_EQ(cells[0]->indent(), 30);
    MobileCategoryCell *fresh = phoneListCell(cells, 1004);
    MobileCategoryCell *drinks = phoneListCell(cells, 1001);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(drinks, nullptr);
    EXPECT_FALSE(drinks->showsCheck());
    EXPECT_EQ(drinks->nameColor(), IColors::c_text_black());
    EXPECT_TRUE(fresh->isParent());
    EXPECT_TRUE(fresh->hasDivider());
    EXPECT_FALSE(fresh->iconRect().isEmpty());
    EXPECT_TRUE(drinks->iconRect().isEmpty());

    // A parent's tap opens it (its arrow turns) and chooses nothing; again closes it.
    const size_t lists = count(kTabGoodsList);
    fresh->tapRow();
    settle();
    EXPECT_TRUE(fresh->isExpanded());
    ASSERT_TRUE(testkit::waitUntil([&] { return fresh->iconTurn() == 1.0; }));
    QList<MobileCategoryCell *> kids = fresh->childCells();
    ASSERT_EQ(kids.size(), 2);
    EXPECT_EQ(kids[0]->depth(), 1);
    EXPECT_EQ(kids[0]->indent(), 50);
    EXPECT_TRUE(kids[0]->hasDivider());
    EXPECT_EQ(top<MobileChooseCategoryDropView>(), drop);
    fresh->tapRow();
    settle();
    EXPECT_FALSE(fresh->isExpanded());
    EXPECT_TRUE(fresh->childCells().isEmpty());
    ASSERT_TRUE(testkit::waitUntil([&] { return fresh->iconTurn() == 0.0; }));
    testkit::spin(50);
    EXPECT_EQ(count(kTabGoodsList), lists);

    // A leaf two levels in: the list loads that category and the item shows its name.
    fresh->tapRow();
    settle();
    kids = fresh->childCells();
    ASSERT_EQ(kids.size(), 2);
    shootSizes(QStringLiteral("product_mobile_category_panel"));
    kids[0]->tapRow();
    ASSERT_TRUE(waitCount(kTabGoodsList, lists + 1));
    EXPECT_EQ(lastBody(kTabGoodsList)["product_type_id"], 1041);
    ASSERT_TRUE(testkit::waitUntil([&] { return top<MobileChooseCategoryDropView>() == nullptr; }));
    EXPECT_EQ(typeItem(), QStringLiteral("水果"));

    // Reopened, every row starts collapsed; the chosen leaf shows its check once its parent opens.
    drop = openPanel();
    ASSERT_NE(drop, nullptr);
    fresh = phoneListCell(drop->cells(), 1004);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isExpanded());
    EXPECT_FALSE(drop->cells()[0]->showsCheck());
    fresh->tapRow();
    settle();
    kids = fresh->childCells();
    ASSERT_EQ(kids.size(), 2);
    EXPECT_TRUE(kids[0]->showsCheck());
    EXPECT_EQ(kids[0]->nameColor(), IColors::c_main_default());
    EXPECT_FALSE(kids[1]->showsCheck());
    // The same category again closes the panel without a reload.
    kids[0]->tapRow();
    ASSERT_TRUE(testkit::waitUntil([&] { return top<MobileChooseCategoryDropView>() == nullptr; }));
    testkit::spin(50);
    EXPECT_EQ(count(kTabGoodsList), lists + 1);

    // "全部类别" sets id 0, which the item shows as "全部".
    drop = openPanel();
    ASSERT_NE(drop, nullptr);
    drop->cells()[0]->tapRow();
    ASSERT_TRUE(waitCount(kTabGoodsList, lists + 2));
    EXPECT_EQ(lastBody(kTabGoodsList)["product_type_id"], 0);
    ASSERT_TRUE(testkit::waitUntil([&] { return top<MobileChooseCategoryDropView>() == nullptr; }));
    EXPECT_EQ(typeItem(), QStringLiteral("全部"));
}

// A refused category load leaves the panel open and empty.
TEST_F(MobileProductListTest, CategoryPanelLoadFailureShowsTheMessage)
{
    ASSERT_NO_FATAL_FAILURE(openPhoneList());
    cloud.setEnvelope("/v1/baseinfo/product/type/query/list", tabFail("分类加载失败"));
    MobileChooseCategoryDropView *drop = openPanel();
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(waitToast(QStringLiteral("分类加载失败")));
    EXPECT_EQ(top<MobileChooseCategoryDropView>(), drop);
    EXPECT_TRUE(drop->cells().isEmpty());
    EXPECT_TRUE(drop->entries().isEmpty());
}

// Both panels slide down from the filter bar's bottom edge; the bars above stay uncovered.
TEST_F(MobileProductListTest, PanelsSlideDownFromTheFilterBar)
{
    ASSERT_NO_FATAL_FAILURE(openPhoneList());
    IFilterBar *bar = page->filterBar();
    const int barBottom = bar->mapTo(bar->window(), QPoint(0, bar->height())).y();

    page->tapFilter(QStringLiteral("sort"));
    auto *sort = window->findChild<MobileSortDropView *>();
    ASSERT_NE(sort, nullptr);
    EXPECT_LT(sort->slide(), 1.0);
    ASSERT_TRUE(testkit::waitUntil([&] { return sort->slide() == 1.0; }));
    EXPECT_EQ(sort->mapTo(sort->window(), sort->panelRect().topLeft()).y(), barBottom);
    shootSizes(QStringLiteral("product_mobile_sort_panel"));
    // A tap beside the panel closes it and chooses nothing.
    const ListSortType before = page->logic()->currentListSortType();
    QTest::mouseClick(sort, Qt::LeftButton, {}, QPoint(sort->width() / 2, sort->height() - 10));
    ASSERT_TRUE(testkit::waitUntil([&] { return top<MobileSortDropView>() == nullptr; }));
    EXPECT_EQ(page->logic()->currentListSortType(), before);

    MobileChooseCategoryDropView *drop = openPanel();
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return drop->slide() == 1.0; }));
    EXPECT_EQ(drop->panel()->mapTo(drop->window(), QPoint(0, 0)).y(), barBottom);
    EXPECT_GT(drop->panel()->height(), 0);
    EXPECT_LE(drop->panel()->height(), drop->window()->height() / 2);
    QTest::mouseClick(drop, Qt::LeftButton, {}, QPoint(drop->width() / 2, drop->height() - 10));
    ASSERT_TRUE(testkit::waitUntil([&] { return top<MobileChooseCategoryDropView>() == nullptr; }));
    EXPECT_EQ(typeItem(), QStringLiteral("全部分类"));
}

// The filter icon at the end of the search bar, tapped, opens the filter sheet.
TEST_F(MobileProductListTest, TheSearchBarFilterIconOpensTheFilterSheet)
{
    ASSERT_NO_FATAL_FAILURE(openPhoneList());
    ISearchBar *search = page->searchBar();
    ASSERT_FALSE(search->tailRect().isEmpty());
    QTest::mouseClick(search, Qt::LeftButton, {}, search->tailRect().center());
    settle();
    ASSERT_NE(top<CommonFilterView>(), nullptr);
}
