/*
 * Puts the report tab together: a stack of report pages, the segment control for the title bar,
 * and the routes that build them. The control and the page share one TabReportLogic and do not
 * know each other. A segment tap calls titleBarTap, and the callback the page has set on the logic
 * then switches currentMenu and the stack. Segments and pages are matched by index alone, so both
 * must be made from tabMenus() in the same order.
 */
#include "ui/pages/report/tab/tab_report_page.h"

#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/report/financial_analysis/hd_financial_analysis_page.h"
#include "ui/pages/report/product_analysis/product_analysis_page.h"
#include "ui/pages/report/sale_analysis/sale_analysis_page.h"
#include "ui/pages/report/stock_analysis/stock_home/hd_stock_analysis_page.h"
#include "ui/pages/report/stock_analysis/stock_home/hd_stock_statistic_list_page.h"

#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

QList<QWidget *> TabReportLogic::pages()
{
    QList<QWidget *> out;
    // Each mark tabMenus() can give has a case here, so the pages line up with the segments. A new
    // report needs an entry in both places; a mark that falls to default would shift the pages
    // after it by one.
    for (const IMenu &m : tabMenus()) {
        switch (m.mark) {
        case MenuMark::rptSale: out << new SaleAnalysisPage(ports(), SendArguments(QStringLiteral("/sale_analysis"))); break;
        case MenuMark::rptProduct: out << new ProductAnalysisPage(ports()); break;
        case MenuMark::rptInv: out << new HDStockAnalysisPage(ports()); break;
        case MenuMark::rptAcct: out << new HDFinancialAnalysisPage(ports()); break;
        default: break;
        }
    }
    return out;
}

TabReportPage::TabReportPage(TabReportLogic *tabLogic, QWidget *parent) : BaseStateful(parent), _logic(tabLogic)
{
    setObjectName(QStringLiteral("TabReportPage"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(12, 12, 12, 12);
    _pager = new QStackedWidget(this);
    col->addWidget(_pager);
    // The pages are created without a parent; addWidget makes the stack their owner.
    for (QWidget *p : _logic->pages())
        _pager->addWidget(p);
    // The logic can outlive this page and keeps the callback, so the lambdas hold a guarded
    // pointer and do nothing once the page is gone.
    QPointer<TabReportPage> self(this);
    _logic->onTabChanged = [self](int index) {
        if (!self || !self->_logic)
            return;
        MineLogUtil::log(QStringLiteral("report tab tab tab tab: ") + QString::number(index));
        // Set before sendBuryPoint, which chooses its event by currentMenu.
        self->_logic->currentMenu = self->_logic->findTabMenu(index);
        // findTabMenu answers a bad index with the first menu, but the stack needs a real one, so
        // for a bad index it stays where it is.
        if (index >= 0 && index < self->_pager->count())
            self->_pager->setCurrentIndex(index);
        self->_logic->sendBuryPoint();
    };
    // The zero timer runs this from the event loop, after the constructor has returned. It brings
    // a new page to the tab the logic remembers: a currentIndex of 2 shows the third page if there
    // is one.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->_logic)
            return;
        TabReportLogic *logic = self->_logic;
        logic->currentMenu = logic->findTabMenu(logic->currentIndex);
        if (logic->currentIndex < self->_pager->count())
            self->_pager->setCurrentIndex(logic->currentIndex);
        logic->sendBuryPoint();
    });
}

namespace {

ISlidingSegmentArgs<int> reportTabs(TabReportLogic *logic)
{
    ISlidingSegmentArgs<int> a;
    // tabs() refills menus, so it has to run before findIndexMenu() looks up the initial segment
    // in them.
    const QStringList tabs = logic->tabs();
    // A segment's value is its position, the same number titleBarTap and the stack use.
    for (int i = 0; i < tabs.size(); ++i)
        a.children.append({i, iTr(tabs[i])});
    a.initialValue = logic->findIndexMenu();
    QPointer<TabReportLogic> guard(logic);
    a.onValueChanged = [guard](const int &i) {
        if (guard)
            guard->titleBarTap(i);
    };
    return a;
}

} // namespace

// The arguments are built before the base class exists, which is why reportTabs is a free function
// and touches no member of this widget.
TabReportCenterTitle::TabReportCenterTitle(TabReportLogic *logic, QWidget *parent)
    : ISlidingSegmentControl<int>(reportTabs(logic), parent)
{
    setObjectName(QStringLiteral("TabReportCenterTitle"));
}

// The factories run long after this returns, so each lambda keeps its own copy of the ports.
void TabReportPage::registerPages(ReportPorts ports)
{
    IBuildPage::registerPage(QStringLiteral("/tab_report"),
                             [ports](const SendArguments &) { return new TabReportPage(TabReportLogic::obtain(ports)); });
    IBuildPage::registerPage(QStringLiteral("/sale_analysis"), [ports](const SendArguments &a) { return new SaleAnalysisPage(ports, a); });
    IBuildPage::registerPage(QStringLiteral("/hd_stock_statistics_list"), [ports](const SendArguments &a) {
        // The route's argument reaches the page only through the logic, so the logic is registered
        // before the page is built. The page then finds it in DI and does not count itself as its
        // owner.
        if (!DI::isRegistered<StockStatisticListLogic>())
            DI::put(new StockStatisticListLogic(ports, a));
        return new HDStockStatisticListPage(ports);
    });
    // Both factories go through obtain(), so the title control acts on the same logic as the tab's
    // page.
    TabControllers::add(MenuMark::report, {[ports]() -> BaseController * { return TabReportLogic::obtain(ports); },
                                           [ports](QWidget *parent) -> QWidget * {
                                               // Fewer than two reports: nothing to switch, the menu's own title, plain.
                                               TabReportLogic *logic = TabReportLogic::obtain(ports);
                                               return logic->tabs().size() < 2 ? nullptr : new TabReportCenterTitle(logic, parent);
                                           }});
}
