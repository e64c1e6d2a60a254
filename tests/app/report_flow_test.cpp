// The report tab of the real frame against the sandbox's demo shop: the sub-tabs in the frame's
// title bar, and the owner's road through the sales, goods, stock and fund-flow reports with a
// sale rung up at the cashier in between.
#include "frame_flow_fixture.h"
#include "animations.h"
#include "rebuilds.h"

#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/pages/bill/sale/hd/hd_sale_detail_page.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/view/cashier_success_view.h"
#include "ui/pages/cashier/hd/hd_bottom_bar_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"
#include "ui/pages/report/common/report_views.h"
#include "ui/pages/report/financial_analysis/hd_financial_analysis_page.h"
#include "ui/pages/report/product_analysis/product_analysis_page.h"
#include "ui/pages/report/sale_analysis/sale_analysis_page.h"
#include "ui/pages/report/stock_analysis/stock_adjust/hd_cost_adjust_view.h"
#include "ui/pages/report/stock_analysis/stock_home/hd_stock_analysis_page.h"
#include "ui/pages/report/stock_analysis/stock_home/hd_stock_statistic_list_page.h"
#include "ui/pages/report/tab/tab_report_page.h"
#include "ui/pages/shared/common_list_view.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QtMath>
#include <cmath>

namespace {

using frametest::FrameFlowFixture;

// These paths are the keys for count() and waitCount(), which tell how often the app asked the
// sandbox for something. One load of the sales report asks for kRoadSaleStats more than once, so
// the tests compare against a count taken just before a step, not against a fixed total.
const std::string kRoadSaleStats = "/v1/report/sale/retail/query/statistics";
const std::string kRoadSaleOrders = "/v1/bill/sale/retail/statistics/list";
const std::string kRoadProductStats = "/v1/report/sale/query/statistics/list/by/product";
const std::string kRoadStockList = "/v1/baseinfo/product/query/stocklist";
const std::string kRoadStockFlow = "/v1/report/stock/statistic/qty/list";
const std::string kRoadCostAdjust = "/v1/bill/cost/adjust/create";
const std::string kRoadFundOverview = "/v1/bill/fund/retail/overview";
const std::string kRoadSaleCreate = "/v1/bill/sale/create";
const QString kRoadWaterCode = QStringLiteral("6952601815900"); // 矿泉水

class ReportsFlow : public FrameFlowFixture {
protected:
    void SetUp() override
    {
        FrameFlowFixture::SetUp();
    }
    // Null before the frame exists and also while the title bar holds no sub-tabs, so a caller has
    // to wait for it or check it. The search goes through the frame's children, hidden ones
    // included.
    ISlidingSegmentBase *titleTabs() const
    {
        return frame() ? frame()->findChild<TabReportCenterTitle *>() : nullptr;
    }
    TabReportPage *reportTab() const { return shown<TabReportPage>(); }
    // A tap on a sub-tab of the frame's title bar.
    void tapTitleTab(int index)
    {
        // An assertion that fails in a helper leaves the helper but not the test that called it;
        // the caller's own checks on the selected index or the request count then show that the
        // tap did not happen.
        ISlidingSegmentBase *tabs = titleTabs();
        ASSERT_NE(tabs, nullptr);
        tap(tabs, tabs->segmentRect(index).center().toPoint());
        testkit::spin(50);
    }
    QWidget *shownReport() const
    {
        TabReportPage *tab = reportTab();
        return tab ? tab->pager()->currentWidget() : nullptr;
    }
    // inRow is measured from the row's top left corner, and the tap goes to the viewport, whose
    // coordinates visualRect() uses. The row must be laid out and scrolled into view first, or the
    // point lies outside what is shown.
    void tapRowAt(ICommonRefresher *list, int row, QPoint inRow)
    {
        QListView *lv = list->listView();
        ASSERT_NE(lv, nullptr);
        const QRect r = lv->visualRect(list->model()->index(row, 0));
        tap(lv->viewport(), r.topLeft() + inRow);
    }
    void shootFlow(const QString &name) { savePicture(name); }
};

// The reports' requests are counted around each switch: a tap on another sub-tab, a second tap on
// the same one and the way back to the first must all leave the counts alone as long as no data
// changed.
TEST_F(ReportsFlow, TitleBarSubTabsSwitchReportsAndTheShownOneReloadsNothing)
{
    openFrame();
    openMenu(QStringLiteral("报表"), MenuMark::report);
    // The wait also fills the pointer: the lambda looks the tabs up again at each try, and the
    // last find is the one used below.
    ISlidingSegmentBase *tabs = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (tabs = titleTabs()) && tabs->isVisible(); }));
    EXPECT_EQ(frame()->centerTitle()->title(), nullptr) << "the sub-tabs stand in the title's place";
    ASSERT_EQ(tabs->count(), 4);
    QStringList labels;
    for (int i = 0; i < tabs->count(); ++i)
        labels << tabs->labelSet(i).text;
    EXPECT_EQ(labels, (QStringList{"销售", "商品", "库存", "账户"}));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_NE(qobject_cast<SaleAnalysisPage *>(shownReport()), nullptr);
    // Each report loads once as the tab builds it.
    for (const std::string &path : {kRoadSaleStats, kRoadProductStats, kRoadStockList, kRoadFundOverview})
        ASSERT_TRUE(waitCount(path, 1)) << path << ": " << askedPaths();
    // Requests still under way get time to arrive here, so that the counts taken in the loop do
    // not grow because of the first load.
    testkit::spin(200);

    struct Step {
        int index;
        std::string path;
        const char *page;
    };
    const Step steps[] = {{1, kRoadProductStats, "ProductAnalysisPage"},
                          {2, kRoadStockList, "HDStockAnalysisPage"},
                          {3, kRoadFundOverview, "HDFinancialAnalysisPage"}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.page);
        // Taken before the first tap, so the one comparison at the end of the round covers both
        // the switch and the repeated tap.
        const size_t before = count(s.path);
        tapTitleTab(s.index);
        EXPECT_EQ(tabs->selectedIndex(), s.index);
        ASSERT_NE(shownReport(), nullptr);
        // One side is a std::string, so the names are compared by their characters and not as two
        // pointers.
        EXPECT_EQ(shownReport()->metaObject()->className(), std::string(s.page));
        EXPECT_EQ(reportTab()->logic()->currentIndex, s.index);
        // Nothing changed since it loaded, and the shown sub-tab tapped again reloads nothing.
        tapTitleTab(s.index);
        // That no request comes cannot be waited for as a condition, so the test gives a wrong one
        // 200 ms to show up before it counts.
        testkit::spin(200);
        EXPECT_EQ(count(s.path), before);
    }
    // Back to the sales report: it was loaded and nothing changed since, so it is not asked again.
    const size_t sales = count(kRoadSaleStats);
    tapTitleTab(0);
    testkit::spin(200);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_NE(qobject_cast<SaleAnalysisPage *>(shownReport()), nullptr);
    EXPECT_EQ(count(kRoadSaleStats), sales);
}

TEST_F(ReportsFlow, OneReportRightShowsThePlainTitle)
{
    signIn(false);
    // The rights are served before the frame opens, so that its first load already works with
    // them. With this set the menu comes down to three entries and the report tab to the stock
    // report.
    servePermissions({434, 216, 3});
    openFrame();
    // The menu stands for these rights (the frame's first load may rebuild it) before a tap.
    ASSERT_TRUE(testkit::waitUntil([&] {
        // The titles are gathered anew at each try, since the menu may be rebuilt meanwhile. The
        // whole list is compared, so a surplus entry or another order keeps the wait going.
        QStringList titles;
        for (const IMenu &m : frame()->logic()->menus())
            titles << m.title;
        return titles == QStringList{"订单", "报表", "设置"};
    }));
    ASSERT_TRUE(testkit::waitRebuildsDone());
    ASSERT_TRUE(testkit::waitTransitionsDone());
    openMenu(QStringLiteral("报表"), MenuMark::report);
    ASSERT_TRUE(waitCount(kRoadStockList, 1)) << askedPaths();
    ASSERT_TRUE(testkit::waitUntil([&] { return qobject_cast<HDStockAnalysisPage *>(shownReport()) != nullptr; }));
    EXPECT_EQ(reportTab()->logic()->tabs(), QStringList{QStringLiteral("库存")});
    EXPECT_EQ(reportTab()->pager()->count(), 1);
    // One report: nothing to switch, so the title bar holds the menu's own title and no tab bar.
    ICommonText *title = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (title = frame()->centerTitle()->title()) != nullptr && title->isVisible(); }));
    EXPECT_EQ(title->plainText(), QStringLiteral("报表"));
    // A hidden tab bar would still be found, so null means that none was built at all.
    EXPECT_EQ(titleTabs(), nullptr);
    settle();
    shootFlow(QStringLiteral("flow_report_one_report_1366x768.png"));
    window->resize(1920, 1080);
    main->setGeometry(QRect(0, 0, 1920, 1080));
    shootFlow(QStringLiteral("flow_report_one_report_1920x1080.png"));
}

// One long visit whose steps lean on each other: the cashier sale makes the loaded reports out of
// date, which is why the sub-tabs ask again here, and it also supplies the sale line looked for in
// the stock flow. Moving the sale further down would break those steps.
TEST_F(ReportsFlow, SalesThenCashierSaleThenGoodsStockAndFundFlow)
{
    openFrame();
    openMenu(QStringLiteral("报表"), MenuMark::report);
    // The pointer is kept for the whole test and read again after the visit to the cashier, so
    // this page has to live on while another tab is shown.
    SaleAnalysisPage *sales = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (sales = qobject_cast<SaleAnalysisPage *>(shownReport())) != nullptr; }));
    // Today's figures.
    ASSERT_TRUE(waitCount(kRoadSaleOrders, 1)) << askedPaths();
    ASSERT_TRUE(waitCount(kRoadSaleStats, 1));
    settle();
    shootFlow(QStringLiteral("flow_report_sales_today.png"));
    // Measured after settle(), when the first load has sent all its requests. With two requests a
    // load, the count stands at 2 here, at 4 after the month is chosen and must be exactly 6 after
    // the return from the cashier.
    const size_t perLoad = count(kRoadSaleStats); // the overview and the trend

    // "本月" asks again for the month.
    ICustomButton *month = nullptr;
    for (ICustomButton *b : sales->header()->dateView()->presetButtons())
        if (b->label().text == QStringLiteral("本月"))
            month = b;
    ASSERT_NE(month, nullptr);
    const size_t statsBefore = count(kRoadSaleStats);
    tap(month);
    ASSERT_TRUE(waitCount(kRoadSaleStats, statsBefore + 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return !sales->logic()->items().isEmpty(); }));
    settle();

    // An order of the table opens its bill; its close leaves the report as it was.
    tapRowAt(sales->table()->refresher(), 0, QPoint(60, 28));
    HDSaleDetailPage *bill = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (bill = shown<HDSaleDetailPage>()) != nullptr; }));
    testkit::spin(150);
    IRouter::pop(); // the pop-up's barrier closes it
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDSaleDetailPage>() == nullptr; }));
    // Read once the month's figures are in and before the sale is made. The month includes today,
    // so the new sale has to come on top of this amount.
    const double monthSales = sales->logic()->salesAmt();

    // A cash sale at the cashier.
    HDTabCashierPage *cashier = openCashierTab();
    ASSERT_NE(cashier, nullptr);
    scan(kRoadWaterCode);
    // The scanned item reaches the sale some time after the scan, and money is collected for a
    // sale that has items, so the button is not tapped before this holds.
    ASSERT_TRUE(testkit::waitUntil([&] { return !cashier->logic()->sale().items.isEmpty(); }));
    ASSERT_TRUE(testkit::waitUntil([&] { return cashier->bottomBar() && cashier->bottomBar()->collectButton(); }));
    testkit::spin(50);
    tap(cashier->bottomBar()->collectButton());
    HDCollectMoneyView *collect = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (collect = shown<HDCollectMoneyView>()) != nullptr; }));
    testkit::spin(50);
    // No digit is keyed beforehand: the sale is confirmed with the amount the view already holds.
    collect->tapCashKey(QStringLiteral("sure"));
    ASSERT_TRUE(waitCount(kRoadSaleCreate, 1));
    // Either sign will do. The success view closes by itself and could come and go between two
    // looks, in which case the closed collect view still shows that the sale went through.
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<CashierSuccessView>() != nullptr || shown<HDCollectMoneyView>() == nullptr; }));
    // The amount comes from the request the app sent, not from a price written into the test. It
    // falls back to 0 when the field is absent, and the exact comparison below is then left out.
    const double saleAmt = cloud.lastRequest(kRoadSaleCreate)->json().value("total_amt", 0.0);
    // The success view goes by itself; the menu takes taps again after it.
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<CashierSuccessView>() == nullptr; }, 8000));
    testkit::spin(300);

    // Back in the reports the shown one reloads once, with that sale.
    const size_t statsAtSale = count(kRoadSaleStats);
    openMenu(QStringLiteral("报表"), MenuMark::report);
    ASSERT_TRUE(waitCount(kRoadSaleStats, statsAtSale + 1));
    // The request is counted before its answer has been put into the page, so the amount itself is
    // waited for. With 100.00 before and a sale of 2.00, the wait ends above 100.00 and the check
    // below expects 102.00, give or take 0.01.
    ASSERT_TRUE(testkit::waitUntil([&] { return sales->logic()->salesAmt() > monthSales; }));
    if (saleAmt > 0) {
        EXPECT_NEAR(sales->logic()->salesAmt(), monthSales + saleAmt, 0.01);
    }
    // A second reload would come late, so it gets time to be counted before the exact comparison.
    testkit::spin(300);
    EXPECT_EQ(count(kRoadSaleStats), statsAtSale + perLoad) << "once";

    // The goods ranking and its table.
    const size_t goods = count(kRoadProductStats);
    // Unlike in the test of the sub-tabs, this switch must ask again, because the sale changed the
    // goods' figures since they were loaded.
    tapTitleTab(1);
    ASSERT_TRUE(waitCount(kRoadProductStats, goods + 1));
    auto *product = qobject_cast<ProductAnalysisPage *>(shownReport());
    ASSERT_NE(product, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return !product->logic()->items().isEmpty(); }));
    shootFlow(QStringLiteral("flow_report_goods.png"));

    // The stock list, one item's flow (its sale line opens the bill), and a cost adjustment.
    const size_t stock = count(kRoadStockList);
    tapTitleTab(2);
    ASSERT_TRUE(waitCount(kRoadStockList, stock + 1));
    auto *stockPage = qobject_cast<HDStockAnalysisPage *>(shownReport());
    ASSERT_NE(stockPage, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return !stockPage->logic()->items().isEmpty(); }));
    settle();
    // The item is looked up by its code, so the test does not depend on the list's sorting. If it
    // is not in the list, the index stays -1 and the assertion ends the test.
    int water = -1;
    for (int i = 0; i < stockPage->logic()->items().size(); ++i)
        if (stockPage->logic()->items()[i].shownCode() == kRoadWaterCode)
            water = i;
    ASSERT_GE(water, 0);
    QListView *lv = stockPage->table()->refresher()->listView();
    ASSERT_NE(lv, nullptr);
    // Scrolling has to come first and settle, because the rectangle read next is the row's place
    // in the viewport at that moment.
    lv->scrollTo(stockPage->table()->refresher()->model()->index(water, 0));
    settle();
    const QRect rowRect = lv->visualRect(stockPage->table()->refresher()->model()->index(water, 0));
    const HDCommonListCell row = stockPage->table()->rows()->row(water);
    // The cells are worked out for a row placed at the origin, so the result is relative to the
    // row, as tapRowAt() expects. The actions stand in the last column; with its centre at x =
    // 1000 the tap goes to 960.
    const QRect actions = row.cellRects(QRect(QPoint(0, 0), rowRect.size())).last();
    const int flowX = actions.center().x() - 40; // "库存流水" is the left one of two
    const size_t flows = count(kRoadStockFlow);
    tapRowAt(stockPage->table()->refresher(), water, QPoint(flowX, rowRect.height() / 2));
    ASSERT_TRUE(waitCount(kRoadStockFlow, flows + 1));
    HDStockStatisticListPage *flow = nullptr;
    // The page is tested before its items are read, as the pointer is null until the page is on
    // top.
    ASSERT_TRUE(testkit::waitUntil([&] { return (flow = onTop<HDStockStatisticListPage>()) && !flow->logic()->items().isEmpty(); }));
    settle();
    shootFlow(QStringLiteral("flow_report_stock_flow.png"));
    // The newest line is the sale just made; it opens that bill.
    int saleLine = -1;
    // The search stops at its first hit, which is the newest sale line only because the newest
    // lines stand first.
    for (int i = 0; i < flow->logic()->items().size() && saleLine < 0; ++i)
        if (flow->logic()->items()[i].bill_type == 60)
            saleLine = i;
    ASSERT_GE(saleLine, 0);
    tapRowAt(flow->table()->refresher(), saleLine, QPoint(60, 30));
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDSaleDetailPage>() != nullptr; }));
    testkit::spin(150);
    // Two pages lie over the stock list, the bill above the item's flow. Each pop takes off the
    // top one, and the test waits for it to be gone before going on.
    IRouter::pop();
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDSaleDetailPage>() == nullptr; }));
    IRouter::pop();
    ASSERT_TRUE(testkit::waitUntil([&] { return onTop<HDStockStatisticListPage>() == nullptr; }));
    settle();

    // Copied now, since saving the new cost reloads the list and replaces its items.
    const double oldCost = stockPage->logic()->items()[water].cost_prc;
    // The action is called by row and number, so no point in the cell has to be worked out as it
    // was for the flow.
    stockPage->tapAction(water, 1);
    HdCostAdjustView *panel = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (panel = onTop<HdCostAdjustView>()) != nullptr; }));
    settle();
    auto *edit = panel->field()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // With everything selected the typed keys replace the old cost; otherwise 1.23 would be added
    // to the text already there.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1.23"));
    // Taken right before the save, so that the further list request waited for below can be put
    // down to it.
    const size_t listsBeforeSave = count(kRoadStockList);
    tap(panel->saveButton());
    ASSERT_TRUE(waitCount(kRoadCostAdjust, 1));
    ASSERT_TRUE(waitCount(kRoadStockList, listsBeforeSave + 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return onTop<HdCostAdjustView>() == nullptr; }));
    // Makes sure the adjustment was a real change and the item did not cost 1.23 from the start.
    EXPECT_NE(oldCost, 1.23);

    // The fund flow's rings: a hover on a section grows it in 150 ms.
    const size_t fund = count(kRoadFundOverview);
    tapTitleTab(3);
    ASSERT_TRUE(waitCount(kRoadFundOverview, fund + 1));
    auto *fundPage = qobject_cast<HDFinancialAnalysisPage *>(shownReport());
    ASSERT_NE(fundPage, nullptr);
    settle();
    testkit::spin(300); // the rings reach the loaded amounts
    FundRingChart *ring = fundPage->incomeChart();
    int section = -1;
    QPoint at;
    const QPointF c = QRectF(ring->rect()).center();
    const double r = 22; // between the ring's hole (15) and its sections' edge (29)
    // Walks around the ring clockwise from the top in steps of 15 degrees until a point hits a
    // section. With r = 22, an angle of 0 gives the point 22 above the centre and 90 the point 22
    // to its right. A negative answer means no section there.
    for (double a = 0; a < 360 && section < 0; a += 15) {
        const QPoint p(int(c.x() + r * std::sin(qDegreesToRadians(a))), int(c.y() - r * std::cos(qDegreesToRadians(a))));
        if ((section = ring->sectionAt(p)) >= 0)
            at = p;
    }
    ASSERT_GE(section, 0);
    QTest::mouseMove(ring, at);
    // The move is also sent straight to the ring, so the hover does not hang on how the platform
    // delivers the pointer's move. No button is held, which makes it a hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), ring->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ring, &move);
    // The target radius changes at once with the hover, while the drawn one grows towards it. It
    // can be compared exactly because the animation ends on the target value itself.
    EXPECT_DOUBLE_EQ(ring->targetShapes().value(section).radius, 16);
    ASSERT_TRUE(testkit::waitUntil([&] { return ring->shownShapes().value(section).radius == 16; }, 2000));
    shootFlow(QStringLiteral("flow_report_fund_hover.png"));
}

} // namespace
