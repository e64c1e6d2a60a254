#pragma once
#include "ui/component/i_widgets/i_box_decoration.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLayout;
class QVariantAnimation;

struct BoxBorder {
    QColor color;
    double width = 1;
};

struct ConstrainedBoxArgs {
    std::optional<Qt::Alignment> alignment;
    QColor backgroundColor = Qt::white;
    std::optional<BoxBorder> border;
    QList<IBoxShadow> boxShadow;
    ICorner corner = ICorner::all;
    QMargins margin = QMargins(8, 0, 8, 0);
    std::optional<int> maxHeight, maxWidth;
    int minHeight = 0, minWidth = 0;
    QMargins padding;
    double radius = 8;
};

// A rounded box around a child, the child clipped to the same corners.
class IRoundedBox : public QWidget {
    Q_OBJECT
public:
    IRoundedBox(QWidget *child, const ConstrainedBoxArgs &args, QWidget *parent = nullptr);
    const ConstrainedBoxArgs &args() const { return _args; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    ConstrainedBoxArgs _args;
    QPointer<QWidget> _child;
};

class ILayout {
public:
    static IRoundedBox *constrainedBoxBorderRadius(QWidget *child, const ConstrainedBoxArgs &args = {},
                                                   QWidget *parent = nullptr);
};

struct ISafeAreaArgs {
    QMargins padding;
    std::optional<QColor> backgroundColor;
    bool hasShadow = true;
};

// The bottom container: padded away from the system's bottom and side insets, with a shadow upwards.
class ISafeArea : public QWidget {
    Q_OBJECT
public:
    ISafeArea(QWidget *child, const ISafeAreaArgs &args = {}, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    ISafeAreaArgs _args;
};

// A header with a fold arrow over a content that folds away.
class IShrinkWidget : public QWidget {
    Q_OBJECT
public:
    IShrinkWidget(QWidget *header, QWidget *content, bool expanded, QWidget *parent = nullptr);
    bool isExpanded() const { return _expanded; }
    double arrowTurn() const { return _turn; } // 0 folded, 0.5 expanded
    void toggle();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void driveArrow();

    QWidget *_arrow;
    QWidget *_row;
    QPointer<QWidget> _content;
    bool _expanded;
    double _turn = 0.5; // starts at the expanded angle
    QVariantAnimation *_anim;
};
