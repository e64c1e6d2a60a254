// The report tab: its sub-tabs by right, the shown sub-tab, and the road of a sale saved
// elsewhere to the four reports (each reloads once, when it is shown).
#include "report_fixture.h"

#include "api_center/api/api_hooks.h"
#include "api_center/api/sale_api.h"
#include "ui/base/base_helper.h"
#include "ui/pages/report/financial_analysis/financial_analysis_logic.h"
#include "ui/pages/report/product_analysis/product_analysis_logic.h"
#include "ui/pages/report/sale_analysis/sale_analysis_logic.h"
#include "ui/pages/report/stock_analysis/stock_home/stock_analysis_logic.h"
#include "ui/pages/report/tab/tab_report_logic.h"

using namespace reporttest;

namespace {

class ReportTab : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The start-up's table of what a change makes stale stands above this area: its report rows.
        ApiHooks::instance().cloudChanged = [](CloudChange c) {
            if (c != CloudChange::sales)
                return;
            BaseHelper::setNeedRefreshMark<SaleAnalysisLogic>();
            BaseHelper::setNeedRefreshMark<ProductAnalysisLogic>();
            BaseHelper::setNeedRefreshMark<StockAnalysisLogic>();
            BaseHelper::setNeedRefreshMark<FinancialAnalysisLogic>();
        };
    }
    void TearDown() override
    {
        ApiHooks::restoreDefaults();
        ReportFixture::TearDown();
    }
    static QStringList tabTitles(TabReportLogic *tab)
    {
        QStringList out;
        for (const IMenu &m : tab->menus)
            out << m.title;
        return out;
    }
    // A sale of the demo shop saved through the cloud, as the cashier saves it.
    void saveSale()
    {
        Json items = Json::array({{{"product_id", 3001}, {"product_name", "矿泉水"}, {"product_sku_id", 30010}, {"qty", 3},
                                   {"prc", 2.0}, {"amt", 6.0}, {"unit_index", 0}, {"house_id", 1}}});
        const Sale sale = Sale::fromJson(Json{{"base",
                                               {{"company_id", 1}, {"shop_id", 1}, {"bill_date", toStd(day(0))}, {"bill_amt", 6.0},
                                                {"total_amt", 6.0}, {"acct_id", 501}}},
                                              {"items", items}});
        bool done = false;
        SaleApi::createSaleBill(
            ApiContext::none(), [&done](BackCode, const QString &) { done = true; }, sale,
            [&done](BackCode, const QString &, const Json &) { done = true; });
        ASSERT_TRUE(testkit::waitUntil([&] { return done; }));
    }
};

TEST_F(ReportTab, SubTabsFollowTheRightsInTheirOrder)
{
    struct Row {
        std::initializer_list<int64_t> rights;
        QStringList titles;
    };
    const Row rows[] = {
        {{428, 431, 434, 437}, {"销售", "商品", "库存", "账户"}},
        {{437, 431}, {"商品", "账户"}},
        {{434}, {"库存"}},
        {{3}, {}},
    };
    for (const Row &r : rows) {
        asClerk(r.rights);
        TabReportLogic tab(ports);
        tab.initConstant();
        EXPECT_EQ(tabTitles(&tab), r.titles);
        EXPECT_EQ(tab.tabs(), r.titles);
        if (r.titles.isEmpty()) {
            EXPECT_EQ(tab.currentMenu.mark, MenuMark::none);
            tab.viewDidAppear(); // nothing to tell
            EXPECT_FALSE(DI::isRegistered<SaleAnalysisLogic>());
        } else {
            EXPECT_EQ(tab.currentMenu.title, r.titles.first());
        }
    }
}

TEST_F(ReportTab, PagesAreTheReportsOfTheRightsAskedAfresh)
{
    struct Row {
        std::initializer_list<int64_t> rights;
        QStringList pages;
    };
    const Row rows[] = {
        {{3}, {}},
        {{437, 431}, {"ProductAnalysisPage", "HDFinancialAnalysisPage"}},
        {{428, 434}, {"SaleAnalysisPage", "HDStockAnalysisPage"}},
    };
    TabReportLogic tab(ports);
    for (const Row &r : rows) {
        asClerk(r.rights);
        QStringList made;
        const QList<QWidget *> pages = tab.pages();
        for (QWidget *p : pages)
            made << QString::fromLatin1(p->metaObject()->className());
        EXPECT_EQ(made, r.pages);
        EXPECT_EQ(tab.tabs().size(), r.pages.size());
        qDeleteAll(pages);
        settle();
    }
}

TEST_F(ReportTab, FindersAndAWithdrawnRight)
{
    TabReportLogic *tab = TabReportLogic::obtain(ports);
    ASSERT_EQ(tab->menus.size(), 4);
    tab->currentMenu = tab->findTabMenu(3);
    EXPECT_EQ(tab->findIndexMenu(), 3);
    asClerk({428, 431});
    tab->tabs();
    EXPECT_EQ(tab->findIndexMenu(), 0); // the shown report is gone
    EXPECT_EQ(tab->findTabMenu(3).mark, MenuMark::rptSale);
    tab->menus.clear();
    EXPECT_EQ(tab->findTabMenu(0).mark, MenuMark::none);
}

TEST_F(ReportTab, TappingTheShownSubTabReloadsNothing)
{
    TabReportLogic *tab = TabReportLogic::obtain(ports);
    QList<int> changes;
    tab->onTabChanged = [&](int i) {
        changes << i;
        tab->currentMenu = tab->findTabMenu(i);
    };
    tab->viewDidAppear();
    ASSERT_TRUE(testkit::waitUntil([this] { return cloud.requestCount(kSaleOrders) > 0; }));
    settle();
    auto *sale = DI::find<SaleAnalysisLogic>();
    ASSERT_NE(sale, nullptr);
    sale->isNeedRefresh = true;
    cloud.clearRequests();
    tab->titleBarTap(0);
    settle();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(cloud.requestCount(kSaleOrders), 0u);
}

TEST_F(ReportTab, ASaleMarksTheFourReportsEachReloadsOnceWhenShown)
{
    TabReportLogic *tab = TabReportLogic::obtain(ports);
    tab->onTabChanged = [tab](int i) { tab->currentMenu = tab->findTabMenu(i); };
    // Every report was shown once (registered, first load done); the stock report is the last shown.
    for (int i : {1, 2, 3, 0, 2})
        tab->titleBarTap(i);
    // On a loaded machine a first load may go out only after the network check: wait for all four.
    ASSERT_TRUE(testkit::waitUntil([this] {
        return cloud.requestCount(kSaleStats) > 0 && cloud.requestCount(kSaleOrders) > 0 && cloud.requestCount(kProductStats) > 0 &&
               cloud.requestCount(kStockList) > 0 && cloud.requestCount(kFundFlow) > 0;
    }));
    // Every first load answered, also those still waiting for a connection: none lands in the
    // counts below.
    ASSERT_TRUE(testkit::waitAnswered());
    settle(300);
    ASSERT_TRUE(DI::isRegistered<FinancialAnalysisLogic>());
    cloud.clearRequests();

    saveSale();
    settle();
    for (BaseController *c : QList<BaseController *>{DI::find<SaleAnalysisLogic>(), DI::find<ProductAnalysisLogic>(),
                                                     DI::find<StockAnalysisLogic>(), DI::find<FinancialAnalysisLogic>()})
        EXPECT_TRUE(c->isNeedRefresh) << c->metaObject()->className();

    // Back on the report tab: the stock report reloads once, with the overlay.
    const int shown = loadingShown;
    tab->viewDidAppear();
    ASSERT_TRUE(waitCount(kStockList, 1));
    settle();
    EXPECT_GT(loadingShown, shown);
    EXPECT_EQ(cloud.requestCount(kSaleOrders), 0u);
    tab->viewDidAppear();
    settle();
    EXPECT_EQ(cloud.requestCount(kStockList), 1u);

    // "销售" then reloads once, with the sale in it; again, nothing.
    tab->titleBarTap(0);
    ASSERT_TRUE(waitCount(kSaleOrders, 1));
    settle();
    auto *sale = DI::find<SaleAnalysisLogic>();
    EXPECT_EQ(cloud.requestCount(kSaleStats), 2u);
    bool hasSix = false;
    for (const CustomerSaleCensusItem &r : sale->items())
        hasSix = hasSix || r.total_amt == 6.0;
    EXPECT_TRUE(hasSix);
    tab->titleBarTap(2);
    tab->titleBarTap(0);
    settle();
    EXPECT_EQ(cloud.requestCount(kSaleOrders), 1u);
    EXPECT_EQ(cloud.requestCount(kStockList), 1u);
    // The two never shown since the sale reload when first chosen.
    tab->titleBarTap(1);
    tab->titleBarTap(3);
    settle();
    EXPECT_EQ(cloud.requestCount(kProductStats), 1u);
    EXPECT_EQ(cloud.requestCount(kFundFlow), 1u);
}

} // namespace
