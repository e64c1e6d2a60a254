#pragma once
// A menu that floats under (or over) its anchor control, in the overlay of the nearest navigator,
// shifted sideways to stay in that overlay. The page drives it through an IPopupMenuController.
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>

class IPopupMenu;
class Route;

enum class PreferredPosition { top, bottom };

// Owned by the page that places the menu.
class IPopupMenuController {
public:
    void bindState(IPopupMenu *state);
    // Hides a shown menu, else shows it (the callback hears true only when it really opens).
    void showMenu();
    void hideMenu();
    bool isShowing() const;
    IPopupMenu *state() const { return _state; }

    std::function<void(bool shown)> stateCallback;

private:
    QPointer<IPopupMenu> _state;
};

enum class MenuLayoutId { content, arrow, downArrow };
enum class MenuPosition { bottomLeft, bottomCenter, bottomRight, topLeft, topCenter, topRight };

// Places the menu content in its box beside the anchor.
class MenuLayoutDelegate {
public:
    QSizeF anchorSize;
    QPointF anchorOffset; // in the box's coordinates
    double verticalMargin = 0;
    PreferredPosition position = PreferredPosition::bottom;

    struct Placed {
        MenuPosition position;
        QRectF rect;
    };
    // The content's rectangle in a box of that size for content of that natural size.
    Placed layout(const QSizeF &box, const QSizeF &content) const;
};

struct IPopupMenuArgs {
    QWidget *child = nullptr; // the anchor, taken over
    double offsetDx = 0;
    double offsetDy = 0;
    std::function<QWidget *()> menuBuilder; // called each time the menu opens
    PreferredPosition preferredPosition = PreferredPosition::bottom;
    IPopupMenuController *controller = nullptr;
};

class IPopupMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kReshowGuardMs = 300;

    explicit IPopupMenu(IPopupMenuArgs args, QWidget *parent = nullptr);
    ~IPopupMenu() override;

    void _showMenu();
    void _hideMenu();
    bool isShowing() const { return _showing; }
    bool canShow() const { return _canShow; }
    // The shown menu (its content inside), nullptr while hidden.
    QWidget *menuWidget() const { return _entry; }
    // The overlay the menu is put in: the nearest navigator, else the window.
    QWidget *overlay() const;

    // Where the last laid-out menu content lies, in its layout box.
    static QRectF _menuRect;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *) override;

private:
    void outsideTap();
    void guardRoute();
    // After the first frame: the anchor's box (this control) and the nearest overlay's box.
    void measureBoxes();

    IPopupMenuArgs _args;
    // The boxes themselves, not a copy of where they were: a menu opens beside its anchor as it
    // stands then (a list scrolled, a pane resized).
    QPointer<QWidget> _anchorBox;
    QPointer<QWidget> _overlayBox;
    bool _measureAsked = false;
    QPointer<QWidget> _entry;
    QPointer<Route> _route;
    bool _canShow = true;
    bool _showing = false;
};
