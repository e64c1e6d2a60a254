#pragma once
// The dark vertical menu on the left of the logged-in frame: logo, one text tab per menu item
// (the settings item aside), and the settings button at the bottom. It follows the frame's own
// selection changes through the shared MainstayTabBarController without calling back.
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/mainstay/common_tab_logic.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QVariantAnimation;
class QVBoxLayout;

// A small square or round picture: a network address or an asset name, with a placeholder
// avatar while it loads or when it is missing.
struct CircleAvatarCellArgs {
    QColor background = Qt::white;
    double size = 32;
    QString image;
    std::optional<QColor> borderColor; // absent: the main colour
    double borderWidth = 1;
    bool svg = false;
    bool circle = true;
    std::function<void()> onTap;
};

class CircleAvatarCell : public QWidget {
    Q_OBJECT
public:
    explicit CircleAvatarCell(CircleAvatarCellArgs args, QWidget *parent = nullptr);
    const CircleAvatarCellArgs &args() const { return _args; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    CircleAvatarCellArgs _args;
    QWidget *_image = nullptr;
};

// The middle list: the tabs drawn with the indicator and the elastic highlight. A tap on another
// tab is only reported: the frame decides whether to switch and moves the highlight itself.
class MainstayTabColumn : public IVerticalTabBar<IMenu> {
public:
    MainstayTabColumn(const QList<IMenu> &menus, std::function<void(const IMenu &)> onTap, double width,
                      double cellHeight, double indicatorWidth, QWidget *parent);
    void paintTab(QPainter &p, int index, const QRectF &rect, bool selected) const override;
    void animateSelected();
    double indicatorScale() const { return _scale; }
    QVariantAnimation *indicatorSpring() const { return _animation; }
    const QList<IMenu> &menus() const { return _menus; }
    double indicatorWidth() const { return _indicatorWidth; }

protected:
    void tappedOther(int index) override;

private:
    // Taps are reported only once the column is built (the base selects a tab while it builds).
    MainstayTabColumn(const QList<IMenu> &menus, std::function<void(const IMenu &)> onTap, double width,
                      double cellHeight, double indicatorWidth, QWidget *parent, std::shared_ptr<bool> armed);
    QList<IMenu> _menus;
    double _indicatorWidth = 4;
    QVariantAnimation *_animation = nullptr;
    double _scale = 0;
};

struct HDMainstayTabBarArgs {
    int selectedIndex = 0;
    double width = 100;
    double cellHeight = 60;
    double indicatorWidth = 4;
    QList<IMenu> menus;
    std::function<void(const IMenu &)> onTap;
    MainstayTabBarController *controller = nullptr;
    QPointer<QObject> controllerOwner; // the controller lives as long as this object
    // The logo tap (the frame hides the menu on the cashier when the setting says so).
    std::function<void()> onLogoTap;
};

class HDMainstayTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr double kWindowToolBar = 32;

    explicit HDMainstayTabBar(HDMainstayTabBarArgs args, QWidget *parent = nullptr);
    ~HDMainstayTabBar() override;
    // The frame built the bar again with new values (a new menu or a new index).
    void didUpdate(HDMainstayTabBarArgs args);

    int selectedIndex() const { return _selected; }
    const QList<IMenu> &curTabMenus() const { return _curTabMenus; }
    MainstayTabColumn *column() const { return _column; }
    QWidget *settingButton() const { return _setting; }
    QWidget *logo() const { return _logo; }
    // Selecting index (the highlight moves; nothing is reported).
    void _onTapIndexTabMenu(int index);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void installSelector();
    MainstayTabColumn *makeColumn(const QList<IMenu> &rows);

    HDMainstayTabBarArgs _args;
    QVBoxLayout *_layout = nullptr;
    QList<IMenu> _curTabMenus;
    int _selected = 0;
    MainstayTabColumn *_column = nullptr;
    QWidget *_setting = nullptr;
    QWidget *_logo = nullptr;
};
