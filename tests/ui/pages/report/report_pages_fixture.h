#pragma once
// The report pages against the sandbox's demo shop: the chooser fixture's window with the main
// navigator, the report routes registered, the test clock's day (the demo bills are dated from it),
// the report hooks recording what they were asked, and the pictures folder.
#include "../choose/chooser_fixture.h"
#include "api_center/net/open_calls.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/bill/common/bill_entry_views.h"
#include "ui/pages/choose/acct/hd_choose_acct_view.h"
#include "ui/pages/report/common/report_ports.h"
#include "ui/pages/report/report_pages.h"
#include "ui/pages/report/tab/tab_report_page.h"
#include "ui/pages/shared/common_list_view.h"
#include "route_page.h"

#include <QDir>
#include <QListView>
#include "pictures.h"

namespace reportpagetest {

inline const std::string kPageSaleOrders = "/v1/bill/sale/retail/statistics/list";
inline const std::string kPageSaleStats = "/v1/report/sale/retail/query/statistics";
inline const std::string kPageStockList = "/v1/baseinfo/product/query/stocklist";
inline const std::string kPageStockFlow = "/v1/report/stock/statistic/qty/list";
inline const std::string kPageProductStats = "/v1/report/sale/query/statistics/list/by/product";
inline const std::string kPageFundFlow = "/v1/report/fund/retail/flow/query/list";
inline const std::string kPageCostAdjust = "/v1/bill/cost/adjust/create";

class ReportPagesFixture : public choosertest::ChooserFixture {
protected:
    QList<QPair<QString, int64_t>> openedBills;
    QList<WebEntrance> webViews;
    // What the reports' registration is handed; the tab's sub-pages made alone get it too.
    ReportPorts ports;

    void SetUp() override
    {
        ChooserFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The choosers are the real menus; the bill details and the AI page (other areas' windows)
        // are recorded.
        ReportPorts &h = ports;
        h.showTradeTypeMenu = [](std::function<void(const OperationItem &)> chosen) { ChooseTradeTypeView::showTradeTypeMenu(std::move(chosen)); };
        h.showAcctsMenu = [](ChooseAcctLogic *logic, std::function<void(const Acct &)> chosen) {
            HDChooseAcctView::showAcctsSelectMenu(logic, std::move(chosen));
        };
        h.openSaleDetail = [this](int64_t id) { openedBills.append({QStringLiteral("sale"), id}); };
        h.openPurDetail = [this](int64_t id) { openedBills.append({QStringLiteral("pur"), id}); };
        h.openPddDetail = [this](int64_t id) { openedBills.append({QStringLiteral("pdd"), id}); };
        h.openWebView = [this](WebEntrance e, const JumpToWebViewOptions &) { webViews.append(e); };
        registerReportPages(h);
    }
    void TearDown() override { ChooserFixture::TearDown(); }

    // A page in the window at 1366 x 768.
    template <typename P>
    P *place(P *page)
    {
        page->setParent(window.get());
        page->setGeometry(QRect(QPoint(0, 0), kWindow));
        page->show();
        page->raise();
        return page;
    }
    void letLand(int ms = 300)
    {
        size_t seen = cloud.requestCount();
        for (int i = 0; i < 30; ++i) {
            testkit::spin(ms / 3);
            settle();
            if (cloud.requestCount() == seen && HttpCalls::open() == 0 && !LoadingManager::currentBox())
                break;
            seen = cloud.requestCount();
        }
        testkit::spin(60);
    }
    // The last ten days: the demo bills are dated from today backwards (none may be today yet).
    static TimeItem lastTenDays()
    {
        TimeItem t;
        t.begin = testkit::testDay(-10, QStringLiteral("yyyyMMdd"));
        t.end = testkit::testDay(0, QStringLiteral("yyyyMMdd"));
        t.timeSubType = TimeSubType::custom;
        return t;
    }
    // Saves what the window shows under build/pictures.
    void picture(const QString &name)
    {
        settle();
        testkit::spin(200);
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    // The same picture with the window and the page at another size, then back at 1366 x 768.
    void pictureAt(QWidget *page, const QString &name, QSize size)
    {
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        page->setGeometry(QRect(QPoint(0, 0), size));
        letLand(120);
        picture(name);
        window->resize(kWindow);
        main->setGeometry(QRect(QPoint(0, 0), kWindow));
        page->setGeometry(QRect(QPoint(0, 0), kWindow));
        letLand(120);
    }
    static QStringList headings(CommonListView *table)
    {
        QStringList out;
        for (const CommonListItem &c : table->titleView()->columns())
            out << c.title;
        return out;
    }
    static void clickTableRow(ICommonRefresher *list, int row, QPoint at = {})
    {
        QListView *lv = list->listView();
        ASSERT_NE(lv, nullptr);
        const QRect r = lv->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, at.isNull() ? r.center() : r.topLeft() + at);
    }
};

} // namespace reportpagetest
