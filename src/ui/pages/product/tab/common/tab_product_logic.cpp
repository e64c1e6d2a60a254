/*
 * Lists the goods tab's sub-tabs by the user's rights, remembers the one shown and passes
 * appearance on to its controller. tabMenus() rebuilds menuList on each call; initConstant() then
 * fits currentMenu to the new list, and viewDidAppear() and sendBuryPoint() go by the mark of
 * currentMenu, not by tabIndex. Controllers come from DI and are registered when first needed, so
 * later calls meet the same ones.
 */
#include "ui/pages/product/tab/common/tab_product_logic.h"

#include "common/utils/mine_log_util.h"
#include "ui/base/di.h"
#include "ui/pages/bill/pdd/common/pdd_logic.h"
#include "ui/pages/bill/pur/common/pur_logic.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/product/tab/common/product_list_logic.h"
#include "ui/pages/shared/auth_checks.h"

namespace {

IMenu tabProductMenu(const char *title, MenuMark mark)
{
    IMenu m;
    m.title = QString::fromUtf8(title);
    m.mark = mark;
    return m;
}

// The purchase and stocktake lists are the bills' own controllers, made with their ports.
template <typename T>
T *tabStockBillController(const StockBillPorts &ports)
{
    // A controller found here keeps the ports it was made with; the ports passed in count only
    // when a new one is made.
    if (T *found = DI::find<T>())
        return found;
    return DI::put(new T(ports));
}

} // namespace

TabProductLogic::TabProductLogic(StockBillPorts stockBills, QObject *parent) : BaseController(parent), _stockBills(std::move(stockBills)) {}

TabProductLogic *TabProductLogic::obtain(const StockBillPorts &stockBills)
{
    if (auto *found = DI::find<TabProductLogic>())
        return found;
    return DI::put(new TabProductLogic(stockBills));
}

void TabProductLogic::initConstant()
{
    MineLogUtil::log(QStringLiteral("TabProductLogic initConstant"));
    tabMenus();
    if (menuList.isEmpty())
        return;
    // Matched by mark, not position, so the shown sub-tab is kept when a changed right shifts the
    // list. Without a match the first permitted one takes over.
    for (const IMenu &m : menuList)
        if (m.mark == currentMenu.mark) {
            currentMenu = m;
            return;
        }
    currentMenu = menuList.first();
}

QList<IMenu> TabProductLogic::tabMenus()
{
    // Emptied first because initConstant() and tabs() both come here; otherwise each call would
    // add the entries again.
    menuList.clear();
    if (AuthProduct::see())
        menuList << tabProductMenu("商品", MenuMark::proProduct);
    if (AuthPdd::see())
        menuList << tabProductMenu("盘点", MenuMark::proPdd);
    if (AuthPur::see())
        menuList << tabProductMenu("进退货", MenuMark::proPur);
    return menuList;
}

QStringList TabProductLogic::tabs()
{
    QStringList titles;
    for (const IMenu &m : tabMenus())
        titles << m.title;
    return titles;
}

IMenu TabProductLogic::findTabMenu(int index) const
{
    if (menuList.isEmpty())
        return IMenu();
    // With two entries, index 2 or -1 gives the first one.
    if (index < 0 || index >= menuList.size())
        return menuList.first();
    return menuList.at(index);
}

void TabProductLogic::sendTabBarOnTap(int index)
{
    // Stored before the callback runs, so a callback that reads tabIndex sees the new value.
    tabIndex = index;
    if (tabChangeCallback)
        tabChangeCallback(index);
}

void TabProductLogic::viewDidAppear()
{
    MineLogUtil::log(QStringLiteral("TabProductLogic viewDidAppear: ") + enumName(currentMenu.mark));
    switch (currentMenu.mark) {
    case MenuMark::proProduct:
        ProductListLogic::obtain()->viewDidAppearAfterReady();
        break;
    case MenuMark::proPdd:
        tabStockBillController<PddLogic>(_stockBills)->viewDidAppearAfterReady();
        break;
    case MenuMark::proPur:
        tabStockBillController<PurLogic>(_stockBills)->viewDidAppearAfterReady();
        break;
    default: break;
    }
}

void TabProductLogic::sendBuryPoint()
{
    GrowingIOCenter::sendBuryPoint(currentMenu.mark == MenuMark::proProduct ? GrowingIOEvent::itemView : GrowingIOEvent::none);
}
