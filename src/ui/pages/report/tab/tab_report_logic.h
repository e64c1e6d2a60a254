#pragma once
// The report tab: which reports this user may see (sub-tabs in a fixed order), which one is shown,
// and the hand-over of each showing to that report's controller (which reloads when marked).
#include "ui/base/base_controller.h"
#include "ui/mainstay/i_menu.h"
#include "ui/pages/report/common/report_ports.h"

#include <QList>

class QWidget;
#include <functional>

class TabReportLogic : public BaseController {
    Q_OBJECT
public:
    explicit TabReportLogic(ReportPorts ports) : _ports(std::move(ports)) {}

    QList<IMenu> menus;
    IMenu currentMenu;
    std::function<void(int index)> onTabChanged;
    int currentIndex = 0;

    // The permitted sub-tabs, rebuilt (rights read afresh) at every call.
    QList<IMenu> tabMenus();
    void initConstant() override;
    int findIndexMenu() const;
    IMenu findTabMenu(int index) const;
    void sendTabBarOnTap(int index);
    QStringList tabs();
    // One page per permitted report (a fresh tabMenus()), in the tab's order. The pages are the
    // report views', so this is defined beside them (tab_report_page.cpp).
    QList<QWidget *> pages();
    void viewDidAppear() override;
    void sendBuryPoint() const;
    // The frame's title-bar tap: another sub-tab is shown and told; the shown one does nothing.
    void titleBarTap(int index);

    // The controller of a report mark, got or registered (nullptr for other marks).
    BaseController *reportController(MenuMark mark);
    // The registered one, or one made with the reports' ports.
    static TabReportLogic *obtain(const ReportPorts &ports);
    // What the reports' registration was handed; each report controller is made with it.
    const ReportPorts &ports() const { return _ports; }

private:
    ReportPorts _ports;
};
