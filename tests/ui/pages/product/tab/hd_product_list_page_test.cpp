// The desktop goods tab and list offscreen with the real controller: sub-tabs by right, row texts
// per unit, the empty view, "全选" and "已选N个", the stock sort, the bulk menu by right, the
// dialogs' scopes and counts, the detail sheet, and the pictures.
#include "product_tab_fixture.h"

#include "common/i18n/i18n_text.h"
#include "common/utils/i_debounce.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/shaped_texts.h"
#include "text_shaping_probe.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/popup_menu/i_popup_menu.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/product/detail/hd/hd_product_detail_view.h"
#include "ui/pages/product/tab/common/tab_product_logic.h"
#include "ui/pages/product/tab/hd/hd_product_list_dialogs.h"
#include "ui/pages/product/tab/hd/hd_product_list_page.h"
#include "ui/pages/product/tab/hd/hd_tab_product_page.h"
#include "ui/pages/bill/pdd/common/pdd_logic.h"
#include "ui/pages/bill/pur/common/pur_logic.h"
#include "ui/pages/bill/pur/hd/hd_pur_page.h"
#include "ui/pages/bill/pdd/hd/hd_pdd_page.h"
#include "ui/pages/other/growing_io/growing_io_center.h"

#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QTest>

using namespace producttabtest;

namespace {

// The ratio counts how many of the next smaller unit make up this one, not how many of the
// smallest: with 盒 at 10 and 箱 at 12, one 箱 is 120个. The smallest unit has index 0 and ratio 1.
// The name is read as UTF-8 because the callers pass Chinese literals.
Unit listPageUnit(const char *name, int64_t index, double ratio)
{
    Unit u;
    u.name = QString::fromUtf8(name);
    u.unit_index = index;
    u.ratio_forward = ratio;
    return u;
}

} // namespace

// Each test opens the list itself through openList(), so a test can sign in with other rights, or
// change the language, before the page is built. The helpers below work on the page that the last
// openList() found.
class ProductListPageTest : public ProductTabFixture {
protected:
    // Null until openList() has run, and null again if the top page is not the goods list.
    // refresher() and tapRowAt() use it without a check, so tests assert the result of openList()
    // first.
    HDProductListPage *page = nullptr;

    // Goes through the router as the application does, then waits in three steps: the list request
    // is counted, the controller stops refreshing, the refresher is idle. It can be called several
    // times in one test, since it waits for one request more than there were before.
    HDProductListPage *openList()
    {
        // Has to be read before the jump. Read afterwards it could already include the new
        // request, and the wait below would then be for one that does not come.
        const size_t before = count(kTabGoodsList);
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_tab_product")));
        settle();
        waitCount(kTabGoodsList, before + 1);
        page = top<HDProductListPage>();
        if (page) {
            // The sandbox counts the request before the answer reaches the list: wait for the answer.
            EXPECT_TRUE(testkit::waitUntil([this] { return !page->logic()->isRefreshing(); }));
            waitIdle(page->logic()->refreshController());
        }
        settle();
        return page;
    }
    ICommonRefresher *refresher() const { return page->listView()->refresher(); }
    // The position is relative to the row's own top left corner, not to the viewport. That is why
    // tests can compute hit areas from a rectangle at (0, 0) and use them for row 1 as well as row
    // 0.
    void tapRowAt(int index, QPoint pos)
    {
        page->listView()->tapRow(index, pos);
        settle();
    }
};

TEST_F(ProductListPageTest, SubTabsFollowTheSeeRights)
{
    // The expected tabs keep the order goods, stocktake, purchase whatever the rights are; a
    // missing right leaves its tab out and the others move up. So with 38 and 12 the purchase tab
    // comes second.
    const struct {
        const char *name;
        std::initializer_list<int64_t> rights;
        QStringList tabs;
    } cases[] = {
        {"stocktake only", {160}, {"盘点"}},
        {"goods and purchase", {38, 12}, {"商品", "进退货"}},
        {"all three", {38, 160, 12}, {"商品", "盘点", "进退货"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the controllers registered by the case before. The tab controller obtained below
        // is then built for this case's rights, and the isRegistered check sees this case's
        // registrations alone.
        DI::reset();
        signIn(false, c.rights);
        TabProductLogic *t = TabProductLogic::obtain(StockBillPorts());
        EXPECT_EQ(t->tabs(), c.tabs);
        EXPECT_EQ(t->currentMenu.title, c.tabs.first());
        // Has to run before the registration check: it is the step at which the shown sub-tab is
        // expected to have its controller.
        t->viewDidAppear();
        // Comparing two booleans tests both directions: the goods controller must exist when goods
        // come first, and must be absent when another tab does.
        EXPECT_EQ(DI::isRegistered<ProductListLogic>(), c.tabs.first() == QStringLiteral("商品"));
        // No case has a tab with index 99, so the lookup falls back to the first tab instead of
        // failing.
        EXPECT_EQ(t->findTabMenu(99).title, c.tabs.first());
        // The frame's title bar: a tab per sub-tab, one alone too.
        QWidget holder;
        auto *bar = dynamic_cast<ISlidingSegmentBase *>(TabControllers::titleCenter(MenuMark::product, &holder));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->count(), c.tabs.size());
    }
    DI::reset();
    signIn(false, {});
    // With no tabs there is no first one to fall back to, and the lookup gives a menu marked none.
    EXPECT_EQ(TabProductLogic::obtain(StockBillPorts())->findTabMenu(0).mark, MenuMark::none);
    QWidget holder;
    EXPECT_EQ(TabControllers::titleCenter(MenuMark::product, &holder), nullptr); // none: the plain title
}

TEST_F(ProductListPageTest, TabSwitchShowsThePageAndItsKeyScope)
{
    ASSERT_NE(openList(), nullptr);
    auto *tab = top<HDTabProductPage>();
    ASSERT_NE(tab, nullptr);
    // The stack has a place for every sub-tab from the start, although the pages are created on
    // first show. Tab index and stack index therefore stay the same number.
    EXPECT_EQ(tab->pageView()->count(), 3);
    // Only the shown sub-tab has its page and controller.
    EXPECT_FALSE(DI::isRegistered<PurLogic>());
    EXPECT_FALSE(DI::isRegistered<PddLogic>());
    // The place at index 2 exists already but holds no purchase page yet.
    EXPECT_EQ(tab->pageView()->widget(2)->findChild<HDPurPage *>(), nullptr);
    TabProductLogic *t = tab->logic();
    t->sendTabBarOnTap(2);
    t->viewDidAppear();
    settle();
    EXPECT_EQ(tab->pageView()->currentIndex(), 2);
    EXPECT_TRUE(DI::isRegistered<PurLogic>());
    // Going straight from tab 0 to tab 2 must not create the stocktake controller in between.
    EXPECT_FALSE(DI::isRegistered<PddLogic>());
    EXPECT_NE(tab->pageView()->currentWidget()->findChild<HDPurPage *>(), nullptr);
    EXPECT_EQ(t->currentMenu.mark, MenuMark::proPur);
    // The key scope has to move with the shown page, otherwise shortcuts would still act on the
    // list that is now hidden. Going back to tab 0 below must restore the goods scope, though that
    // page was built earlier.
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::purList);
    t->sendTabBarOnTap(0);
    settle();
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::productList);
    // The frame reaches the goods tab by its mark.
    EXPECT_EQ(TabControllers::controller(MenuMark::product), t);

    // The frame's title tabs: a tap on the shown sub-tab changes nothing and reports nothing; a tap
    // on another switches to it.
    std::vector<GrowingIOEvent> events;
    // The listener is global and holds a reference to the local events vector, so it must be
    // removed before that vector is gone.
    GrowingIOCenter::setListener([&events](GrowingIOEvent e, const std::optional<Json> &) { events.push_back(e); });
    // Removes the listener on every way out, a failed ASSERT included, since that returns from the
    // test early. The object is declared after events and so is destroyed before it.
    struct ListenerReset {
        ~ListenerReset() { GrowingIOCenter::setListener({}); }
    } reset;
    QWidget holder;
    holder.resize(600, 60);
    auto *bar = dynamic_cast<ISlidingSegmentBase *>(TabControllers::titleCenter(MenuMark::product, &holder));
    ASSERT_NE(bar, nullptr);
    // The clicks below aim at segment centres, so the bar needs its real size before segmentRect()
    // is asked.
    bar->resize(600, 60);
    holder.show();
    settle();
    // A precondition of the first click: segment 0 must already be the shown one, because the
    // click has to prove that a tap on it does nothing.
    ASSERT_EQ(bar->selectedIndex(), 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->segmentRect(0).center().toPoint());
    settle();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(t->tabIndex, 0);
    EXPECT_EQ(tab->pageView()->currentIndex(), 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->segmentRect(1).center().toPoint());
    settle();
    EXPECT_EQ(t->tabIndex, 1);
    EXPECT_EQ(tab->pageView()->currentIndex(), 1);
    EXPECT_NE(tab->pageView()->currentWidget()->findChild<HDPddPage *>(), nullptr);
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::pddList);
    // Comparing the whole vector checks the number of reports too: the tap on the shown tab added
    // none, the tap on the other exactly one.
    EXPECT_EQ(events, std::vector<GrowingIOEvent>{GrowingIOEvent::none});
}

TEST_F(ProductListPageTest, RowsShowTheirTextsPerUnit)
{
    ASSERT_NE(openList(), nullptr);
    ProductListLogic *l = page->logic();
    EXPECT_EQ(page->columnTitles(), (QStringList{"商品名称/条码", "单位", "零售价", "会员价", "库存"}));
    EXPECT_EQ(refresher()->itemCount(), 10);
    // A row with 个 and 箱 (12): the drop-down options, then 箱 changes code, prices and stock.
    ProductTransItem row = l->products()[0];
    // One 箱 is 12个. The stock of 30 set below is in the smallest unit, so it reads 30 under 个 and
    // 2箱6个 under 箱.
    row.unit_list = {listPageUnit("个", 0, 1), listPageUnit("箱", 1, 12)};
    row.sum_stock = 30;
    row.bar_code = QStringLiteral("690000000001");
    SpecUnitSkuItem a, b;
    a.unit_index = 0, a.code = QStringLiteral("690000000001");
    b.unit_index = 1, b.code = QStringLiteral("690000000012");
    // Codes and prices are matched to a unit through unit_index. The two units get different
    // values in each, so a text taken from the wrong unit shows up at once.
    row.spec_unit_sku_list = {a, b};
    PrcItem pa, pb;
    // The zero member price is deliberate: it must give an empty text, not 0.00.
    pa.unit_index = 0, pa.custom_prc1 = 2, pa.custom_prc2 = 0.0;
    pb.unit_index = 1, pb.custom_prc1 = 22, pb.custom_prc2 = 20.5;
    row.prc_list = {pa, pb};
    // Changed through update() so that the list hears of it. The cell is fetched afterwards,
    // because it has to carry the new units and prices.
    l->products.update([&](QList<ProductTransItem> &rows) { rows[0] = row; });
    HDProductListCell cell = page->listView()->cellAt(0);
    EXPECT_EQ(HDProductListCell::unitOptionText(row.unit_list[1], row.unit_list), QStringLiteral("箱（1箱 = 12.0个）"));
    // The chosen unit is asked from the controller, not kept in the cell. The same cell object
    // therefore answers 个 here and 箱 after the menu choice below.
    Unit unit = cell.getCurrentUnit(l);
    EXPECT_EQ(cell.codeText(unit), QStringLiteral("690000000001"));
    EXPECT_EQ(cell.stockText(unit), QStringLiteral("30"));
    EXPECT_EQ(cell.memberText(unit), QString());
    // The drop-down is a hit area of the row; its menu offers the units.
    const QRect rowRect(0, 0, refresher()->listView()->viewport()->width(), HDProductListCell::kHeight);
    tapRowAt(0, HDProductListCell::unitDropRect(rowRect, true).center());
    ASSERT_NE(page->listView()->unitMenu(), nullptr);
    QStringList options;
    QList<QColor> colors;
    for (ICustomButton *option : page->listView()->unitOptions()) {
        options << option->label().text;
        // An option without a colour of its own is noted as an invalid QColor, which equals
        // neither expected colour.
        colors << option->label().color.value_or(QColor());
    }
    EXPECT_EQ(options, (QStringList{"个", "箱（1箱 = 12.0个）"}));
    // The current unit's option in the highlight colour, the others not.
    EXPECT_EQ(colors, (QList<QColor>{IColors::c_main_default(), IColors::c_text_black()}));
    click(page->listView()->unitOptions()[1]);
    settle();
    EXPECT_EQ(page->listView()->unitMenu(), nullptr);
    // Read again after the choice, since the unit fetched before is a copy and still says 个.
    unit = cell.getCurrentUnit(l);
    EXPECT_EQ(unit.name, QStringLiteral("箱"));
    EXPECT_EQ(cell.codeText(unit), QStringLiteral("690000000012"));
    EXPECT_EQ(cell.retailText(unit), QStringLiteral("22.00"));
    EXPECT_EQ(cell.memberText(unit), QStringLiteral("20.50"));
    EXPECT_EQ(cell.stockText(unit), QStringLiteral("2箱6个"));
    // The choice belongs to one row: the next row stays at its smallest unit.
    EXPECT_EQ(page->listView()->cellAt(1).getCurrentUnit(l).unit_index, 0);
    // Reopened, the menu marks 箱 as the current unit.
    tapRowAt(0, HDProductListCell::unitDropRect(rowRect, true).center());
    // An ASSERT, because the next line reads option 1 and must not run on a shorter list.
    ASSERT_EQ(page->listView()->unitOptions().size(), 2);
    EXPECT_EQ(page->listView()->unitOptions()[1]->label().color.value_or(QColor()), IColors::c_main_default());
    page->listView()->closeUnitMenu();
}

TEST_F(ProductListPageTest, UnchangedRowsAreNotShapedAgainWhenPaintedAgain)
{
    ASSERT_NE(openList(), nullptr);
    QWidget *rows = refresher()->listView()->viewport();
    // The first grab may still shape texts. The counters are read after it, so they measure the
    // second painting alone.
    const QImage first = rows->grab().toImage();
    int before = ShapedTexts::shapings();
    // A second, independent count. The first covers what ShapedTexts does; this one would also
    // notice text laid out past it.
    long shaped = testkit::textShapings();
    EXPECT_EQ(rows->grab().toImage(), first);
    EXPECT_EQ(ShapedTexts::shapings(), before) << "the same rows painted again";
    EXPECT_EQ(testkit::textShapings(), shaped) << "nothing laid out to paint them";

    // A renamed row is measured and cut again, once; then it stands too. Texts are kept for the
    // whole process: each run of this test renames to a text of its own.
    static int run = 0;
    // A static variable keeps its value when the test is repeated within one process, so each
    // repeat gets a new number in the name. It also needs no capture in the lambda below.
    ++run;
    page->logic()->products.update([](QList<ProductTransItem> &l) {
        l[0].name = QStringLiteral("改过名字的商品名称很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长%1").arg(run);
    });
    const QImage renamed = rows->grab().toImage();
    // Makes sure the new name really reached the screen; without this, a list that ignored the
    // change could pass the repaint checks below.
    EXPECT_NE(renamed, first);
    EXPECT_GT(ShapedTexts::shapings(), before);
    before = ShapedTexts::shapings();
    shaped = testkit::textShapings();
    EXPECT_EQ(rows->grab().toImage(), renamed);
    EXPECT_EQ(ShapedTexts::shapings(), before);
    EXPECT_EQ(testkit::textShapings(), shaped);

    // Searched, the rows show the search text in the highlight colour, in pieces; painted again,
    // they lay out nothing either.
    ProductListLogic *l = page->logic();
    // Two characters from inside the second row's name, taken before the search replaces the rows.
    // They start at the second character, so the highlighted text does not open the name it was
    // taken from.
    const QString part = l->products()[1].name.mid(1, 2);
    l->searchChanged(part);
    // The search goes out once the typing has paused for the debounce delay. The extra 100 ms let
    // the timer fire before the wait for the answer starts.
    testkit::spin(IDebounce::kValueChangeDelayMs + 100);
    waitIdle(l->refreshController());
    settle();
    ASSERT_FALSE(l->products().isEmpty());
    ASSERT_TRUE(l->products()[0].name.contains(part)) << part.toStdString();
    const QImage found = rows->grab().toImage();
    // Read after the first picture of the found rows, which is allowed to lay out the highlighted
    // pieces.
    shaped = testkit::textShapings();
    EXPECT_EQ(rows->grab().toImage(), found);
    EXPECT_EQ(testkit::textShapings(), shaped) << "rows with the search text painted again";
}

TEST_F(ProductListPageTest, StockInLargerUnitsCarriesDown)
{
    // Each ratio refers to the unit just below. 253 shown in 箱 is 2 × 120, leaving 13, which is 1盒
    // and 3个; shown in 盒 it is 25 × 10 and 3个.
    const QList<Unit> units = {listPageUnit("个", 0, 1), listPageUnit("盒", 1, 10), listPageUnit("箱", 2, 12)};
    const QList<Unit> two = {listPageUnit("个", 0, 1), listPageUnit("箱", 1, 12)};
    // Further rules in the cases: the chosen unit is shown even at zero (5 gives 0箱5个), a negative
    // stock carries one minus sign in front (-30 gives -2箱6个), and the smallest unit keeps its
    // decimals (-3.5个).
    const struct {
        QList<Unit> units;
        int unit;
        double stock;
        const char *text;
    } cases[] = {
        {units, 2, 253, "2箱1盒3个"}, {units, 1, 253, "25盒3个"}, {two, 1, 5, "0箱5个"}, {two, 1, 30, "2箱6个"},
        {two, 1, -30, "-2箱6个"},     {two, 0, -3.5, "-3.5个"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HDProductListCell::getMultipleUnitStock(c.units[c.unit], QString(), c.stock, c.units), QString::fromUtf8(c.text));
    }
    // Prices of a single-unit row: the range's minimum unless zero; a zero member price is empty.
    HDProductListCell cell;
    // A minimum of zero counts as no price, so the retail text falls to the maximum, 25.00.
    cell.item.min_custom_prc1 = 0;
    cell.item.max_custom_prc1 = 25;
    EXPECT_EQ(cell.retailText(Unit{}), QStringLiteral("25.00"));
    EXPECT_EQ(cell.memberText(Unit{}), QString());
    cell.item.min_custom_prc2 = 3.5;
    EXPECT_EQ(cell.memberText(Unit{}), QStringLiteral("3.50"));
}

TEST_F(ProductListPageTest, SelectionBarFollowsTheRows)
{
    ASSERT_NE(openList(), nullptr);
    ProductListLogic *l = page->logic();
    HDProductListBottomView *bar = page->bottomView();
    EXPECT_EQ(bar->countLabel()->text(), QStringLiteral("已选0个"));
    EXPECT_FALSE(bar->isAllTicked());
    // The row's check box is a hit area; elsewhere the row opens the detail.
    const QRect rowRect(0, 0, refresher()->listView()->viewport()->width(), HDProductListCell::kHeight);
    // Although this is row 1, the box is computed from a rectangle at (0, 0), as tapRowAt() takes
    // positions within the row.
    tapRowAt(1, HDProductListCell::boxRect(rowRect).center());
    EXPECT_EQ(l->selectedIds(), QList<int64_t>{l->products()[1].id});
    EXPECT_EQ(bar->countLabel()->text(), QStringLiteral("已选1个"));
    // The text works as a toggle on the whole list: with 1 of 10 ticked it ticks the rest, and
    // with all 10 ticked it clears them.
    bar->tapAllText();
    EXPECT_EQ(bar->countLabel()->text(), QStringLiteral("已选10个"));
    EXPECT_TRUE(bar->isAllTicked());
    bar->tapAllText();
    EXPECT_EQ(bar->countLabel()->text(), QStringLiteral("已选0个"));
    // No goods at all: the empty view, and 0 equals 0.
    l->searchChanged(QStringLiteral("没有这种商品"));
    testkit::spin(IDebounce::kValueChangeDelayMs + 100);
    waitIdle(l->refreshController());
    settle();
    EXPECT_TRUE(l->products().isEmpty());
    // The refresher swaps its content when there are no rows. The cast gives null if the list is
    // still shown, which the next line catches.
    auto *empty = qobject_cast<IEmptyView *>(refresher()->currentContent());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(bar->isAllTicked());
    EXPECT_EQ(bar->countLabel()->text(), QStringLiteral("已选0个"));
    // The content widget is resized by hand together with the window, so that the picture is
    // filled at both sizes. The size goes into the file name, for example
    // goods_list_empty_1920x1080.png.
    for (const QSize size : {kWindow, QSize(1920, 1080)}) {
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        shoot(window.get(), QStringLiteral("goods_list_empty_%1x%2.png").arg(size.width()).arg(size.height()));
    }
}

TEST_F(ProductListPageTest, StockTitleSortsAndTheIconFollows)
{
    ASSERT_NE(openList(), nullptr);
    ProductListLogic *l = page->logic();
    EXPECT_EQ(page->sortIconName(), QStringLiteral("icon_sort_normal"));
    // Three clicks make a full circle: ascending, descending, then back to unsorted. Each must
    // send a request of its own, which is why the count is read anew in every round.
    for (const char *icon : {"icon_sort_asc", "icon_sort_desc", "icon_sort_normal"}) {
        const size_t before = count(kTabGoodsList);
        QTest::mouseClick(page->sortIcon(), Qt::LeftButton);
        ASSERT_TRUE(waitCount(kTabGoodsList, before + 1));
        waitIdle(l->refreshController());
        EXPECT_EQ(page->sortIconName(), QString::fromLatin1(icon));
    }
    // The last request is the one for the unsorted state. It leaves the field out instead of
    // sending a neutral value.
    EXPECT_FALSE(lastBody(kTabGoodsList).contains("sorting_type"));
}

TEST_F(ProductListPageTest, ButtonsAndMenuFollowTheRights)
{
    // A missing right removes the button or menu entry altogether; it is not shown disabled. The
    // menu texts are compared as a list, so their order counts as well.
    const struct {
        const char *name;
        std::initializer_list<int64_t> rights;
        bool add, canImport;
        QStringList menu;
    } cases[] = {
        {"see only", {38}, false, false, {}},
        {"add without import", {38, 39}, true, false, {}},
        {"add and import, every bulk right", {38, 39, 43, 40, 41, 42}, true, true, {"生成条码", "移至分类", "启用/停用", "删除"}},
        {"stop only", {38, 42}, false, false, {"启用/停用"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rights must be in place before the page opens. The pop at the end of the round makes
        // the next case open a new page under its own rights.
        signIn(false, c.rights);
        ASSERT_NE(openList(), nullptr);
        EXPECT_EQ(page->addButton() != nullptr, c.add);
        EXPECT_EQ(page->importButton() != nullptr, c.canImport);
        // Each button carries its icon before the text.
        const auto iconOf = [](QWidget *b) {
            auto *img = b ? b->findChild<IImageView *>() : nullptr;
            return img ? img->source().path.section(QLatin1Char('/'), -1) : QString();
        };
        if (c.add) {
            EXPECT_EQ(iconOf(page->addButton()), QStringLiteral("icon_add.svg"));
        }
        if (c.canImport) {
            EXPECT_EQ(iconOf(page->importButton()), QStringLiteral("icon_import.svg"));
            shootSizes(QStringLiteral("product_list_buttons"));
        }
        EXPECT_EQ(page->bottomView()->menuTexts(), c.menu);
        IRouter::pop();
        settle();
    }
}

TEST_F(ProductListPageTest, DialogsShowScopesAndCounts)
{
    ASSERT_NE(openList(), nullptr);
    ProductListLogic *l = page->logic();
    // Loads a further page of 10, so 20 rows are in the list while the query has 50. The dialogs
    // below differ here: the barcode scope counts the 20, the start/stop scope the 50.
    loadAndWait(l, true);
    l->toggleProductSelection(l->products()[0].id);
    l->toggleProductSelection(l->products()[1].id);

    page->bottomView()->chooseMenu(QStringLiteral("移至分类"));
    settle();
    auto *move = top<HDMoveCategoryDialog>();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->scopeRow(0)->titleView()->plainText(), QStringLiteral("只修改选中商品(2)"));
    // The cell for the present category appears once the scope "all goods of a category" is
    // chosen; for ticked goods there is nothing to choose from.
    EXPECT_EQ(move->currentCell(), nullptr);
    ASSERT_NE(move->targetCell(), nullptr);
    click(move->scopeRow(1));
    settle();
    // The scope rows count from 0 but the move type from 1, so row 1 gives type 2. The start/stop
    // type below follows the same rule, whereas codeScope() counts from 0.
    EXPECT_EQ(l->moveType(), 2);
    EXPECT_NE(move->currentCell(), nullptr);
    shoot(move->window(), QStringLiteral("product_move_dialog.png"));
    // "确定" with nothing chosen sends both categories as 0; the cloud's refusal keeps the dialog.
    cloud.setEnvelope(kTabMoveByCondition, tabFail("分类不存在"));
    click(move->sureButton());
    ASSERT_TRUE(waitCount(kTabMoveByCondition, 1));
    EXPECT_EQ(lastBody(kTabMoveByCondition)["product_type_id"], 0);
    EXPECT_EQ(lastBody(kTabMoveByCondition)["target_type_id"], 0);
    EXPECT_TRUE(waitToast(QStringLiteral("移动分类失败")));
    // Compares the pointer: the very same dialog must still be open, not a new one in its place.
    EXPECT_EQ(top<HDMoveCategoryDialog>(), move);
    click(move->cancelButton());
    EXPECT_EQ(top<HDMoveCategoryDialog>(), nullptr);

    page->bottomView()->chooseMenu(QStringLiteral("生成条码"));
    settle();
    auto *codes = top<HDProductSetCodeModeDialog>();
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->scopeRow(0)->titleView()->plainText(), QStringLiteral("只修改选中商品(2)"));
    EXPECT_EQ(codes->scopeRow(1)->titleView()->plainText(), QStringLiteral("修改当前查询下所有的商品(20)"));
    shoot(codes->window(), QStringLiteral("product_set_code_dialog.png"));
    click(codes->scopeRow(1));
    settle();
    EXPECT_EQ(codes->codeScope(), 1);
    // Every demo row has a barcode: nothing to send, the dialog just closes.
    EXPECT_TRUE(codes->idsToSend().isEmpty());
    click(codes->sureButton());
    EXPECT_EQ(top<HDProductSetCodeModeDialog>(), nullptr);
    // Gives a request sent by mistake time to arrive, so that the count of 0 means something.
    testkit::spin(50);
    EXPECT_EQ(count(kTabGenCodeById), 0u);
    page->bottomView()->chooseMenu(QStringLiteral("生成条码"));
    settle();
    // Opened anew, the dialog is back at the ticked goods: it sends the two ticked ids, although
    // the scope was set to the whole query the last time.
    click(top<HDProductSetCodeModeDialog>()->sureButton());
    ASSERT_TRUE(waitCount(kTabGenCodeById, 1));
    EXPECT_EQ(lastBody(kTabGenCodeById)["id_list"], (sandbox::Json{l->products()[0].id, l->products()[1].id}));

    page->bottomView()->chooseMenu(QStringLiteral("启用/停用"));
    settle();
    auto *start = top<HDStartProductDialog>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->scopeRow(1)->titleView()->plainText(), QStringLiteral("修改当前查询条件下的所有商品(50)"));
    // As it opens, before anything in it is tapped: the middle 40 % of the window at both sizes,
    // wide enough for the whole "修改为" field.
    for (const QSize size : {QSize(1920, 1080), kWindow}) {
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        settle();
        EXPECT_EQ(start->cardWidget()->width(), int(start->width() * 0.4)) << size.width();
        // The field's rectangle is moved into the card's coordinates, since the field may be
        // nested deeper and its own position would refer to another parent.
        const QRect field(start->statusCell()->mapTo(start->cardWidget(), QPoint(0, 0)), start->statusCell()->size());
        EXPECT_TRUE(start->cardWidget()->rect().contains(field)) << size.width();
    }
    shootSizes(QStringLiteral("product_start_dialog"));
    click(start->scopeRow(1));
    settle();
    EXPECT_EQ(l->startStopType(), 2);
    click(start->closeButton());
    EXPECT_EQ(top<HDStartProductDialog>(), nullptr);
    page->bottomView()->chooseMenu(QStringLiteral("启用/停用"));
    settle();
    // Unlike the barcode scope, this choice is kept by the list's controller and so survives
    // closing and reopening the dialog.
    EXPECT_EQ(l->startStopType(), 2);
    EXPECT_EQ(l->startStopStatus().text, QStringLiteral("启用"));
    click(top<HDStartProductDialog>()->cancelButton());

    // The failed-deletion result.
    cloud.setData(kTabDelete, sandbox::Json{{"success_count", 1}, {"failed_count", 1},
                                         {"failed_products", sandbox::Json::array({{{"name", "矿泉水"}, {"reason", "采购单CG002"}}})}});
    // Called on the controller directly, without the menu. One failure in the answer is enough for
    // the result view to open by itself.
    l->deleteProduct();
    ASSERT_TRUE(testkit::waitUntil([&] { return top<HDFailedProductView>() != nullptr; }));
    shoot(top<HDFailedProductView>()->window(), QStringLiteral("product_failed_delete.png"));
}

// With a translation table the list's bulk bar and its dialogs show every fixed text translated:
// nothing Chinese is left.
TEST_F(ProductListPageTest, DialogTextsPassThroughTheTranslation)
{
    // Several keys are pieces around a number, not whole sentences: "已选" and "个" enclose the
    // count, so with "个" translated to nothing the bar reads "Ticked 1". A changed piece in the
    // interface needs its key changed here too.
    I18nText::registerTable(QStringLiteral("en_US"),
                            {{"批量移至分类", "Move to a category"}, {"只修改选中商品(", "Only the ticked goods ("},
                             {"修改某分类下的所有商品", "All goods of a category"}, {"现分类", "Now in"}, {"移至为", "Move to"},
                             {"取消", "Cancel"}, {"确定", "OK"}, {"批量生成条形码", "Generate barcodes"},
                             {"修改当前查询下所有的商品(", "All goods of this query ("}, {"批量启用/停用商品", "Start or stop goods"},
                             {"修改当前查询条件下的所有商品(", "All goods of these conditions ("}, {"修改为", "Change to"},
                             {"启用", "Start"}, {"停用", "Stop"}, {"批量删除-结果", "Deletion result"}, {"成功删除", "Deleted "},
                             {"个商品，", " goods, "}, {"个商品删除失败", " goods not deleted"},
                             {"以下商品存在关联单据，故无法删除：", "These goods have bills and stay:"}, {"知道了", "Got it"},
                             {"全选", "All"}, {"已选", "Ticked "}, {"个", ""}, {"批量操作", "Bulk"}, {"打印标签", "Labels"}});
    // Table and language are set before the page opens, so the texts are built in English from the
    // start.
    I18nText::setLocale(QStringLiteral("en"), QStringLiteral("US"));
    ASSERT_NE(openList(), nullptr);
    ProductListLogic *l = page->logic();
    loadAndWait(l, true);
    l->toggleProductSelection(l->products()[0].id);
    // Gathers the texts of all three kinds of widget that carry them. The separator keeps
    // neighbouring texts from running together into a false match.
    const auto texts = [](QWidget *dialog) {
        QStringList out;
        for (ICommonText *t : dialog->findChildren<ICommonText *>())
            out << t->plainText();
        for (QLabel *t : dialog->findChildren<QLabel *>())
            out << t->text();
        for (ICustomButton *b : dialog->findChildren<ICustomButton *>())
            out << b->label().text;
        return out.join(QLatin1Char('|'));
    };
    const auto chinese = [](QString text) {
        text.remove(QStringLiteral("请选择")); // the choice cell's own hint of an empty value
        // Looks for Chinese characters proper, U+4E00 to U+9FFF. Full-width punctuation such as ，
        // lies outside this range and does not count as untranslated.
        return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
    };
    // Each dialog is closed before the next opens, so that top() finds the one under test.
    const auto close = [this](QWidget *dialog) {
        IRouter::popPageOf(dialog);
        settle();
    };
    settle();
    const QString barTexts = texts(page->bottomView());
    EXPECT_FALSE(chinese(barTexts)) << barTexts.toStdString();
    EXPECT_TRUE(barTexts.contains(QStringLiteral("Ticked 1"))) << barTexts.toStdString();

    HDMoveCategoryDialog::show();
    settle();
    auto *move = top<HDMoveCategoryDialog>();
    ASSERT_NE(move, nullptr);
    l->toChooseMoveType(2); // "现分类" shows too
    settle();
    ASSERT_NE(move->currentCell(), nullptr);
    const QString moveTexts = texts(move);
    EXPECT_FALSE(chinese(moveTexts)) << moveTexts.toStdString();
    EXPECT_TRUE(moveTexts.contains(QStringLiteral("Only the ticked goods (1)"))) << moveTexts.toStdString();
    EXPECT_TRUE(moveTexts.contains(QStringLiteral("Now in"))) << moveTexts.toStdString();
    close(move);

    HDProductSetCodeModeDialog::show();
    settle();
    auto *codes = top<HDProductSetCodeModeDialog>();
    ASSERT_NE(codes, nullptr);
    const QString codeTexts = texts(codes);
    EXPECT_FALSE(chinese(codeTexts)) << codeTexts.toStdString();
    // The count is 20, the rows loaded so far, because a second page was loaded above.
    EXPECT_TRUE(codeTexts.contains(QStringLiteral("All goods of this query (20)"))) << codeTexts.toStdString();
    close(codes);

    HDStartProductDialog::show();
    settle();
    auto *start = top<HDStartProductDialog>();
    ASSERT_NE(start, nullptr);
    const QString startTexts = texts(start);
    EXPECT_FALSE(chinese(startTexts)) << startTexts.toStdString();
    EXPECT_EQ(start->statusCell()->valueView()->plainText(), QStringLiteral("Start"));
    close(start);

    DeleteProductData failed;
    failed.success_count = 2;
    failed.failed_count = 1;
    // The result view takes its numbers from the controller, so they are set before it is shown;
    // no deletion is sent here.
    l->deleteProductData = failed;
    HDFailedProductView::show();
    settle();
    auto *result = top<HDFailedProductView>();
    ASSERT_NE(result, nullptr);
    const QString resultTexts = texts(result);
    EXPECT_FALSE(chinese(resultTexts)) << resultTexts.toStdString();
    EXPECT_TRUE(resultTexts.contains(QStringLiteral(" goods not deleted"))) << resultTexts.toStdString();
    close(result);
}

TEST_F(ProductListPageTest, BulkMenuOpensUpwardsForThePicture)
{
    ASSERT_NE(openList(), nullptr);
    page->logic()->toggleProductSelection(page->logic()->products()[0].id);
    click(page->bottomView()->bulkButton());
    settle();
    ASSERT_TRUE(page->bottomView()->menuController()->isShowing());
    // "删除" alone is drawn red.
    QWidget *menu = page->bottomView()->menuController()->state()->menuWidget();
    ASSERT_NE(menu, nullptr);
    // Collects every red entry and compares the whole list, so the check also fails if a second
    // entry turns red.
    QStringList red;
    for (ICustomButton *entry : menu->findChildren<ICustomButton *>())
        if (entry->label().color.value_or(QColor()) == IColors::c_text_red())
            red << entry->label().text;
    EXPECT_EQ(red, QStringList{"删除"});
    shoot(window.get(), QStringLiteral("product_list_bulk_menu.png"));
    page->bottomView()->menuController()->hideMenu();
}

TEST_F(ProductListPageTest, RowTapOpensTheDetailSheet)
{
    ASSERT_NE(openList(), nullptr);
    ProductListLogic *l = page->logic();
    const size_t before = count(kTabDetailRaw);
    const QRect rowRect(0, 0, refresher()->listView()->viewport()->width(), HDProductListCell::kHeight);
    // 40 pixels from the right edge at half height is clear of the check box and the unit
    // drop-down, so the tap counts as one on the row itself.
    tapRowAt(0, QPoint(rowRect.width() - 40, rowRect.center().y()));
    ASSERT_TRUE(waitCount(kTabDetailRaw, before + 1));
    EXPECT_EQ(lastBody(kTabDetailRaw)["id"], l->products()[0].id);
    // The request is counted before its answer has been stored, so the test waits until the
    // detail's controller holds the tapped row's id.
    ASSERT_TRUE(testkit::waitUntil([&] { return ProductDetailViewLogic::obtain()->productDetail.base.id == l->products()[0].id; }));
}
