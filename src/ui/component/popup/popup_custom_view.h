#pragma once
// A white panel with any content, shown under a point in a pop-up route without a mask. A tap
// anywhere in the route (the panel included) runs the tap callback and closes the route.
#include "ui/component/button/touch_ripple.h"
#include "ui/component/popup/orvane_popup.h"

#include <functional>
#include <optional>

// The white rounded box both ready-made panels draw in.
class PopupPanelBox : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRadius = 4;
    static constexpr int kPaddingTB = 4;
    explicit PopupPanelBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

// The tap feedback over a whole route area, panel included; taps pass through it.
class RippleLayer : public QWidget {
public:
    explicit RippleLayer(QWidget *parent);
    TouchRipple &ripple() { return _ripple; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    TouchRipple _ripple{this};
};

// Where a panel's box goes in the route: top edge, and the left or right edge (right 8 when neither).
struct PopupPlacement {
    double top = 0;
    std::optional<double> left;
    std::optional<double> right;
    // The box's rectangle in an area of that size for a box of that natural size.
    QRect boxRect(const QSize &area, const QSize &natural) const;
};

class PopupCustomView : public OrvanePopupChild {
    Q_OBJECT
public:
    // top is the point's y − 10; the box's top edge lies 10 below it.
    PopupCustomView(double top, std::optional<double> left, std::optional<double> right, QWidget *content,
                    std::function<void()> onTap, QWidget *parent = nullptr);

    static OrvanePopupRoute *show(QWidget *content, QWidget *context, std::function<void()> onTap, QPointF point,
                                  std::optional<double> left = std::nullopt, std::optional<double> right = std::nullopt);

    PopupPanelBox *box() const { return _box; }
    RippleLayer *rippleLayer() const { return _ripple; }

protected:
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    PopupPlacement _place;
    PopupPanelBox *_box;
    RippleLayer *_ripple;
    std::function<void()> _onTap;
    bool _pressed = false;
};

// Closes the route that holds w through the router, on the navigator the route is in.
void closePopupRouteOf(QWidget *w);
