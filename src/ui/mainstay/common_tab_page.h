#pragma once
// The page of "/common_tab": the vertical tab menu on the left, and to its right the top bar over
// the page of the current tab. All state lives in CommonTabLogic.
#include "ui/view/base/base_page.h"
#include "ui/mainstay/common_tab_logic.h"

#include <QPointer>

class QStackedWidget;
class Route;
class QHBoxLayout;
class HDMainstayTabBar;
class ICommonText;

// The top bar's parts, each rebuilt from the controller's state.

// The left part: while the tab menu is hidden, the button that brings it back; else nothing.
class TabMenuShowHideButton : public QWidget {
    Q_OBJECT
public:
    TabMenuShowHideButton(bool hidden, std::function<void()> onTap, QWidget *parent = nullptr);
    QWidget *button() const { return _button; }

private:
    QWidget *_button = nullptr;
};

// The middle: the sub-tabs the item's area gives, or the item's remark (else its title) as the title.
class TabMenuCenterTitle : public QWidget {
    Q_OBJECT
public:
    explicit TabMenuCenterTitle(const IMenu &menu, QWidget *parent = nullptr);
    // The plain title; nullptr while sub-tabs stand here.
    ICommonText *title() const { return _title; }

private:
    ICommonText *_title = nullptr;
};

class TabMenuTailing : public QWidget {
    Q_OBJECT
public:
    TabMenuTailing(CommonTabLogic *logic, std::function<void(MenuMark)> onMark, QWidget *parent = nullptr);
    void rebuild();
    void reloadInteractGroupEntry();
    QWidget *interactEntry() const { return _interact; }
    QWidget *userArea() const { return _user; }

private:
    QPointer<CommonTabLogic> _logic;
    std::function<void(MenuMark)> _onMark;
    QHBoxLayout *_row = nullptr;
    QWidget *_interact = nullptr;
    QWidget *_user = nullptr;
};

class CommonTabPage : public BaseStateful {
    Q_OBJECT
public:
    explicit CommonTabPage(CommonTabLogic *logic, QWidget *parent = nullptr);
    ~CommonTabPage() override;

    CommonTabLogic *logic() const { return _logic; }
    HDMainstayTabBar *tabBar() const { return _tabBar; }
    QStackedWidget *pageView() const { return _pages; }
    TabMenuTailing *tailing() const { return _tailing; }
    TabMenuCenterTitle *centerTitle() const { return _center; }
    TabMenuShowHideButton *showHideButton() const { return _showHide; }

    void _onTapCommonTab(const IMenu &item);
    void onTailingMark(MenuMark mark);

    // Registers the page and the frame's placeholders of tabs whose areas come later; ports: what
    // the frame is handed of other areas (its own steps are added here).
    static void registerPages(CommonTabPorts ports);

private:
    void initConstant();
    void _popChooseIndustryView();
    void rebuildTabBar();
    void rebuildPages();
    void rebuildCenter();
    void rebuildShowHide();

    QPointer<CommonTabLogic> _logic;
    QHBoxLayout *_row = nullptr;
    QWidget *_work = nullptr;
    QHBoxLayout *_barRow = nullptr;
    HDMainstayTabBar *_tabBar = nullptr;
    QStackedWidget *_pages = nullptr;
    TabMenuShowHideButton *_showHide = nullptr;
    TabMenuCenterTitle *_center = nullptr;
    TabMenuTailing *_tailing = nullptr;
    QStringList _pageKeys;
};

// The account pop-up of the top bar: the user row, "切换商户", and "交接班" or "退出登录".
class HDMainstayPopupView : public QWidget {
    Q_OBJECT
public:
    // The operator and the shift hand-over dialog come from the frame's controller in the container.
    explicit HDMainstayPopupView(QWidget *parent = nullptr);
    // onClosed: called once the pop-up is gone, whichever way it was closed.
    static Route *show(std::function<void()> onClosed = {});
    // Shift hand-over is offered: the shop's setting is on and the user holds the shift right.
    static bool _enableChangeShifts();
    QWidget *card() const { return _card; }
    QWidget *userRow() const { return _userRow; }
    QWidget *switchButton() const { return _switch; }
    QWidget *lastButton() const { return _last; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    QWidget *_card = nullptr;
    QWidget *_userRow = nullptr;
    QWidget *_switch = nullptr;
    QWidget *_last = nullptr;
};
