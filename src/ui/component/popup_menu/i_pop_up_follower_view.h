#pragma once
// Wraps a control; a tap on it shows a bubble (a short text or any content) under or over it, with
// an optional small arrow, in the nearest navigator's overlay. A tap anywhere closes the bubble.
#include "ui/component/i_widgets/i_box_decoration.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>


struct IPopUpFollowerViewArgs {
    QColor bgColor = QColor::fromRgba(0xFF4C4C4C);
    std::optional<QList<IBoxShadow>> boxShadow;
    // Built each time the bubble opens; when set it is shown instead of the text.
    std::function<QWidget *()> follower;
    std::optional<QString> followerText;
    bool isShowArrow = true;
    bool isShowTop = false;
    QPointF offset;
    std::optional<double> padding; // absent: 12
};

// The small triangle of a bubble: a 10 x 10 square clipped to (0,10) (5,5) (10,10), turned over when
// it points down.
class FollowerArrow : public QWidget {
    Q_OBJECT
public:
    FollowerArrow(QColor color, bool pointsDown, QWidget *parent = nullptr);
    bool pointsDown() const { return _down; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor _color;
    bool _down;
};

class IPopUpFollowerView : public QWidget {
    Q_OBJECT
public:
    explicit IPopUpFollowerView(QWidget *child, IPopUpFollowerViewArgs args = {}, QWidget *parent = nullptr);
    ~IPopUpFollowerView() override;

    // The bubble now shown (nullptr when none) and the layers this view has put in the overlay.
    QWidget *bubble() const { return _bubble; }
    int entryCount() const { return int(_entries.size()); }
    // The tap feedback: shown over the child while it is held.
    bool isShowingTapFeedback() const;
    void showBubble();
    void hideBubble();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *overlay() const;
    QWidget *buildBubble(QWidget *parent) const;
    void placeBubble();
    void followMoves(bool on);

    QPointer<QWidget> _child;
    IPopUpFollowerViewArgs _args;
    QList<QPointer<QWidget>> _entries;
    QPointer<QWidget> _bubble;
    QWidget *_pressShade = nullptr;
    QList<QPointer<QWidget>> _watched; // this view and its parents up to the overlay, while shown
    bool _pressed = false;
};
