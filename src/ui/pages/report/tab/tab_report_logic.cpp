/*
 * Works out which reports the user may see, remembers the chosen one and passes each showing on to
 * that report's controller. tabMenus() refills menus from the rights, and the two find methods
 * read that stored list, so it must have run before them. A tap goes from titleBarTap through
 * sendTabBarOnTap to the onTabChanged callback, which the page sets and which updates currentMenu;
 * after that viewDidAppear picks the controller by currentMenu.
 */
#include "ui/pages/report/tab/tab_report_logic.h"

#include "common/utils/mine_log_util.h"
#include "ui/base/di.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/report/financial_analysis/financial_analysis_logic.h"
#include "ui/pages/report/product_analysis/product_analysis_logic.h"
#include "ui/pages/report/sale_analysis/sale_analysis_logic.h"
#include "ui/pages/report/stock_analysis/stock_home/stock_analysis_logic.h"
#include "ui/pages/shared/auth_checks.h"

namespace {

// The title is kept untranslated; iTr is applied later, when the segments are made.
IMenu reportMenu(const char *title, MenuMark mark)
{
    IMenu m;
    m.title = QString::fromUtf8(title);
    m.mark = mark;
    return m;
}

// A report's controller, made with the reports' ports the first time.
template <typename T>
T *obtainReport(const ReportPorts &ports)
{
    // Once a controller of this type is registered, it is returned as it is and the ports passed
    // in are not used.
    if (DI::isRegistered<T>())
        return DI::find<T>();
    return DI::put(new T(ports));
}

} // namespace

QList<IMenu> TabReportLogic::tabMenus()
{
    // Emptied first because initConstant, tabs() and pages() all call this on the same list;
    // otherwise each call would add the menus again.
    menus.clear();
    if (AuthReport::saleAnalyseSee())
        menus << reportMenu("销售", MenuMark::rptSale);
    if (AuthReport::productAnalyseSee())
        menus << reportMenu("商品", MenuMark::rptProduct);
    if (AuthReport::invAnalyseSee())
        menus << reportMenu("库存", MenuMark::rptInv);
    if (AuthReport::acctAnalyseSee())
        menus << reportMenu("账户", MenuMark::rptAcct);
    return menus;
}

void TabReportLogic::initConstant()
{
    MineLogUtil::log(QStringLiteral("HDTabReportLogic HDTabReportLogic"));
    const QList<IMenu> list = tabMenus();
    // With no permitted report currentMenu is left as it was, and list.first() below is not called
    // on an empty list.
    if (list.isEmpty())
        return;
    IMenu keep = list.first();
    // The choice is kept by mark, not by position, since positions shift with the rights. If the
    // stock report was chosen and only sales and goods remain, the sales report is taken.
    for (const IMenu &m : list)
        if (m.mark == currentMenu.mark) {
            keep = m;
            break;
        }
    currentMenu = keep;
}

// 0 also means "not found" or "no menus", so a caller must not index menus with it unchecked.
int TabReportLogic::findIndexMenu() const
{
    for (int i = 0; i < menus.size(); ++i)
        if (menus[i].mark == currentMenu.mark)
            return i;
    return 0;
}

IMenu TabReportLogic::findTabMenu(int index) const
{
    if (menus.isEmpty())
        return IMenu();
    // An index outside the list falls back to the first menu: with two menus, index 5 gives
    // menus[0].
    if (index >= 0 && index < menus.size())
        return menus[index];
    return menus.first();
}

void TabReportLogic::sendTabBarOnTap(int index)
{
    // Only the index is stored here. currentMenu is left to the callback, so with no callback set
    // it does not change.
    currentIndex = index;
    if (onTabChanged)
        onTabChanged(index);
}

QStringList TabReportLogic::tabs()
{
    QStringList out;
    for (const IMenu &m : tabMenus())
        out << m.title;
    return out;
}

// Asking for a report's controller also creates and registers it if needed, even when its page has
// not been built.
BaseController *TabReportLogic::reportController(MenuMark mark)
{
    switch (mark) {
    case MenuMark::rptSale: return obtainReport<SaleAnalysisLogic>(_ports);
    case MenuMark::rptProduct: return obtainReport<ProductAnalysisLogic>(_ports);
    case MenuMark::rptInv: return obtainReport<StockAnalysisLogic>(_ports);
    case MenuMark::rptAcct: return obtainReport<FinancialAnalysisLogic>(_ports);
    default: return nullptr;
    }
}

TabReportLogic *TabReportLogic::obtain(const ReportPorts &ports)
{
    if (DI::isRegistered<TabReportLogic>())
        return DI::find<TabReportLogic>();
    return DI::put(new TabReportLogic(ports));
}

void TabReportLogic::viewDidAppear()
{
    // Null for a mark that is not one of the four reports; then there is nobody to tell.
    if (BaseController *report = reportController(currentMenu.mark))
        report->viewDidAppearAfterReady();
}

void TabReportLogic::sendBuryPoint() const
{
    GrowingIOEvent event = GrowingIOEvent::none;
    switch (currentMenu.mark) {
    case MenuMark::rptSale: event = GrowingIOEvent::saleAnalysisView; break;
    case MenuMark::rptProduct: event = GrowingIOEvent::itemAnalysisView; break;
    case MenuMark::rptInv: event = GrowingIOEvent::invAnalysisView; break;
    case MenuMark::rptAcct: event = GrowingIOEvent::acctAnalysisView; break;
    default: break;
    }
    GrowingIOCenter::sendBuryPoint(event);
}

void TabReportLogic::titleBarTap(int index)
{
    if (index == currentIndex)
        return;
    // Must come before viewDidAeppear, which reads currentMenu: in the other order the report
    // being left would be told that it appeared.
    sendTabBarOnTap(index);
    viewDidAppear();
}
