#pragma once
// The settings tab of the desktop frame: the hub's menu on the left, the chosen area's view on
// the right.
#include "ui/view/base/base_page.h"
#include "ui/mainstay/i_menu.h"
#include "ui/pages/setting/home_mine/home_setting_logic.h"
#include "ui/pages/setting/online_acct/online_acct_logic.h"
#include "ui/pages/setting/staff/staff_manage_logic.h"

#include <QPointer>

class HomeSettingLogic;
class IVerticalTabBarView;

// What the hub's staff and online-account panes make their controllers with, and what the hub
// tells the features above it.
struct SettingHubPorts {
    StaffManagePorts staff;
    OnlineAcctPorts onlineAccts;
    std::function<void()> onlineAcctsOpened;
};

class HDHomeSettingPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDHomeSettingPage(SettingHubPorts ports, QWidget *parent = nullptr);

    HomeSettingLogic *logic() const { return _logic; }
    IVerticalTabBarView *tabBar() const { return _bar; }
    // The view of the area with this mark, nullptr when the menu does not offer it.
    QWidget *pane(MenuMark mark) const;

protected:

private:
    void rebuild();

    SettingHubPorts _ports;
    QPointer<HomeSettingLogic> _logic;
    IVerticalTabBarView *_bar = nullptr;
    QList<MenuMark> _marks;
    QList<QWidget *> _panes;
};

// Registers the hub, the phone setting pages, the print settings and "/about", and hands the frame the hub's
// controller for the settings tab. onlineAcctsOpened: the hub's online-account entry was tapped.
void registerSettingPages(std::function<void()> onlineAcctsOpened);
