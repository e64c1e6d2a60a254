#pragma once
// Light pop-up routes: one child over an optional dark mask, pushed on the navigator that holds the
// page. The mask can leave a strip at the top and left clear (drop-downs under a bar) or cut a
// rounded hole around one control (the guide's highlight). Popping the route closes the pop-up.
#include "ui/view/router/navigator_view.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QPainter;
class QVariantAnimation;

// Base of the views a pop-up route shows. The route calls dismiss when it closes (twice when
// closed by an outside tap or OrvanePopupRoute::pop); a child that owns a drop-down closes it there.
class OrvanePopupChild : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void dismiss() {}
    // The guide's control to highlight (showGuidePop); nullptr for every other child.
    virtual QWidget *highlightKey() const { return nullptr; }
};

// A rectangle in window coordinates with all corners rounded by radius.
struct IRoundedRect {
    QRectF rect;
    double radius = 0;
    bool operator==(const IRoundedRect &) const = default;
};

// Fills the painted size with the colour, except the hole.
class MaskingPainter {
public:
    MaskingPainter(IRoundedRect hole, QColor color) : _hole(hole), _color(color) {}
    void paint(QPainter &p, const QSizeF &size) const;
    // The never-repaint rule of the mask: a new painter does not ask for a repaint.
    bool shouldRepaint(const MaskingPainter &) const { return false; }

private:
    IRoundedRect _hole;
    QColor _color;
};

class OrvanePopupRoute;

// The route's page: the mask and, above it, the child, filling the navigator.
class PopRouteWidget : public QWidget {
    Q_OBJECT
public:
    PopRouteWidget(OrvanePopupRoute *route, QWidget *parent = nullptr);
    OrvanePopupChild *child() const { return _child; }
    // Runs the mask animation backward and tells the child.
    void dismiss();
    double maskOpacity() const { return _opacity; }
    // The state whose page holds w, or nullptr.
    static PopRouteWidget *of(const QWidget *w);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QRectF maskRect() const;
    void outsideTap();

    QPointer<OrvanePopupRoute> _route;
    QPointer<OrvanePopupChild> _child;
    bool _darkEnable;
    QList<IRoundedRect> _highlights;
    QPointF _offsetLT;
    QVariantAnimation *_anim;
    double _opacity = 0;
    bool _pressed = false;
};

class OrvanePopupRoute : public Route {
    Q_OBJECT
public:
    static constexpr int kTransitionMs = 300;
    static constexpr double kMaskOpacity = 0.4;

    // The route owns the child from now on.
    explicit OrvanePopupRoute(OrvanePopupChild *child, bool darkEnable = true, QList<IRoundedRect> highlights = {},
                              QPointF offsetLT = QPointF());

    OrvanePopupChild *child() const { return _child; }
    bool darkEnable() const { return _darkEnable; }
    const QList<IRoundedRect> &highlights() const { return _highlights; }
    QPointF offsetLT() const { return _offsetLT; }
    // Both always on: the route closes when it is popped and on a tap outside its child.
    bool cancelOnPop() const { return true; }
    bool cancelOnOutsideTap() const { return true; }
    PopRouteWidget *page() const { return qobject_cast<PopRouteWidget *>(widget()); }

    // Closes the pop-up whose page holds context: the page's dismiss, then a pop of its navigator.
    static void pop(QWidget *context);

private:
    QPointer<OrvanePopupChild> _child;
    bool _darkEnable;
    QList<IRoundedRect> _highlights;
    QPointF _offsetLT;
};

class OrvanePopup {
public:
    // Pushes a pop-up route with the child on the navigator that holds context. Gives the route, or
    // nullptr (logged, the child deleted) when context lies in no navigator.
    static OrvanePopupRoute *show(QWidget *context, OrvanePopupChild *child, bool darkEnable = true,
                                  QPointF offsetLT = QPointF());
    // Shows the guide over its highlighted control with a hole of that radius; nothing (and the
    // guide is deleted) when the guide has no control to highlight.
    static OrvanePopupRoute *showGuidePop(OrvanePopupChild *guide, double radius);
    // The control's box in window coordinates; empty for none.
    static QRectF getHighlightRectFromContext(const QWidget *context);
    static QList<IRoundedRect> _getHighlightRects(const QRectF &rect, double radius);
    // The navigator that holds w, or nullptr.
    static Navigator *navigatorOf(const QWidget *w);
    // A point of context's window in the coordinates of the navigator that holds context, where
    // show places a pop-up's offset (the point unchanged when context lies in no navigator).
    static QPointF fromWindow(const QWidget *context, QPointF windowPoint);
};
