#pragma once
// The logged-in frame's controller: which tabs this user sees (from the stored rights), which is
// current, which controller hears viewDidAppear, and the loads of every opening and tab switch.
// The frame page and the vertical tab bar only render this state and call back into it.
#include "api_center/model/user/user.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/mainstay/i_menu.h"

#include <QList>
#include <QPointer>
#include <functional>

// Shared with the vertical tab bar: the frame moves the bar's selection without a tap.
struct MainstayTabBarController {
    std::function<void(int index)> onSelectIndex;
};

// What a tab of the frame is made of, by its area: the controller that hears viewDidAppear (got or
// created) and, optional, the centre of the title bar for a tab with sub-tabs (none: the title).
struct TabEntry {
    std::function<BaseController *()> controller;
    std::function<QWidget *(QWidget *parent)> titleCenter = {}; // optional
};

// The tabs by their menu mark. Each area fills its own marks once, as its pages are registered;
// a second fill of a mark is a wiring fault and keeps the first.
class TabControllers {
public:
    static void add(MenuMark mark, TabEntry entry);
    // nullptr while no area filled the mark.
    static BaseController *controller(MenuMark mark);
    static QWidget *titleCenter(MenuMark mark, QWidget *parent);
};

// What the frame's controller and page reach in areas built elsewhere, each required. The frame's
// registration (CommonTabPage::registerPages) is handed the cashier's leave question, the pop-up
// chain, the upgrade check and the usage event (main_app: framePorts), and adds its own key
// scopes, keyboard, login reminder and shift hand-over.
struct CommonTabPorts {
    // Asks before leaving the cashier; calls proceed when the user may leave.
    std::function<void(std::function<void()> proceed)> cashierLeavePage;
    std::function<void()> startPopupChain;
    std::function<void()> usageLogin;
    std::function<void()> loadUpgradeInfo;
    // The home's figures reload, when a home controller is registered (the home tab was tapped).
    std::function<void()> loadHomeSaleValue;
    std::function<void(MenuMark mark)> setKeyScope;
    std::function<void()> hideKeyboard;
    std::function<void()> hideWindowsKeyboard;
    // A login ending alert may show again.
    std::function<void()> resetLoginReminder;
    // The shift hand-over dialog (its own button ends the shift and logs out).
    std::function<void()> showChangeShifts;
};

class CommonTabLogic : public BaseController {
    Q_OBJECT
public:
    explicit CommonTabLogic(CommonTabPorts ports);

    MainstayTabBarController tabBarController;
    Rx<int> pageIndex{0};           // the page view's page (no swiping, jumps without animation)
    QList<bool> authStatus;         // the last snapshot of the see rights behind the menu
    Rx<QList<IMenu>> menus;
    Rx<IMenu> menu;
    Rx<bool> isTabMenuHidden{false};
    // The logged-in operator the top bar and the account pop-up show.
    Rx<Operator> curOperator;
    std::function<void(const IMenu &)> tabBarOutsideOnTap;

    void initConstant() override;
    void viewWillAppear() override;
    void viewDidAppear() override;

    void loadDataFromNetwork(bool once = false);
    void _reloadTabMenus();
    QList<bool> _allAuthStatus() const;
    static bool _productSee();
    static bool _reportSee();
    void _oftenCheckNeedReloadTabMenus();
    int findIndexMenu() const;
    void slideToTabMenuAndJumpToPage();
    // Route keys of the pages, one per item of menus, in order.
    QStringList pageRouteKeys() const;
    static QString routeKeyOf(MenuMark mark);
    void sendTabBarOutsideOnTap(const IMenu &item);
    void reloadInteractGroupEntry();

    // A tap on a tab of the bar (only another tab than the selected one): asks the cashier first.
    void onTabBarTap(const IMenu &item);
    // The switch itself.
    void _onTapCommonTab(const IMenu &item);
    // The switch asked from outside the tab bar (guides, other pages); no cashier question.
    void _onOutsideTap(const IMenu &item);

    // The shift hand-over dialog, as the frame's registration handed it.
    void showChangeShifts() const { _ports.showChangeShifts(); }

signals:
    void interactGroupEntryChanged();

private:
    // The user centre's controller, whose operator the top bar and the account pop-up show.
    void _linkUserInfo();
    QPointer<QObject> _userInfo;
    CommonTabPorts _ports;
};
