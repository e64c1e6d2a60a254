/*
 * Drives the desktop sale pages against the sandbox cloud and checks what a user would see: list
 * cells and their menus, the tab's full and split lists, the bill detail, its pop-up and the
 * export. List cases open the whole tab and click real rows, while the detail cases mostly put a
 * hand-built bill into the shared controller and look at a bare page. Controller, printed ids,
 * signed-in rights and two clocks come from the fixture or are process-wide, so a case sets what
 * it depends on. Widgets are rebuilt when the controller changes, hence the order of change, wait,
 * settle, then look up. Request counts are read before a tap and compared after it.
 */
#include "api_center/net/open_calls.h"
#include "common/utils/mono_clock.h"
#include "common/style/i_colors.h"
#include "hd_sale_pages_fixture.h"
#include "../../../page_window.h"
#include "ui/component/file_image/i_image.h"

#include "ui/component/bar/i_search_bar_view.h"
#include "ui/pages/shared/common_list_item.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/cell/i_only_show_text_cell.h"
#include "common/utils/i_number.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/component/popup/popup_bulk_menu_view.h"
#include "ui/pages/bill/sale/common/sale_bill_ports.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/pages/func_module/export/hd_export_home_view.h"

#include <QApplication>
#include <QBuffer>
#include <QTextDocument>
#include <QCheckBox>
#include <QStyleOptionButton>
#include <QListView>
#include "ui/component/photos/i_browser_photos.h"
#include "router/i_router.h"
#include <QDir>
#include "ui/component/text/i_common_text_view.h"
#include "text_shaping_probe.h"

#include <QImage>
#include <future>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include "pictures.h"

namespace {

using hdsaletest::HDSalePagesFixture;

// Builds a list row out of an empty JSON object, so fields not set here keep what the parser gives
// for absent keys. The tables below use refund 0 for none, 2 failed, 3 full and 4 partial, and
// settlement 1 for settled and 2 for credit.
SaleTransItem hdSaleRow(const char *type, const char *status, int64_t refund, int64_t settle)
{
    SaleTransItem r = SaleTransItem::fromJson(Json::object());
    r.id = 7;
    r.code = QStringLiteral("XS0007");
    r.type = QString::fromUtf8(type);
    r.status = QString::fromUtf8(status);
    r.refund_status = refund;
    r.settlement_status = settle;
    return r;
}

// Reduces the row's menu to its names in menu order, so a comparison also catches a changed order.
// The row is the sole argument; the rights come from whoever is signed in at the moment of the
// call, so sign in first.
QStringList hdSaleMenuNames(const SaleTransItem &r)
{
    QStringList out;
    for (const OperationItem &i : HDSaleListCell::moreActions(r))
        out << i.name;
    return out;
}

// Adds nothing but a suite name. The cell functions under test are mostly static, yet they still
// need the fixture, because the menu depends on the signed-in user.
class HDSaleListCellTest : public HDSalePagesFixture {};

// Runs one table through the five static questions a list cell answers about a bill, then narrows
// the clerk's rights to show that they cut the menu and not the marks.
TEST_F(HDSaleListCellTest, MarksActionsAndMenuFollowTheBillAndTheRights)
{
    // One bill and what its row must show. With owner false the case signs in a clerk holding just
    // saleSee. owe and state are the two tags, empty for none; actions tells whether the last
    // column has buttons, print whether one of them prints, and menu lists the names in order.
    struct Case {
        const char *what;
        SaleTransItem row;
        bool owner;
        QString owe, state;
        bool actions, print;
        QStringList menu;
    };
    // Two rows of the table share settlement 2 on a sale: the credit sale is tagged 未结清, loses its
    // print button and returns as 整单退货, while the voided one shows 已作废 and no unpaid tag. A full
    // refund (3) drops the return entry but keeps 作废. The clerk keeps buttons and print although
    // the menu is empty.
    const QList<Case> cases = {
        {"settled sale", hdSaleRow("SALE", "NORMAL", 0, 1), true, "", "", true, true, {"退货/退款", "作废"}},
        {"credit sale", hdSaleRow("SALE", "NORMAL", 0, 2), true, "未结清", "", true, false, {"整单退货", "作废"}},
        {"voided", hdSaleRow("SALE", "INVALID", 0, 2), true, "", "已作废", false, false, {}},
        {"return bill", hdSaleRow("RETURN", "NORMAL", 0, 2), true, "", "", false, false, {}},
        {"fully refunded", hdSaleRow("SALE", "NORMAL", 3, 1), true, "", "全部退款", true, true, {"作废"}},
        {"partly refunded", hdSaleRow("SALE", "NORMAL", 4, 1), true, "", "部分退款", true, true, {"退货/退款", "作废"}},
        {"refund failed", hdSaleRow("SALE", "NORMAL", 2, 1), true, "", "退款失败", true, true, {"退货/退款", "作废"}},
        {"clerk without rights", hdSaleRow("SALE", "NORMAL", 0, 1), false, "", "", true, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Signing in per row keeps the rows independent: a clerk row replaces the session, so an
        // owner row placed after it would otherwise be judged by the clerk's rights.
        if (c.owner)
            signIn(true);
        else
            clerkWith({AuthNumber::saleSee});
        EXPECT_EQ(HDSaleListCell::oweTag(c.row), c.owe);
        EXPECT_EQ(HDSaleListCell::stateTag(c.row), c.state);
        EXPECT_EQ(HDSaleListCell::hasActions(c.row), c.actions);
        EXPECT_EQ(HDSaleListCell::showsPrint(c.row), c.print);
        EXPECT_EQ(hdSaleMenuNames(c.row), c.menu);
    }
    // The same settled sale gave the owner two entries. With the scrap right alone just 作废 is
    // left, so the return entry hangs on a right of its own.
    clerkWith({AuthNumber::saleScrap});
    EXPECT_EQ(hdSaleMenuNames(hdSaleRow("SALE", "NORMAL", 0, 1)), QStringList{QStringLiteral("作废")});
    EXPECT_EQ(HDSaleListCell::typeText(hdSaleRow("RETURN", "", 0, 1)), QStringLiteral("退款单"));
}

// Covers the cell's fallback for an index outside the list and the date format. No tab is opened;
// the cell is a plain value pointed at the controller by hand.
TEST_F(HDSaleListCellTest, WalkInCustomerAndPastTheEndRows)
{
    // A cell finds its bill through the controller and the index, so these two fields are enough
    // to ask for its contents. The fallback bill has settlement 1, the settled value, so it does
    // not count as unpaid.
    HDSaleListCell cell;
    cell._logic = logic;
    cell.index = 99; // past the end: a blank row that draws nothing and takes no taps
    EXPECT_TRUE(cell.saleItem().code.isEmpty());
    EXPECT_EQ(cell.saleItem().settlement_status, 1);
    EXPECT_TRUE(cell.row().items.isEmpty());
    EXPECT_FALSE(cell.row().onTap);
    SaleTransItem item = hdSaleRow("SALE", "NORMAL", 0, 1);
    // The date's dashes become dots and the time stays as it is: 2026-03-01 09:12:40 reads
    // 2026.03.01 09:12:40.
    item.create_at = QStringLiteral("2026-03-01 09:12:40");
    EXPECT_EQ(HDSaleListCell::dateText(item), QStringLiteral("2026.03.01 09:12:40"));
}

// Suite for the whole tab. Opening the tab is left to the cases instead of SetUp, because some
// must first set the clock, a cloud handler or the key hooks that the opening already uses.
class HDSaleTabTest : public HDSalePagesFixture {};

// Walks the tab through its two shapes. Full list: filter bar, time bar, seven columns, no filter
// button, no detail. Split: the reverse, with two columns and the narrow list. Closing the bill
// brings the filter bar back.
TEST_F(HDSaleTabTest, FullListThenSplitViewThenBack)
{
    TabSalePage *tab = openTab();
    HDSaleListPage *list = tab->listPage();
    // The count comes from the cloud's total and not from the number of loaded rows, which can be
    // smaller while further pages are outstanding.
    EXPECT_EQ(list->sumCountLabel()->text(), QStringLiteral("合计：共") + QString::number(logic->total()) + QStringLiteral("单"));
    EXPECT_TRUE(list->sumAmtLabel()->text().startsWith(QStringLiteral("￥ ")));
    EXPECT_NE(list->filterBar(), nullptr);
    EXPECT_NE(list->timeBar(), nullptr);
    EXPECT_EQ(list->filterButton(), nullptr);
    // The actions column is the last of the seven, which is why other cases ask for cell 6.
    EXPECT_EQ(list->header()->columns().size(), 7);
    // The heading sits between the time bar and the table.
    EXPECT_GT(list->header()->mapTo(list, QPoint()).y(), list->timeBar()->mapTo(list, QPoint()).y());
    EXPECT_LT(list->header()->mapTo(list, QPoint()).y(), list->table()->mapTo(list, QPoint()).y());
    EXPECT_EQ(tab->detailPage(), nullptr);

    // A copy, so the expected id and code stay valid even if the controller replaces its items
    // after the tap.
    const SaleTransItem first = logic->items().first();
    // The offset counts from the row's top left. At 40 pixels in and half the row's height it hits
    // the first columns, far from the actions column at the right end, whose buttons would take
    // the tap for themselves.
    clickRow(list->table()->currentList(), 0, QPoint(40, HDSaleListCell::kFullHeight / 2));
    // The page and the bill appear before loading has ended, so a second wait follows. Checking
    // labels or line counts between the two could meet a half-filled page.
    ASSERT_TRUE(testkit::waitUntil([&] { return tab->detailPage() && logic->currentSale().base.id == first.id; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return !logic->detailLoading(); }));
    settle();
    EXPECT_FALSE(logic->isFullList());
    EXPECT_EQ(list->filterBar(), nullptr); // split view: search and the filter button only
    EXPECT_EQ(list->timeBar(), nullptr);
    EXPECT_NE(list->filterButton(), nullptr);
    EXPECT_EQ(list->header()->columns().size(), 2);
    EXPECT_LT(list->header()->mapTo(list, QPoint()).y(), list->table()->mapTo(list, QPoint()).y());
    EXPECT_EQ(list->table()->currentList(), list->table()->splitList());
    HDSaleDetailPage *detail = tab->detailPage();
    ASSERT_NE(detail->label(QStringLiteral("saleDetailCode")), nullptr);
    EXPECT_EQ(detail->label(QStringLiteral("saleDetailCode"))->text(), QStringLiteral("订单号：") + first.code);
    // The detail takes 0.618 of the window's width: 1366 gives 844.2, so about 844, the width the
    // bare detail pages below are given. Two pixels of slack cover rounding and the divider.
    EXPECT_NEAR(detail->width(), kWindow.width() * 0.618, 2);
    EXPECT_EQ(detail->linesView()->model()->rowCount(), logic->currentSale().items.size());

    QTest::mouseClick(detail->findChild<QWidget *>(QStringLiteral("saleDetailClose")), Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->isFullList() && !tab->detailPage(); }));
    EXPECT_NE(list->filterBar(), nullptr);
}

// A cloud row without a bill number takes no room in either list: no band and no line between
// its neighbours, which stand together and open their own bills.
TEST_F(HDSaleTabTest, ARowWithoutACodeTakesNoRoom)
{
    // Needs at least two demo bills, since a codeless row is slipped in between the first two and
    // both neighbours must be real bills that can be opened.
    TabSalePage *tab = openTab();
    ASSERT_GE(logic->items().size(), 2);
    const SaleTransItem first = logic->items()[0];
    const SaleTransItem second = logic->items()[1];
    // Differs from the first bill in id and code alone, so whatever hides the row can only follow
    // from the empty code or the foreign id, not from a missing amount or date.
    SaleTransItem blank = first;
    blank.id = 987654;
    blank.code.clear();
    // The canned answer replaces the demo list from here on. Its order fixes the rows used below:
    // 0 is the first bill, 1 the codeless one and 2 the second bill.
    cloud.setData("/v1/bill/sale/query/list",
                  Json{{"total", 3}, {"list", Json::array({first.toJson(), blank.toJson(), second.toJson()})}, {"sum_total_amt", 0}});
    logic->onRefresh();
    // Waiting for three items alone could be satisfied by another list of that length; the empty
    // code in the middle proves that this answer has arrived.
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 3 && logic->items()[1].code.isEmpty(); }));
    settle();
    HDSaleListPage *list = tab->listPage();
    // Checks the current shape of the table, full or split, and is run once in each. A failing
    // ASSERT in here leaves just the lambda, so the case itself goes on to its next step.
    const auto noBand = [&](bool full) {
        ICommonRefresher *rows = list->table()->currentList();
        ASSERT_EQ(rows, full ? list->table()->fullList() : list->table()->splitList());
        QListView *lv = rows->listView();
        const QRect above = lv->visualRect(rows->model()->index(0, 0));
        const QRect below = lv->visualRect(rows->model()->index(2, 0));
        EXPECT_EQ(lv->visualRect(rows->model()->index(1, 0)).height(), 0);
        // QRect::bottom() is the last row of pixels inside, so touching rows differ by one: a row
        // at top 0 with height 40 has bottom 39 and its neighbour starts at 40.
        EXPECT_EQ(below.top(), above.bottom() + 1);
        EXPECT_GT(below.height(), 0);
        // The row is also painted into a roomy 200 by 40 image. In the list its height is zero and
        // clipping would hide stray ink; here a separator line or text would show.
        QImage drawn(200, 40, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            // The inner scope ends the painter before the image is read and compared.
            QPainter p(&drawn);
            list->table()->rows(full)->row(1).paint(p, drawn.rect());
        }
        QImage white(drawn.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        EXPECT_EQ(drawn, white) << "no line, no text";
    };
    noBand(true);
    // Row 2 has to open the second bill: the hidden row takes no space but still counts as an
    // index, in the model as in the controller's items.
    clickRow(list->table()->currentList(), 2, QPoint(40, 8));
    ASSERT_TRUE(testkit::waitUntil([&] { return tab->detailPage() && logic->currentSale().base.id == second.id && !logic->detailLoading(); }));
    settle();
    noBand(false);
    // Row 2 is the open bill at this point, so starting with row 0 makes both taps real changes of
    // selection. selectedIndex is expected to be 2 and not 1 for the second bill.
    for (int row : {0, 2}) {
        const int64_t id = logic->items()[row].id;
        clickRow(list->table()->currentList(), row, QPoint(40, 8));
        ASSERT_TRUE(testkit::waitUntil([&] { return logic->currentSale().base.id == id && !logic->detailLoading(); })) << row;
        EXPECT_EQ(logic->selectedIndex(), row);
        settle();
    }
}

// Rows painted again lay out none of their texts: the full list, the list with the search text
// picked out of the codes, and the narrow list beside a bill.
TEST_F(HDSaleTabTest, UnchangedRowsLayOutNothingWhenPaintedAgain)
{
    TabSalePage *tab = openTab();
    // The first grab may lay out texts and fill caches; the counter is read after it, so the
    // second grab has to leave it unchanged. The images must match too, or skipping the layout
    // could pass while drawing something else. The list is looked up on each call because the
    // split view has a list of its own.
    const auto paintsTwiceShapingNothing = [&](const char *what) {
        QWidget *rows = tab->listPage()->table()->currentList()->listView()->viewport();
        const QImage first = rows->grab().toImage();
        const long shaped = testkit::textShapings();
        EXPECT_EQ(rows->grab().toImage(), first) << what;
        EXPECT_EQ(testkit::textShapings(), shaped) << what;
    };
    paintsTwiceShapingNothing("full list");

    // The last four characters of an existing code, so the search is sure to have a hit: XS0007
    // would give 0007. The check after the search makes certain that the first row has something
    // to pick out.
    const QString part = logic->items().first().code.right(4);
    logic->searchSubmitted(part);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->searchText == part && !logic->items().isEmpty(); }));
    settle();
    ASSERT_TRUE(logic->items().first().code.contains(part));
    paintsTwiceShapingNothing("searched");

    clickRow(tab->listPage()->table()->currentList(), 0, QPoint(40, HDSaleListCell::kFullHeight / 2));
    ASSERT_TRUE(testkit::waitUntil([&] { return tab->detailPage() && !logic->detailLoading(); }));
    settle();
    // Guards the last measurement: if the table still showed its full list, the narrow rows would
    // go untested without anything failing.
    ASSERT_EQ(tab->listPage()->table()->currentList(), tab->listPage()->table()->splitList());
    paintsTwiceShapingNothing("beside the bill");
}

// Follows an empty answer through the tab: the list swaps its rows for the empty view, and both
// sums fall back to zero instead of keeping those of the previous result.
TEST_F(HDSaleTabTest, EmptyResultShowsNoDataAndZeroSums)
{
    TabSalePage *tab = openTab();
    logic->searchSubmitted(QStringLiteral("没有这样的单据"));
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().isEmpty() && logic->total() == 0; }));
    ICommonRefresher *list = tab->listPage()->table()->currentList();
    // The items empty before the list exchanges its content widget, so the widget needs a wait of
    // its own. The cast yields null as long as something other than the empty view is shown.
    ASSERT_TRUE(testkit::waitUntil([&] { return qobject_cast<IEmptyView *>(list->currentContent()) != nullptr; }));
    auto *empty = qobject_cast<IEmptyView *>(list->currentContent());
    EXPECT_EQ(empty->textView()->plainText(), QStringLiteral("暂无数据"));
    ASSERT_NE(empty->picture(), nullptr); // the bills' picture above the text
    EXPECT_EQ(empty->picture()->source().path, QStringLiteral(":/assets/image/none/icon_none_bill.png"));
    EXPECT_EQ(tab->listPage()->sumCountLabel()->text(), QStringLiteral("合计：共0单"));
    EXPECT_EQ(tab->listPage()->sumAmtLabel()->text(), QStringLiteral("￥ 0.00"));
    // Window, navigator and tab are each resized by hand, the tab having been placed by
    // setGeometry and not by a layout. The two sizes end up in separate pictures.
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size)); // the menu's route covers the window, as in the program
        tab->setGeometry(QRect(QPoint(0, 0), size));
        settle();
        pagetest::shootWindow(window.get(), QStringLiteral("sale_list_empty_%1x%2.png").arg(size.width()).arg(size.height()), size);
    }
}

// The date chips above the sale list show the period chosen last: 昨日, then 本月, each lit alone.
TEST_F(HDSaleTabTest, DateChipsFollowTheChosenPeriod)
{
    TabSalePage *tab = openTab();
    auto *dates = tab->listPage()->timeBar()->findChild<ICustomDateView *>();
    ASSERT_NE(dates, nullptr);
    ASSERT_EQ(dates->presets().size(), 4); // 今日, 昨日, 本月, the custom range
    for (int chosen : {1, 2}) {
        // Both clocks move together: one supplies the dates the chips stand for, the other times
        // the taps. Moving one alone would leave either the dates or the debounce behind.
        now = now.addSecs(2); // past the buttons' debounce
        MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
        // Read before the click, so the wait below is for the request this very tap causes.
        const size_t lists = count("/v1/bill/sale/query/list");
        QTest::mouseClick(dates->presetButtons()[chosen], Qt::LeftButton);
        // Checked straight after the click without running the event loop for the answer; once the
        // reload has finished the overlay may be gone.
        EXPECT_TRUE(LoadingManager::currentBox() && LoadingManager::currentBox()->indicator) << "the reload shows the overlay";
        ASSERT_TRUE(waitCount("/v1/bill/sale/query/list", lists + 1));
        settle();
        // The expected period is read from the chip's own preset, so the check stays right
        // whichever preset stands at that place.
        EXPECT_EQ(logic->saleFilter->timeRange().timeSubType, dates->presets()[chosen].timeSubType);
        // Looks at all the chips and not just the tapped one, so the chip of the previous round
        // must have gone out. After 1 then 2, chip 1 has to be dark.
        for (int i = 0; i < dates->presets().size(); ++i)
            EXPECT_EQ(dates->isHighlighted(i), i == chosen) << "chip " << i << " after " << chosen;
    }
}

// 今日 chosen a few seconds before midnight is the new day's 今日 when the list shows again after
// it: the chip stays lit over the new day, and the list asks for that day.
TEST_F(HDSaleTabTest, AChosenTodayIsTheNewDayWhenTheListShowsAfterMidnight)
{
    // Set before the tab opens, so everything it derives from the date starts on 2026-12-31, nine
    // seconds before midnight.
    now = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 51));
    TabSalePage *tab = openTab();
    auto *dates = tab->listPage()->timeBar()->findChild<ICustomDateView *>();
    ASSERT_NE(dates, nullptr);
    size_t lists = count("/v1/bill/sale/query/list");
    QTest::mouseClick(dates->presetButtons()[0], Qt::LeftButton); // 今日
    ASSERT_TRUE(waitCount("/v1/bill/sale/query/list", lists + 1));
    settle();
    ASSERT_EQ(logic->saleFilter->timeRange().timeSubType, TimeSubType::today);
    // Establishes the old day in a real request first; without this the later check could pass on
    // a list that had been asking for the new day all along.
    EXPECT_EQ(cloud.lastRequest("/v1/bill/sale/query/list")->json()["start_date"], "2026-12-31");

    // Hidden before the clock is moved, so the change of day happens while the tab is out of sight
    // and showing it is the one event that can bring the list up to date.
    tab->hide(); // another tab over midnight
    now = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 3));
    // Counted afresh after hiding, so a request made in the meantime cannot be mistaken for the
    // one that showing causes.
    lists = count("/v1/bill/sale/query/list");
    tab->show();
    ASSERT_TRUE(waitCount("/v1/bill/sale/query/list", lists + 1)) << "the list still shows the old day";
    settle();
    const Json body = cloud.lastRequest("/v1/bill/sale/query/list")->json();
    EXPECT_EQ(body["start_date"], "2027-01-01");
    EXPECT_EQ(body["end_date"], "2027-01-01");
    // The filter keeps dates without dashes while the request carries them with dashes: 20270101
    // here is 2027-01-01 in the body. The period kind must stay today, or the chip would go out
    // and the next midnight would not be followed.
    EXPECT_EQ(logic->saleFilter->timeRange().begin, QStringLiteral("20270101"));
    EXPECT_EQ(logic->saleFilter->timeRange().timeSubType, TimeSubType::today);
    for (int i = 0; i < dates->presets().size(); ++i)
        EXPECT_EQ(dates->isHighlighted(i), i == 0) << "chip " << i;
    // Repeated after settling: moving the range and relighting the chip must not ask for the list
    // a second time.
    EXPECT_EQ(count("/v1/bill/sale/query/list"), lists + 1);
}

// The filter sheet sets the hide-voided flag too: the tick shows it, and showing it asks nothing
// (the sheet refreshes the list itself).
TEST_F(HDSaleTabTest, HideVoidedTickFollowsTheFilterFlag)
{
    // Covers both directions between the flag and its tick: a change made elsewhere moves the tick
    // silently, and a tap on the tick moves the flag and reloads once.
    TabSalePage *tab = openTab();
    auto *hide = tab->listPage()->timeBar()->findChild<QCheckBox *>(QStringLiteral("saleHideInvalid"));
    ASSERT_NE(hide, nullptr);
    // The starting value is read and not assumed, so the case holds for either default. Two
    // changes follow, and the flag must end where it began.
    const bool was = logic->saleFilter->hideInvalid();
    EXPECT_EQ(hide->isChecked(), was);
    const size_t lists = cloud.requestCount("/v1/bill/sale/query/list");
    logic->saleFilter->changeHideInvalid(!was); // as the sheet's switch does
    // Lets pending work run before the count is compared, so a request triggered by the tick's own
    // change signal would have been noticed.
    settle();
    EXPECT_EQ(hide->isChecked(), !was);
    EXPECT_EQ(cloud.requestCount("/v1/bill/sale/query/list"), lists);
    // A tap on the tick still sets the flag and refreshes, once.
    QTest::mouseClick(hide, Qt::LeftButton, {}, QPoint(8, hide->height() / 2));
    // Waits for more than the old count and then demands exactly one more after settling. Waiting
    // for the exact number alone would miss a second request that follows the first.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/bill/sale/query/list") > lists; }));
    settle();
    EXPECT_EQ(cloud.requestCount("/v1/bill/sale/query/list"), lists + 1);
    EXPECT_EQ(logic->saleFilter->hideInvalid(), was);
    // Ticked, the box is filled with the main colour (not Qt's black tick on white).
    hide->setChecked(true);
    // The style is asked where it draws the indicator, so the sampled area follows the style's box
    // size instead of a fixed one.
    QStyleOptionButton o;
    o.initFrom(hide);
    const QRect box = hide->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, hide);
    const QImage shot = hide->grab().toImage();
    // A pixel count from here on, hiding the fixture's navigator of the same name for the rest of
    // this case.
    int main = 0;
    // The grab can be larger than the widget on a scaled display, so widget coordinates are
    // stretched to the image: at twice the size, x = 8 reads pixel 16.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            main += QColor(shot.pixel(x * shot.width() / hide->width(), y * shot.height() / hide->height())) == IColors::c_main_default();
    // A quarter of the area is enough, which leaves room for the tick itself and for softened
    // edges: a 16 by 16 box needs more than 64 pixels of the main colour.
    EXPECT_GT(main, box.width() * box.height() / 4);
}

// Taps one row twice and counts detail requests, the visible trace of a tap that got through.
TEST_F(HDSaleTabTest, RowTapsAreDebouncedPerRow)
{
    TabSalePage *tab = openTab();
    ASSERT_GE(logic->items().size(), 2);
    ICommonRefresher *full = tab->listPage()->table()->fullList();
    MonoClock::holdForTest(); // the taps are as far apart as the case says, whatever the load
    // Taken just before the taps, so a detail loaded earlier by the controller itself does not
    // count.
    const size_t before = count("/v1/bill/sale/query/detail");
    clickRow(full, 0, QPoint(40, 20));
    clickRow(full, 0, QPoint(40, 20)); // the second tap within a second is dropped
    ASSERT_TRUE(waitCount("/v1/bill/sale/query/detail", before + 1));
    // Absence can't be waited for. The first request is in, and this pause gives a second one the
    // time to show up before the count is compared.
    testkit::spin(200);
    EXPECT_EQ(count("/v1/bill/sale/query/detail"), before + 1);
}

// Finds a printable bill, taps its print button, then its more button, and finally measures where
// the menu hangs at two window sizes and from two points on the button.
TEST_F(HDSaleTabTest, ActionsColumnPrintsAndOpensTheMenuOfTheRow)
{
    TabSalePage *tab = openTab();
    // Takes the first row that has a print button. The menu names expected further down also need
    // this bill to be returnable: a fully refunded one prints as well but offers 作废 alone.
    int row = -1;
    for (int i = 0; i < logic->items().size() && row < 0; ++i)
        if (HDSaleListCell::showsPrint(logic->items()[i]))
            row = i;
    ASSERT_GE(row, 0);
    ICommonRefresher *full = tab->listPage()->table()->fullList();
    // A cell made by hand serves as the ruler. It computes the same rectangles as the list's rows,
    // which have no widgets to look up because they are painted.
    HDSaleListCell cell;
    cell._logic = logic;
    cell.index = row;
    const QRect rowRect(0, 0, full->listView()->viewport()->width(), HDSaleListCell::kFullHeight);
    // Cell 6 in coordinates of the row. value() yields an empty rectangle instead of failing when
    // the index does not exist.
    const QRect actions = cell.row().cellRects(rowRect).value(6);
    // The button rectangles are worked out inside a cell that starts at the origin, so the cell's
    // own corner is added back for the click. With the cell at x = 900 and a button centre at x =
    // 20, the tap falls at 920 in the row.
    const QRect local(QPoint(0, 0), actions.size());
    clickRow(full, row, actions.topLeft() + HDSaleListCell::printRect(local).center());
    ASSERT_TRUE(testkit::waitUntil([&] { return !printed.isEmpty(); }));
    EXPECT_EQ(printed.first(), logic->items()[row].id);
    // Still in the full list, so the tap was used up by the button and did not go on to the row.
    EXPECT_TRUE(logic->isFullList()); // the print button does not open the detail

    now = now.addSecs(5);

    MonoClock::advanceForTest(5000); // taps are debounced on the monotonic clock
    clickRow(full, row, actions.topLeft() + HDSaleListCell::moreRect(local, true).center());
    PopupBulkMenuView *menu = nullptr;
    // The pop-up is not reachable from the tab, so the application's widgets are searched for a
    // visible one. Hidden leftovers of earlier menus are passed over.
    ASSERT_TRUE(testkit::waitUntil([&] {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *m = qobject_cast<PopupBulkMenuView *>(w); m && m->isVisible())
                menu = m;
        return menu != nullptr;
    }));
    QStringList names;
    for (const OperationItem &i : menu->items())
        names << i.name;
    EXPECT_EQ(names, QStringList({QStringLiteral("退货/退款"), QStringLiteral("作废")}));

    // Closing may delete the menu, and a plain pointer would then dangle. The guarded pointer
    // turns null instead, so the wait accepts both ways of disappearing.
    QPointer<PopupBulkMenuView> shown(menu);
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(5, 5)); // a tap beside the menu closes it
    ASSERT_TRUE(testkit::waitUntil([&] { return !shown || !shown->isVisible(); }));
    settle();

    // The menu hangs under the button's bottom-right corner, wherever on the button the tap fell,
    // at both window sizes.
    const auto openMenu = [&](QPoint at) -> PopupBulkMenuView * {
        // Both clocks jump ahead on each opening, as the same button is tapped again and again and
        // the debounce would otherwise drop the repeats.
        now = now.addSecs(5);
        MonoClock::advanceForTest(5000); // taps are debounced on the monotonic clock
        clickRow(full, row, at);
        PopupBulkMenuView *m = nullptr;
        // The result of the wait is not used: on a timeout the lambda returns null and the caller
        // asserts on it, as ASSERT cannot be used in a function that returns a value. The box must
        // have a width, since a menu visible but not yet laid out has no usable corner.
        testkit::waitUntil([&] {
            m = nullptr;
            for (QWidget *w : QApplication::allWidgets())
                if (auto *p = qobject_cast<PopupBulkMenuView *>(w); p && p->isVisible() && p->box()->width() > 0)
                    m = p;
            return m != nullptr;
        });
        return m;
    };
    // Width, not right(), gives the edge just past the last pixel. It is mapped to the window so
    // that it can be compared with the button's corner.
    const auto boxCorner = [](PopupBulkMenuView *m) { return m->box()->mapTo(m->window(), QPoint(m->box()->width(), 0)); };
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size)); // the menu's route covers the window, as in the program
        tab->setGeometry(QRect(QPoint(0, 0), size));
        settle();
        // Guards the geometry below: 1366 wide needs more than 1229 here. With the old width the
        // columns would be computed for a table that no longer looks like that.
        ASSERT_GT(full->listView()->viewport()->width(), size.width() * 9 / 10); // the table took the new width
        const QRect rowAt(0, 0, full->listView()->viewport()->width(), HDSaleListCell::kFullHeight);
        // The columns share the row's width, so the rectangles from before the resize are useless
        // and are worked out again.
        const QRect cellAt = cell.row().cellRects(rowAt).value(6);
        const QRect button = HDSaleListCell::moreRect(QRect(QPoint(0, 0), cellAt.size()), true).translated(cellAt.topLeft());
        const QRect rowInView = full->listView()->visualRect(full->model()->index(row, 0));
        // bottomRight() is the last pixel inside the button, so one pixel each way gives the outer
        // corner: left 10 and width 20 have right 29, and the edge is 30. This matches how the
        // menu's corner is taken.
        const QPoint corner = full->listView()->viewport()->mapTo(window.get(), rowInView.topLeft() + button.bottomRight() + QPoint(1, 1));
        QPoint first;
        // Two taps near opposite corners of the button, two pixels inside. A menu placed by the
        // mouse position would land in two different spots.
        for (const QPoint at : {button.topLeft() + QPoint(2, 2), button.bottomRight() - QPoint(2, 2)}) {
            PopupBulkMenuView *m = openMenu(at);
            ASSERT_NE(m, nullptr);
            const QPoint c = boxCorner(m);
            EXPECT_EQ(c.x(), corner.x());
            // The menu hangs three pixels below the button, with one pixel of tolerance. The
            // horizontal edge has none.
            EXPECT_NEAR(c.y(), corner.y() + 3, 1);
            // The first round stores the corner and the second has to hit it exactly, which is
            // stricter than both being near the expected place.
            if (first.isNull())
                first = c;
            else
                EXPECT_EQ(c, first);
            QPointer<PopupBulkMenuView> open(m);
            QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(5, 5));
            ASSERT_TRUE(testkit::waitUntil([&] { return !open || !open->isVisible(); }));
            settle();
        }
    }
    window->resize(kWindow);
    main->setGeometry(QRect(QPoint(0, 0), kWindow));
    tab->setGeometry(QRect(QPoint(0, 0), kWindow));
    settle();
}

// Only the print and more buttons of the actions column take their taps: the "--" of a return or
// voided bill and the room beside the buttons open the bill as the rest of the row does.
TEST_F(HDSaleTabTest, ATapInTheActionsColumnOffItsButtonsOpensTheBill)
{
    TabSalePage *tab = openTab();
    // Two kinds of row are needed at once: one whose actions cell shows no buttons and one that
    // has both. The loop runs on until the end, because either kind may come first.
    int plain = -1, withButtons = -1;
    for (int i = 0; i < logic->items().size(); ++i) {
        const SaleTransItem &item = logic->items()[i];
        if (plain < 0 && !HDSaleListCell::hasActions(item))
            plain = i;
        if (withButtons < 0 && HDSaleListCell::hasActions(item) && HDSaleListCell::showsPrint(item))
            withButtons = i;
    }
    ASSERT_GE(plain, 0) << "the demo shop holds a return bill";
    ASSERT_GE(withButtons, 0);
    // A tap given as a function of the actions cell, since that rectangle is known once the row's
    // width has been measured inside the loop.
    struct Case {
        const char *what;
        int row;
        std::function<QPoint(const QRect &actions)> at; // in the row, from the actions cell
    };
    const Case cases[] = {
        {"the \"--\" of a return or voided bill", plain, [](const QRect &a) { return a.center(); }},
        {"beside the print button", withButtons, [](const QRect &a) { return QPoint(a.left() + 3, a.center().y()); }},
        {"under the buttons", withButtons, [](const QRect &a) { return QPoint(a.center().x(), a.bottom() - 1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The previous tap left the split view behind, where rows have two columns and no actions
        // cell. Each case therefore starts by going back to the full list.
        if (!logic->isFullList()) {
            logic->closeDetail();
            settle();
        }
        ASSERT_TRUE(logic->isFullList());
        ICommonRefresher *full = tab->listPage()->table()->fullList();
        // Used for its size alone. The cell's rectangles are computed from the origin, because
        // clickRow adds the row's position itself.
        const QRect rowRect = full->listView()->visualRect(full->model()->index(c.row, 0));
        HDSaleListCell cell;
        cell._logic = logic;
        cell.index = c.row;
        const QRect actions = cell.row().cellRects(QRect(QPoint(0, 0), rowRect.size())).value(6);
        // Compared after the tap, so a print triggered by a near miss is caught even if the bill
        // opens as well.
        const size_t printsBefore = size_t(printed.size());
        now = now.addSecs(5);
        MonoClock::advanceForTest(5000); // taps are debounced on the monotonic clock
        clickRow(full, c.row, c.at(actions));
        // Both conditions matter: leaving the full list shows that the tap reached the row, and
        // the index shows that it opened this row and not a remembered one.
        ASSERT_TRUE(testkit::waitUntil([&] { return !logic->isFullList() && logic->selectedIndex() == c.row; }));
        ASSERT_TRUE(testkit::waitUntil([&] { return !logic->detailLoading(); }));
        EXPECT_EQ(logic->currentSale().base.id, logic->items()[c.row].id);
        EXPECT_EQ(size_t(printed.size()), printsBefore) << "nothing printed";
        settle();
    }
}

// A scanner that types like a keyboard must end up in the product filter, not in the search text.
// The key handler's clock, its current-route rule and its state are replaced for this case and put
// back at the end.
TEST_F(HDSaleTabTest, AWedgeScanBecomesTheProductFilter)
{
    // Simulated time for the key handler. It is captured by reference, so the clock is cleared
    // before this variable goes out of scope.
    qint64 keyNow = 5'000'000;
    IKeyEventHandlerBinding::resetForTest();
    IKeyEventHandlerBinding::setClockForTest([&keyNow] { return keyNow; });
    // Here a scope counts as current as soon as it is visible, independent of the router. Like the
    // clock, the hook is global and is emptied again below.
    IKeyEventHandler::setRouteIsCurrentHook([](const QWidget *scope) { return scope->isVisible(); });
    TabSalePage *tab = openTab();
    QApplication::setActiveWindow(window.get());
    testkit::spin(80); // the scope becomes current shortly after it is shown
    // If another page's handler were current, the keys would go there and the checks below would
    // fail for a misleading reason.
    ASSERT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::saleList);
    const size_t before = count("/v1/bill/sale/query/list");
    const QString code = QStringLiteral("6901234567892");
    // A long gap before the first key keeps it from being joined to anything typed earlier; the
    // keys themselves then come 8 apart.
    keyNow += 2000;
    for (QChar c : code) {
        keyNow += 8; // keyboard-wedge speed
        // Sent to the native window and not to a field, so nothing needs the focus. The Return
        // that follows ends the code.
        QTest::keyClick(window->windowHandle(), c.toLatin1());
    }
    keyNow += 8;
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    // The code lands in the product filter and the search text stays empty, although the search
    // bar displays the code. The two are separate parts of the query.
    EXPECT_EQ(logic->productCode, code);
    EXPECT_TRUE(logic->searchText.isEmpty());
    EXPECT_EQ(tab->listPage()->searchBar()->labelText(), code);
    EXPECT_TRUE(waitCount("/v1/bill/sale/query/list", before + 1));
    IKeyEventHandlerBinding::resetForTest();
    IKeyEventHandlerBinding::setClockForTest({});
    IKeyEventHandler::setRouteIsCurrentHook({});
}

// ---- detail ----

Sale hdDetailSale(const char *type, const char *status, int64_t refund, int64_t settle)
{
    // The bill's header sits in base; lines, payments and refund records keep what parsing an
    // empty object leaves. The codes for refund and settlement are those of the list rows, with 1
    // added for a refund under way.
    Sale s = Sale::fromJson(Json::object());
    s.base.id = 9;
    s.base.code = QStringLiteral("XS0009");
    s.base.type = QString::fromUtf8(type);
    s.base.status = QString::fromUtf8(status);
    s.base.refund_status = refund;
    s.base.settlement_status = settle;
    return s;
}

// Suite for the detail page. Most cases build a page on the fixture's controller and feed it bills
// made by hand, so the controller has to be idle first.
class HDSaleDetailTest : public HDSalePagesFixture {
protected:
    void SetUp() override
    {
        // An ASSERT that fails in the parent's SetUp returns from that function alone. The
        // controller may then still be null, so the fatal failure is checked before it is used.
        HDSalePagesFixture::SetUp();
        if (HasFatalFailure())
            return;
        // What the controller loads on its own once ready (a list page, a bill's detail) has ended
        // before a case puts its own bill in, so no late answer replaces it or hides its lines.
        ASSERT_TRUE(testkit::waitUntil([this] { return logic->isReady() && !logic->detailLoading() && HttpCalls::open() == 0; }));
    }
};

// Feeds one page a row of bills and compares the static helpers and the shown widgets for each, so
// a page that fails to rebuild after a change is noticed as well.
TEST_F(HDSaleDetailTest, TagsAndButtonsPerState)
{
    // A bill with its two tags and the button captions from left to right; an empty string or list
    // means that nothing is shown.
    struct Case {
        const char *what;
        Sale sale;
        QString state, settle;
        QStringList buttons;
    };
    // The credit sale trades the print button for 收尾款 and returns as a whole. Voided and return
    // bills show neither a settlement tag nor buttons, although both are marked settled. A bill
    // with an empty status still gets 已结清 but has no buttons, so these need the status NORMAL and
    // not just the absence of INVALID.
    const QList<Case> cases = {
        {"settled", hdDetailSale("SALE", "NORMAL", 0, 1), "", "已结清", {"退货/退款", "打印小票"}},
        {"credit", hdDetailSale("SALE", "NORMAL", 0, 2), "", "未结清", {"整单退货", "收尾款"}},
        {"voided", hdDetailSale("SALE", "INVALID", 0, 1), "已作废", "", {}},
        {"no status", hdDetailSale("SALE", "", 0, 1), "", "已结清", {}},
        {"fully refunded", hdDetailSale("SALE", "NORMAL", 3, 1), "全部退款", "已结清", {"打印小票"}},
        {"partly refunded", hdDetailSale("SALE", "NORMAL", 4, 1), "部分退款", "已结清", {"退货/退款", "打印小票"}},
        {"refund under way", hdDetailSale("SALE", "NORMAL", 1, 1), "退款中", "已结清", {"退货/退款", "打印小票"}},
        {"return bill", hdDetailSale("RETURN", "NORMAL", 0, 1), "", "", {}},
    };
    // Owned by the window through its parent, so the case does not delete it.
    auto *page = new HDSaleDetailPage(logic, false, window.get());
    page->resize(844, 700);
    page->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // isReturn is separate state in the controller and does not follow from setting a bill
        // here. It is set first, so the rebuilt page does not judge the new bill by the kind of
        // the previous one.
        logic->isReturn = c.sale.base.type == QLatin1String("RETURN");
        logic->currentSale.set(c.sale);
        settle();
        EXPECT_EQ(HDSaleDetailPage::stateTag(c.sale), c.state);
        EXPECT_EQ(HDSaleDetailPage::settlementTag(c.sale, logic->isReturn()), c.settle);
        EXPECT_EQ(page->shownButtons(), c.buttons);
        QLabel *stateLabel = page->label(QStringLiteral("saleDetailState"));
        // A missing label and an empty one both pass for a bill without a state, since a null
        // QString equals an empty one.
        EXPECT_EQ(stateLabel ? stateLabel->text() : QString(), c.state);
    }
    // Without the return right the button is gone.
    clerkWith({AuthNumber::saleSee});
    // The owner saw 整单退货 and 收尾款 on this credit sale. Collecting the rest stays available to a
    // clerk with saleSee alone.
    EXPECT_EQ(HDSaleDetailPage::buttons(hdDetailSale("SALE", "NORMAL", 0, 2), false), QStringList{QStringLiteral("收尾款")});
}

// The amount due of a sale and the amount refunded of a return: the label keeps "：￥ " in the
// normal text, the amount alone stands out in the main colour.
TEST_F(HDSaleDetailTest, AmountLabelsKeepTheirCurrencySignAndTheAmountStandsOut)
{
    // The sale's amount due is total_amt, grouped and with two decimals: 1234.5 reads 1,234.50.
    // The return's refund is the sum of two fields, 20 paid and 6.4 prepaid, which makes 26.40.
    Sale sale = hdDetailSale("SALE", "NORMAL", 0, 1);
    sale.base.total_amt = 1234.5;
    Sale ret = hdDetailSale("RETURN", "NORMAL", 0, 1);
    ret.base.bill_pay_amt = 20;
    ret.base.prepaid_amt = 6.4;
    // name is the stem of two label names: Label is appended for the caption and Amount for the
    // figure.
    struct Case {
        const char *what;
        Sale sale;
        QString name, label, amount;
    };
    const QList<Case> cases = {
        {"sale", sale, "saleDetailShouldPay", "应收金额：￥ ", "1,234.50"},
        {"return", ret, "saleDetailReturnAmt", "实退金额：￥ ", "26.40"},
    };
    auto *page = new HDSaleDetailPage(logic, false, window.get());
    page->resize(844, 700);
    page->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        logic->isReturn = c.sale.base.type == QLatin1String("RETURN");
        logic->currentSale.set(c.sale);
        settle();
        QLabel *label = page->label(c.name + QStringLiteral("Label"));
        QLabel *amount = page->label(c.name + QStringLiteral("Amount"));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(amount->text(), c.amount);
        // A font set in points reports a pixel size of -1, so the comparison falls back to points.
        // Either way the amount has to be the larger of the two.
        EXPECT_GT(amount->font().pixelSize() > 0 ? amount->font().pixelSize() : amount->font().pointSizeF(),
                  label->font().pixelSize() > 0 ? label->font().pixelSize() : label->font().pointSizeF());
        // The colour's name comes in lower case, while a style sheet may spell it otherwise, so
        // case is ignored. The caption has no style sheet at all and thus keeps the normal text
        // colour.
        EXPECT_TRUE(amount->styleSheet().contains(IColors::c_main_default().name(), Qt::CaseInsensitive));
        EXPECT_TRUE(label->styleSheet().isEmpty());
    }
}

// The pay line as the clerk reads it: each run once, " 明细" once, and the failure note after it,
// also for a failed online payment.
TEST_F(HDSaleDetailTest, PayLineReadsEachPartOnce)
{
    auto *page = new HDSaleDetailPage(logic, false, window.get());
    page->resize(844, 700);
    page->show();
    // Each record is account name, amount, pay code and pay status. The online one has status 5
    // together with a code, the combination that adds the failure note.
    const struct {
        const char *what;
        QList<std::tuple<const char *, double, const char *, int>> records;
    } cases[] = {
        {"paid", {{"现金", 10.0, "", 0}}},
        {"failed online", {{"现金", 10.0, "", 0}, {"微信", 5.0, "8888", 5}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Sale sale = hdDetailSale("SALE", "NORMAL", 0, 1);
        for (const auto &[acct, amt, code, status] : c.records) {
            PayRecord p;
            p.acct_name = QString::fromUtf8(acct);
            p.amt = amt;
            p.pay_code = QString::fromUtf8(code);
            p.pay_status = status;
            sale.pay_records << p;
        }
        logic->isReturn = false;
        logic->currentSale.set(sale);
        settle();
        // The page rebuilds its labels, so an old hidden one may still be among the children under
        // the same name. The visible one is what the clerk reads.
        QLabel *pay = nullptr;
        for (QLabel *l : page->findChildren<QLabel *>(QStringLiteral("saleDetailPayRecords")))
            if (l->isVisible())
                pay = l;
        ASSERT_NE(pay, nullptr);
        // The label holds HTML. Passing it through a document gives the text as displayed, and
        // non-breaking spaces become plain ones so that it can equal payText's string.
        QTextDocument shown;
        shown.setHtml(pay->text());
        const QString read = shown.toPlainText().replace(QChar(0xA0), QLatin1Char(' '));
        EXPECT_EQ(read, HDSaleDetailPage::payText(sale).first);
        // The equality above would also hold if both texts repeated the word, so the count is
        // checked on its own.
        EXPECT_EQ(read.count(QStringLiteral("明细")), 1) << read.toStdString();
        EXPECT_LE(pay->sizeHint().width(), pay->width()) << "the whole line fits its place";
    }
}

// A line's thumbnail shows its web picture and a tap on it opens the browser; a line without one
// opens nothing.
TEST_F(HDSaleDetailTest, LineThumbnailShowsThePictureAndOpensTheBrowser)
{
    // A plain red PNG is made in memory and served by the sandbox. One known colour makes it easy
    // to tell in the painted row that the download has arrived.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(QColor(220, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    sandbox::Behaviour served;
    served.rawBody = png.toStdString();
    served.contentType = "image/png";
    cloud.setBehaviour("/oss/goods/detail_red.png", served);
    const QString url = QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/oss/goods/detail_red.png");
    Sale sale = hdDetailSale("SALE", "NORMAL", 0, 1);
    SaleItem withPicture;
    withPicture.product_name = QStringLiteral("红茶");
    withPicture.picture1 = url;
    SaleItem without;
    without.product_name = QStringLiteral("绿茶");
    // Row 0 has a picture and row 1 has none; the row numbers below rely on this order.
    sale.items = {withPicture, without};
    auto *page = new HDSaleDetailPage(logic, false, window.get());
    page->resize(844, 700);
    page->show();
    logic->isReturn = false;
    logic->currentSale.set(sale);
    settle();
    // The page rebuilds its body on each change; the lines are looked up afresh.
    auto linesNow = [&]() -> QListView * {
        for (QListView *l : page->findChildren<QListView *>(QStringLiteral("saleDetailLines")))
            if (l->isVisible())
                return l;
        return nullptr;
    };
    // Uses the list without a null check, so it may be called only after a visible list has been
    // found.
    auto pictureAt = [&](int row) {
        QListView *lines = linesNow();
        return HDSaleDetailCell::pictureRect(lines->visualRect(lines->model()->index(row, 0)));
    };
    // The rebuilt lines show once the layout's queued show has run.
    ASSERT_TRUE(testkit::waitUntil([&] { return linesNow() != nullptr; }));
    // The download ends some time after the rows appear. The list is fetched again on each try,
    // because a rebuild in between would replace it.
    ASSERT_TRUE(testkit::waitUntil([&] {
        QListView *lines = linesNow();
        if (!lines)
            return false;
        const QImage shot = lines->viewport()->grab().toImage();
        return QColor(shot.pixel(pictureAt(0).center())) == QColor(220, 30, 30);
    }, 5000)) << "the web picture lands in the row";
    {
        // The line without a picture shows the placeholder picture, not a bare square.
        const QImage shot = linesNow()->viewport()->grab().toImage();
        // Four pixels are cut off on each side, so a border or rounded corner can't pass for
        // picture content. A flat square would give a single colour inside.
        const QRect bare = pictureAt(1).adjusted(4, 4, -4, -4);
        QSet<QRgb> colours;
        for (int y = bare.top(); y <= bare.bottom(); ++y)
            for (int x = bare.left(); x <= bare.right(); ++x)
                colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 2);
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        EXPECT_TRUE(testkit::savePicture(page->grab(), dir + QStringLiteral("/sale_detail_line_pictures.png")));
    }

    // The taps that must open nothing come first. Once the browser is on top it would cover the
    // list, and the checks for its absence would mean nothing.
    QTest::mouseClick(linesNow()->viewport(), Qt::LeftButton, {}, pictureAt(1).center());
    settle();
    EXPECT_EQ(top<IBrowserPhotosPage>(), nullptr) << "no picture, no browser";
    // Same row, 120 pixels to the right: the tap has to hit the thumbnail itself, not merely a row
    // that has one.
    QTest::mouseClick(linesNow()->viewport(), Qt::LeftButton, {}, pictureAt(0).center() + QPoint(120, 0));
    settle();
    EXPECT_EQ(top<IBrowserPhotosPage>(), nullptr) << "the name beside it";
    QTest::mouseClick(linesNow()->viewport(), Qt::LeftButton, {}, pictureAt(0).center());
    settle();
    auto *browser = top<IBrowserPhotosPage>();
    ASSERT_NE(browser, nullptr);
    // One entry, so the line without a picture adds no blank page to the browser.
    EXPECT_EQ(browser->pages(), QStringList{url});
    IRouter::pop();
    settle();
}

// A line held down is shaded until the press ends; the tap chooses nothing and opens nothing.
TEST_F(HDSaleDetailTest, AHeldLineIsShadedAndItsTapDoesNothingElse)
{
    // Two lines are needed: the held one and a neighbour that must keep its colour.
    Sale sale = hdDetailSale("SALE", "NORMAL", 0, 1);
    SaleItem tea;
    tea.product_name = QStringLiteral("红茶");
    SaleItem green;
    green.product_name = QStringLiteral("绿茶");
    sale.items = {tea, green};
    auto *page = new HDSaleDetailPage(logic, false, window.get());
    page->resize(844, 700);
    page->show();
    logic->isReturn = false;
    logic->currentSale.set(sale);
    settle();
    QListView *lines = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] {
        // Reset on each try, so a list hidden by a rebuild is not kept from an earlier pass.
        lines = nullptr;
        for (QListView *l : page->findChildren<QListView *>(QStringLiteral("saleDetailLines")))
            if (l->isVisible())
                lines = l;
        return lines != nullptr;
    }));
    settle();
    const QRect row = lines->visualRect(lines->model()->index(1, 0));
    // A quarter of the row's width right of its centre. On the thumbnail the tap could mean
    // opening the browser, which is not what this case is about.
    const QPoint at = row.center() + QPoint(row.width() / 4, 0); // on the amounts, off the thumbnail
    const QImage before = lines->viewport()->grab().toImage();
    // The key of the topmost route, or an empty string without one. Comparing it before and after
    // shows that no page was pushed.
    const auto topKey = [] {
        const auto args = IRouter::topSendArguments();
        return args ? args->routerKey : QString();
    };
    const QString route = topKey();
    // Press and release are sent separately, because the shading exists just between the two and a
    // click would be over before it could be grabbed.
    QTest::mousePress(lines->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(page->pressedLine(), 1);
    const QImage held = lines->viewport()->grab().toImage();
    const qreal dpr = held.devicePixelRatio();
    // Four pixels inside the row's top right corner, where no text is drawn. The grab is in device
    // pixels, so the point is scaled by the image's ratio.
    const QPoint blank = QPoint(row.right() - 4, row.top() + 4) * dpr; // the row's own white
    EXPECT_LT(QColor(held.pixel(blank)).lightness(), QColor(before.pixel(blank)).lightness()) << "the held row is shaded";
    const QPoint other = QPoint(row.right() - 4, lines->visualRect(lines->model()->index(0, 0)).top() + 4) * dpr;
    EXPECT_EQ(held.pixel(other), before.pixel(other)) << "the other row is not";
    QTest::mouseRelease(lines->viewport(), Qt::LeftButton, {}, at);
    settle();
    // -1 stands for no line held. The repaint must bring back the exact colour from before the
    // press.
    EXPECT_EQ(page->pressedLine(), -1);
    EXPECT_EQ(lines->viewport()->grab().toImage().pixel(blank), before.pixel(blank));
    // A list without a selection model has nothing selected either, so both count as no choice
    // made.
    EXPECT_TRUE(lines->selectionModel() == nullptr || !lines->selectionModel()->hasSelection());
    EXPECT_EQ(topKey(), route) << "nothing opened";
    EXPECT_EQ(top<IBrowserPhotosPage>(), nullptr);
}

// In the discount pop-up a row whose title holds "合计" is medium throughout, title and amount.
TEST_F(HDSaleDetailTest, DiscountPopUpTotalRowsAreMediumToTheirAmount)
{
    const QList<Preferential> rows = {{QStringLiteral("优惠合计"), 3.5}, {QStringLiteral("整单立减"), 2}, {QStringLiteral("抹零"), 1.5}};
    // The panel is created without a parent here, so the case owns it and the smart pointer
    // deletes it.
    std::unique_ptr<QWidget> panel(HDSaleDetailPage::discDetailPanel(rows));
    const QList<IOnlyShowTextCell *> cells = panel->findChildren<IOnlyShowTextCell *>();
    // Cell i is matched with row i below, so the counts must agree before indexing.
    ASSERT_EQ(cells.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].title.toStdString());
        // 优惠合计 contains 合计 and gets weight 600 for title and amount alike; 整单立减 and 抹零 stay at
        // 400.
        const int weight = rows[i].title.contains(QStringLiteral("合计")) ? 600 : 400;
        EXPECT_EQ(cells[i]->titleView()->plainText(), rows[i].title + QStringLiteral(" : "));
        EXPECT_EQ(cells[i]->valueView()->plainText(), QStringLiteral("￥") + INumber::formatDoubleNumber(2, rows[i].amount));
        // Asserted before first() is called, which must not be used on an empty list.
        ASSERT_FALSE(cells[i]->titleView()->spans().isEmpty());
        ASSERT_FALSE(cells[i]->valueView()->spans().isEmpty());
        EXPECT_EQ(cells[i]->titleView()->spans().first().style.fontWeight, weight);
        EXPECT_EQ(cells[i]->valueView()->spans().first().style.fontWeight, weight);
    }
}

// Names and remarks come from the cloud: markup in them is shown as typed, never as bold, a red
// size-7 font or a link.
TEST_F(HDSaleDetailTest, CustomerNameAndRemarkShowTheirMarkupAsText)
{
    // Bold, a coloured font and a link: each would change the look or swallow its tags if the
    // label took the text as HTML.
    const QString markup = QStringLiteral("<b>粗</b><font color=red size=7>红</font><a href='x'>链</a>");
    Sale sale = hdDetailSale("SALE", "NORMAL", 0, 1);
    sale.base.company_name = markup;
    sale.base.remark = markup;
    auto *page = new HDSaleDetailPage(logic, false, window.get());
    page->resize(844, 700);
    page->show();
    logic->currentSale.set(sale);
    settle();
    for (const char *name : {"saleDetailCompany", "saleDetailRemark"}) {
        QLabel *label = page->label(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
        // The label may put a caption in front, so the end is compared. The plain text format is
        // what makes the tags visible; the text alone would be the same either way.
        EXPECT_TRUE(label->text().endsWith(markup)) << name;
        // The width of the raw string with its tags is the lower bound. Interpreted as HTML, the
        // tags would take no room and the label would come out narrower.
        EXPECT_GT(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(markup)) << name; // the tags take room
    }
    // The rebuilt rows show once the layout's queued show has run: the picture waits for it.
    ASSERT_TRUE(testkit::waitUntil([page] {
        QLabel *label = page->label(QStringLiteral("saleDetailCompany"));
        return label && label->isVisible();
    }));
    // A long name is cut with an ellipsis: the cashier's name stays inside the page.
    QLabel *maker = page->label(QStringLiteral("saleDetailMaker"));
    ASSERT_NE(maker, nullptr);
    EXPECT_TRUE(maker->isVisible());
    // The label's right edge in page coordinates. A long customer name must give way by shortening
    // itself and not push this label out of the page.
    EXPECT_LE(maker->mapTo(page, QPoint(maker->width(), 0)).x(), page->width());
    EXPECT_GE(maker->width(), maker->sizeHint().width()) << "a short cashier's name stays whole";
    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(pictures);
    EXPECT_TRUE(testkit::savePicture(page->grab(), pictures + QStringLiteral("/sale_detail_markup_as_text.png")));
}

// With refund status 4 the return button is still offered, so the refusal happens on the tap and
// shows as a toast.
TEST_F(HDSaleDetailTest, PartlyRefundedReturnIsRefusedWithAToast)
{
    auto *page = new HDSaleDetailPage(logic, false, window.get());
    page->show();
    logic->currentSale.set(hdDetailSale("SALE", "NORMAL", 4, 1));
    settle();
    // Found by its caption, and looked up after settling because the new bill rebuilds the
    // buttons.
    QWidget *ret = page->button(QStringLiteral("退货/退款"));
    ASSERT_NE(ret, nullptr);
    QTest::mouseClick(ret, Qt::LeftButton);
    EXPECT_TRUE(waitToast(QStringLiteral("订单不支持多次退款")));
}

TEST_F(HDSaleDetailTest, PrintButtonPrintsTheShownSale)
{
    auto *page = new HDSaleDetailPage(logic, false, window.get());
    page->show();
    // Refund status 4 is chosen on purpose: both buttons are shown for it, and their effects can
    // be told apart.
    logic->currentSale.set(hdDetailSale("SALE", "NORMAL", 4, 1));
    settle();
    QWidget *print = page->button(QStringLiteral("打印小票"));
    ASSERT_NE(print, nullptr);
    QTest::mouseClick(print, Qt::LeftButton);
    settle();
    // The whole list is compared, so one tap means exactly one print, of bill 9.
    EXPECT_EQ(printed, QList<int64_t>{logic->currentSale().base.id});
    // Not the return button's action: a partly refunded sale would toast instead.
    EXPECT_FALSE(waitToast(QStringLiteral("订单不支持多次退款"), 200));
}

TEST_F(HDSaleDetailTest, LinksPaymentTextAndLineTexts)
{
    // A return that points back to its original sale. linkRuns yields two parts, the number and
    // the tappable words; with the last argument true the words are empty and the number stays.
    Sale ret = hdDetailSale("RETURN", "NORMAL", 0, 1);
    ret.base.bind_sale_code = QStringLiteral("XS0001");
    ret.base.bind_sale_id = 1;
    EXPECT_EQ(HDSaleDetailPage::codeText(ret, true), QStringLiteral("退款单号：XS0009"));
    EXPECT_EQ(HDSaleDetailPage::linkRuns(ret, true, false),
              qMakePair(QStringLiteral("原订单号：XS0001 "), QStringLiteral("查看原单")));
    EXPECT_EQ(HDSaleDetailPage::linkRuns(ret, true, true), qMakePair(QStringLiteral("原订单号：XS0001 "), QString()));
    EXPECT_TRUE(HDSaleDetailPage::showsCreditTip(ret));
    Sale sale = hdDetailSale("SALE", "NORMAL", 4, 1);
    RefundRecord r1, r2;
    r1.code = QStringLiteral("TK01");
    r2.code = QStringLiteral("TK02");
    sale.refund_records = {r1, r2};
    EXPECT_EQ(HDSaleDetailPage::linkRuns(sale, false, false).first, QStringLiteral("退款单号：TK01 ")); // the first only

    // Payments with the expected line; tappable is the second half of what payText returns.
    struct PayCase {
        QList<std::tuple<const char *, double, const char *, int64_t>> records;
        double prepaid, billPay;
        QString text;
        bool tappable;
    };
    // Without records the line is the amount received from billPay, and a prepaid part of 1e-8
    // counts as nothing. With records it lists the methods; 2.0 prepaid comes last as a method of
    // its own. The failure note needs both status 5 and a pay code: with the code 8888 it is
    // added, with an empty code it is not.
    const QList<PayCase> pays = {
        {{}, 0.0, 12.5, "实收金额：￥ 12.50", false},
        {{}, 1e-8, 3.0, "实收金额：￥ 3.00", false},
        {{{"现金", 10.0, "", 0}}, 0.0, 10.0, "支付方式：现金￥ 10.00 明细", true},
        {{{"现金", 10.0, "", 0}, {"微信", 1234.5, "8888", 5}}, 2.0, 0.0,
         "支付方式：现金￥ 10.00、微信￥ 1,234.50、预存款￥ 2.00 明细    在线账户支付失败", true},
        {{{"微信", 5.0, "", 5}}, 0.0, 5.0, "支付方式：微信￥ 5.00 明细", true}, // no pay code: no failure
    };
    for (const PayCase &c : pays) {
        Sale s = hdDetailSale("SALE", "NORMAL", 0, 1);
        s.base.prepaid_amt = c.prepaid;
        s.base.bill_pay_amt = c.billPay;
        for (const auto &[acct, amt, code, status] : c.records) {
            PayRecord p;
            p.acct_name = QString::fromUtf8(acct);
            p.amt = amt;
            p.pay_code = QString::fromUtf8(code);
            p.pay_status = status;
            s.pay_records << p;
        }
        EXPECT_EQ(HDSaleDetailPage::payText(s), qMakePair(c.text, c.tappable));
    }

    // retail 0 stands for a line without price details. struck is the crossed-out retail price,
    // empty when none is shown, and styles runs parallel to marks.
    struct LineCase {
        double prc, retail, disc;
        bool member;
        QString price, struck;
        QStringList marks;
        QList<MarkStyle> styles;
    };
    // Equal prices at discount 100 give no struck price and no marks. A discount of 85 reads 8.5折,
    // a tenth of the number; 88.88 becomes 8.888 and is rounded to 8.89折, just as the price 8.888
    // becomes 8.89. The member mark comes before the discount.
    const QList<LineCase> lines = {
        {10, 10, 100, false, "10.00", "", {}, {}},
        {8.5, 10, 85, true, "8.50", "10.00", {"会员价", "8.5折"}, {MarkStyle::memberPrc, MarkStyle::disc}},
        {8.888, 0, 88.88, false, "8.89", "", {"8.89折"}, {MarkStyle::disc}},
    };
    for (const LineCase &c : lines) {
        SaleItem line;
        line.prc = c.prc;
        line.disc = c.disc;
        line.is_use_member_prc = c.member;
        line.qty = 2.5;
        line.amt = 21.25;
        // The details are left unset without a retail price, which tests the absent case and not a
        // price of zero.
        if (c.retail > 0) {
            PrcDetail d;
            d.custom_prc1 = c.retail;
            line.prc_detail = d;
        }
        line.spec_code = QStringLiteral("SP01");
        const HDSaleDetailLineTexts t = HDSaleDetailCell::texts(line, 2, 2);
        EXPECT_EQ(t.price, c.price);
        EXPECT_EQ(t.retailPrice, c.struck);
        EXPECT_EQ(t.marks, c.marks);
        EXPECT_EQ(t.markStyles, c.styles);
        EXPECT_EQ(t.qty, QStringLiteral("2.5"));
        EXPECT_EQ(t.amt, QStringLiteral("21.25"));
        // No bar code was set on the line, so the spec code takes its place.
        EXPECT_EQ(t.code, QStringLiteral("SP01"));
    }
}

// The vertical middle of what a painted line drew between x0 and x1 (-1 when nothing).
double saleInkMiddle(const QImage &img, int x0, int x1)
{
    // Scanning runs downwards, so the first inked row stays as top and bottom is overwritten up to
    // the last one. Ink from row 20 to row 31 gives 25.5. Faint edge pixels count too, as anything
    // but pure white is ink, and x1 itself is left out.
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height() - 1; ++y) // the last row is the separator line
        for (int x = x0; x < x1; ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    return top < 0 ? -1 : (top + bottom) / 2.0;
}

// The price column stands level with the unit, quantity and subtotal of its row, alone or with its
// marks under it.
TEST(HDSaleDetailCellLook, ThePriceSitsLevelWithTheRestOfItsRow)
{
    // One paint of a line: whether it carries the member mark, and its discount, where 100 means
    // none.
    struct Row {
        const char *name;
        bool member;
        double disc;
    };
    for (const Row &r : {Row{"plain", false, 100}, Row{"member price", true, 100}, Row{"member price and discount", true, 85}}) {
        SCOPED_TRACE(r.name);
        SaleItem line;
        line.product_name = QStringLiteral("矿泉水");
        line.unit_name = QStringLiteral("瓶");
        line.prc = 2;
        line.qty = 3;
        line.amt = 6;
        line.disc = r.disc;
        line.is_use_member_prc = r.member;
        // Painted straight into an image at the minimum row height, with no page, list or fixture
        // involved.
        const QRect row(0, 0, 900, HDSaleDetailCell::kHeight);
        QImage img(row.size(), QImage::Format_ARGB32);
        img.fill(Qt::white);
        {
            // The scope ends the painter before the picture is saved and measured.
            QPainter p(&img);
            HDSaleDetailCell::paint(p, row, line, 2, 2);
        }
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        testkit::savePicture(img, dir + QStringLiteral("/sale_detail_line_%1.png").arg(QString::fromLatin1(r.name).replace(QLatin1Char(' '), QLatin1Char('_'))));
        // The line's columns share the width 35 : 10 : 30 : 16 : 20.
        QList<CommonListItem> cols;
        // The flexes add up to 111 and are spread over 868 pixels, the 900 of the row less 16 on
        // either side. They must match the columns that paint uses, or the ink would be measured
        // in the wrong cell.
        for (int flex : {35, 10, 30, 16, 20}) {
            CommonListItem c;
            c.flex = flex;
            cols << c;
        }
        const QList<QRect> cells = HDCommonListItemCell::layout(cols, row.adjusted(16, 8, -16, -8));
        const double price = saleInkMiddle(img, cells[2].left(), cells[2].right());
        const double qty = saleInkMiddle(img, cells[3].left(), cells[3].right());
        const double amt = saleInkMiddle(img, cells[4].left(), cells[4].right());
        // saleInkMiddle answers -1 for an empty column, which must not enter the comparison as if
        // it were a position.
        ASSERT_GE(price, 0);
        // Quantity and subtotal are single lines in the same row, so they may differ by a pixel at
        // most. That makes the quantity a sound reference for the price.
        EXPECT_NEAR(qty, amt, 1.0);
        // A price alone is level with the quantity; with marks under it the two stand centred as one.
        EXPECT_NEAR(price, qty, r.member ? 4.0 : 1.5) << "price " << price << ", quantity " << qty;
    }
}

// A line's row is as high as its goods texts: the name on up to three lines, the attributes'
// chip and the code on up to two each (a line's spec code for one without a bar code, no code line
// without either). Painted again, the rows lay none of their texts out again.
TEST_F(HDSaleDetailTest, LineRowsAreAsHighAsTheirGoodsTexts)
{
    // Twelve characters six times make 72, and the code comes to 78 digits. Both exceed their line
    // limits at either pane width, so the limits and not the texts decide the height.
    const QString longName = QStringLiteral("有机高山乌龙茶特级礼盒装").repeated(6);
    const QString longSpec = QStringLiteral("颜色:深红;尺码:XXL;款式:加厚;").repeated(6);
    const QString longCode = QStringLiteral("6901234567890").repeated(6);
    // The line's texts, then the expected code text and the number of lines each block takes; 0
    // lines means that the block is absent.
    struct Case {
        const char *what;
        QString name, spec, bar, specCode;
        QString code;
        int nameLines, specLines, codeLines;
    };
    // The first row has both codes and shows the bar code 6901, not SP1. The last row reaches the
    // limits, three lines of name and two each for attributes and code.
    const QList<Case> cases = {
        {"short", QStringLiteral("矿泉水"), {}, QStringLiteral("6901"), QStringLiteral("SP1"), QStringLiteral("6901"), 1, 0, 1},
        {"spec code without a bar code", QStringLiteral("矿泉水"), QStringLiteral("500ml"), {}, QStringLiteral("SP1"),
         QStringLiteral("SP1"), 1, 1, 1},
        {"no code", QStringLiteral("矿泉水"), {}, {}, {}, {}, 1, 0, 0},
        {"long texts", longName, longSpec, longCode, {}, longCode, 3, 2, 2},
    };
    Sale sale = hdDetailSale("SALE", "NORMAL", 0, 1);
    // One line per case in the same order, so index i below means the same in the sale, the model
    // and the table.
    for (const Case &c : cases) {
        SaleItem line;
        line.product_name = c.name;
        line.spec_detail_names = c.spec;
        line.bar_code = c.bar;
        line.spec_code = c.specCode;
        line.unit_name = QStringLiteral("瓶");
        line.qty = 1;
        line.prc = 12.5;
        line.amt = 12.5;
        line.disc = 100;
        sale.items << line;
    }
    // The split pane and the pop-up take 0.618 of the window's width.
    for (const QSize size : {QSize(844, 768), QSize(1187, 1080)}) {
        SCOPED_TRACE(size.width());
        auto *page = new HDSaleDetailPage(logic, false, window.get());
        page->resize(size);
        page->show();
        logic->isReturn = false;
        logic->currentSale.set(sale);
        settle();
        QListView *lines = page->linesView();
        ASSERT_NE(lines, nullptr);
        // The pane laid out at its width, and the list's rows measured at that width (both are
        // posted work, late on a busy machine).
        const auto rowsMeasured = [&] {
            // Less than half the pane's width means that the layout has not run yet. Heights
            // measured at such a width would wrap the texts quite differently.
            if (lines->viewport()->width() < size.width() / 2)
                return false;
            for (int i = 0; i < cases.size(); ++i)
                if (lines->visualRect(lines->model()->index(i, 0)).height() !=
                    HDSaleDetailCell::height(HDSaleDetailCell::goodsTexts(sale.items[i], lines->viewport()->width())))
                    return false;
            return true;
        };
        ASSERT_TRUE(testkit::waitUntil(rowsMeasured)) << "viewport " << lines->viewport()->width();
        const int rowWidth = lines->viewport()->width();
        for (int i = 0; i < cases.size(); ++i) {
            const Case &c = cases[i];
            SCOPED_TRACE(c.what);
            // Recomputed at the measured width, since the number of lines depends on it. The
            // blocks are 0 for the name, 1 for the attributes and 2 for the code.
            const TextStack goods = HDSaleDetailCell::goodsTexts(sale.items[i], rowWidth);
            EXPECT_EQ(goods.lines(0), c.nameLines);
            EXPECT_EQ(goods.lines(1), c.specLines);
            EXPECT_EQ(goods.block(2).plainText(), c.code);
            EXPECT_EQ(goods.lines(2), c.codeLines);
            const QRect row = lines->visualRect(lines->model()->index(i, 0));
            EXPECT_EQ(row.height(), HDSaleDetailCell::height(goods));
            // With one name line and at most two lines under it the texts fit beside the
            // thumbnail, so the row keeps its minimum height. The long case has seven lines and
            // must grow.
            if (c.nameLines == 1 && c.specLines + c.codeLines <= 2) {
                EXPECT_EQ(row.height(), HDSaleDetailCell::kHeight) << "a short line keeps the thumbnail's height";
            }
        }
        const int last = int(cases.size()) - 1;
        const QRect longRow = lines->visualRect(lines->model()->index(last, 0));
        const TextStack goods = HDSaleDetailCell::goodsTexts(sale.items[last], rowWidth);
        EXPECT_GE(longRow.height(), goods.height() + 2 * HDSaleDetailCell::kPadV);
        // The code's second line is drawn inside the row, above its separator.
        const QImage shot = lines->viewport()->grab().toImage();
        // Just the left edge and the width are used, hence the zero height. The texts start 8
        // pixels to the right of the thumbnail.
        const QRect text(HDSaleDetailCell::pictureRect(longRow).right() + 8, 0, goods.width(), 0);
        const int codeBottom = longRow.top() + HDSaleDetailCell::kPadV + goods.height();
        int ink = 0;
        // Covers the last line of the code alone, one line height up from the bottom of the texts.
        // A row too short for it would cut it off and leave almost no dark pixels.
        for (int y = codeBottom - int(goods.block(2).lineHeight()); y < codeBottom; ++y)
            for (int x = text.left(); x < text.left() + text.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 200)
                    ++ink;
        EXPECT_GT(ink, 20);
        EXPECT_LT(codeBottom, longRow.bottom());
        // The grab above already painted these rows at this width, so the count now must not rise
        // during the next one.
        const long shaped = testkit::textShapings();
        EXPECT_EQ(lines->viewport()->grab().toImage(), shot);
        EXPECT_EQ(testkit::textShapings(), shaped) << "painted again, nothing is laid out";
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        EXPECT_TRUE(testkit::savePicture(page->grab(), dir + QStringLiteral("/sale_detail_tall_lines_%1.png").arg(size.width())));
        // Removed before the next size, so the next page is not laid out or observed together with
        // a leftover one on the same controller.
        delete page;
        settle();
    }
}

// The pop-up runs on a second controller registered under a tag, so opening a bill there leaves
// the tab's list and bill alone. Closing it must take the registration away again.
TEST_F(HDSaleDetailTest, PopUpUsesItsOwnControllerAndRemovesItOnClose)
{
    const QString tag = QStringLiteral("report_sale");
    // Opened to have the list loaded, because the pop-up needs the id of a bill the cloud really
    // knows.
    openTab();
    const int64_t id = logic->items().first().id;
    bool closed = false;
    HDSaleDetailPage::showView(salePorts, id, tag, false, [&closed] { closed = true; });
    ASSERT_TRUE(DI::isRegistered<SaleListDetailLogic>(tag));
    // Held for checks while the pop-up is open. After the pop below, the tag is looked up instead
    // of using this pointer.
    SaleListDetailLogic *popup = DI::find<SaleListDetailLogic>(tag);
    EXPECT_NE(popup, logic);
    EXPECT_TRUE(popup->isDetailMode);
    // The pop-up gets nothing but an id and loads the bill itself, so both the id and the end of
    // loading are awaited.
    ASSERT_TRUE(testkit::waitUntil([&] { return popup->currentSale().base.id == id && !popup->detailLoading(); }))
        << toast().toStdString();
    settle();
    auto *page = top<HDSaleDetailPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->shownButtons().isEmpty()); // the pop-up has no action bar
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("saleDetailClose")), nullptr);
    // Leaves through the navigator, as the pop-up has no close button. The callback is awaited
    // before the registration is checked, since closing may take a few turns of the event loop.
    main->pop();
    ASSERT_TRUE(testkit::waitUntil([&] { return closed; }));
    EXPECT_FALSE(DI::isRegistered<SaleListDetailLogic>(tag));
}

// "导出" posts the list's query once; the cloud's acceptance opens the sale export records, a refusal
// only says why.
TEST_F(HDSaleTabTest, ExportPostsTheQueryAndOpensTheRecords)
{
    const std::string exportPath = "/v1/bill/export/retail/sale";
    TabSalePage *tab = openTab();
    auto *entry = tab->listPage()->findChild<HdExportEntry *>(QStringLiteral("saleExport"));
    ASSERT_NE(entry, nullptr);
    // Replaces the entire answer, code included, to play a refusal. setData further down swaps the
    // data alone and so lets the request succeed.
    cloud.setEnvelope(exportPath, Json{{"code", "A0500"}, {"msg", "导出任务过多"}, {"data", nullptr}});
    QTest::mouseClick(entry->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(waitToast(QStringLiteral("导出任务过多")));
    // One request and no records page: the refusal neither repeats the post nor moves on.
    EXPECT_EQ(count(exportPath), 1u);
    EXPECT_EQ(window->findChild<HDExportHomeView *>(), nullptr);

    cloud.setData(exportPath, Json::object());
    now = now.addSecs(2);
    MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
    QTest::mouseClick(entry->exportButton(), Qt::LeftButton);
    HDExportHomeView *records = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (records = window->findChild<HDExportHomeView *>()) != nullptr; }));
    // A page without a controller yields none, so the comparison fails cleanly instead of
    // following a null pointer.
    EXPECT_EQ(records->controller() ? records->controller()->exportType : ExportType::none, ExportType::sale);
    EXPECT_EQ(count(exportPath), 2u);
    // The body is compared with the query the list itself would send, so the exported bills are
    // those the filter shows.
    const Json body = cloud.lastRequest(exportPath)->json();
    EXPECT_EQ(body["type"], logic->requestBody().toJson()["type"]);
    EXPECT_EQ(body["start_date"], logic->requestBody().toJson()["start_date"]);
}

// The cashier field offers the staff list as it comes, however late; a choice filters by its id.
TEST_F(HDSaleTabTest, CashierFieldOffersTheStaffListAsItComes)
{
    const std::string staff = "/v1/corporation/operator/list/setting";
    // A gate for the staff answer: the handler blocks on it until the case has seen the page
    // without the list. The shared future can be copied into the handler and waited on more than
    // once, and the 30 second limit keeps a failed case from blocking the sandbox for good.
    std::promise<void> answer;
    const std::shared_future<void> answered = answer.get_future().share();
    cloud.setHandler(staff, [answered](const sandbox::RecordedRequest &) {
        answered.wait_for(std::chrono::seconds(30)); // the staff list arrives after the page is up
        return Json{{"code", "00000"},
                    {"msg", "成功"},
                    {"data", {{"list", Json::array({{{"operator_id", 10077}, {"operator_name", "新来的小李"}, {"user_status", 1}}})}}}};
    });
    TabSalePage *tab = openTab();
    auto *cashier = tab->listPage()->filterBar()->findChild<ISelectiveCell *>(QStringLiteral("saleOperatorChoice"));
    ASSERT_NE(cashier, nullptr);
    // The field is usable before the answer and shows 全部, so the page does not wait for the staff
    // list.
    EXPECT_EQ(cashier->shownText(), QStringLiteral("全部"));
    answer.set_value();
    // One staff member was sent, so the second entry is the one ahead of it. Row 1 is therefore
    // the new person.
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->operatorCheckers().size() == 2; }));
    settle();
    // Looked up again, because the arrival of the list may have rebuilt the filter bar and left
    // the earlier pointer stale.
    cashier = tab->listPage()->filterBar()->findChild<ISelectiveCell *>(QStringLiteral("saleOperatorChoice"));
    QTest::mouseClick(cashier->valueBox(), Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil([&] { return cashier->isCardOpen(); }));
    settle();
    const QList<QWidget *> rows = cashier->optionRows();
    ASSERT_EQ(rows.size(), 2);
    const size_t lists = count("/v1/bill/sale/query/list");
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, rows[1]->rect().center());
    ASSERT_TRUE(waitCount("/v1/bill/sale/query/list", lists + 1));
    // The request carries operator_id as maker_id; the name stays in the filter for display.
    EXPECT_EQ(cloud.lastRequest("/v1/bill/sale/query/list")->json()["maker_id"], 10077);
    EXPECT_EQ(logic->saleFilter->selectedOperator().operator_name, QStringLiteral("新来的小李"));
}

// Takes the other way to the export records, through the arrow's menu and without posting an
// export, then checks that the entry depends on the clerk's rights.
TEST_F(HDSaleTabTest, ExportOffersItsRecordsThroughTheDropDown)
{
    TabSalePage *tab = openTab();
    auto *entry = tab->listPage()->findChild<HdExportEntry *>(QStringLiteral("saleExport"));
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry->arrowButton(), Qt::LeftButton);
    PopupBulkMenuView *menu = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *m = qobject_cast<PopupBulkMenuView *>(w); m && m->isVisible())
                menu = m;
        return menu != nullptr;
    }));
    ASSERT_EQ(menu->items().size(), 1);
    EXPECT_EQ(menu->items().first().name, QStringLiteral("导出记录"));
    settle();
    // With a single item the centre of the box lies on its row, so no name is needed to find it.
    QWidget *row = menu->box()->childAt(menu->box()->rect().center());
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    HDExportHomeView *records = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (records = window->findChild<HDExportHomeView *>()) != nullptr; }));
    EXPECT_EQ(records->controller() ? records->controller()->exportType : ExportType::none, ExportType::sale);

    // Without the export right there is no entry at all.
    clerkWith({AuthNumber::saleSee});
    // A new tab instead of the open one, so the list page is built with the clerk's rights already
    // in force.
    auto *clerkTab = new TabSalePage(TabSalePage::saleLogic(salePorts), window.get());
    clerkTab->show();
    settle();
    EXPECT_EQ(clerkTab->listPage()->findChild<HdExportEntry *>(), nullptr);
}

// Refund status 1 adds an explaining bubble to the state tag, but not on a voided bill, where the
// voided state wins over the refund.
TEST_F(HDSaleDetailTest, ARefundUnderWayExplainsItselfInABubble)
{
    auto *page = new HDSaleDetailPage(logic, false, window.get());
    page->resize(844, 700);
    page->show();
    for (const auto &[status, bubbled] : {std::pair{"NORMAL", true}, std::pair{"INVALID", false}}) {
        SCOPED_TRACE(status);
        logic->currentSale.set(hdDetailSale("SALE", status, 1, 1));
        settle();
        auto *tip = page->findChild<IPopUpFollowerView *>(QStringLiteral("saleRefundingTip"));
        // Has to be fatal: with a bubble expected and none found, the skip below would hide the
        // failure.
        ASSERT_EQ(tip != nullptr, bubbled);
        if (!tip)
            continue;
        EXPECT_EQ(page->label(QStringLiteral("saleDetailState"))->text(), QStringLiteral("退款中"));
        tip->showBubble(); // what a tap on the tag does
        ASSERT_NE(tip->bubble(), nullptr);
        // The bubble's text may sit in either of two widget kinds, so both are gathered. The bar
        // between the pieces keeps two neighbours from forming the sought sentence by accident.
        QStringList texts;
        for (QLabel *l : tip->bubble()->findChildren<QLabel *>())
            texts << l->text();
        for (ICommonText *t : tip->bubble()->findChildren<ICommonText *>())
            texts << t->plainText();
        const QString all = texts.join(QLatin1Char('|'));
        EXPECT_TRUE(all.contains(QStringLiteral("系统将在1~3个工作日退款到顾客账户，"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("需保证在线账户中余额充足才能退款成功。"))) << all.toStdString();
        // Closed before the next bill is set, because the rebuild takes away the tag it belongs
        // to.
        tip->hideBubble();
    }
}

} // namespace
