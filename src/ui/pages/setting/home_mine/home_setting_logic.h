#pragma once
// The settings hub's menu: the areas the signed-in user's see rights offer, in a fixed order,
// and the entry chosen last. Returning to the settings tab rebuilds the menu only when the
// combined see status (all nine rights or not) has changed.
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/mainstay/i_menu.h"

#include <QList>
#include <functional>

class QWidget;
struct SettingHubPorts;

class HomeSettingLogic : public BaseController {
    Q_OBJECT
public:
    // onlineAcctsOpened is told each time the online-account entry is tapped (unset: nobody).
    explicit HomeSettingLogic(std::function<void()> onlineAcctsOpened);
    // The registered hub controller, made with the notice when none is.
    static HomeSettingLogic *obtain(const std::function<void()> &onlineAcctsOpened);

    QList<IMenu> menus;
    Rx<IMenu> curMenu;

    void initConstant() override;
    void viewWillAppear() override;
    void viewDidAppear() override;

    int findIndexMenu() const;
    // The entries the stored rights offer now, in menu order.
    static QList<IMenu> offeredMenus();
    static bool _allAuthStatus();
    void _reloadTabMenus();
    // True when the menu was rebuilt.
    bool _checkNeedReloadTabMenus();
    // A tap on a menu entry: it becomes current and the area's controller, when registered,
    // presents fresh data.
    void onTapMenu(const IMenu &menu);
    // One view per menu entry, in menu order, made with the hub's ports. The views belong to the
    // hub page, so this is defined beside it (hd_home_setting_page.cpp).
    QList<QWidget *> pages(const SettingHubPorts &ports) const;

signals:
    void menusChanged();

private:
    std::function<void()> _onlineAcctsOpened;
    bool _lastAllStatus = true;
};
