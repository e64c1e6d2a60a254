/*
 * Exercises the list widget from column layout and heading to taps, editors, empty views and the
 * split layout beside a detail. The controllers here fetch nothing: a test assigns the items
 * itself and calls refreshCompleted, and the view then asks the test's callback for each row it
 * needs. Most tests go through the fixture's build, fill and clickRow, in that order, and share
 * its controller, window and tap log. Layout happens in the event loop, so tests spin or wait
 * before they read rectangles or pixels. Two tests also save pictures next to the program's
 * directory.
 */
#include "ui/pages/shared/common_list_view.h"
#include "common/utils/mono_clock.h"

#include "common/utils/i_date_time.h"
#include "test_support.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/shaped_texts.h"
#include "text_shaping_probe.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/text_set.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include "pictures.h"

namespace {

struct ClvRow {
    int64_t id = 0;
    QString name;
};

// A list whose pages the test hands over directly.
class ClvRowsLogic : public BaseListController<ClvRow> {
public:
    void loadData(const ListTicket &) override { ++loads; }
    int loads = 0;
};

class ClvDetailLogic : public BaseListDetailController<ClvRow> {
public:
    void loadDataListApi(std::optional<int64_t>, const ListTicket &) override {}
    // The callback is called at once, so whoever asked for the detail is not left waiting for a
    // load that never comes.
    void loadDetailApi(int64_t, std::function<void()> done) override { done(); }
};

// A controller that shows its own empty view.
class ClvOwnEmptyLogic : public ClvDetailLogic {
public:
    QWidget *getEmptyView(QWidget *parent) const override
    {
        return listbase::emptyView(QStringLiteral("icon_none_product"), QStringLiteral("没有活动"), 20, parent);
    }
};

// Ids start at 1 but names and indexes at 0, so the first row is id 1 named "行0". Mixing up id and
// index therefore shows in the results.
QList<ClvRow> clvRows(int n)
{
    QList<ClvRow> out;
    for (int i = 0; i < n; ++i)
        out.push_back({i + 1, QStringLiteral("行%1").arg(i)});
    return out;
}

// The same columns serve the heading, with a default row, and every data row, so the two cannot
// drift apart. Column 0 has no sort, and columns 1 and 2 do; the tests address them by these
// indexes.
QList<CommonListItem> clvColumns(const ClvRow &row = {})
{
    CommonListItem name;
    name.title = QStringLiteral("名称");
    name.text = row.name;
    name.flex = 2;
    name.titleAlignment = Qt::AlignLeft;
    name.bottomText = QStringLiteral("合计");
    CommonListItem created;
    created.title = QStringLiteral("创建时间");
    created.sort = ListSortType{SortType::normal, SortTypeName::productCreateTime};
    CommonListItem stock;
    stock.title = QStringLiteral("库存");
    stock.sort = ListSortType{SortType::normal, SortTypeName::productStock};
    stock.bottomText = QStringLiteral("12");
    return {name, created, stock};
}

class CommonListViewTest : public ::testing::Test {
protected:
    // The installed clock reads this member at each call, so a test moves the time by assigning to
    // it.
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
    ClvRowsLogic logic;
    // Declared after the controller, so the window and the view in it are destroyed first; the
    // view is built with a pointer to that controller.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QList<std::pair<int, int>> taps; // (data id, index)
    QList<ListSortType> sorts;

    void SetUp() override { IDateTime::setClockForTest([this] { return now; }); }
    void TearDown() override
    {
        // The window goes before the clock is reset. The clock must be reset in any case, as its
        // callback captures this fixture and would outlive it.
        window.reset();
        IDateTime::setClockForTest({});
    }

    CommonListView *build(bool debounce, bool showBottom = true, bool withEditor = false)
    {
        // The callback reads the controller's items at the moment a row is wanted instead of
        // keeping a copy, so later changes to the items show up in the rows.
        auto *view = CommonListView::forList(
            &logic, clvColumns(),
            [this, debounce, withEditor](int i) {
                HDCommonListCell row;
                row.index = i;
                // value() gives a default row for an index out of range, where at() would assert.
                const ClvRow r = logic.items().value(i);
                row.items = clvColumns(r);
                if (withEditor)
                    row.items[2].cellEditor = [](QWidget *parent) { return new QLineEdit(parent); };
                // The row travels as std::any and comes back in onTap. The any_cast there throws
                // unless it names exactly the type stored here.
                row.data = r;
                row.isDebounce = debounce;
                row.onTap = [this](const std::any &d, int index) {
                    taps.append({std::any_cast<ClvRow>(d).id, index});
                };
                return row;
            },
            {.sortCallBack = [this](const ListSortType &s) { sorts.append(s); }, .showBottom = showBottom}, window.get());
        view->setGeometry(0, 0, 900, 600);
        window->resize(900, 600);
        window->show();
        return view;
    }

    void fill(int n)
    {
        // The items have to be in place before the refresh is reported as completed, since that is
        // when the view settles what to show.
        logic.items = clvRows(n);
        logic.refreshController->refreshCompleted();
        testkit::spin(20); // the list is laid out
    }

    void clickRow(CommonListView *view, int index)
    {
        QListView *lv = view->refresher()->listView();
        // A failed ASSERT leaves only this helper, not the test that called it, so callers first
        // wait until the list view exists.
        ASSERT_NE(lv, nullptr);
        const QRect r = lv->visualRect(view->refresher()->model()->index(index, 0));
        // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
        // list view around it.
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(CommonListViewTest, LayoutGivesFixedWidthsFirstAndSharesTheRestByFlex)
{
    struct Case {
        QList<std::pair<int, std::optional<double>>> cols; // flex, width
        QList<int> widths;
    };
    // Each case shares out 600 pixels. In the third, the fixed 100 is taken off first and the
    // remaining 500 are split 1:1 into 250 each; the flex of 4 on the fixed column is ignored. A
    // flex of 0 without a width gets nothing.
    const QList<Case> cases = {
        {{{1, std::nullopt}, {1, std::nullopt}}, {300, 300}},
        {{{2, std::nullopt}, {1, std::nullopt}}, {400, 200}},
        {{{4, 100.0}, {1, std::nullopt}, {1, std::nullopt}}, {100, 250, 250}}, // width wins over flex
        {{{0, std::nullopt}, {3, std::nullopt}}, {0, 600}},
    };
    for (const Case &c : cases) {
        QList<CommonListItem> cols;
        for (const auto &[flex, width] : c.cols) {
            CommonListItem it;
            it.flex = flex;
            it.width = width;
            cols << it;
        }
        const QList<QRect> rects = HDCommonListItemCell::layout(cols, QRect(10, 0, 600, 40));
        QList<int> widths;
        for (const QRect &r : rects)
            widths << r.width();
        EXPECT_EQ(widths, c.widths);
        // The area starts at x = 10, so the rectangles must keep that offset and not start at 0.
        EXPECT_EQ(rects.first().left(), 10);
    }
}

TEST_F(CommonListViewTest, HeadingWithoutColumnsShowsNothing)
{
    CommonListTitleView empty({});
    EXPECT_EQ(empty.height(), 0);
    EXPECT_TRUE(empty.isHidden());
    CommonListTitleView some(clvColumns());
    EXPECT_EQ(some.height(), CommonListTitleView::kHeight);
}

// A heading title or a sum longer than its column wraps onto more lines, centred, and its row
// grows to hold them; at a width where every text fits, both keep their one-line height.
TEST_F(CommonListViewTest, LongTitlesAndSumsWrapAndTheirRowsGrow)
{
    CommonListItem name;
    name.title = QStringLiteral("名称");
    name.flex = 2;
    name.titleAlignment = Qt::AlignLeft;
    name.bottomText = QStringLiteral("合计");
    CommonListItem created;
    created.title = QStringLiteral("最近一次创建时间（按门店汇总后排序）");
    created.sort = ListSortType{SortType::normal, SortTypeName::productCreateTime};
    CommonListItem amount;
    amount.title = QStringLiteral("金额");
    amount.bottomText = QStringLiteral("¥1,234,567,890.00 共12345单");
    amount.bottomAlignment = Qt::AlignRight;
    const QList<CommonListItem> columns{name, created, amount};
    TextSetArgs a;
    a.fontSize = IFontSize::s16;
    // The line height is measured on the font that the text style yields, so the limits below
    // follow the fonts of the machine and are not fixed pixel counts.
    const QFont medium = TextSet::toTextStyleFromTextSet(TextSet::medium(QStringLiteral("名称"), a), WhatSet::medium).font();
    const int line = QFontMetrics(medium).height();
    // The lowest row of dark ink in the column's part of the widget.
    auto lowestInk = [](QWidget *w, int left, int right) {
        const QImage shot = w->grab().toImage();
        // The grabbed image is in device pixels while the loops run in widget pixels, hence the
        // factor. Without it a high-density screen would have only part of the widget scanned.
        const qreal dpr = shot.devicePixelRatio();
        // Stays -1 when no dark pixel is found, which fails every lower bound it is compared with.
        int lowest = -1;
        for (int y = 0; y < w->height(); ++y)
            for (int x = left; x < right; ++x)
                if (QColor(shot.pixel(QPoint(x, y) * dpr)).lightness() < 128)
                    lowest = y;
        return lowest;
    };
    // The same columns are tried at a width that forces wrapping and at one where every text fits,
    // so both the growth and the unchanged one-line height are covered.
    const struct {
        int width;
        bool wraps;
        const char *picture;
    } cases[] = {{400, true, "common_list_long_titles_narrow"}, {1600, false, "common_list_long_titles_wide"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        ClvRowsLogic rowsLogic;
        QWidget host;
        auto *view = CommonListView::forList(
            &rowsLogic, columns, [](int) { return HDCommonListCell{}; }, {.showBottom = true}, &host);
        view->setGeometry(0, 0, c.width, 400);
        host.resize(c.width, 400);
        host.show();
        // Delivers the pending layout requests now, so that the heights are worked out for the
        // final width before they are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(20);
        CommonListTitleView *title = view->titleView();
        CommonListBottomView *bottom = view->bottomView();
        ASSERT_NE(bottom, nullptr);
        EXPECT_EQ(title->width(), c.width);
        EXPECT_EQ(title->height(), title->heightFor(c.width));
        EXPECT_EQ(bottom->height(), bottom->heightFor(c.width));
        const int inner = c.width - 2 * HDCommonListCell::kDefaultPadding;
        // The columns share the inner width 2:1:1, so the second starts at one half and the third
        // at three quarters of it.
        const int createdLeft = HDCommonListCell::kDefaultPadding + inner / 2;
        const int amountLeft = HDCommonListCell::kDefaultPadding + inner * 3 / 4;
        if (c.wraps) {
            EXPECT_GE(title->height(), 2 * line + 2 * CommonListTitleView::kTextPaddingV);
            EXPECT_GE(bottom->height(), 2 * line + 2 * CommonListTitleView::kTextPaddingV);
            // Every line is drawn: ink down to the last line, and no line is cut with an ellipsis.
            EXPECT_GE(lowestInk(title, createdLeft, amountLeft - HDCommonListItemCell::kRightGap),
                      title->height() - CommonListTitleView::kTextPaddingV - line);
            // The sum's text is in the last column, so the scan runs up to the right padding. Ink
            // has to reach into the last line, which a text cut short would not do.
            EXPECT_GE(lowestInk(bottom, amountLeft, c.width - HDCommonListCell::kDefaultPadding),
                      bottom->height() - CommonListTitleView::kTextPaddingV - line);
        } else {
            EXPECT_EQ(title->height(), CommonListTitleView::kHeight);
            EXPECT_EQ(bottom->height(), CommonListBottomView::kHeight);
        }
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        EXPECT_TRUE(testkit::savePicture(host.grab().toImage(), dir + QLatin1Char('/') + QString::fromLatin1(c.picture) + QStringLiteral(".png")));
    }
}

TEST_F(CommonListViewTest, SortIconsCycleAndOnlyOneColumnShowsADirection)
{
    auto *view = build(false);
    CommonListTitleView *title = view->titleView();
    EXPECT_TRUE(title->sortIconRect(0).isNull()); // no sort: no icon
    struct Step {
        int column;
        SortType created, stock; // what the icons show after the click
        ListSortType controller;
    };
    // Clicks on one column go from ascending to descending to normal. A click on another column
    // starts that one at ascending and puts the first back to normal, so the controller holds one
    // sort at a time.
    const QList<Step> steps = {
        {1, SortType::asc, SortType::normal, {SortType::asc, SortTypeName::productCreateTime}},
        {1, SortType::desc, SortType::normal, {SortType::desc, SortTypeName::productCreateTime}},
        {2, SortType::normal, SortType::asc, {SortType::asc, SortTypeName::productStock}},
        {2, SortType::normal, SortType::desc, {SortType::desc, SortTypeName::productStock}},
        {2, SortType::normal, SortType::normal, {SortType::normal, SortTypeName::none}}, // back to normal: name cleared
    };
    for (int i = 0; i < steps.size(); ++i) {
        const Step &s = steps[i];
        // The heading is fetched again before each click, so the test does not depend on the same
        // widget surviving a sort.
        title = view->titleView();
        QTest::mouseClick(title, Qt::LeftButton, {}, title->sortIconRect(s.column).center());
        SCOPED_TRACE(i);
        EXPECT_EQ(view->titleView()->shownSortType(1), s.created);
        EXPECT_EQ(view->titleView()->shownSortType(2), s.stock);
        EXPECT_EQ(logic.sort, s.controller);
        // Each click must report exactly once. ASSERT is used because last() on an empty list is
        // not allowed.
        ASSERT_EQ(sorts.size(), i + 1);
        EXPECT_EQ(sorts.last(), s.controller);
    }
    // A click on the title text is not a click on the icon.
    QTest::mouseClick(view->titleView(), Qt::LeftButton, {}, QPoint(20, CommonListTitleView::kHeight / 2));
    EXPECT_EQ(sorts.size(), steps.size());
    // The sort turns on the click: a press alone, or a press on the icon let go beside it, turns nothing.
    title = view->titleView();
    const QPoint icon = title->sortIconRect(2).center();
    // The press lands on the icon and the release on the title text, so a sort that fired on
    // either event alone would be caught.
    QTest::mousePress(title, Qt::LeftButton, {}, icon);
    EXPECT_EQ(sorts.size(), steps.size());
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(20, CommonListTitleView::kHeight / 2));
    EXPECT_EQ(sorts.size(), steps.size());
    EXPECT_EQ(title->shownSortType(2), SortType::normal);
    EXPECT_EQ(CommonListTitleView::sortIconName(SortType::desc), QStringLiteral("icon_sort_desc"));
}

TEST_F(CommonListViewTest, DebouncedRowDropsADoubleTapButNotAnotherRow)
{
    struct Case {
        bool debounce;
        QList<int> clicks;
        QList<std::pair<int, int>> expected;
    };
    MonoClock::holdForTest(); // the taps are as far apart as the case says, whatever the load
    // Expected pairs are id and index. Two quick taps on row 0 count once when debounced, but a
    // tap on row 1 right after one on row 0 still counts, so the debounce is kept per row.
    const QList<Case> cases = {
        {true, {0, 0}, {{1, 0}}},
        {true, {0, 1}, {{1, 0}, {2, 1}}},
        {false, {0, 0}, {{1, 0}, {1, 0}}},
    };
    for (const Case &c : cases) {
        // Assigning a new window destroys the previous view, while the controller is shared by all
        // cases.
        window = std::make_unique<QWidget>();
        taps.clear();
        now = now.addSecs(10); // clear of the previous case's taps
        // Both clocks are moved on, since the wall clock alone would leave the last tap of the
        // previous case within the debounce time.
        MonoClock::advanceForTest(10000); // taps are debounced on the monotonic clock
        auto *view = build(c.debounce);
        fill(5);
        ASSERT_TRUE(testkit::waitUntil([&] { return view->refresher()->listView() != nullptr; }));
        for (int row : c.clicks)
            clickRow(view, row);
        EXPECT_EQ(taps, c.expected) << c.debounce;
    }
}

// A cell's text has no line limit: the row is as high as its longest wrapped text, in a plain list
// and in one whose page gives its rows a height of their own (the least). Behind the rows is the
// list's background colour, white when the page gives none.
TEST_F(CommonListViewTest, RowsGrowForLongTextsOnTheListsBackground)
{
    const QColor page(0xF2, 0xF4, 0xF7);
    struct Case {
        double rowHeight;
        std::optional<QColor> colour;
        const char *picture;
    };
    const Case cases[] = {{56, std::nullopt, "common_list_rows_white"},
                          {56, page, "common_list_rows_page_colour"},
                          {72, std::nullopt, "common_list_rows_high_white"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picture);
        ClvRowsLogic rowsLogic;
        QWidget host;
        auto *view = CommonListView::forList(
            &rowsLogic, clvColumns(),
            [&rowsLogic](int i) {
                HDCommonListCell row;
                row.index = i;
                row.items = clvColumns(rowsLogic.items().value(i));
                return row;
            },
            {.backgroundColor = c.colour, .rowHeight = c.rowHeight}, &host);
        view->setGeometry(0, 0, 600, 500);
        host.resize(600, 500);
        host.show();
        // Eight copies of an eight-character name make 64 characters, far more than the name
        // column holds on one line at this window width.
        const QString longName = QStringLiteral("特别长的商品名称").repeated(8);
        rowsLogic.items = QList<ClvRow>{{1, QStringLiteral("矿泉水")},
                                        {2, longName},
                                        {3, QStringLiteral("Long name of an imported sparkling water, 24 bottles")}};
        rowsLogic.refreshController->refreshCompleted();
        ASSERT_TRUE(testkit::waitUntil([&] { return view->refresher()->listView() != nullptr; }));
        testkit::spin(20);
        QListView *lv = view->refresher()->listView();
        auto rect = [&](int i) { return lv->visualRect(view->refresher()->model()->index(i, 0)); };
        // The short name leaves its row at exactly the given height; the value is a minimum, and
        // only longer texts go above it.
        EXPECT_EQ(rect(0).height(), int(c.rowHeight));
        const QFont font = TextSet::toTextStyleFromTextSet(TextSet::normal(QStringLiteral("名称"))).font();
        const int line = QFontMetrics(font).height();
        for (int i : {1, 2}) {
            EXPECT_GE(rect(i).height(), 2 * line + 2 * HDCommonListCell::kDefaultPadding) << i;
            EXPECT_EQ(rect(i).height(), view->rows()->row(i).heightFor(rect(i).width(), int(c.rowHeight))) << i;
        }
        // Every line of the long name is drawn: the name's cell holds ink down to its last line.
        const QImage shot = lv->viewport()->grab().toImage();
        const qreal dpr = shot.devicePixelRatio();
        const QRect nameCell = view->rows()->row(1).cellRects(rect(1)).value(0);
        const int nameWidth = HDCommonListItemCell::contentRect(nameCell, false).width() - 4;
        // Rounds the division up to get the number of lines: a text 1000 wide in a width of 300
        // gives (1000 + 299) / 300 = 4.
        const int lines = (QFontMetrics(font).horizontalAdvance(longName) + nameWidth - 1) / nameWidth;
        // Demands at least three lines, so that the ink check below really tells a fully drawn
        // name from one stopped after the second line.
        ASSERT_GE(lines, 3);
        int lowestInk = -1;
        for (int y = nameCell.top(); y <= nameCell.bottom(); ++y)
            for (int x = nameCell.left(); x < nameCell.right(); x += 2)
                if (QColor(shot.pixel(QPoint(x, y) * dpr)).lightness() < 128)
                    lowestInk = y;
        // Ink at or below the top of the last expected line shows that the text was drawn to its
        // end and not merely given the room.
        EXPECT_GE(lowestInk, rect(1).top() + HDCommonListCell::kDefaultPadding + (lines - 1) * line) << "the last line is drawn";
        // The last cell's right half on the short row holds no text: the row's background.
        const QPoint blank(rect(0).right() - 4, rect(0).top() + 4);
        // The pixel is taken at the row's top right corner, away from the text, and mapped to
        // device pixels like the others.
        EXPECT_EQ(shot.pixelColor(blank * dpr), c.colour.value_or(QColor(Qt::white)));
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        EXPECT_TRUE(testkit::savePicture(shot, dir + QLatin1Char('/') + QString::fromLatin1(c.picture) + QStringLiteral(".png")));
    }
}

TEST_F(CommonListViewTest, RowsArePaintedFromTheCurrentItems)
{
    auto *view = build(false);
    fill(3);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->refresher()->listView() != nullptr; }));
    EXPECT_EQ(view->rows()->row(2).items[0].text, QStringLiteral("行2"));
    // The items change in place and no refresh is reported, yet the next request for the row must
    // already give the new name.
    logic.items.update([](QList<ClvRow> &l) { l[2].name = QStringLiteral("改名"); });
    EXPECT_EQ(view->rows()->row(2).items[0].text, QStringLiteral("改名"));
    EXPECT_EQ(view->refresher()->model()->itemCount(), 3);
}

// A long list of rows with a control in a cell: the rows on screen are built and get their
// controls while the loop keeps turning; the rest are built as they are laid out or shown.
TEST_F(CommonListViewTest, ALongListBuildsTheRowsOnScreenFirst)
{
    const int n = 20000;
    // One flag for each row plus a spare at the end: the index is clamped to 0..n, so a request
    // outside the list marks a valid slot instead of writing past the vector.
    std::vector<bool> built(n + 1, false);
    const auto builtCount = [&] { return int(std::count(built.begin(), built.end(), true)); };
    auto *view = CommonListView::forList(
        &logic, clvColumns(),
        [&](int i) {
            built[size_t(std::clamp(i, 0, n))] = true;
            HDCommonListCell row;
            row.index = i;
            row.items = clvColumns(logic.items().value(i));
            row.items[2].cellWidget = [](QWidget *parent) { return new QLineEdit(parent); };
            // The key differs for each row, so a control made for one row is not mistaken for that
            // of another.
            row.items[2].cellWidgetKey = QString::number(i);
            return row;
        },
        {}, window.get());
    view->setGeometry(0, 0, 900, 600);
    window->resize(900, 600);
    window->show();
    // The rows on screen only mean something once the window is exposed, and the isVisible checks
    // below need a shown window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    logic.items = clvRows(n);
    logic.refreshController->refreshCompleted();
    int builtAtTurn = -1;
    bool turned = false;
    // Two turns: the list takes its rows at the first, the controls are placed at the next.
    QTimer::singleShot(0, view, [&] {
        // The inner timer is started from the outer one, so it can fire no earlier than the next
        // turn of the loop, when the count is taken.
        QTimer::singleShot(0, view, [&] {
            builtAtTurn = builtCount();
            turned = true;
        });
    });
    ASSERT_TRUE(testkit::waitUntil([&] { return turned; }));
    // Fewer than 5000 of the 20000 rows may be built by then. The limit is loose on purpose: it
    // tells building in steps from building everything at once.
    EXPECT_LT(builtAtTurn, n / 4) << "every row was built before the loop could turn";
    ASSERT_TRUE(testkit::waitUntil([&] { return view->rows()->cellWidget(0, 2) != nullptr; }));
    EXPECT_TRUE(view->rows()->cellWidget(0, 2)->isVisible());
    EXPECT_EQ(view->rows()->cellWidget(n - 1, 2), nullptr);

    QListView *lv = view->refresher()->listView();
    const QModelIndex last = view->refresher()->model()->index(n - 1, 0);
    // The last row has a valid rectangle only after the list has laid it out. Scrolling before
    // that would use a maximum that is still growing and stop short of the end.
    ASSERT_TRUE(testkit::waitUntil([&] { return lv->visualRect(last).isValid(); }, 10000));
    lv->verticalScrollBar()->setValue(lv->verticalScrollBar()->maximum());
    ASSERT_TRUE(testkit::waitUntil([&] { return view->rows()->cellWidget(n - 1, 2) != nullptr; }));
    EXPECT_TRUE(view->rows()->cellWidget(n - 1, 2)->isVisible());
    // Controls live only as long as their row is on screen, so state that must survive scrolling
    // cannot be kept in them alone.
    EXPECT_EQ(view->rows()->cellWidget(0, 2), nullptr) << "the controls of rows that left the screen stay";
}

TEST_F(CommonListViewTest, UnchangedRowsAreNotShapedAgainWhenPaintedAgain)
{
    auto *view = build(false);
    fill(5);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->refresher()->listView() != nullptr; }));
    // The first painting does the shaping, so the counters are read only after it; from then on an
    // unchanged view must add nothing to either.
    const QImage first = view->grab().toImage();
    int before = ShapedTexts::shapings();
    long shaped = testkit::textShapings();
    EXPECT_EQ(view->grab().toImage(), first);
    EXPECT_EQ(ShapedTexts::shapings(), before) << "the same rows painted again";
    EXPECT_EQ(testkit::textShapings(), shaped) << "nothing laid out to paint them";

    // A renamed row is cut again for its new text; the others are not. Texts and widths are kept
    // for the whole process: each run of this test uses ones of its own.
    static int run = 0;
    ++run;
    logic.items.update([](QList<ClvRow> &l) { l[2].name = QStringLiteral("第三行换了一个很长的新名字%1").arg(run); });
    const QImage renamed = view->grab().toImage();
    EXPECT_NE(renamed, first);
    // Exactly one more shaping: the renamed text is new, while the other texts of that row and all
    // other rows come from what is kept.
    EXPECT_EQ(ShapedTexts::shapings(), before + 1);
    before = ShapedTexts::shapings();
    shaped = testkit::textShapings();
    EXPECT_EQ(view->grab().toImage(), renamed);
    EXPECT_EQ(ShapedTexts::shapings(), before);
    EXPECT_EQ(testkit::textShapings(), shaped);

    // Narrower columns: a text that no longer fits goes on more lines and its row grows; the
    // rows whose texts still fit keep their height.
    QListView *lv = view->refresher()->listView();
    QWidget *rows = lv->viewport();
    const int wide = rows->width();
    const int rowHeight = lv->visualRect(view->refresher()->model()->index(0, 0)).height();
    view->setGeometry(0, 0, 380 - 5 * run, 600); // columns a few pixels narrower each run
    ASSERT_TRUE(testkit::waitUntil([&] { return rows->width() < wide; }));
    // Painting once makes the new width take effect before the row rectangles are read.
    view->grab();
    EXPECT_EQ(lv->visualRect(view->refresher()->model()->index(0, 0)).height(), rowHeight);
    EXPECT_GT(lv->visualRect(view->refresher()->model()->index(2, 0)).height(), rowHeight);
}

TEST_F(CommonListViewTest, EmptyListShowsNoDataUnderTheHeadingAndKeepsTheSums)
{
    for (bool showBottom : {true, false}) {
        window = std::make_unique<QWidget>();
        auto *view = build(false, showBottom);
        // A completed refresh with no items is what brings up the empty view; without the
        // completion the list could still count as loading.
        fill(0);
        ASSERT_TRUE(testkit::waitUntil([&] { return view->refresher()->currentContent()->findChild<ICommonText *>() ||
                                                   qobject_cast<IEmptyView *>(view->refresher()->currentContent()); }));
        auto *empty = qobject_cast<IEmptyView *>(view->refresher()->currentContent());
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->textView()->plainText(), QStringLiteral("暂无数据"));
        EXPECT_TRUE(view->titleView()->isVisible());
        EXPECT_EQ(view->bottomView() != nullptr, showBottom);
        if (showBottom) {
            // There is one text for each column, empty where a column has no sum. The sums come
            // from the columns and not from the rows, so they stay when the list is empty.
            EXPECT_EQ(view->bottomView()->texts(), QStringList({QStringLiteral("合计"), QString(), QStringLiteral("12")}));
        }
    }
}

TEST_F(CommonListViewTest, InputCellsOpenEditorsOnTheTappedRowOnly)
{
    auto *view = build(false, false, true);
    fill(4);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->refresher()->listView() != nullptr; }));
    // An editor is not created until its row is tapped, so right after loading there must be none.
    EXPECT_TRUE(view->rows()->editors().isEmpty());
    clickRow(view, 1);
    EXPECT_EQ(view->rows()->editedRow(), 1);
    ASSERT_EQ(view->rows()->editors().size(), 1);
    QListView *lv = view->refresher()->listView();
    const QRect row1 = lv->visualRect(view->refresher()->model()->index(1, 0));
    EXPECT_TRUE(row1.contains(view->rows()->editors().first()->geometry().center()));
    clickRow(view, 3);
    // Pending events are handled before counting, as the editor of the row just left may not be
    // gone until then.
    testkit::spin(0);
    EXPECT_EQ(view->rows()->editedRow(), 3);
    EXPECT_EQ(view->rows()->editors().size(), 1); // the first row's editor is gone
    // Opening an editor does not swallow the tap: both clicks still reach onTap.
    EXPECT_EQ(taps.size(), 2);
    // Assigning the items is enough, without a refresh. The open editor belongs to a row of the
    // old list, so it must not stay over a row of the new one.
    logic.items = clvRows(2); // a new list closes the editors
    EXPECT_EQ(view->rows()->editedRow(), -1);
}

TEST_F(CommonListViewTest, DetailListKeepsOneListPerLayout)
{
    ClvDetailLogic detail;
    auto *view = CommonListDetailView::forList(&detail, [&detail](int i) {
        HDCommonListCell row;
        row.index = i;
        row.items = clvColumns(detail.items().value(i));
        return row;
    }, {}, window.get());
    view->setGeometry(0, 0, 900, 600);
    window->show();
    EXPECT_EQ(view->currentList(), view->fullList());
    detail.items = clvRows(30);
    // Switching the flag alone changes the list shown. Both lists read the same items, so the
    // split one has all 30 rows at once.
    detail.isFullList = false;
    EXPECT_EQ(view->currentList(), view->splitList());
    EXPECT_EQ(view->splitList()->itemCount(), 30);
    detail.resetAndRefresh(); // new refresh controllers reach both lists at the next rebuild
    emit detail.rebuild();
    detail.isFullList = true;
    EXPECT_EQ(view->currentList(), view->fullList());
    // The items are not lost when the refresh controllers are replaced, and the full list shows
    // them again after the switch back.
    EXPECT_EQ(view->fullList()->itemCount(), 30);
}

// Both layouts of the list beside a detail show the controller's empty view, the bill picture
// above "暂无数据" unless the controller gives its own.
TEST_F(CommonListViewTest, DetailListShowsTheControllersEmptyView)
{
    ClvDetailLogic plain;
    ClvOwnEmptyLogic own;
    const struct {
        // Held by the base type, so the controller's own empty view is reached only through the
        // virtual getEmptyView.
        BaseListDetailController<ClvRow> *logic;
        QString path;
        QString text;
    } cases[] = {
        {&plain, QStringLiteral(":/assets/image/none/icon_none_bill.png"), QStringLiteral("暂无数据")},
        {&own, QStringLiteral(":/assets/image/none/icon_none_product.png"), QStringLiteral("没有活动")},
    };
    for (const auto &c : cases) {
        window = std::make_unique<QWidget>();
        auto *view = CommonListDetailView::forList(c.logic, [](int i) {
            HDCommonListCell row;
            row.index = i;
            return row;
        }, {.emptyName = QStringLiteral("billsEmpty")}, window.get());
        view->setGeometry(0, 0, 900, 600);
        window->show();
        for (bool full : {true, false}) {
            c.logic->isFullList = full;
            // One row is set and then removed, so that every pass really goes from a filled list
            // to an empty one, including the second pass on the same controller.
            c.logic->items = clvRows(1);
            c.logic->items = QList<ClvRow>{};
            c.logic->refreshController()->refreshCompleted();
            ASSERT_TRUE(testkit::waitUntil([&] { return qobject_cast<IEmptyView *>(view->currentList()->currentContent()); }));
            auto *empty = qobject_cast<IEmptyView *>(view->currentList()->currentContent());
            // The name given in the options has to end up on the empty view in both layouts,
            // whether the picture is the default or the controller's own.
            EXPECT_EQ(empty->objectName(), QStringLiteral("billsEmpty"));
            ASSERT_NE(empty->picture(), nullptr) << c.path.toStdString();
            EXPECT_EQ(empty->picture()->source().path, c.path);
            EXPECT_EQ(empty->textView()->plainText(), c.text);
        }
    }
}

} // namespace
