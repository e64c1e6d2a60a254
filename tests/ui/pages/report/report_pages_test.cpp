// The report pages offscreen on their real controllers against the sandbox: what each shows by
// right, the header's fold, the trend toggles, the ranking, the stock table's buttons with the
// stock flow and the cost panel, the fund rings' hover, and the pictures of every page.
#include "report_pages_fixture.h"
#include "common/utils/mono_clock.h"

#include "common/helper_center/global.h"
#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "storage/setting_storage.h"

#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/trend/chart_view.h"
#include "ui/component/trend/trend_view.h"
#include "ui/pages/report/common/report_views.h"
#include "ui/pages/report/financial_analysis/hd_financial_analysis_page.h"
#include "ui/pages/report/product_analysis/product_analysis_page.h"
#include "ui/pages/report/sale_analysis/sale_analysis_page.h"
#include "ui/pages/report/stock_analysis/stock_adjust/hd_cost_adjust_view.h"
#include "ui/pages/report/stock_analysis/stock_home/hd_stock_analysis_page.h"
#include "ui/pages/report/stock_analysis/stock_home/hd_stock_statistic_list_page.h"
#include "ui/pages/shared/ai_helper.h"

#include "ui/component/file_image/i_image.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/report/common/report_cells.h"

#include <QBuffer>
#include <algorithm>
#include <climits>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <QPaintEngine>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVariantAnimation>
#include <QMouseEvent>
#include <QStackedWidget>

using namespace reportpagetest;

namespace {

class ReportPages : public ReportPagesFixture {
protected:
    // A tap on the clear layer over the window closes an open bubble.
    void closeBubble()
    {
        QWidget *layer = window->childAt(5, 5);
        ASSERT_NE(layer, nullptr);
        QTest::mouseClick(layer, Qt::LeftButton, {}, layer->mapFrom(window.get(), QPoint(5, 5)));
        for (int i = 0; i < 3; ++i) {
            letLand(30);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

TEST_F(ReportPages, SalePageShowsTheOverviewTrendAndOrdersFoldedAndExpanded)
{
    auto *page = place(testkit::routePage<SaleAnalysisPage>(QStringLiteral("/sale_analysis")));
    page->logic()->timeItem = lastTenDays(); // before its first load
    ASSERT_TRUE(waitCount(kPageSaleOrders, 1));
    letLand();
    SaleAnalysisLogic *logic = page->logic();
    ASSERT_GT(logic->salesAmt(), 0.0);
    EXPECT_EQ(page->tileTexts().size(), 4);
    EXPECT_EQ(page->tileTexts().first(), INumber::formatCurrency(logic->salesAmt()));
    ASSERT_NE(page->trendView(), nullptr);
    EXPECT_EQ(page->trendView()->data().spots.size(), 7);
    EXPECT_EQ(headings(page->table()), (QStringList{"单据日期", "单据编号", "客户", "销售额", "商品成本", "毛利"}));
    EXPECT_GT(page->table()->refresher()->itemCount(), 0);
    EXPECT_NE(page->exportEntry(), nullptr);
    EXPECT_EQ(page->header()->aiButton() != nullptr, HDReportExpandView::showsAiButton());
    ASSERT_NE(page->header()->aiButton(), nullptr);
    EXPECT_EQ(page->header()->aiButton()->fillColors(), AIHelper::mainGradientColors()); // the AI gradient
    EXPECT_TRUE(page->sevenDays()->property("selected").toBool());
    EXPECT_EQ(page->header()->height(), HDReportExpandView::kExpandedHeight);
    picture(QStringLiteral("report_sale_expanded"));

    // "近30日" asks the 30 days, with the overlay; the chart takes them, its line moving to them.
    const TrendView *trend = page->trendView();
    const size_t stats = count(kPageSaleStats);
    QTest::mouseClick(page->thirtyDays(), Qt::LeftButton);
    ASSERT_TRUE(waitCount(kPageSaleStats, stats + 1));
    letLand();
    EXPECT_TRUE(logic->isThirtyDays());
    EXPECT_EQ(page->trendView(), trend);
    EXPECT_EQ(page->trendView()->data().spots.size(), 30);
    EXPECT_TRUE(page->thirtyDays()->property("selected").toBool());

    // A row opens its bill.
    clickTableRow(page->table()->refresher(), 0);
    ASSERT_EQ(openedBills.size(), 1);
    EXPECT_EQ(openedBills[0].second, logic->items().first().id);

    int toggles = 0;
    bool last = true;
    QObject::connect(&logic->isExpand, &RxBase::changed, page, [&] {
        ++toggles;
        last = logic->isExpand();
    });
    QTest::mouseClick(page->header()->toggleIcon(), Qt::LeftButton);
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(last);
    EXPECT_EQ(page->header()->height(), HDReportExpandView::kFoldedHeight);
    EXPECT_FALSE(page->header()->child()->isVisible());
    picture(QStringLiteral("report_sale_folded"));
}

// 今日 chosen on the sales report before midnight is the new day's 今日 when the page shows after
// it: the chip stays lit and the figures asked are the new day's.
TEST_F(ReportPages, AChosenTodayIsTheNewDayWhenTheSalePageShowsAfterMidnight)
{
    now = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 51));
    auto *page = place(testkit::routePage<SaleAnalysisPage>(QStringLiteral("/sale_analysis")));
    page->logic()->timeItem = lastTenDays(); // before its first load
    ASSERT_TRUE(waitCount(kPageSaleOrders, 1));
    letLand();
    ICustomDateView *dates = page->header()->dateView();
    ASSERT_NE(dates, nullptr);
    ASSERT_EQ(dates->presets().first().timeSubType, TimeSubType::today);
    size_t orders = count(kPageSaleOrders);
    QTest::mouseClick(dates->presetButtons()[0], Qt::LeftButton);
    ASSERT_TRUE(waitCount(kPageSaleOrders, orders + 1));
    letLand();
    EXPECT_EQ(cloud.lastRequest(kPageSaleOrders)->json()["start_date"], "2026-12-31");

    page->hide(); // another report over midnight
    now = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 3));
    orders = count(kPageSaleOrders);
    page->show();
    ASSERT_TRUE(waitCount(kPageSaleOrders, orders + 1)) << "the report still shows the old day";
    letLand();
    EXPECT_EQ(cloud.lastRequest(kPageSaleOrders)->json()["start_date"], "2027-01-01");
    EXPECT_EQ(cloud.lastRequest(kPageSaleOrders)->json()["end_date"], "2027-01-01");
    EXPECT_EQ(page->logic()->timeItem().begin, QStringLiteral("20270101"));
    // The trend's seven days end on the new day too.
    EXPECT_EQ(cloud.lastRequest(kPageSaleStats)->json()["end_date"], "2027-01-01");
    for (int i = 0; i < dates->presets().size(); ++i)
        EXPECT_EQ(dates->isHighlighted(i), i == 0) << "chip " << i;
}

TEST_F(ReportPages, SalePageByRights)
{
    signIn(false, {428, 3});
    auto *page = place(testkit::routePage<SaleAnalysisPage>(QStringLiteral("/sale_analysis")));
    ASSERT_TRUE(waitCount(kPageSaleOrders, 1));
    letLand();
    EXPECT_EQ(headings(page->table()), (QStringList{"单据日期", "单据编号", "客户", "销售额"}));
    EXPECT_EQ(page->tileTexts().size(), 2); // no profit row without 218
    EXPECT_EQ(page->exportEntry(), nullptr);
    EXPECT_EQ(page->header()->aiButton(), nullptr); // not the owner
    delete page;
    DI::remove<SaleAnalysisLogic>();
    signIn(false, {428});
    auto *bare = place(testkit::routePage<SaleAnalysisPage>(QStringLiteral("/sale_analysis")));
    EXPECT_EQ(bare->table(), nullptr); // without 3 only the header
}

TEST_F(ReportPages, HomePageHasItsOwnControllerAndBar)
{
    auto *tabPage = place(testkit::routePage<SaleAnalysisPage>(QStringLiteral("/sale_analysis")));
    auto *home = place(testkit::routePage<SaleAnalysisPage>(SendArguments(QStringLiteral("/sale_analysis"), ITransition::push, FromWhere::none, QString(),
                                                          QStringLiteral("home"))));
    EXPECT_NE(tabPage->logic(), home->logic());
    letLand();
    home->logic()->changeTime(FilterDateDispatcher().installYesterdayItem());
    letLand();
    EXPECT_EQ(tabPage->logic()->timeItem().remark, FilterDateDispatcher().installTodayItem().remark);
}

TEST_F(ReportPages, ProductPageRankingPieAndSumRow)
{
    auto *page = place(new ProductAnalysisPage(ports));
    page->logic()->timeItem = lastTenDays();
    ASSERT_TRUE(waitCount(kPageProductStats, 1));
    letLand();
    ProductAnalysisLogic *logic = page->logic();
    ASSERT_FALSE(logic->hotSaleList().isEmpty());
    const QList<HotSaleChartCell *> cells = page->rankingCells();
    ASSERT_EQ(cells.size(), logic->hotSaleList().size());
    EXPECT_DOUBLE_EQ(cells.first()->share(), 1.0);
    // Every row stands whole in the chart area, the fifth's quantity too.
    for (HotSaleChartCell *cell : cells)
        EXPECT_EQ(cell->visibleRegion().boundingRect(), cell->rect()) << cell->labelText().toStdString();
    ASSERT_NE(page->pie(), nullptr);
    EXPECT_FALSE(page->table()->bottomView() && page->table()->bottomView()->isVisible());
    EXPECT_EQ(headings(page->table()), (QStringList{"商品名称", "单位", "商品分类", "销量", "销售额", "毛利", "毛利率"}));
    picture(QStringLiteral("report_product_expanded"));
    pictureAt(page, QStringLiteral("report_product_expanded_1920x1080"), QSize(1920, 1080));
    QTest::mouseClick(page->header()->toggleIcon(), Qt::LeftButton);
    settle();
    ASSERT_NE(page->table()->bottomView(), nullptr);
    EXPECT_TRUE(page->table()->bottomView()->isVisible());
    const QStringList sums = page->table()->bottomView()->texts();
    EXPECT_EQ(sums.first(), QStringLiteral("合计"));
    EXPECT_TRUE(sums.contains(INumber::formatCurrency(logic->sumTotalAmt())));
    picture(QStringLiteral("report_product_folded"));
}

// A new category list moves the chart shown to its sections (no new chart), and the section the
// clerk touched stays touched.
TEST_F(ReportPages, ProductPieTakesANewCategoryListInTheSameChart)
{
    auto *page = place(new ProductAnalysisPage(ports));
    page->logic()->timeItem = lastTenDays();
    ASSERT_TRUE(waitCount(kPageProductStats, 1));
    letLand();
    ProductAnalysisLogic *logic = page->logic();
    const auto categories = [](const QStringList &shares) {
        QList<ChartDetail> out;
        for (int i = 0; i < shares.size(); ++i)
            out << ChartDetail::fromJson(Json{{"product_type_name", QStringLiteral("分类%1").arg(i).toStdString()},
                                              {"percentage", shares[i].toStdString()}});
        return out;
    };
    logic->chartDetails.set(categories({"50%", "30%", "20%"}));
    emit logic->rebuild();
    settle();
    ChartView *pie = page->pie();
    ASSERT_NE(pie, nullptr);
    // A touch on the second section, found by walking round the ring.
    QPointF second;
    for (int deg = 0; deg < 360 && second.isNull(); ++deg) {
        const double a = qDegreesToRadians(double(deg)), r = ChartView::kHoleRadius + 8;
        const QPointF at = pie->centre() + QPointF(r * std::cos(a), r * std::sin(a));
        if (pie->sectionAt(at) == 1)
            second = at;
    }
    ASSERT_FALSE(second.isNull());
    pie->touch(second);
    ASSERT_EQ(pie->touchedIndex(), 1);

    logic->chartDetails.set(categories({"40%", "35%", "15%", "10%"}));
    emit logic->rebuild();
    settle();
    EXPECT_EQ(page->pie(), pie) << "the chart shown takes the new list";
    EXPECT_EQ(pie->touchedIndex(), 1);
    EXPECT_EQ(pie->centreText(), QStringLiteral("35%"));
    ASSERT_EQ(pie->showingSections().size(), 4);
    EXPECT_TRUE(pie->showingSections()[1].selected);
    EXPECT_DOUBLE_EQ(pie->showingSections()[3].value, 0.1);
}

TEST_F(ReportPages, RankingLabelsBarsAndQuantities)
{
    SettingStorage::saveCommonSetting(Json{{"qty_float_num", 2}});
    HomeProductHotSale a = HomeProductHotSale::fromJson(Json{{"product_name", "可乐"}, {"spec_name", "L"}, {"mqty", 3.456}, {"unit_name", "瓶"}});
    HotSaleChartCell cell(a, 0, 2.0);
    EXPECT_EQ(cell.labelText(), QStringLiteral("可乐(L)"));
    EXPECT_EQ(cell.quantityText(), QStringLiteral("3.45瓶"));
    EXPECT_DOUBLE_EQ(cell.share(), 1.0); // longer than the first row's: drawn full
    EXPECT_DOUBLE_EQ(HotSaleChartCell::barShare(1, 4), 0.25);
    EXPECT_DOUBLE_EQ(HotSaleChartCell::barShare(-1, 4), 0.0);
    EXPECT_DOUBLE_EQ(HotSaleChartCell::barShare(1, 0), 0.0);
    a.spec_name.clear();
    a.mqty = 3.5;
    HotSaleChartCell plain(a, 1, 5);
    EXPECT_EQ(plain.labelText(), QStringLiteral("可乐"));
    EXPECT_EQ(plain.quantityText(), QStringLiteral("3.5瓶"));
    EXPECT_DOUBLE_EQ(ChartView::sectionValue(QStringLiteral("abc")), 0.0);
    EXPECT_DOUBLE_EQ(ChartView::sectionValue(QStringLiteral("12.5%")), 0.125);
}

// The goods block of the goods and stock tables: the name and the code are cut on one line and a
// tap on either shows the whole text in a bubble; the attribute values take at most two lines.
TEST_F(ReportPages, GoodsBlocksShowTheirNameAndCodeInBubblesAndTwoSpecLines)
{
    const QString name = QStringLiteral("有机高山乌龙茶礼盒装特级精选明前春茶限量珍藏版五百克");
    const QString spec = QStringLiteral("颜色:翡翠绿,规格:五百克礼盒装,产地:福建安溪,等级:特级,年份:二零二六年春季头采,"
                                        "包装:双层木盒配手提袋,储存:阴凉干燥处密封避光保存,保质期:十八个月");
    const QString code = QStringLiteral("6901234567890123456789");
    cloud.setData(kPageProductStats, Json{{"total", 1}, {"list", Json::array({{{"product_id", 1}, {"product_name", toStd(name)},
                                                                             {"spec_detail_names", toStd(spec)}, {"bar_code", toStd(code)},
                                                                             {"product_count", 2}, {"total_amt", 30}}})}});
    cloud.setData(kPageStockList, Json{{"total", 1}, {"list", Json::array({{{"id", 1}, {"name", toStd(name)}, {"spec_detail_names", toStd(spec)},
                                                                          {"bar_code", toStd(code)}, {"cur_stock", 5}}})}});
    struct Case {
        const char *page;
        std::function<QWidget *()> make;
        std::function<CommonListView *(QWidget *)> table;
    };
    const std::vector<Case> cases{
        {"goods", [this] { return place(new ProductAnalysisPage(ports)); },
         [](QWidget *w) { return static_cast<ProductAnalysisPage *>(w)->table(); }},
        {"stock", [this] { return place(new HDStockAnalysisPage(ports)); },
         [](QWidget *w) { return static_cast<HDStockAnalysisPage *>(w)->table(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        QWidget *page = c.make();
        CommonListView *table = c.table(page);
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(testkit::waitUntil([&] { return table->refresher()->itemCount() == 1; }, 5000));
        letLand();
        QListView *lv = table->refresher()->listView();
        const QRect rowRect = lv->visualRect(table->refresher()->model()->index(0, 0));
        const QRect cell = table->rows()->row(0).cellRects(QRect(QPoint(0, 0), rowRect.size())).value(0);
        const QRect content = HDCommonListItemCell::contentRect(cell, false);
        const ReportGoodsLayout lay = reportGoodsLayout(content, name, spec, code);
        ASSERT_EQ(lay.specLines.size(), 2);
        EXPECT_TRUE(lay.specLines[1].endsWith(QStringLiteral("…")));
        EXPECT_TRUE(spec.startsWith(lay.specLines[0]));
        // Every line stays inside the cell.
        EXPECT_TRUE(content.contains(lay.name) && content.contains(lay.code) && content.contains(lay.spec.last()));
        picture(QStringLiteral("report_goods_block_") + QString::fromLatin1(c.page));
        for (const auto &[line, whole] : {std::make_pair(lay.name, name), std::make_pair(lay.code, code)}) {
            SCOPED_TRACE(whole.toStdString());
            clickTableRow(table->refresher(), 0, line.center());
            letLand(60);
            QStringList shown;
            for (auto *anchor : window->findChildren<IPopUpFollowerView *>(QStringLiteral("ReportBubbleAnchor")))
                if (anchor->bubble())
                    for (auto *t : anchor->bubble()->findChildren<ICommonText *>())
                        shown << t->plainText();
            EXPECT_EQ(shown, QStringList{whole});
            picture(QStringLiteral("report_goods_bubble_") + QString::fromLatin1(c.page));
            // A tap anywhere closes it, and its anchor goes with it.
            closeBubble();
            EXPECT_TRUE(window->findChildren<IPopUpFollowerView *>(QStringLiteral("ReportBubbleAnchor")).isEmpty());
        }
        delete page;
        letLand(60);
    }
}

// The ranking label is cut on one line; a tap on it shows the whole label in a bubble.
TEST_F(ReportPages, RankingLabelShowsItsWholeTextInABubble)
{
    const HomeProductHotSale row = HomeProductHotSale::fromJson(
        Json{{"product_name", "有机高山乌龙茶礼盒装特级精选明前春茶限量珍藏版五百克装"}, {"spec_name", "礼盒"}, {"mqty", 3}, {"unit_name", "盒"}});
    auto *cell = new HotSaleChartCell(row, 0, 3, window.get());
    cell->setGeometry(20, 20, 160, 48);
    cell->show();
    settle();
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->labelRect().center());
    letLand(60);
    auto *anchor = cell->findChild<IPopUpFollowerView *>(QStringLiteral("ReportBubbleAnchor"));
    ASSERT_NE(anchor, nullptr);
    ASSERT_NE(anchor->bubble(), nullptr);
    const auto texts = anchor->bubble()->findChildren<ICommonText *>();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.first()->plainText(), cell->labelText());
    closeBubble();
    EXPECT_EQ(cell->findChild<IPopUpFollowerView *>(QStringLiteral("ReportBubbleAnchor")), nullptr);
    // The bar below the label opens nothing.
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(10, 35));
    letLand(60);
    EXPECT_EQ(cell->findChild<IPopUpFollowerView *>(QStringLiteral("ReportBubbleAnchor")), nullptr);
    delete cell;
}

// The goods page: a box as high as the window below the application bar in a scroll area, the
// search bar three tenths of the window's width, the table capped by the fold; at both sizes.
TEST_F(ReportPages, ProductPageBoxSearchWidthAndTableCap)
{
    auto *page = place(new ProductAnalysisPage(ports));
    ASSERT_TRUE(waitCount(kPageProductStats, 1));
    letLand();
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        page->setGeometry(QRect(QPoint(0, 0), size));
        letLand(120);
        EXPECT_EQ(page->box()->height(), size.height() - 82); // the 32 of the system bar and the 50 of the navigation bar
        EXPECT_EQ(page->scrollArea()->widget(), page->box());
        EXPECT_EQ(page->searchBar()->width(), size.width() * 3 / 10);
        EXPECT_EQ(page->table()->maximumHeight(), size.height() / 2);
        picture(QStringLiteral("report_product_expanded_") + QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height()));
        QTest::mouseClick(page->header()->toggleIcon(), Qt::LeftButton);
        letLand(120);
        EXPECT_EQ(page->table()->maximumHeight(), size.height());
        picture(QStringLiteral("report_product_folded_") + QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height()));
        QTest::mouseClick(page->header()->toggleIcon(), Qt::LeftButton);
        letLand(120);
    }
    window->resize(kWindow);
}

TEST_F(ReportPages, StockPageButtonsFlowAndCostPanel)
{
    // A clerk who sees only the stock report, with costs and the cost adjustment: the report tab
    // holds the stock page alone.
    signIn(false, {434, 406, 216, 3});
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/tab_report")));
    ASSERT_TRUE(waitCount(kPageStockList, 1));
    letLand();
    auto *page = top<HDStockAnalysisPage>();
    ASSERT_NE(page, nullptr);
    StockAnalysisLogic *logic = page->logic();
    ASSERT_FALSE(logic->items().isEmpty());
    EXPECT_EQ(page->summaryTexts().size(), 2);
    EXPECT_EQ(headings(page->table()), (QStringList{"商品名称", "单位", "商品分类", "库存数量", "成本价", "成本总额", "操作"}));
    EXPECT_EQ(HDStockAnalysisViews::actions(), (QStringList{"库存流水", "成本调整"}));
    picture(QStringLiteral("report_stock"));

    // "库存流水" opens the flow of that row.
    const StockStatistic first = logic->items().first();
    page->tapAction(0, 0);
    ASSERT_TRUE(waitCount(kPageStockFlow, 1));
    letLand();
    auto *flow = top<HDStockStatisticListPage>();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->logic()->stock.id, first.id);
    // The opening-stock line is the list's last line.
    EXPECT_EQ(flow->table()->refresher()->itemCount(), flow->logic()->items().size());
    ASSERT_FALSE(flow->logic()->items().isEmpty());
    EXPECT_EQ(flow->logic()->items().last().bill_type_name, QStringLiteral("期初库存"));
    picture(QStringLiteral("report_stock_flow"));
    if (!flow->logic()->items().isEmpty()) {
        clickTableRow(flow->table()->refresher(), 0);
        ASSERT_FALSE(openedBills.isEmpty());
        EXPECT_EQ(openedBills.last().first, QStringLiteral("sale"));
    }
    IRouter::pop();
    letLand();
    EXPECT_FALSE(DI::isRegistered<StockStatisticListLogic>()); // the page took its controller along

    // "成本调整" opens the panel; an untouched save closes it and sends nothing.
    page->tapAction(0, 1);
    letLand();
    auto *panel = top<HdCostAdjustView>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->currentCostLabel()->text(), QStringLiteral("当前成本单价 ") + INumber::formatDoubleNumber(2, first.cost_prc));
    picture(QStringLiteral("report_cost_panel"));
    panel->save();
    testkit::spin(200);
    letLand();
    EXPECT_EQ(count(kPageCostAdjust), 0u);
    EXPECT_EQ(top<HdCostAdjustView>(), nullptr);

    // A typed cost is saved; the report reloads page 1.
    page->tapAction(0, 1);
    letLand();
    panel = top<HdCostAdjustView>();
    ASSERT_NE(panel, nullptr);
    panel->logic()->inputChanged(QStringLiteral("15"));
    const size_t lists = count(kPageStockList);
    panel->save();
    ASSERT_TRUE(waitCount(kPageCostAdjust, 1));
    ASSERT_TRUE(waitCount(kPageStockList, lists + 1));
    letLand();
    EXPECT_EQ(top<HdCostAdjustView>(), nullptr);
}

// A long goods name stays on one line, cut with an ellipsis, and leaves the panel its width at
// both window sizes.
TEST_F(ReportPages, CostPanelCutsALongNameOnOneLine)
{
    StockStatistic row;
    row.id = 3001;
    row.product_sku_id = 30010;
    row.name = QStringLiteral("特别长的商品名称").repeated(20);
    row.main_unit_name = QStringLiteral("瓶");
    row.cost_prc = 12.5;
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        settle();
        HdCostAdjustView::show(row, {});
        letLand();
        auto *panel = top<HdCostAdjustView>();
        ASSERT_NE(panel, nullptr);
        auto *name = panel->findChild<ICommonText *>(QStringLiteral("CostAdjustName"));
        ASSERT_NE(name, nullptr);
        EXPECT_LE(panel->width(), int(size.width() * 0.618) + 1);
        EXPECT_LE(name->geometry().right(), panel->width());
        EXPECT_LT(name->height(), 2 * 16); // one line where the whole name needs several
        EXPECT_EQ(panel->currentCostLabel()->text(), QStringLiteral("当前成本单价 12.50"));
        // The note in the disabled text style.
        ASSERT_NE(panel->note(), nullptr);
        ASSERT_FALSE(panel->note()->spans().isEmpty());
        const TextStyle note = panel->note()->spans().first().style;
        const TextStyle disabled = TextSet::toTextStyleFromTextSet(TextSet::disable(QStringLiteral("x")));
        EXPECT_EQ(panel->note()->plainText(), QStringLiteral("成本调整需要一段时间才能生效，请稍后查看"));
        EXPECT_EQ(note.color, disabled.color);
        EXPECT_EQ(note.fontSize, disabled.fontSize);
        auto *title = panel->findChild<ICommonText *>(QStringLiteral("navTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->plainText(), QStringLiteral("成本调整"));
        QWidget *lead = panel->findChild<QWidget *>(QStringLiteral("navLead"));
        ASSERT_NE(lead, nullptr);
        EXPECT_EQ(lead->property("leadIconStyle").toString(), QStringLiteral("close"));
        picture(QStringLiteral("report_cost_panel_long_name_%1x%2").arg(size.width()).arg(size.height()));
        QTest::mouseClick(lead, Qt::LeftButton); // the bar's close icon
        letLand();
        EXPECT_EQ(top<HdCostAdjustView>(), nullptr);
    }
    EXPECT_EQ(count(kPageCostAdjust), 0u);
}

// The flow page's header keeps a long goods name on one line, cut with an ellipsis, at both
// window sizes.
TEST_F(ReportPages, StockFlowCutsALongNameOnOneLine)
{
    StockStatistic row;
    row.id = 3001;
    row.product_sku_id = 30010;
    row.name = QStringLiteral("特别长的商品名称").repeated(30);
    row.main_unit_name = QStringLiteral("瓶");
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        settle();
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_stock_statistics_list"), ITransition::push, FromWhere::none, QString(),
                                              QString(), std::make_shared<HDStockStatisticListSend>(row)));
        letLand();
        auto *flow = top<HDStockStatisticListPage>();
        ASSERT_NE(flow, nullptr);
        auto *name = flow->findChild<ICommonText *>(QStringLiteral("StockFlowName"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->plainText(), row.name);
        EXPECT_LE(name->mapTo(flow, QPoint(name->width(), 0)).x(), flow->width());
        EXPECT_LT(name->height(), 2 * 16); // one line where the whole name needs several
        picture(QStringLiteral("report_stock_flow_long_name_%1x%2").arg(size.width()).arg(size.height()));
        IRouter::pop();
        letLand();
        EXPECT_EQ(top<HDStockStatisticListPage>(), nullptr);
    }
}

// The real field: its focus empties it, its leaving refills it; "保存" takes what it then reports.
TEST_F(ReportPages, CostPanelSavesWhatTheFieldReports)
{
    struct Case {
        double cost;
        const char *typed; // nullptr: focus and leave only
        const char *shown; // the field's text after "保存"
        std::optional<double> sent;
    };
    const Case cases[] = {
        {12.5, "", "12.50", std::nullopt},     // emptied: the last accepted text comes back
        {12.5, "15", "15.00", 15.0},
        {1.2345, nullptr, "1.23", std::nullopt}, // the old cost shown at two decimals is no change
        {1.2345, "1.23", "1.23", 1.23},        // typed on purpose
    };
    size_t sent = 0;
    for (const Case &c : cases) {
        const QString name = QString::number(c.cost) + QLatin1Char('/') + QString::fromLatin1(c.typed ? c.typed : "-");
        StockStatistic row;
        row.id = 3001;
        row.product_sku_id = 30010;
        row.name = QStringLiteral("矿泉水");
        row.cost_prc = c.cost;
        HdCostAdjustView::show(row, {});
        letLand();
        auto *panel = top<HdCostAdjustView>();
        ASSERT_NE(panel, nullptr) << name.toStdString();
        auto *edit = panel->field()->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        edit->window()->activateWindow();
        QTest::mouseClick(edit, Qt::LeftButton);
        settle();
        EXPECT_TRUE(edit->hasFocus()) << name.toStdString();
        EXPECT_EQ(edit->text(), QString()) << name.toStdString(); // emptied on focus
        if (c.typed && *c.typed)
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        now = now.addSecs(10); // past the button's double-tap guard of the previous case
        MonoClock::advanceForTest(10000); // taps are debounced on the monotonic clock
        QTest::mouseClick(panel->saveButton(), Qt::LeftButton);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << name.toStdString();
        if (c.sent) {
            ASSERT_TRUE(waitCount(kPageCostAdjust, ++sent)) << name.toStdString();
            const auto posted = cloud.lastRequest(kPageCostAdjust);
            ASSERT_TRUE(posted.has_value());
            EXPECT_DOUBLE_EQ(posted->json()["items"][0]["cost_prc"].get<double>(), *c.sent) << name.toStdString();
        }
        ASSERT_TRUE(testkit::waitUntil([&] { return top<HdCostAdjustView>() == nullptr; })) << name.toStdString();
        letLand();
        EXPECT_EQ(count(kPageCostAdjust), sent) << name.toStdString();
    }
}

// On a touch-only till the cost field brings up its own number keyboard, as every number field.
TEST_F(ReportPages, CostFieldOnATouchTillUsesTheNumberKeyboard)
{
    StockStatistic row;
    row.id = 3001;
    row.product_sku_id = 30010;
    row.name = QStringLiteral("矿泉水");
    row.cost_prc = 12.5;
    const bool was = Global::instance().isTouchScreen;
    for (const bool touch : {true, false}) {
        Global::instance().isTouchScreen = touch;
        HdCostAdjustView::show(row, {});
        letLand();
        auto *panel = top<HdCostAdjustView>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->field()->usesCustomKeyboard(), touch);
        IRouter::pop();
        letLand();
    }
    Global::instance().isTouchScreen = was;
}

TEST_F(ReportPages, StockPageWithoutCostRights)
{
    signIn(false, {434, 406});
    auto *page = place(new HDStockAnalysisPage(ports));
    ASSERT_TRUE(waitCount(kPageStockList, 1));
    letLand();
    EXPECT_EQ(page->summaryTexts().size(), 1);
    EXPECT_EQ(headings(page->table()), (QStringList{"商品名称", "单位", "商品分类", "库存数量", "操作"}));
    EXPECT_EQ(HDStockAnalysisViews::actions(), (QStringList{"库存流水"}));
    EXPECT_EQ(page->exportEntry(), nullptr);
    EXPECT_EQ(page->aiButton(), nullptr);
}

TEST_F(ReportPages, FundPageRingsLegendAndHover)
{
    auto *page = place(new HDFinancialAnalysisPage(ports));
    page->logic()->timeItem = lastTenDays();
    ASSERT_TRUE(waitCount(kPageFundFlow, 1));
    letLand();
    FinancialAnalysisLogic *logic = page->logic();
    logic->fundOverview = FundOverview::fromJson(Json{{"pur_net_amt", 800}, {"refund_amt", 50}, {"sale_net_amt", 300}, {"recharge_amt", 120},
                                                     {"pur_return_amt", 30}, {"total_income", 450}, {"total_expense", 850}});
    emit logic->rebuild();
    settle();
    EXPECT_EQ(page->overviewTexts(), (QStringList{"450.00", "850.00"}));
    EXPECT_EQ(page->legendTexts(), (QStringList{"销售收入:300.00", "充值金额:120.00", "库存退货:30.00", "进货金额:800.00", "退款金额:50.00"}));
    // A hover on the expense ring's first section enlarges it and its legend line only.
    FundRingChart *ring = page->expenseChart();
    const QPointF c = QRectF(ring->rect()).center();
    const QPointF onFirst(c.x() + 3, c.y() - 22); // between the hole (15) and the section's edge (29)
    ASSERT_EQ(ring->sectionAt(onFirst), 0);
    QMouseEvent move(QEvent::MouseMove, onFirst, ring->mapToGlobal(onFirst), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ring, &move);
    settle();
    EXPECT_EQ(logic->touchedName(), QStringLiteral("进货金额"));
    EXPECT_EQ(page->legendSizes(), (QList<int>{12, 12, 12, 13, 12}));
    EXPECT_EQ(page->views()->showingSections(logic->incomeParts())[0].radius, 14);
    EXPECT_FALSE(logic->fundAccounts().isEmpty());
    // The account filter carries the required mark before its value; the trade type none.
    ASSERT_NE(page->accountCell(), nullptr);
    auto *star = page->accountCell()->findChild<QWidget *>(QStringLiteral("redStar"));
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->isVisible());
    EXPECT_TRUE(page->accountCell()->valueBox()->isAncestorOf(star));
    EXPECT_EQ(page->tradeTypeCell()->findChild<QWidget *>(QStringLiteral("redStar")), nullptr);
    picture(QStringLiteral("report_fund_hovered"));
    pictureAt(page, QStringLiteral("report_fund_hovered_1920x1080"), QSize(1920, 1080));
    // Into the hole and beside the ring the chart reports no section, and the enlarged one goes back.
    for (const QPointF off : {c, QPointF(c.x() + 14, c.y()), QPointF(c.x() + 25, c.y() - 25)}) {
        QCoreApplication::sendEvent(ring, &move);
        settle();
        ASSERT_EQ(page->views()->showingSections(logic->expenseParts())[0].radius, 16);
        ASSERT_EQ(ring->sectionAt(off), -1);
        QMouseEvent away(QEvent::MouseMove, off, ring->mapToGlobal(off), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ring, &away);
        settle();
        EXPECT_EQ(logic->touchedIndex(), -1);
        EXPECT_EQ(page->views()->showingSections(logic->expenseParts())[0].radius, 14);
    }
    QTest::mouseClick(page->header()->toggleIcon(), Qt::LeftButton);
    picture(QStringLiteral("report_fund_folded"));
}

// A ring is as large as its hole and sections say, whatever room its box gives it: 15 of hole
// and 14 of section, 16 for the touched one, at both window sizes.
TEST_F(ReportPages, FundRingsKeepTheirSizeAndTheTableFollowsTheFold)
{
    auto *page = place(new HDFinancialAnalysisPage(ports));
    page->logic()->timeItem = lastTenDays();
    ASSERT_TRUE(waitCount(kPageFundFlow, 1));
    letLand();
    FinancialAnalysisLogic *logic = page->logic();
    // Two thirds and one third: no section edge on the ring's horizontal line.
    logic->fundOverview = FundOverview::fromJson(Json{{"pur_net_amt", 200}, {"refund_amt", 100}});
    emit logic->rebuild();
    settle();
    FundRingChart *ring = page->expenseChart();
    ring->animation()->setCurrentTime(FundRingChart::kAnimationMs);
    const auto paintedAcross = [ring] {
        const QImage shot = ring->grab().toImage();
        const int y = shot.height() / 2;
        const auto isSection = [](QColor p) {
            for (const QColor &want : {FinancialAnalysisViews::paletteColor(0), FinancialAnalysisViews::paletteColor(1)})
                if (std::abs(p.red() - want.red()) + std::abs(p.green() - want.green()) + std::abs(p.blue() - want.blue()) < 40)
                    return true;
            return false;
        };
        int first = -1, last = -1;
        for (int x = 0; x < shot.width(); ++x)
            if (isSection(QColor(shot.pixel(x, y)))) {
                first = first < 0 ? x : first;
                last = x;
            }
        const bool holeClear = !isSection(QColor(shot.pixel(shot.width() / 2, y)));
        return std::make_tuple(first < 0 ? 0 : last - first + 1, holeClear);
    };
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        page->setGeometry(QRect(QPoint(0, 0), size));
        letLand(120);
        const auto [across, holeClear] = paintedAcross();
        EXPECT_NEAR(across, 2 * (15 + 14), 2);
        EXPECT_TRUE(holeClear);
        // The table: half the window's height while expanded, all of it while folded.
        EXPECT_EQ(page->table()->maximumHeight(), size.height() / 2);
        EXPECT_LE(page->table()->height(), size.height() / 2);
        QTest::mouseClick(page->header()->toggleIcon(), Qt::LeftButton);
        letLand(120);
        EXPECT_FALSE(logic->isExpand());
        EXPECT_EQ(page->table()->maximumHeight(), size.height());
        QTest::mouseClick(page->header()->toggleIcon(), Qt::LeftButton);
        letLand(120);
        EXPECT_TRUE(logic->isExpand());
    }
    window->resize(kWindow);
}

// The rings reach each new state in a linear 150 ms animation: amounts, then the hovered section.
TEST_F(ReportPages, FundRingsMoveToEachNewStateLinearlyIn150Ms)
{
    auto *page = place(new HDFinancialAnalysisPage(ports));
    page->logic()->timeItem = lastTenDays();
    ASSERT_TRUE(waitCount(kPageFundFlow, 1));
    letLand();
    FinancialAnalysisLogic *logic = page->logic();
    FundRingChart *ring = page->expenseChart();
    QVariantAnimation *anim = ring->animation();
    EXPECT_EQ(anim->duration(), FundRingChart::kAnimationMs);
    EXPECT_EQ(anim->easingCurve().type(), QEasingCurve::Linear);
    // Purchases 300 and refunds 100: three quarters and one quarter.
    logic->fundOverview = FundOverview::fromJson(Json{{"pur_net_amt", 300}, {"refund_amt", 100}});
    emit logic->rebuild();
    anim->setCurrentTime(FundRingChart::kAnimationMs);
    ASSERT_EQ(ring->shownShapes(), ring->targetShapes());
    const QList<FundRingShape> quarter = ring->shownShapes();
    ASSERT_EQ(quarter.size(), 2);
    EXPECT_NEAR(quarter[0].span, 270, 1e-9);
    EXPECT_NEAR(quarter[1].start, 270, 1e-9);
    // Purchases 100 and refunds 100: halfway the first section spans 225 degrees.
    logic->fundOverview = FundOverview::fromJson(Json{{"pur_net_amt", 100}, {"refund_amt", 100}});
    emit logic->rebuild();
    ASSERT_EQ(anim->state(), QAbstractAnimation::Running);
    anim->pause();
    struct At {
        int ms;
        double span;
    };
    for (const At &a : {At{0, 270}, At{75, 225}, At{150, 180}}) {
        SCOPED_TRACE(a.ms);
        anim->setCurrentTime(a.ms);
        EXPECT_NEAR(ring->shownShapes()[0].span, a.span, 1e-9);
        EXPECT_NEAR(ring->shownShapes()[1].start, a.span, 1e-9);
        EXPECT_NEAR(ring->targetShapes()[0].span, 180, 1e-9) << "taps go by the state moved to";
    }
    anim->stop();
    // The same state again starts nothing.
    emit logic->rebuild();
    EXPECT_EQ(anim->state(), QAbstractAnimation::Stopped);
    // A hover grows the touched section from 14 to 16 units, 15 halfway.
    const QPointF c = QRectF(ring->rect()).center();
    const QPointF onFirst(c.x() + 3, c.y() - 22);
    ASSERT_EQ(ring->sectionAt(onFirst), 0);
    QMouseEvent move(QEvent::MouseMove, onFirst, ring->mapToGlobal(onFirst), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ring, &move);
    ASSERT_EQ(anim->state(), QAbstractAnimation::Running);
    anim->pause();
    anim->setCurrentTime(75);
    EXPECT_NEAR(ring->shownShapes()[0].radius, 15, 1e-9);
    EXPECT_NEAR(ring->shownShapes()[1].radius, 14, 1e-9);
    anim->setCurrentTime(150);
    EXPECT_NEAR(ring->shownShapes()[0].radius, 16, 1e-9);
    EXPECT_EQ(ring->shownShapes(), ring->targetShapes());
}

// The goods pictures of the stock table are the photo cell's: the web picture drawn in the row and
// a tap on it opening the browser; a row without a picture and a tap beside it open nothing.
TEST_F(ReportPages, StockTablePicturesArePaintedAndOpenTheBrowser)
{
    QTemporaryDir cache;
    IImage::setNetworkCacheFolder(cache.path());
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(QColor(220, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    sandbox::Behaviour served;
    served.rawBody = png.toStdString();
    served.contentType = "image/png";
    cloud.setBehaviour("/oss/goods/red.png", served);
    const QString url = QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/oss/goods/red.png");
    Json rows = Json::array();
    rows.push_back(Json{{"id", 1}, {"name", "红茶"}, {"picture1", url.toStdString()}, {"bar_code", "690001"}, {"cur_stock", 5}});
    rows.push_back(Json{{"id", 2}, {"name", "绿茶"}, {"picture1", ""}, {"bar_code", "690002"}, {"cur_stock", 3}});
    cloud.setData(kPageStockList, Json{{"total", 2}, {"list", rows}});
    auto *page = place(new HDStockAnalysisPage(ports));
    ASSERT_TRUE(waitCount(kPageStockList, 1));
    letLand();
    ICommonRefresher *list = page->table()->refresher();
    ASSERT_EQ(list->itemCount(), 2);
    QListView *lv = list->listView();
    auto pictureAt = [&](int row) {
        const QRect r = lv->visualRect(list->model()->index(row, 0));
        const QRect cell = page->table()->rows()->row(row).cellRects(QRect(QPoint(0, 0), r.size())).value(0);
        return reportGoodsPictureRect(cell).translated(r.topLeft());
    };
    ASSERT_TRUE(testkit::waitUntil([&] {
        const QImage shot = lv->viewport()->grab().toImage();
        return QColor(shot.pixel(pictureAt(0).center())) == QColor(220, 30, 30);
    }, 5000)) << "the web picture lands in the row";
    const QImage shot = lv->viewport()->grab().toImage();
    EXPECT_NE(QColor(shot.pixel(pictureAt(1).center())), QColor(220, 30, 30));
    picture(QStringLiteral("report_stock_pictures"));

    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, pictureAt(1).center());
    letLand(50);
    EXPECT_EQ(top<IBrowserPhotosPage>(), nullptr) << "no picture, no browser";
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, pictureAt(0).center() + QPoint(80, 0));
    letLand(50);
    EXPECT_EQ(top<IBrowserPhotosPage>(), nullptr) << "the name beside it";
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, pictureAt(0).center());
    letLand(50);
    auto *browser = top<IBrowserPhotosPage>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->pages(), QStringList{url});
    IRouter::pop();
    letLand(50);

    // The flow page and the cost panel hold the same cell with the row's picture.
    page->tapAction(0, 0);
    letLand();
    auto *flow = top<HDStockStatisticListPage>();
    ASSERT_NE(flow, nullptr);
    auto *cell = flow->findChild<IBrowserPhotosCell *>(QStringLiteral("StockFlowPicture"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->paths(), QStringList{url});
}

TEST_F(ReportPages, FundPageWithoutPurchaseCostRight)
{
    signIn(false, {437});
    auto *page = place(new HDFinancialAnalysisPage(ports));
    ASSERT_TRUE(waitCount(kPageFundFlow, 1));
    letLand();
    page->logic()->fundOverview = FundOverview::fromJson(Json{{"pur_net_amt", 800}, {"refund_amt", 50}, {"total_expense", 850}});
    emit page->logic()->rebuild();
    settle();
    EXPECT_EQ(page->overviewTexts().last(), QStringLiteral("850.00"));
    EXPECT_EQ(page->legendTexts()[3], QStringLiteral("进货金额:***"));
    EXPECT_EQ(page->exportEntry(), nullptr);
}

TEST_F(ReportPages, FundPageWithoutMovementShowsEmptyAccountsAndEqualSlices)
{
    cloud.setData("/v1/bill/fund/retail/account/analysis", Json{{"total", 0}, {"list", Json::array()}});
    cloud.setData("/v1/bill/fund/retail/overview", Json::object());
    auto *page = place(new HDFinancialAnalysisPage(ports));
    ASSERT_TRUE(waitCount(kPageFundFlow, 1));
    letLand();
    EXPECT_NE(page->accountList()->findChild<ReportEmptyView *>(), nullptr);
    EXPECT_EQ(page->legendTexts(), (QStringList{"销售收入:0.00", "充值金额:0.00", "库存退货:0.00", "进货金额:0.00", "退款金额:0.00"}));
    picture(QStringLiteral("report_fund_empty"));
}

TEST_F(ReportPages, TabPageHoldsThePermittedReports)
{
    signIn(false, {431, 437, 3, 38});
    auto *tab = place(testkit::routePage<TabReportPage>(QStringLiteral("/tab_report")));
    EXPECT_EQ(tab->pager()->count(), 2);
    EXPECT_NE(qobject_cast<ProductAnalysisPage *>(tab->pager()->widget(0)), nullptr);
    EXPECT_NE(qobject_cast<HDFinancialAnalysisPage *>(tab->pager()->widget(1)), nullptr);
    settle();
    testkit::spin(20);
    EXPECT_EQ(tab->logic()->currentMenu.mark, MenuMark::rptProduct);
    tab->logic()->titleBarTap(1);
    EXPECT_EQ(tab->pager()->currentIndex(), 1);
    EXPECT_EQ(tab->logic()->currentMenu.mark, MenuMark::rptAcct);
    EXPECT_NE(TabControllers::titleCenter(MenuMark::report, window.get()), nullptr);
    // One report or none: nothing to switch, the plain title.
    signIn(false, {434});
    EXPECT_EQ(TabControllers::titleCenter(MenuMark::report, window.get()), nullptr) << "one report";
    signIn(false, {});
    EXPECT_EQ(TabControllers::titleCenter(MenuMark::report, window.get()), nullptr) << "none";
}

// The ink of a row's column: the height of all of it and of its first line (the first run of rows
// with ink), 0 when nothing is drawn there.
QPair<int, int> reportColumnInk(const QImage &img, const QRect &cell)
{
    int top = -1, bottom = -1, firstEnd = -1;
    for (int y = 0; y < img.height() - 1; ++y) { // the last row is the divider
        bool any = false;
        for (int x = cell.left(); x <= cell.right() && !any; ++x)
            any = img.pixel(x, y) != qRgb(255, 255, 255);
        if (any) {
            if (top < 0)
                top = y;
            bottom = y;
        } else if (top >= 0 && firstEnd < 0) {
            firstEnd = y - 1;
        }
    }
    if (top < 0)
        return {0, 0};
    return {bottom - top + 1, (firstEnd < 0 ? bottom : firstEnd) - top + 1};
}

// The order table's 销售额 is written as large as the cost and profit beside it, with or without
// the refund line under it.
TEST_F(ReportPages, SaleAmountsShareTheTableTextSizeWithTheirNeighbours)
{
    struct Case {
        const char *name;
        double refund;
    };
    for (const Case &c : {Case{"no refund", 0}, Case{"part refunded", 3.5}}) {
        SCOPED_TRACE(c.name);
        CustomerSaleCensusItem row;
        row.id = 1;
        row.code = QStringLiteral("XS001");
        row.type = QStringLiteral("SALE");
        row.total_amt = 12.5;
        row.cost_amt = 12.5;
        row.profit_amt = 12.5;
        row.refund_amt = c.refund;
        HDCommonListCell cell;
        cell.items = SaleAnalysisViews::columns(row, false);
        QStringList titles;
        for (const CommonListItem &i : cell.items)
            titles << i.title;
        const int amount = int(titles.indexOf(QStringLiteral("销售额")));
        const int profit = int(titles.indexOf(QStringLiteral("毛利")));
        ASSERT_GE(amount, 0);
        ASSERT_GE(profit, 0);
        const QRect rowRect(0, 0, 1000, 72);
        QImage img(rowRect.size(), QImage::Format_ARGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            cell.paint(p, rowRect);
        }
        const QList<QRect> rects = cell.cellRects(rowRect);
        const QPair<int, int> amountInk = reportColumnInk(img, rects[amount]);
        const QPair<int, int> profitInk = reportColumnInk(img, rects[profit]);
        ASSERT_GT(profitInk.first, 0);
        EXPECT_EQ(amountInk.second, profitInk.second); // "12.50" in both, the same size
        if (c.refund > 0) {
            EXPECT_GT(amountInk.first, amountInk.second + profitInk.second / 2); // the refund line under it
        }
    }
}

// What a cell painter writes: each run of text with the font size, colour and baseline it is
// written at (a line in several fonts comes as several runs).
class TextRecorder : public QPaintDevice {
public:
    struct Run {
        QString text;
        int pixelSize;
        QColor color;
        qreal x, y;
    };
    QList<Run> runs;

    QPaintEngine *paintEngine() const override { return &_engine; }
    // The runs on one baseline joined left to right, top line first.
    QList<Run> lines() const
    {
        QList<Run> sorted = runs;
        std::sort(sorted.begin(), sorted.end(), [](const Run &a, const Run &b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        QList<Run> out;
        for (const Run &r : sorted) {
            if (!out.isEmpty() && qFuzzyCompare(out.last().y, r.y))
                out.last().text += r.text;
            else
                out << r;
        }
        return out;
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 400;
        case PdmHeight: return 100;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder *owner) : QPaintEngine(AllFeatures), _owner(owner) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &at, const QTextItem &item) override
        {
            const QPointF on = painter()->transform().map(at);
            _owner->runs << Run{item.text(), painter()->font().pixelSize(), painter()->pen().color(), on.x(), on.y()};
        }
        Type type() const override { return User; }

    private:
        TextRecorder *_owner;
    };
    mutable Engine _engine{this};
};

// The order table's 销售额 cells, as the sandbox's rows reach the page: the amount, and under it
// the refund mark in grey at 14 where a sale was refunded.
TEST_F(ReportPages, SaleAmountCellsShowTheRefundMarks)
{
    struct Case {
        const char *code;
        const char *type;
        double total, refund;
        const char *mark; // "" for none
    };
    const Case cases[] = {
        {"XS01", "SALE", 100, 30, "(已退30.00)"},        {"XS02", "SALE", 100, -30, "(已退30.00)"},
        {"XS03", "SALE", 100, 120, "(已全额退款)"},      {"XS04", "SALE", 100, -120, "(已全额退款)"},
        {"XS05", "SALE", 100, 100, "(已全额退款)"},      {"XS06", "SALE", 100, 0, ""},
        {"XT07", "SALE_RETURN", 100, 30, ""},            {"XT08", "SALE_RETURN", 100, 120, ""},
    };
    Json list = Json::array();
    for (const Case &c : cases)
        list.push_back(Json{{"id", list.size() + 1}, {"code", c.code}, {"type", c.type}, {"bill_date", "2026-12-01 10:00:00"},
                            {"company_name", "散客"}, {"total_amt", c.total}, {"refund_amt", c.refund},
                            {"cost_amt", 40}, {"profit_amt", 60}});
    cloud.setData(kPageSaleOrders, Json{{"total", list.size()}, {"list", list}});
    auto *page = place(testkit::routePage<SaleAnalysisPage>(QStringLiteral("/sale_analysis")));
    ASSERT_TRUE(waitCount(kPageSaleOrders, 1));
    letLand();
    SaleAnalysisLogic *logic = page->logic();
    ASSERT_EQ(logic->items().size(), int(std::size(cases)));
    const int amount = int(headings(page->table()).indexOf(QStringLiteral("销售额")));
    ASSERT_GE(amount, 0);
    for (int i = 0; i < logic->items().size(); ++i) {
        const Case *c = nullptr;
        for (const Case &k : cases)
            if (logic->items()[i].code == QString::fromUtf8(k.code))
                c = &k;
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(c->code);
        const HDCommonListCell row = page->table()->rows()->row(i);
        ASSERT_GT(row.items.size(), amount);
        ASSERT_TRUE(bool(row.items[amount].cellView));
        TextRecorder drawn;
        {
            QPainter p(&drawn);
            row.items[amount].cellView(p, QRect(0, 0, 240, 64));
        }
        const QList<TextRecorder::Run> lines = drawn.lines();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0].text, QStringLiteral("100.00"));
        if (*c->mark == 0) {
            EXPECT_EQ(lines.size(), 1);
            continue;
        }
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[1].text, QString::fromUtf8(c->mark));
        EXPECT_GT(lines[1].y, lines[0].y); // on the next line
        EXPECT_EQ(lines[1].pixelSize, 14);
        EXPECT_EQ(lines[1].color, IColors::c_text_gray());
    }
}

} // namespace
