// The phone goods list's category panel by route, with the real list controller: the tree's rows,
// opening and closing parents, the check mark and what a choice does to the list.
#include "product_tab_fixture.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "ui/component/bar/i_filter_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/pages/filter/common_filter_view.h"
#include "ui/pages/product/bulk_operation/mobile_choose_category_drop_view.h"
#include "ui/pages/product/tab/hd/hd_product_list_page.h"
#include "ui/pages/product/tab/mobile/mobile_product_list_page.h"
#include "ui/pages/product/edit/mobile/mobile_product_pages.h"
#include "ui/component/text/i_common_text_view.h"

#include <QLabel>

using namespace producttabtest;

namespace {

// Linear scan over the rows it is handed; the first with the id wins. An id that is not among them
// gives null, so each caller asserts the result before using it.
MobileCategoryCell *phoneListCell(const QList<MobileCategoryCell *> &cells, int64_t id)
{
    for (MobileCategoryCell *c : cells)
        if (c->category()->id == id)
            return c;
    return nullptr;
}

} // namespace

// A test calls openPhoneList() first, wrapped in ASSERT_NO_FATAL_FAILURE: an ASSERT that fails
// inside a helper returns from the helper only, and the test would otherwise run on with a null
// page.
class MobileProductListTest : public ProductTabFixture {
protected:
    // Null until openPhoneList() has found the page on top. The fixture only looks at it here and
    // never deletes it.
    MobileProductListPage *page = nullptr;

    // Signs in, jumps to the route and returns once the first list load is over. The two tests
    // that go on to the goods management page pass true for owner.
    void openPhoneList(bool owner = false)
    {
        signIn(owner, {38});
        // Taken before the jump, so the wait below counts this page's own request and not an
        // earlier one.
        const size_t before = count(kTabGoodsList);
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_list")));
        settle();
        ASSERT_TRUE(waitCount(kTabGoodsList, before + 1));
        page = top<MobileProductListPage>();
        ASSERT_NE(page, nullptr);
        // A counted request does not yet mean an idle controller. Waiting here keeps the first
        // load from mixing with the reloads a test counts later.
        waitIdle(page->logic()->refreshController());
        settle();
    }
    // Taps the category item and waits for the panel to report itself loaded. The wait's result is
    // not checked, so the panel comes back even when that never happens; null means no panel
    // opened. Callers assert the pointer and judge the contents themselves.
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
    // The category item has to stay first in the bar: its name is read by position, and an empty
    // filter list would break first().
    QString typeItem() const { return page->filterBar()->filters().first().name; }
};

TEST_F(MobileProductListTest, CategoryPanelShowsTheTreeAndChoosesLeavesOnly)
{
    ASSERT_NO_FATAL_FAILURE(openPhoneList());
    // The text before any choice. Choosing the whole tree at the end of this test gives another
    // text, "全部", although the id is 0.
    EXPECT_EQ(typeItem(), QStringLiteral("全部分类"));
    MobileChooseCategoryDropView *drop = openPanel();
    ASSERT_NE(drop, nullptr);
    QList<MobileCategoryCell *> cells = drop->cells();
    // Guards the index access below; a lower bound lets the shop's tree grow without breaking the
    // test.
    ASSERT_GE(cells.size(), 7);
    // The whole-tree entry first, with the system mark; the list's id 0 carries the check.
    EXPECT_EQ(cells[0]->nameText(), QStringLiteral("全部类别（系统默认）"));
    EXPECT_TRUE(cells[0]->showsCheck());
    EXPECT_EQ(cells[0]->nameColor(), IColors::c_main_default());
    EXPECT_EQ(cells[0]->indent(), 30);
    // 1004 is a category with children and 1001 one without, so the two rows show both kinds side
    // by side.
    MobileCategoryCell *fresh = phoneListCell(cells, 1004);
    MobileCategoryCell *drinks = phoneListCell(cells, 1001);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(drinks, nullptr);
    EXPECT_FALSE(drinks->showsCheck());
    EXPECT_EQ(drinks->nameColor(), IColors::c_text_black());
    EXPECT_TRUE(fresh->isParent());
    EXPECT_TRUE(fresh->hasDivider());
    // The icon's area tells the two kinds apart: a parent has one, a leaf's is empty.
    EXPECT_FALSE(fresh->iconRect().isEmpty());
    EXPECT_TRUE(drinks->iconRect().isEmpty());

    // A parent's tap opens it (its arrow turns) and chooses nothing; again closes it.
    const size_t lists = count(kTabGoodsList);
    // The count taken just above is the baseline for the rest of the test: opening and closing
    // keep it, the leaf makes it +1, the same leaf again keeps +1, and the whole tree makes it +2.
    fresh->tapRow();
    settle();
    EXPECT_TRUE(fresh->isExpanded());
    // The arrow turns over time from 0 to 1, so its end value is polled for instead of being read
    // right after the tap.
    ASSERT_TRUE(testkit::waitUntil([&] { return fresh->iconTurn() == 1.0; }));
    QList<MobileCategoryCell *> kids = fresh->childCells();
    ASSERT_EQ(kids.size(), 2);
    EXPECT_EQ(kids[0]->depth(), 1);
    // A level adds 20 to the indent: 30 for the first row, 30 + 20 = 50 for this child at depth 1.
    EXPECT_EQ(kids[0]->indent(), 50);
    EXPECT_TRUE(kids[0]->hasDivider());
    // The very same panel is still on top, so opening a parent did not close and rebuild it.
    EXPECT_EQ(top<MobileChooseCategoryDropView>(), drop);
    fresh->tapRow();
    settle();
    EXPECT_FALSE(fresh->isExpanded());
    EXPECT_TRUE(fresh->childCells().isEmpty());
    ASSERT_TRUE(testkit::waitUntil([&] { return fresh->iconTurn() == 0.0; }));
    // Leaves time for an unwanted request to arrive; compared at once, the count could match only
    // because the request was still on its way.
    testkit::spin(50);
    EXPECT_EQ(count(kTabGoodsList), lists);

    // A leaf two levels in: the list loads that category and the item shows its name.
    fresh->tapRow();
    settle();
    // Asked for again because closing the parent emptied its child list; the rows fetched at the
    // first opening are out of date.
    kids = fresh->childCells();
    ASSERT_EQ(kids.size(), 2);
    shootSizes(QStringLiteral("product_mobile_category_panel"));
    kids[0]->tapRow();
    ASSERT_TRUE(waitCount(kTabGoodsList, lists + 1));
    EXPECT_EQ(lastBody(kTabGoodsList)["product_type_id"], 1041);
    // The panel does not leave the stack in the same moment as the tap, so its going is polled
    // for.
    ASSERT_TRUE(testkit::waitUntil([&] { return top<MobileChooseCategoryDropView>() == nullptr; }));
    EXPECT_EQ(typeItem(), QStringLiteral("水果"));

    // Reopened, every row starts collapsed; the chosen leaf shows its check once its parent opens.
    drop = openPanel();
    ASSERT_NE(drop, nullptr);
    // The reopened panel is looked up afresh, rows included: the pointers from the closed one must
    // not be used any more.
    fresh = phoneListCell(drop->cells(), 1004);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isExpanded());
    // Only the row of the list's current category carries the check, so it has left the whole-tree
    // row now that the list holds 1041.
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
    // Set after the list has opened and before the panel does, so the panel's own category query
    // meets the refusal.
    cloud.setEnvelope("/v1/baseinfo/product/type/query/list", tabFail("分类加载失败"));
    MobileChooseCategoryDropView *drop = openPanel();
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(waitToast(QStringLiteral("分类加载失败")));
    EXPECT_EQ(top<MobileChooseCategoryDropView>(), drop);
    EXPECT_TRUE(drop->cells().isEmpty());
    // Both the rows and the entries behind them are checked, so a half-filled panel would not
    // pass.
    EXPECT_TRUE(drop->entries().isEmpty());
}

// Both panels slide down from the filter bar's bottom edge; the bars above stay uncovered.
TEST_F(MobileProductListTest, PanelsSlideDownFromTheFilterBar)
{
    ASSERT_NO_FATAL_FAILURE(openPhoneList());
    IFilterBar *bar = page->filterBar();
    // Window coordinates are the common ground: the bar and the panels sit in different parents,
    // so each edge is mapped to its window before they are compared.
    const int barBottom = bar->mapTo(bar->window(), QPoint(0, bar->height())).y();

    page->tapFilter(QStringLiteral("sort"));
    // Looked up without settling first, to catch the panel while it is still sliding; the check
    // below needs a slide under 1.
    auto *sort = window->findChild<MobileSortDropView *>();
    ASSERT_NE(sort, nullptr);
    EXPECT_LT(sort->slide(), 1.0);
    ASSERT_TRUE(testkit::waitUntil([&] { return sort->slide() == 1.0; }));
    EXPECT_EQ(sort->mapTo(sort->window(), sort->panelRect().topLeft()).y(), barBottom);
    shootSizes(QStringLiteral("product_mobile_sort_panel"));
    // A tap beside the panel closes it and chooses nothing.
    const ListSortType before = page->logic()->currentListSortType();
    // Ten above the widget's lower edge, which lies outside the panel as long as the panel does
    // not reach that far down.
    QTest::mouseClick(sort, Qt::LeftButton, {}, QPoint(sort->width() / 2, sort->height() - 10));
    ASSERT_TRUE(testkit::waitUntil([&] { return top<MobileSortDropView>() == nullptr; }));
    EXPECT_EQ(page->logic()->currentListSortType(), before);

    MobileChooseCategoryDropView *drop = openPanel();
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return drop->slide() == 1.0; }));
    EXPECT_EQ(drop->panel()->mapTo(drop->window(), QPoint(0, 0)).y(), barBottom);
    EXPECT_GT(drop->panel()->height(), 0);
    EXPECT_LE(drop->panel()->height(), drop->window()->height() / 2);
    // Shrink-wrapped: when the rows fit, the panel ends with the last row.
    const QList<MobileCategoryCell *> cells = drop->cells();
    ASSERT_FALSE(cells.isEmpty());
    // The last row's lower edge, measured from the panel's top like the panel's height.
    const int rowsBottom = cells.last()->mapTo(drop->panel(), QPoint(0, cells.last()->height())).y();
    // The height is the smaller of the rows' end and half the window. In a window 800 high, rows
    // ending at 330 give a panel of 330, while rows ending at 620 are cut to 400.
    if (rowsBottom < drop->window()->height() / 2)
        EXPECT_EQ(drop->panel()->height(), rowsBottom);
    else
        EXPECT_EQ(drop->panel()->height(), drop->window()->height() / 2);
    QTest::mouseClick(drop, Qt::LeftButton, {}, QPoint(drop->width() / 2, drop->height() - 10));
    ASSERT_TRUE(testkit::waitUntil([&] { return top<MobileChooseCategoryDropView>() == nullptr; }));
    EXPECT_EQ(typeItem(), QStringLiteral("全部分类"));
}

// The sort panel's rows are standard cells under 8 units of room; a tap in that room or under the
// rows chooses nothing and leaves the panel open.
TEST_F(MobileProductListTest, SortPanelRowsAreStandardCellsAndOnlyATapOnARowChooses)
{
    ASSERT_NO_FATAL_FAILURE(openPhoneList());
    const int cell = int(ISize::s_cell_height);
    // With a cell of 50 the first row covers 8 to 57 and the second 58 to 107. The taps then fall
    // at 7, 8, 107 and 112: one just outside each end of the rows and one on each outer edge, with
    // 112 still inside a panel 120 high.
    const struct {
        const char *name;
        int y; // from the panel's top edge
        // Empty means the tap must choose nothing; otherwise the sort the list has to hold
        // afterwards.
        std::optional<ListSortType> chosen;
    } cases[] = {
        {"room above", 7, std::nullopt},
        {"first row's top", 8, ListSortType{SortType::desc, SortTypeName::productCreateTime}},
        {"second row's bottom", 8 + 2 * cell - 1, ListSortType{SortType::desc, SortTypeName::productStock}},
        {"below the rows", 8 + 2 * cell + 4, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        page->tapFilter(QStringLiteral("sort"));
        settle();
        auto *sort = top<MobileSortDropView>();
        ASSERT_NE(sort, nullptr);
        ASSERT_TRUE(testkit::waitUntil([&] { return sort->slide() == 1.0; }));
        // Two cells plus 20: the 8 above the first row leaves 12 below the second.
        EXPECT_EQ(sort->panelRect().height(), 2 * cell + 20);
        // Read anew in each round, because a case that chooses leaves its sort behind for the next
        // one.
        const ListSortType before = page->logic()->currentListSortType();
        const size_t lists = count(kTabGoodsList);
        QTest::mouseClick(sort, Qt::LeftButton, {}, QPoint(sort->width() / 2, sort->panelRect().top() + c.y));
        if (c.chosen) {
            ASSERT_TRUE(waitCount(kTabGoodsList, lists + 1));
            ASSERT_TRUE(testkit::waitUntil([&] { return top<MobileSortDropView>() == nullptr; }));
            EXPECT_EQ(page->logic()->currentListSortType(), *c.chosen);
        } else {
            testkit::spin(50);
            EXPECT_EQ(top<MobileSortDropView>(), sort);
            EXPECT_EQ(page->logic()->currentListSortType(), before);
            EXPECT_EQ(count(kTabGoodsList), lists);
            // Nothing was chosen, so the panel is still up and has to be removed by hand before
            // the next round opens its own.
            OrvanePopupRoute::pop(sort);
            ASSERT_TRUE(testkit::waitUntil([&] { return top<MobileSortDropView>() == nullptr; }));
        }
        settle();
    }
}

// The phone list selects nothing: where the desktop row has its check box, a tap selects nothing.
TEST_F(MobileProductListTest, PhoneRowsHaveNoCheckBox)
{
    ASSERT_NO_FATAL_FAILURE(openPhoneList());
    ProductListView *list = page->listView();
    ASSERT_FALSE(page->logic()->products().isEmpty());
    EXPECT_FALSE(list->cellAt(0).showsBox);
    // The cell's rect functions work from a row rectangle, so the first row is built here from the
    // viewport's width and the fixed row height.
    const QRect row(0, 0, list->refresher()->listView()->viewport()->width(), HDProductListCell::kHeight);
    EXPECT_EQ(HDProductListCell::pictureRect(row, false).left(), 16);
    // The spot comes from the desktop layout, though this list shows no box there.
    list->tapRow(0, HDProductListCell::boxRect(row).center());
    settle();
    EXPECT_TRUE(page->logic()->selectedIds().isEmpty());
}

// The category rows show the names as the cloud gives them, in every language.
TEST_F(MobileProductListTest, CategoryRowsShowTheCloudsNames)
{
    // Table and locale are shared by the whole process. A destructor puts them back even when an
    // ASSERT leaves the test early; later tests would otherwise run in English.
    struct Restore {
        ~Restore()
        {
            I18nText::clearTables();
            I18nText::setLocale(QStringLiteral("zh"), QStringLiteral("CN"));
        }
    } restore;
    // The keys are the bare names without the "（系统默认）" mark, so a row that translated its name
    // before adding the mark would be caught.
    I18nText::registerTable(QStringLiteral("en_US"), {{QStringLiteral("全部类别"), QStringLiteral("All categories")},
                                                      {QStringLiteral("未分类"), QStringLiteral("Uncategorised")}});
    I18nText::setLocale(QStringLiteral("en"), QStringLiteral("US"));
    ASSERT_NO_FATAL_FAILURE(openPhoneList());
    MobileChooseCategoryDropView *drop = openPanel();
    ASSERT_NE(drop, nullptr);
    const QList<MobileCategoryCell *> cells = drop->cells();
    ASSERT_GE(cells.size(), 2);
    EXPECT_EQ(cells[0]->nameText(), QStringLiteral("全部类别（系统默认）"));
    EXPECT_EQ(cells[1]->nameText(), QStringLiteral("未分类（系统默认）"));
}

// With a translation table the phone list, its panels and the goods management page show every
// fixed text translated.
TEST_F(MobileProductListTest, FixedTextsPassThroughTheTranslation)
{
    struct Restore {
        ~Restore()
        {
            I18nText::clearTables();
            I18nText::setLocale(QStringLiteral("zh"), QStringLiteral("CN"));
        }
    } restore;
    I18nText::registerTable(QStringLiteral("en_US"),
                            {{"商品", "Goods"}, {"商品名称/条形码/简拼/备注", "Name, barcode, initials or note"},
                             {"排序", "Sort"}, {"批量操作", "Bulk"}, {"按时间", "By time"}, {"按库存", "By stock"},
                             {"批量打印标签", "Print labels"}, {"批量启用/停用", "Start or stop"}, {"商品管理", "Goods settings"},
                             {"商品分类", "Categories"}, {"单位", "Units"}});
    // Set before the page opens, so texts fixed while it is being built are translated too.
    I18nText::setLocale(QStringLiteral("en"), QStringLiteral("US"));
    ASSERT_NO_FATAL_FAILURE(openPhoneList(true));
    // Collects from both kinds of text widget at any depth. Hidden ones count as well, and the
    // given widget itself is left out.
    const auto texts = [](QWidget *w) {
        QStringList out;
        for (ICommonText *t : w->findChildren<ICommonText *>())
            out << t->plainText();
        for (QLabel *t : w->findChildren<QLabel *>())
            out << t->text();
        return out;
    };
    QWidget *bar = page->findChild<QWidget *>(QStringLiteral("appBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(texts(bar).contains(QStringLiteral("Goods"))) << texts(bar).join('|').toStdString();
    EXPECT_EQ(page->searchBar()->field()->placeholderText(), QStringLiteral("Name, barcode, initials or note"));
    QStringList filters;
    for (const Filter &f : page->filterBar()->filters())
        filters << f.name;
    // The first item is skipped: it shows the category's name, for which the table has no entry.
    EXPECT_EQ(filters.mid(1), (QStringList{QStringLiteral("Sort"), QStringLiteral("Bulk")}));
    QStringList bulk;
    for (const auto &entry : MobileProductListPage::bulkEntries())
        bulk << entry.second;
    EXPECT_EQ(bulk, (QStringList{QStringLiteral("Print labels"), QStringLiteral("Start or stop")}));

    page->tapFilter(QStringLiteral("sort"));
    settle();
    auto *sort = top<MobileSortDropView>();
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->rowTexts(), (QStringList{QStringLiteral("By time"), QStringLiteral("By stock")}));
    // The sort panel is taken down first, so the management page is pushed over the list and not
    // over an open panel.
    OrvanePopupRoute::pop(sort);
    ASSERT_TRUE(testkit::waitUntil([&] { return top<MobileSortDropView>() == nullptr; }));

    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_manage"), ITransition::push));
    settle();
    auto *manage = top<MobileProductManagePage>();
    ASSERT_NE(manage, nullptr);
    const QStringList manageTexts = texts(manage);
    for (const char *t : {"Goods settings", "Categories", "Units"})
        EXPECT_TRUE(manageTexts.contains(QString::fromUtf8(t))) << t << ": " << manageTexts.join('|').toStdString();
}

// The filter icon at the end of the search bar, tapped, opens the filter sheet.
TEST_F(MobileProductListTest, TheSearchBarFilterIconOpensTheFilterSheet)
{
    ASSERT_NO_FATAL_FAILURE(openPhoneList());
    ISearchBar *search = page->searchBar();
    // An empty rectangle has no meaningful centre, so the click below would hit an arbitrary spot.
    ASSERT_FALSE(search->tailRect().isEmpty());
    QTest::mouseClick(search, Qt::LeftButton, {}, search->tailRect().center());
    settle();
    ASSERT_NE(top<CommonFilterView>(), nullptr);
}

// A click on each bar icon opens its page: the goods settings and a new goods.
TEST_F(MobileProductListTest, BarIconsOpenTheSettingsAndTheNewGoods)
{
    ASSERT_NO_FATAL_FAILURE(openPhoneList(true));
    // Kept to prove that each return lands on this same page object and not on a newly built list.
    MobileProductListPage *list = page;
    struct Case {
        const char *tail;
        std::function<bool()> opened;
    };
    for (const Case &c : {Case{"navTail_setting", [this] { return top<MobileProductManagePage>() != nullptr; }},
                          Case{"navTail_add", [this] { return top<MobileProductAddPage>() != nullptr; }}}) {
        SCOPED_TRACE(c.tail);
        QWidget *tail = list->findChild<QWidget *>(QString::fromLatin1(c.tail));
        ASSERT_NE(tail, nullptr);
        QTest::mouseClick(tail, Qt::LeftButton, {}, tail->rect().center());
        settle();
        ASSERT_TRUE(testkit::waitUntil(c.opened));
        IRouter::pop();
        settle();
        // The next case searches this list for its icon and clicks it, so the loop goes on only
        // when the pop is complete and the list is on top again.
        ASSERT_TRUE(testkit::waitUntil([this, list] {
            settle();
            return top<MobileProductListPage>() == list;
        }));
    }
}
