/*
 * Runs the phone's sale list and sale detail in a test window and checks their texts, marks,
 * buttons and the requests they cause. A detail case makes the list controller, loads a bill into
 * it and may edit that bill, opens the list route and then pushes the detail route with the bill's
 * id. List and detail share this one controller, so what a case sets on it shows on the page,
 * while the original sale opened from a return bill gets a controller of its own. The last fixture
 * goes on to take the final payment of a credit sale through the real collect view.
 */
#include "../sale_order_pages_fixture.h"
#include "ui/pages/shared/bill_product_item.h"

#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_common_sheet_menus.h"
#include "ui/component/dialog/i_common_sheet_chooser.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/base/refresh_controller.h"
#include "ui/component/cell/i_only_show_text_cell.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/bill/common/common_product_items_view.h"

#include "common/style/i_colors.h"
#include "ui/base/filter_date_dispatcher.h"
#include "ui/component/bar/i_filter_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QLabel>
#include <QScopeGuard>
#include <QListView>
#include <QTest>

namespace {

using namespace saletest;

// A title-and-value row names its two texts cellTitle and cellValue. Both helpers give null for a
// row without them, so a caller needs such a row in hand.
ICommonText *titleOf(QWidget *row) { return row->findChild<ICommonText *>(QStringLiteral("cellTitle")); }
ICommonText *valueOf(QWidget *row) { return row->findChild<ICommonText *>(QStringLiteral("cellValue")); }

class MobileSalePages : public SaleOrderPagesFixture {
protected:
    // Opens a bill's detail by its route and gives the new page, or null if none comes in time. A
    // detail page may be in the window already, so the pages are counted before the jump: the
    // number has to rise before top() is taken for the new one.
    MobileSaleDetailPage *openDetailByRoute(int64_t id, FromWhere where = FromWhere::none)
    {
        const int before = int(window->findChildren<MobileSaleDetailPage *>().size());
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_sale_detail"), ITransition::push, where, QString(), QString(),
                                              std::make_shared<BillSendPop>(BillType::none, id, Operation::add)));
        MobileSaleDetailPage *page = nullptr;
        testkit::waitUntil([&] {
            const auto pages = window->findChildren<MobileSaleDetailPage *>();
            if (pages.size() > before)
                page = top<MobileSaleDetailPage>();
            return page != nullptr;
        });
        return page;
    }
};

TEST_F(MobileSalePages, ListShowsTheRowsTheControllerHolds)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    // Counted before the window opens, so a request made by the page itself would show as a
    // difference further down.
    const size_t lists = cloud.requestCount(kSaleList);
    openWindow(QStringLiteral("/mobile_sale_list"));
    auto *page = top<MobileSaleListPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->controller(), list);
    EXPECT_EQ(page->refresher()->itemCount(), list->items().size());
    EXPECT_EQ(cloud.requestCount(kSaleList), lists) << "no new request";
    EXPECT_EQ(page->sumsText(), QStringLiteral("合计：共%1单|￥ %2").arg(list->total()).arg(INumber::formatDoubleNumber(2, list->sumTotalAmt(), RoundingMode::roundPlain, true)));
    EXPECT_NE(page->cashierButton(), nullptr);
    ASSERT_NE(page->listView(), nullptr);
    EXPECT_EQ(page->refresher()->currentContent(), page->listView()); // rows, not the empty view
    shoot(QStringLiteral("mobile_sale_list.png"));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("mobile_sale_list"));

    // A tap loads the bill into the controller (the split-view path).
    page->tapRow(0);
    // The bill is loaded after the tap, so the controller's current sale is waited for until it
    // carries the first row's id.
    ASSERT_TRUE(testkit::waitUntil([&] { return list->currentSale().base.id == list->items()[0].id; }));
}

// The phone bar is the controller's search bar: a scanned code empties its text, shows as its label
// and reloads; the date bar follows the filter state's range wherever it is chosen.
TEST_F(MobileSalePages, ScanAndChosenRangeShowInThePhoneBars)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    openWindow(QStringLiteral("/mobile_sale_list"));
    auto *page = top<MobileSaleListPage>();
    ASSERT_NE(page, nullptr);
    auto *bar = page->findChild<ISearchBar *>(QStringLiteral("mobileSaleSearchBar"));
    ASSERT_NE(bar, nullptr);
    // The search gets a text first, so that the scan has something to clear; on an empty bar the
    // check below would prove nothing.
    list->searchText = QStringLiteral("张");
    // Counted just before the scan, as the reload is expected from the scan.
    const size_t before = cloud.requestCount(kSaleList);
    list->scanCodeCallBack(QStringLiteral("6901234567892"));
    ASSERT_TRUE(waitCount(kSaleList, before + 1));
    EXPECT_EQ(bar->text(), QString());
    EXPECT_EQ(bar->labelText(), QStringLiteral("6901234567892"));

    auto *dates = page->findChild<MobileTimeView *>(QStringLiteral("mobileSaleTimeView"));
    ASSERT_NE(dates, nullptr);
    FilterDateDispatcher d;
    // Set on the controller's filter and not on the bar. The bar has to follow, and names the days
    // 20240401 and 20240508 as 2024.04.01 ~ 2024.05.08.
    list->saleFilter->timeRange.set(d.installCustomItem("20240401", "20240508"));
    settlePages();
    EXPECT_EQ(dates->filter().name, QStringLiteral("2024.04.01 ~ 2024.05.08"));
}

// A range chosen on the date bar reloads page 1 without the loading overlay; a submitted search
// reloads with it.
TEST_F(MobileSalePages, ChosenRangeReloadsWithoutTheOverlayASearchWithIt)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    openWindow(QStringLiteral("/mobile_sale_list"));
    auto *page = top<MobileSaleListPage>();
    ASSERT_NE(page, nullptr);
    auto *dates = page->findChild<MobileTimeView *>(QStringLiteral("mobileSaleTimeView"));
    ASSERT_NE(dates, nullptr);
    settlePages();
    dates->tap(); // what a tap on its one item does
    DatePickerDropOneView *panel = nullptr;
    // The panel may be found before it can be used: it has to be visible and have its preset
    // buttons, as one of them is tapped next.
    ASSERT_TRUE(testkit::waitUntil([&] {
        panel = window->findChild<DatePickerDropOneView *>();
        return panel && panel->isVisible() && !panel->dateView()->presetButtons().isEmpty();
    }));
    settlePages();
    const auto tap = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); };
    // The second preset stands for yesterday, as the check of timeSubType further down confirms.
    // The reload is expected from the confirm button, so the requests are counted between the two
    // taps.
    tap(panel->dateView()->presetButtons()[1]);
    const size_t before = cloud.requestCount(kSaleList);
    // The window has no overlay of its own: the case stands in for it and keeps every box shown.
    struct Boxes : LoadingBoxHost {
        int loadings = 0;
        // Adds one for each set that asks for the indicator; a cleared set, or one without an
        // indicator, adds nothing.
        void rebuild(const std::optional<LoadingBoxSet> &set) override { loadings += set && set->indicator ? 1 : 0; }
        CustomLoadingStack *box() const override { return nullptr; }
    } boxes;
    // The manager is one object for the whole program, so its place has to be free before the case
    // takes it.
    ASSERT_EQ(LoadingManager::instance()->overlayEntry(), nullptr);
    LoadingManager::instance()->setOverlayEntry(&boxes);
    // The boxes live on this function's stack. The guard takes their address out of the manager on
    // every way out, a failed assertion included, and runs before they are destroyed because it
    // was made after them.
    const auto restore = qScopeGuard([] { LoadingManager::instance()->setOverlayEntry(nullptr); });
    tap(panel->confirmButton());
    ASSERT_TRUE(waitCount(kSaleList, before + 1));
    EXPECT_EQ(cloud.lastRequest(kSaleList)->json()["page_num"], 1);
    EXPECT_EQ(list->saleFilter->timeRange().timeSubType, TimeSubType::yesterday);
    EXPECT_EQ(boxes.loadings, 0) << "no overlay";

    auto *bar = page->findChild<ISearchBar *>(QStringLiteral("mobileSaleSearchBar"));
    ASSERT_NE(bar, nullptr);
    // The text is typed into the field and sent with Return. The overlay is checked right after
    // that key, without waiting for the request, because it has to be up while the reload is still
    // under way.
    bar->field()->setFocus();
    QTest::keyClicks(bar->field(), QStringLiteral("SO"));
    QTest::keyClick(bar->field(), Qt::Key_Return);
    EXPECT_GT(boxes.loadings, 0) << "the overlay";
    ASSERT_TRUE(waitCount(kSaleList, before + 2));
}

// Feeds bills as JSON to the list cell's own text functions, with no window and no controller, and
// compares the marks, the name and the amount they give.
TEST_F(MobileSalePages, RowMarksAndNames)
{
    struct MarkRow {
        const char *name;
        Json row;
        QStringList marks;
        QString shownName;
    };
    // The rows set the marks against each other. A voided bill shows its void mark alone although
    // it is unsettled too, a return shows no mark for settlement, and an unsettled sale adds how
    // far its refund has come. The system's own customer of a walk-in sale gives no name.
    const std::vector<MarkRow> rows = {
        {"voided credit sale", {{"type", "SALE"}, {"status", "INVALID"}, {"settlement_status", 2}, {"company_name", "王丽"}},
         {QStringLiteral("已作废")}, QStringLiteral("王丽")},
        {"return of a credit sale", {{"type", "RETURN"}, {"settlement_status", 2}, {"refund_status", 0}}, {}, QString()},
        {"credit sale partly refunded", {{"type", "SALE"}, {"settlement_status", 2}, {"refund_status", 4}},
         {QStringLiteral("未结清"), QStringLiteral("部分退款")}, QString()},
        {"walk-in sale", {{"type", "SALE"}, {"settlement_status", 1}, {"refund_status", 1}, {"company_is_sys", 1}, {"company_name", "零售客户"}},
         {QStringLiteral("退款中")}, QString()},
    };
    for (const MarkRow &row : rows) {
        SCOPED_TRACE(row.name);
        const SaleTransItem item = SaleTransItem::fromJson(row.row);
        EXPECT_EQ(MobileSaleListCell::marks(item), row.marks);
        EXPECT_EQ(MobileSaleListCell::nameText(item), row.shownName);
    }
    // Thousands are parted and the half cent goes up: 12345.675 gives 12,345.68, where a plain cut
    // after two decimals would give 12,345.67.
    EXPECT_EQ(MobileSaleListCell::amountText(SaleTransItem::fromJson(Json{{"total_amt", 12345.675}})), QStringLiteral("12,345.68"));
}

TEST_F(MobileSalePages, ListWithoutTheSaleRightHasNoCashierButton)
{
    // The clerk's rights are set before the controller and the page are made, so that both start
    // out with them.
    asClerk({3});
    ASSERT_NO_FATAL_FAILURE(makeList());
    openWindow(QStringLiteral("/mobile_sale_list"));
    auto *page = top<MobileSaleListPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cashierButton(), nullptr);
}

// Opens a credit sale by its id and goes through the whole page: its state, totals and remark, the
// two actions and their places in the bar, the look of the plain rows, and the sheet behind the
// more icon, which is cancelled again.
TEST_F(MobileSalePages, CreditSaleDetailByRoute)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    openDetail(creditSale().id);
    openWindow(QStringLiteral("/mobile_sale_list"));
    MobileSaleDetailPage *page = openDetailByRoute(creditSale().id);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->controller(), list) << "the list's controller, unchanged";
    const QStringList texts = page->shownTexts();
    ASSERT_FALSE(texts.isEmpty());
    // The kind of bill is the first text of the page: 销售单 for a sale, 退款单 for a return, as the
    // cases below use it.
    EXPECT_EQ(texts.first(), QStringLiteral("销售单"));
    EXPECT_TRUE(texts.contains(QStringLiteral("未结清"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("原价合计：￥23.00")));
    EXPECT_TRUE(texts.contains(QStringLiteral("备注：月底结账")));
    EXPECT_EQ(page->actionTexts(), (QStringList{QStringLiteral("整单退货"), QStringLiteral("收尾款")}));
    EXPECT_TRUE(page->hasMoreActions());
    // Three equal slots: the print slot stays empty between return and collect.
    settlePages();
    // The action buttons carry their own text as object name, so a changed caption also changes
    // how they are found.
    auto *back = page->findChild<QWidget *>(QStringLiteral("整单退货"));
    auto *collect = page->findChild<QWidget *>(QStringLiteral("收尾款"));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(collect, nullptr);
    QWidget *bar = back->parentWidget();
    EXPECT_NEAR(back->width(), collect->width(), 1);
    EXPECT_LT(back->width(), bar->width() / 3);
    // The space between the two buttons has to be wider than a button. In a bar of 360 the slots
    // are 120 wide; with buttons of 100 in their middle, the first ends at 110 and the last begins
    // at 250, which leaves 140.
    EXPECT_GT(collect->mapTo(bar, QPoint()).x() - back->mapTo(bar, QPoint(back->width(), 0)).x(), back->width());
    // The plain rows are read-only cells of one text: the due amount larger and in the main colour.
    QMap<QString, ICommonText *> values;
    // Keyed by the title. Reading a missing key with [] would put a null pointer into the map, so
    // contains() is asserted before each value is used.
    for (IOnlyShowTextCell *cell : page->findChildren<IOnlyShowTextCell *>())
        values[cell->titleView()->plainText()] = cell->valueView();
    ASSERT_TRUE(values.contains(QStringLiteral("应收金额：")));
    ICommonText *due = values[QStringLiteral("应收金额：")];
    ASSERT_EQ(due->spans().size(), 1);
    EXPECT_EQ(due->spans()[0].style.color, IColors::c_main_default());
    EXPECT_EQ(due->spans()[0].style.fontSize, 18);
    ASSERT_TRUE(values.contains(QStringLiteral("备注：")));
    EXPECT_EQ(values[QStringLiteral("备注：")]->spans()[0].style.color, IColors::c_text_title());
    shoot(QStringLiteral("mobile_sale_detail.png"));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("mobile_sale_detail"));
    // A click on the bar's more icon opens the sheet with "作废".
    QWidget *more = page->findChild<QWidget *>(QStringLiteral("navTail_more"));
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    ICommonSheetMenus *sheet = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (sheet = window->findChild<ICommonSheetMenus *>()) != nullptr; }));
    ASSERT_EQ(sheet->menuRows().size(), 1);
    auto *row = sheet->menuRows()[0]->findChild<ICommonText *>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->plainText(), QStringLiteral("作废"));
    QTest::mouseClick(sheet->cancelRow(), Qt::LeftButton, {}, sheet->cancelRow()->rect().center());
    // The sheet is still found until it has really been deleted, so the pages are settled on each
    // try and not just once.
    ASSERT_TRUE(testkit::waitUntil([&] {
        settlePages();
        return window->findChild<ICommonSheetMenus *>() == nullptr;
    }));
    EXPECT_EQ(cloud.requestCount(kSaleInvalid), 0u); // cancel voids nothing
}

// Follows a return bill to the sale it was made from. The sale has to come up on a page and in a
// controller of its own, and the return bill below must stay as it was.
TEST_F(MobileSalePages, LinkedBillOpensItsOwnPageOneLevelDeep)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem ret = returnBill();
    openDetail(ret.id);
    openWindow(QStringLiteral("/mobile_sale_list"));
    MobileSaleDetailPage *page = openDetailByRoute(ret.id);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shownTexts().value(0), QStringLiteral("退款单"));
    EXPECT_TRUE(page->actionTexts().isEmpty());
    EXPECT_FALSE(page->hasMoreActions());
    // The original sale's id is read before the tap, because the new page is known by it.
    const int64_t saleId = list->currentSale().base.bind_sale_id;
    ASSERT_GT(saleId, 0);

    // The link is the title and, on the right, one text of two runs: the code, then the link text
    // in the main colour; a tap anywhere on the row opens the original sale.
    QWidget *link = page->linkRow();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(titleOf(link)->plainText(), QStringLiteral("原订单号："));
    EXPECT_EQ(valueOf(link)->plainText(), list->currentSale().base.bind_sale_code + QStringLiteral(" 查看原单"));
    ASSERT_EQ(valueOf(link)->spans().size(), 2);
    EXPECT_EQ(valueOf(link)->spans()[1].style.color, IColors::c_main_default());
    EXPECT_EQ(valueOf(link)->spans()[0].style.color, IColors::c_text_title()) << "the code in the enabled preset";
    QTest::mouseClick(titleOf(link), Qt::LeftButton);
    MobileSaleDetailPage *linked = nullptr;
    // A new page can be on top before its bill has come. The wait therefore asks for a page other
    // than the first, for its controller, and for the original sale in that controller.
    ASSERT_TRUE(testkit::waitUntil([&] {
        linked = top<MobileSaleDetailPage>();
        return linked && linked != page && linked->controller() && linked->controller()->currentSale().base.id == saleId;
    }));
    // Under a tag of its own the linked page has a second controller, so loading the sale does not
    // replace the return bill in the list's.
    EXPECT_EQ(linked->controllerTag(), QStringLiteral("FromWhere.saleDetail"));
    EXPECT_NE(linked->controller(), list);
    // The linked sale is there to be read: it offers no actions and no more icon.
    EXPECT_TRUE(linked->actionTexts().isEmpty());
    EXPECT_FALSE(linked->hasMoreActions());
    EXPECT_EQ(linked->linkRow(), nullptr) << "links are followed one level deep";
    EXPECT_EQ(list->currentSale().base.id, ret.id) << "the first page's bill is untouched";
}

// The page follows each value it shows: the quantity and the return flag redraw it on their own.
TEST_F(MobileSalePages, DetailRedrawsWhenTheQuantityOrTheReturnFlagChangesAlone)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem sale = cashSaleOf("张伟");
    openDetail(sale.id);
    openWindow(QStringLiteral("/mobile_sale_list"));
    MobileSaleDetailPage *page = openDetailByRoute(sale.id);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(list->isReturn());
    // Cuts the row that begins with 共 after its first 件, so the amount behind it does not matter.
    // Without a 件 indexOf() gives -1 and the result is empty, as it is when there is no such row.
    const auto sumRow = [&] {
        for (const QString &t : page->shownTexts())
            if (t.startsWith(QStringLiteral("共")))
                return t.left(t.indexOf(QStringLiteral("件")) + 1);
        return QString();
    };
    // Just this one value is set, with no new sale and no rebuild notice, so the redraw has to
    // come from the page following the quantity itself.
    list->totalQty = 123.0;
    settlePages();
    EXPECT_EQ(sumRow(), QStringLiteral("共123件"));
    EXPECT_EQ(page->shownTexts().value(0), QStringLiteral("销售单"));
    // Again a single value: the sale stays the same, and the flag alone has to change the title
    // and take the actions away.
    list->isReturn = true;
    settlePages();
    EXPECT_EQ(page->shownTexts().value(0), QStringLiteral("退款单"));
    EXPECT_TRUE(page->actionTexts().isEmpty()) << "a return bill has no action bar";
}

// Opens a sale that was voided before the page came up: it has to show the void mark in place of
// the settled one, and offer no action.
TEST_F(MobileSalePages, VoidedSaleOffersNothing)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem sale = cashSaleOf("张伟");
    // The demo shop is told of the void directly, past the controller. This has to come before
    // openDetail(), which loads the bill in the state it then has.
    demo.answer(kSaleInvalid, Json{{"id", sale.id}, {"operate", 2}});
    openDetail(sale.id);
    openWindow(QStringLiteral("/mobile_sale_list"));
    MobileSaleDetailPage *page = openDetailByRoute(sale.id);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->shownTexts().contains(QStringLiteral("已作废")));
    EXPECT_FALSE(page->shownTexts().contains(QStringLiteral("已结清")));
    EXPECT_TRUE(page->actionTexts().isEmpty());
    EXPECT_FALSE(page->hasMoreActions());
}

TEST_F(MobileSalePages, SearchTextStandsOutInEveryPlaceItOccurs)
{
    using Runs = QList<QPair<QString, bool>>;
    // The runs of a case joined together give its text again, with true on the parts that match.
    // XS20261215001 searched for 1215 falls into XS2026, 1215 and 001. Two matches side by side
    // stay two runs, an empty keyword leaves one plain run, and an empty text has no runs.
    struct Case {
        const char *text, *keyword;
        Runs runs;
    };
    const QList<Case> cases = {
        {"XS20261215001", "", {{"XS20261215001", false}}},
        {"XS20261215001", "1215", {{"XS2026", false}, {"1215", true}, {"001", false}}},
        {"张伟张伟", "张伟", {{"张伟", true}, {"张伟", true}}},
        {"XS001", "xs", {{"XS001", false}}}, // exact case only
        {"XS001", "XS001", {{"XS001", true}}},
        {"", "XS", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MobileSaleListCell::highlightRuns(QString::fromUtf8(c.text), QString::fromUtf8(c.keyword)), c.runs);
    }
}

TEST_F(MobileSalePages, PullingDownReloadsTheFirstPage)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    openWindow(QStringLiteral("/mobile_sale_list"));
    auto *page = top<MobileSaleListPage>();
    ASSERT_NE(page, nullptr);
    const size_t before = cloud.requestCount(kSaleList);
    // The controller holds it under another type and the cast is not checked at run time, so the
    // object really has to be a RefreshController.
    auto *rc = static_cast<RefreshController *>(list->fullRefreshController.get());
    rc->requestRefresh();
    ASSERT_TRUE(waitCount(kSaleList, before + 1));
    EXPECT_EQ(cloud.lastRequest(kSaleList)->json()["page_num"], 1);
    // The request is counted when it reaches the cloud, which is before its answer is worked in.
    // The rows are compared once the refresh has ended.
    ASSERT_TRUE(testkit::waitUntil([rc] { return !rc->isRefresh(); }));
    EXPECT_EQ(page->refresher()->itemCount(), list->items().size());
}

// Checks that the detail lists each line of the sale, and that the payment and the discount row
// open their pop-ups, one by a tap on its title and the other by a tap on its value.
TEST_F(MobileSalePages, DetailShowsTheLinesTableAndOpensThePaymentAndDiscountPopUps)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem sale = cashSaleOf("张伟");
    openDetail(sale.id);
    Sale paid = list->currentSale();
    PayRecord cash;
    cash.acct_name = QStringLiteral("现金");
    cash.amt = paid.base.total_amt;
    // One cash payment over the whole total replaces the bill's payments, so the row has one
    // account to name before its 明细.
    paid.pay_records = {cash};
    list->currentSale.set(paid);
    openWindow(QStringLiteral("/mobile_sale_list"));
    MobileSaleDetailPage *page = openDetailByRoute(sale.id);
    ASSERT_NE(page, nullptr);
    auto *lines = page->findChild<CommonProductItemsView *>(QStringLiteral("mobileSaleLines"));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->rows().size(), list->currentSale().items.size());

    // The payment and discount rows are title-and-value rows whose runs end in " 明细"; a tap on the
    // row opens its pop-up.
    QWidget *payRow = page->payRow();
    ASSERT_NE(payRow, nullptr);
    EXPECT_EQ(titleOf(payRow)->plainText(), QStringLiteral("支付方式："));
    ASSERT_EQ(valueOf(payRow)->spans().size(), 2);
    EXPECT_EQ(valueOf(payRow)->spans()[1].text, QStringLiteral(" 明细"));
    EXPECT_EQ(valueOf(payRow)->spans()[1].style.color, IColors::c_main_default());
    QTest::mouseClick(titleOf(payRow), Qt::LeftButton);
    settlePages();
    QWidget *pay = window->findChild<QWidget *>(QStringLiteral("saleDetailPayPanel"));
    ASSERT_NE(pay, nullptr);
    EXPECT_TRUE(pay->isVisible());
    // Just above the payment row.
    EXPECT_LT(pay->mapTo(window.get(), QPoint(0, pay->height())).y(), page->payRow()->mapTo(window.get(), QPoint()).y() + 4);
    // Takes the pop-up away and leaves the detail page, which is still needed for the discount
    // row.
    main->pop();
    settlePages();

    // The bill's discount and the total of the discounts, 2 each. The row has to show 2.00 and not
    // their sum of 4.00, while the pop-up has a row for both.
    list->preferentials = {{QStringLiteral("整单优惠"), 2}, {QStringLiteral("优惠合计"), 2}};
    emit list->rebuild();
    settlePages();
    QWidget *discountRow = page->discountRow();
    ASSERT_NE(discountRow, nullptr);
    EXPECT_EQ(valueOf(discountRow)->plainText(), QStringLiteral("￥ 2.00 明细"));
    QTest::mouseClick(valueOf(discountRow), Qt::LeftButton); // the runs take the tap as well
    settlePages();
    QWidget *disc = window->findChild<QWidget *>(QStringLiteral("saleDetailDiscPanel"));
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->findChildren<IOnlyShowTextCell *>().size(), 2);
}

// The settled chip is grey, the others red; a failed refund shows its warning icon and reason.
TEST_F(MobileSalePages, TagsAndRefundFailureLookAsOnTheDesktop)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem sale = cashSaleOf("张伟");
    openDetail(sale.id);
    Sale failed = list->currentSale();
    // The refund is marked as failed and the sale stays settled, so that both chips are on the
    // page and can be compared.
    failed.base.refund_status = 2;
    failed.base.refund_fail_reason = QStringLiteral("账户余额不足");
    list->currentSale.set(failed);
    openWindow(QStringLiteral("/mobile_sale_list"));
    MobileSaleDetailPage *page = openDetailByRoute(sale.id);
    ASSERT_NE(page, nullptr);
    QMap<QString, QColor> chips;
    for (QLabel *chip : page->findChildren<QLabel *>(QStringLiteral("mobileSaleTag")))
        chips[chip->text()] = chip->palette().color(QPalette::WindowText);
    // A QMap gives its keys in sorted order, so this says which chips there are and not how they
    // follow each other on the page.
    ASSERT_EQ(chips.keys(), (QStringList{QStringLiteral("已结清"), QStringLiteral("退款失败")}));
    EXPECT_NE(chips[QStringLiteral("已结清")], chips[QStringLiteral("退款失败")]) << "neutral grey, not red";
    QWidget *fail = page->findChild<QWidget *>(QStringLiteral("mobileSaleRefundFail"));
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->findChildren<QWidget *>().size(), 2); // the icon, the reason
    EXPECT_TRUE(page->shownTexts().contains(QStringLiteral("账户余额不足")));
    // A rebuild hides the old frame before it goes.
    const auto shown = [page](const char *name) -> QWidget * {
        for (QWidget *w : page->findChildren<QWidget *>(QString::fromLatin1(name)))
            if (w->isVisibleTo(page))
                return w;
        return nullptr;
    };
    EXPECT_NE(shown("mobileSaleDivider"), nullptr);
    EXPECT_EQ(shown("refresherLoading"), nullptr);

    // While a detail loads the body is the loading placeholder.
    list->detailLoading.set(true);
    settlePages();
    EXPECT_EQ(shown("mobileSaleDivider"), nullptr);
    EXPECT_NE(shown("refresherLoading"), nullptr);
    // Lowered again, so that the case does not end with a controller that seems to be loading.
    list->detailLoading.set(false);
}

// The lines take the bill's own decimals, also a 0 the bill states: the lines view reads a price
// 0 as the setting's.
TEST_F(MobileSalePages, LinesTakeTheBillsDecimals)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem sale = cashSaleOf("张伟");
    openDetail(sale.id);
    openWindow(QStringLiteral("/mobile_sale_list"));
    struct Row {
        int64_t qty;
        int64_t prc;
    };
    // The first pair has two different numbers, so that quantity and price decimals mixed up would
    // be noticed. The second proves that a 0 is taken as stated and not as missing.
    for (const Row r : {Row{3, 4}, Row{0, 0}}) {
        SCOPED_TRACE(r.qty);
        Sale s = list->currentSale();
        ASSERT_FALSE(s.items.isEmpty());
        s.base.qty_float_num = r.qty;
        s.base.price_float_num = r.prc;
        s.items[0].qty = 1.5;
        list->currentSale.set(s);
        MobileSaleDetailPage *page = openDetailByRoute(sale.id);
        ASSERT_NE(page, nullptr);
        auto *lines = page->findChild<CommonProductItemsView *>(QStringLiteral("mobileSaleLines"));
        ASSERT_NE(lines, nullptr);
        ASSERT_FALSE(lines->rows().isEmpty());
        for (const BillProductItemCell &cell : lines->rows()) {
            EXPECT_EQ(cell.qtyDigits, r.qty);
            EXPECT_EQ(cell.item.prc_digit, r.prc);
        }
        // The page goes before the next round, so that each pair of decimals is shown by a page
        // opened for it.
        main->pop();
        settlePages();
    }
}

TEST_F(MobileSalePages, ARefundUnderWayCarriesItsBubbleOnThePhoneToo)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem sale = cashSaleOf("张伟");
    openDetail(sale.id);
    Sale refunding = list->currentSale();
    refunding.base.refund_status = 1;
    list->currentSale.set(refunding);
    openWindow(QStringLiteral("/mobile_sale_list"));
    MobileSaleDetailPage *page = openDetailByRoute(sale.id);
    ASSERT_NE(page, nullptr);
    // Under way and settled are one text here, joined by a space, whereas a failed refund has a
    // chip apart from the settled one.
    EXPECT_TRUE(page->shownTexts().contains(QStringLiteral("退款中 已结清"))) << page->shownTexts().join(QLatin1Char('|')).toStdString();
    auto *tip = page->findChild<IPopUpFollowerView *>(QStringLiteral("saleRefundingTip"));
    ASSERT_NE(tip, nullptr);
    // The bubble is opened by a call and not by a tap. It has to exist right after it, and is
    // hidden again before the case ends.
    tip->showBubble();
    ASSERT_NE(tip->bubble(), nullptr);
    tip->hideBubble();
}

} // namespace

namespace {

using namespace saletest;

// Works on the same pages as the fixture above, but with the real steps for opening and closing
// the collect view, so that a payment can be taken from the detail's button through to the closed
// view.
class SaleSettleWindow : public SaleOrderPagesFixture {
protected:
    // The collect view is the real one the list opens in the window.
    void swapPorts(SaleBillPorts &h) override
    {
        // Two entries are replaced; the other ports stay as the base fixture set them, so what
        // follows a payment still goes through the fixture.
        const SaleBillPorts real = saleScreenPorts();
        h.openCollectView = real.openCollectView;
        h.closeCollectView = real.closeCollectView;
    }
    // Takes the first detail page that comes to the top, without counting. That is enough as long
    // as no other detail page is open before the call; the result is null if none comes.
    MobileSaleDetailPage *openDetailByRouteOf(int64_t id)
    {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_sale_detail"), ITransition::push, FromWhere::none, QString(), QString(),
                                              std::make_shared<BillSendPop>(BillType::none, id, Operation::add)));
        testkit::waitUntil([this] { return top<MobileSaleDetailPage>() != nullptr; });
        return top<MobileSaleDetailPage>();
    }
};

// The collect step in settle mode, through the real collect view the sale list opens in the window.
TEST_F(SaleSettleWindow, CreditSaleSettledInCashFromTheDetail)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem credit = creditSale();
    openDetail(credit.id);
    openWindow(QStringLiteral("/mobile_sale_list"));
    MobileSaleDetailPage *page = openDetailByRouteOf(credit.id);
    ASSERT_NE(page, nullptr);
    // The button is found in the whole window by its object name, which is its caption.
    auto *collect = window->findChild<QWidget *>(QStringLiteral("收尾款"));
    ASSERT_NE(collect, nullptr);
    QTest::mouseClick(collect, Qt::LeftButton);
    HDCollectMoneyView *view = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (view = window->findChild<HDCollectMoneyView *>()) != nullptr; }));
    // The view was opened from a sale that already exists, so the collecting has to be in settle
    // mode. This is also why credit is missing from the ways to pay.
    EXPECT_TRUE(list->collectMoneyLogic->isSettle);
    EXPECT_FALSE(view->shownTexts().contains(QStringLiteral("赊账"))) << "no credit while settling";
    EXPECT_EQ(view->headerText(), QStringLiteral("应收: ￥") + INumber::formatDoubleNumber(2, list->currentSale().base.total_amt));
    // The tab with the cash keys. Changing tabs can replace the view, so the old pointer is given
    // up and the view is looked up again before a key is tapped.
    view->tapTab(1);
    testkit::spin(20);
    view = window->findChild<HDCollectMoneyView *>();
    ASSERT_NE(view, nullptr);
    view->tapCashKey(QStringLiteral("sure")); // the amount due, as the field shows it
    ASSERT_TRUE(testkit::waitUntil([this] { return saleSuccess.size() == 1; }));
    // One request and one opened drawer: a second of either would mean that the payment had gone
    // through twice.
    EXPECT_EQ(cloud.requestCount(kSaleSettle), 1u);
    EXPECT_EQ(saleDrawer, 1);
    ASSERT_TRUE(testkit::waitUntil([&] { return window->findChild<HDCollectMoneyView *>() == nullptr; })) << "the view closes";
    EXPECT_FALSE(list->collectMoneyLogic->isShowCollectView);
    // The steps that follow a saved sale are run here by the case. After them the controller's
    // sale has to turn to settled, and then the page, which was open all the while, has to show
    // it.
    runSaleSteps();
    ASSERT_TRUE(testkit::waitUntil([this] { return list->currentSale().base.settlement_status == 1; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return page->shownTexts().contains(QStringLiteral("已结清")); }));
}

} // namespace
