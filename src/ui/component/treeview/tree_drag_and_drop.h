#pragma once
// Drag and drop of tree rows: a long press (300 ms) picks a row up, the rows under the pointer
// are told where over them it is, and a drop hands the details to the target row's callback.
#include "ui/component/treeview/animated_tree_view.h"

#include <QRectF>
#include <QTimer>

// Where a pointer height falls in a row: above (first 30 %), inside (next 30 %), below (last 40 %).
enum class TreeDropPosition { above, inside, below };

inline TreeDropPosition mapTreeDropPosition(double y, double height)
{
    if (y < 0.3 * height)
        return TreeDropPosition::above;
    if (y < 0.6 * height)
        return TreeDropPosition::inside;
    return TreeDropPosition::below;
}

template <typename T>
struct TreeDragAndDropDetails {
    T draggedNode;
    T targetNode;
    QPointF pointerOffset; // in the target row's coordinates
    QRectF targetRect;     // from (0, 0), the row's size

    template <typename F1, typename F2, typename F3>
    auto mapDropPosition(F1 whenAbove, F2 whenInside, F3 whenBelow) const
    {
        switch (mapTreeDropPosition(pointerOffset.y(), targetRect.height())) {
        case TreeDropPosition::above: return whenAbove();
        case TreeDropPosition::inside: return whenInside();
        default: return whenBelow();
        }
    }
};

class TreeDraggableBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 300;

    TreeDraggableBase(std::any node, quintptr key, QWidget *child, std::function<QWidget *()> feedback,
                      std::function<QWidget *()> childWhenDragging, QWidget *parent = nullptr);
    ~TreeDraggableBase() override;

    bool isDragging() const { return _isDragging; }
    quintptr key() const { return _key; }
    QWidget *makeFeedback() const { return _feedback ? _feedback() : nullptr; }
    // The tree's drag start and end.
    void setDragging(bool dragging);
    // Vibration on a drag start: the desktop has no vibrator, so this reports false.
    static bool hasVibrator() { return false; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void start();
    void show(QWidget *w);

    std::any _node;
    quintptr _key;
    QPointer<QWidget> _child;
    QPointer<QWidget> _shown;
    std::function<QWidget *()> _feedback;
    std::function<QWidget *()> _childWhenDragging;
    QTimer _press;
    QPoint _pressGlobal;
    QPoint _lastGlobal;
    bool _isDragging = false;
};

class TreeDragTargetBase : public QWidget {
    Q_OBJECT
public:
    TreeDragTargetBase(quintptr key, QWidget *parent = nullptr);
    ~TreeDragTargetBase() override;

    quintptr key() const { return _key; }
    bool hasDetails() const { return _details.has_value(); }
    quintptr detailsDraggedKey() const { return _details ? _details->dragged : 0; }

    // Calls of the tree's drag session.
    void _onWillAccept(const std::any &node);
    void _onMove(const std::any &node, quintptr draggedKey, QPoint globalPos);
    void _onLeave(const std::any &node, quintptr draggedKey);
    // True when the drop was taken here.
    bool _onAccept(const std::any &node, quintptr draggedKey);

protected:
    struct Hover {
        quintptr dragged = 0;
        std::any node;
        QPointF offset;
        QRectF rect;
    };
    virtual void rebuildRow() = 0;
    virtual void willAccept(const std::any &) {}
    virtual void accepted(const std::any &) {}
    virtual void dropped(const Hover &) {}
    virtual void left(const std::any &) {}
    virtual void moved(QPoint) {}
    const std::optional<Hover> &details() const { return _details; }
    void showRow(QWidget *row);

private:
    quintptr _key;
    std::optional<Hover> _details;
    QPointer<QWidget> _row;
};

// childWhenDragging stands in the row's place during the drag. A half-transparent look through
// QGraphicsOpacityEffect belongs on the widget that fills its background itself: on a parent of
// such a widget, Qt draws the filled child over black.
template <typename T>
class TreeDraggable : public TreeDraggableBase {
public:
    TreeDraggable(T node, QWidget *child, std::function<QWidget *()> feedback,
                  std::function<QWidget *()> childWhenDragging, QWidget *parent = nullptr)
        : TreeDraggableBase(std::any(node), treeNodeKey(node), child, std::move(feedback),
                            std::move(childWhenDragging), parent)
    {
    }
};

template <typename T>
struct TreeDragTargetArgs {
    T node;
    std::function<QWidget *(const std::optional<TreeDragAndDropDetails<T>> &)> builder;
    std::function<void(const TreeDragAndDropDetails<T> &)> onNodeAccepted;
    std::function<bool(const T &)> onWillAccept;
    std::function<void(const T &)> onAccept;
    std::function<void(const T &)> onLeave;
    std::function<void(QPoint)> onMove;
};

template <typename T>
class TreeDragTarget : public TreeDragTargetBase {
public:
    explicit TreeDragTarget(TreeDragTargetArgs<T> args, QWidget *parent = nullptr)
        : TreeDragTargetBase(treeNodeKey(args.node), parent), _args(std::move(args))
    {
        rebuildRow();
    }
    std::optional<TreeDragAndDropDetails<T>> currentDetails() const
    {
        if (!details())
            return std::nullopt;
        return TreeDragAndDropDetails<T>{std::any_cast<T>(details()->node), _args.node, details()->offset,
                                         details()->rect};
    }

protected:
    void rebuildRow() override { showRow(_args.builder ? _args.builder(currentDetails()) : nullptr); }
    void willAccept(const std::any &n) override
    {
        if (_args.onWillAccept)
            _args.onWillAccept(std::any_cast<T>(n)); // accepted whatever it answers
    }
    void accepted(const std::any &n) override
    {
        if (_args.onAccept)
            _args.onAccept(std::any_cast<T>(n));
    }
    void dropped(const Hover &h) override
    {
        if (_args.onNodeAccepted)
            _args.onNodeAccepted({std::any_cast<T>(h.node), _args.node, h.offset, h.rect});
    }
    void left(const std::any &n) override
    {
        if (_args.onLeave)
            _args.onLeave(std::any_cast<T>(n));
    }
    void moved(QPoint p) override
    {
        if (_args.onMove)
            _args.onMove(p);
    }

private:
    TreeDragTargetArgs<T> _args;
};
