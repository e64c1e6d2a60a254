#pragma once
// The goods tab's sub-tabs ("商品", "盘点", "进退货", each by its right), the one shown, and the
// pass of the frame's viewDidAppear to the shown sub-tab's controller (chosen by its mark).
#include "ui/base/base_controller.h"
#include "ui/mainstay/i_menu.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"

#include <QList>
#include <QStringList>
#include <functional>

class QWidget;

class TabProductLogic : public BaseController {
    Q_OBJECT
public:
    // The stocktake and purchase sub-tabs are the bills' own screens, made with these ports.
    explicit TabProductLogic(StockBillPorts stockBills, QObject *parent = nullptr);
    const StockBillPorts &stockBills() const { return _stockBills; }

    QList<IMenu> menuList;
    IMenu currentMenu;
    std::function<void(int index)> tabChangeCallback;
    int tabIndex = 0;

    void initConstant() override;
    QList<IMenu> tabMenus();
    QStringList tabs();
    // One page per permitted sub-tab (a fresh tabMenus()), in the tab's order. Each page, and with
    // it its controller, is made when first shown. The pages are the tab's views, so this is
    // defined beside them (hd_tab_product_page.cpp).
    QList<QWidget *> pages();
    IMenu findTabMenu(int index) const;
    void sendTabBarOnTap(int index);
    void viewDidAppear() override;
    void sendBuryPoint();

    // The shared controller, registered at its first use with the bills' ports.
    static TabProductLogic *obtain(const StockBillPorts &stockBills);

private:
    StockBillPorts _stockBills;
};
