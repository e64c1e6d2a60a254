#pragma once
// The page's own top bar (the system title bar is hidden): a window tool strip that moves the
// window and holds the minimise, maximise/restore and close buttons, and a navigation strip with
// a lead button, a centred title and tail buttons.
#include "common/enum/enum_names.h"
#include "common/utils/json_types.h"
#include "router/router_arguments.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <variant>

class QVariantAnimation;

enum class AppBarStyle { normal, normalStateOrWinSysToolNull, onlyWinSysToolBar, onlyNavBar };
ORVANE_ENUM_NAMES(AppBarStyle, "normal", "normalStateOrWinSysToolNull", "onlyWinSysToolBar", "onlyNavBar");

enum class LeadIconStyle { back, close, none };
ORVANE_ENUM_NAMES(LeadIconStyle, "back", "close", "none");

enum class BarItemType { lead, tail };
ORVANE_ENUM_NAMES(BarItemType, "lead", "tail");

// One tail button: a text or a control. An empty item (or a null control) is a programming error.
class NavBarItem {
public:
    using Item = std::variant<std::monostate, QString, QWidget *>;

    QString tag;
    Item item;
    std::optional<QColor> textColor;
    BarItemType type = BarItemType::tail;

    Json toJson() const;
};

// One of the three window buttons: painted icon, hover background that fades in over 50 ms.
class WinControlButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 44, kHeight = 32, kHoverMs = 50;

    WinControlButton(QString iconName, std::function<void()> onTap, QColor hoverBackground, QColor hoverIcon,
                     QWidget *parent = nullptr);

    bool isHovered() const { return _hovered; }
    QString iconName() const { return _icon; }
    QColor currentBackground() const;
    QColor currentIconColor() const;
    void tap();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QString _icon;
    std::function<void()> _onTap;
    QColor _hoverBg, _hoverIcon;
    bool _hovered = false;
    double _hoverLevel = 0;
    QVariantAnimation *_anim;
};

class WindowsControlButtons : public QWidget {
    Q_OBJECT
public:
    explicit WindowsControlButtons(std::function<void()> onClose, QWidget *parent = nullptr);
    WinControlButton *minimizeButton() const { return _min; }
    WinControlButton *maximizeButton() const { return _max; }
    WinControlButton *closeButton() const { return _close; }

private:
    WinControlButton *_min, *_max, *_close;
};

struct NavigationBarArgs {
    AppBarStyle appBarStyle = AppBarStyle::normal;
    std::optional<QColor> backgroundColor;
    std::optional<LeadIconStyle> leadIconStyle;
    std::optional<double> leadTailWidth;
    QWidget *leading = nullptr;
    std::optional<double> radius;
    std::function<void(const QString &tag)> tailCallback;
    bool tailDebounce = true;
    QList<NavBarItem> tails;
    QWidget *title = nullptr;
    QString titleText;
    ITransition transition = ITransition::push;
};

struct BarDecoration {
    QColor color;
    double radius = 8;
};

class IAppBar {
public:
    static constexpr double winSysToolBarHeight = 32;
    static constexpr double winNavBarHeight = 50;
    static constexpr double leadTailHeight = 44;
    static constexpr double leadTailPadding = 16;
    static constexpr double mobileNavBarHeight = 56;
    static double appBarHeight();
    static double mobileStateHeight() { return 0; } // no status bar on the desktop

    static QWidget *navigationBar(std::function<void(const QString &)> leadCallback, NavigationBarArgs args = {},
                                  QWidget *parent = nullptr);
    static QWidget *navigationBarFullCustom(const QColor &backgroundColor, QWidget *left, QWidget *right, QWidget *title,
                                            std::optional<BarDecoration> decoration = std::nullopt,
                                            QWidget *parent = nullptr);
    // The tap target of every lead and tail button.
    static QWidget *layoutLeadTailButton(BarItemType type, QWidget *child, std::function<void()> onTap,
                                         bool isFirstSide = false, std::optional<double> leadTailWidth = std::nullopt,
                                         QWidget *parent = nullptr);
    // The window tool strip of the styles that have one (nullptr for onlyNavBar).
    static QWidget *winSysToolBar(AppBarStyle style, QWidget *parent = nullptr);

    // The maximise toggle of the maximise button and of a double tap on the drag area.
    static void toggleMaximize();

    // Asks to leave the program. The confirmation is the alert functions' when they install one;
    // until then a small dialog on the main navigator.
    using ExitAlert = std::function<void(const QString &title, const QString &message, std::function<void()> confirmed)>;
    static void setExitAlert(ExitAlert alert);
    static void confirmExit();

    // Makes the page bases build their bar with this control.
    static void installPageBarBuilder();
};
