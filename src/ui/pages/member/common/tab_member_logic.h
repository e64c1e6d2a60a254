#pragma once
// The member tab's sub-tabs ("会员", "储值记录", each by its right), the one shown, and the pass of
// the frame's viewDidAppear to the shown sub-tab's controller (chosen by its mark).
#include "ui/base/base_controller.h"
#include "ui/mainstay/i_menu.h"
#include "ui/pages/member/common/member_ports.h"

#include <QList>
#include <QStringList>
#include <functional>

class QWidget;

class TabMemberLogic : public BaseController {
    Q_OBJECT
public:
    QList<IMenu> menus;
    IMenu currentMenu;
    std::function<void(int index)> onTabChanged;
    int tabIndex = 0;

    void initConstant() override;
    QList<IMenu> tabMenus();
    QStringList tabs();
    // One page per permitted sub-tab (a fresh tabMenus()), in the tab's order. The pages are the
    // member views', so this is defined beside them (hd_member_pages.cpp).
    QList<QWidget *> pages();
    void sendTabBarOnTap(int index);
    IMenu findTabMenu(int index) const;
    void sendBuryPoint();
    void viewDidAppear() override;

    // The shared controller, registered at its first use.
    static TabMemberLogic *obtain(const MemberPorts &ports);

    // The member sub-tab's list controller is made with these.
    explicit TabMemberLogic(MemberPorts ports, QObject *parent = nullptr);
    const MemberPorts &ports() const { return _ports; }

private:
    MemberPorts _ports;
};
