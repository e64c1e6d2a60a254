#pragma once
// The animated tree: a scroll view that builds only the rows near the visible area, one row per
// visible entry, and slides the rows below a node open or closed (300 ms, linear, at most 50 rows
// drawn inside the animating row). Rows are the caller's widgets; a row's state (its animation)
// follows its node, keyed by the node.
#include "ui/component/treeview/tree_controller.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QTimer>
#include <functional>
#include <any>
#include <type_traits>

class QVariantAnimation;
class TreeDraggableBase;
class TreeDragTargetBase;

template <typename T>
quintptr treeNodeKey(const T &node)
{
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<quintptr>(node);
    else
        return quintptr(std::hash<T>{}(node));
}

// An entry as the view keeps it: the node by its key.
struct FlatTreeEntry {
    quintptr key = 0;
    int index = 0;
    int level = 0;
    bool isExpanded = false;
    bool hasChildren = false;
};

struct AnimatedTreeSettings {
    int duration = 300;     // ms, linear
    int maxAnimatingRows = 50;
    int rowExtent = 48;     // height of every row
    // The height of one row where it is not rowExtent (a placeholder row may take none); rows
    // inside an animating subtree keep rowExtent.
    std::function<int(quintptr key)> rowExtentOf;
    QMargins padding;
};

class AnimatedTreeViewBase : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit AnimatedTreeViewBase(AnimatedTreeSettings settings, QWidget *parent = nullptr);
    ~AnimatedTreeViewBase() override;

    TreeControllerBase *controllerBase() const { return _controller; }
    const QList<FlatTreeEntry> &flatList() const { return _flat; }
    const QSet<quintptr> &animatingSet() const { return _animating; }
    // The built row of a node, or nullptr.
    QWidget *rowWidget(quintptr key) const;
    // The animation value of a node's row (0 collapsed, 1 expanded), -1 without a row.
    double rowAnimationValue(quintptr key) const;
    int builtRowCount() const { return int(_rows.size()); }
    int contentHeight() const { return _contentHeight; }
    // Rows drawn inside the animating row of key.
    int subtreeRowCount(quintptr key) const;
    const AnimatedTreeSettings &settings() const { return _settings; }

    // The nearest tree holding w, or nullptr (TreeViewScope::maybeOf).
    static AnimatedTreeViewBase *of(const QWidget *w);

    // Drag sessions of the rows (Part of drag and drop).
    void beginDrag(TreeDraggableBase *source, const std::any &node, quintptr key, QPoint globalPos);
    void dragMove(QPoint globalPos);
    void dragEnd(QPoint globalPos);
    // The dragged row's wrapper is going away: the drag ends as a drop outside every row.
    void dragSourceGone(TreeDraggableBase *source);
    bool isDragging() const { return _drag.active; }
    const std::any &draggedNode() const { return _drag.node; }
    quintptr draggedKey() const { return _drag.key; }
    void registerTarget(TreeDragTargetBase *t) { _targets.insert(t); }
    void unregisterTarget(TreeDragTargetBase *t);
    QWidget *dragFeedback() const { return _drag.feedback; }
    bool isAutoScrolling() const;

protected:
    void attach(TreeControllerBase *controller);
    // The traversal of the template: every visible entry, descending as descend says.
    virtual void traverse(const std::function<void(const FlatTreeEntry &)> &visit,
                          const std::function<bool(const FlatTreeEntry &)> &descend) const = 0;
    // The entries of a node's subtree (default descend), at most max.
    virtual QList<FlatTreeEntry> subtree(const FlatTreeEntry &entry, int max) const = 0;
    virtual QWidget *buildRow(const FlatTreeEntry &entry) = 0;
    virtual void collapseKey(quintptr key) = 0;

    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;

    void _updateFlatTree();

private:
    struct RowState;
    void _rebuild();
    void layoutRows();
    void layoutRowsNow();
    void _onAnimationComplete(quintptr key);
    void runAnimation(RowState *row, bool expand);
    void autoScrollTick();
    void hitTest();
    void endDrag();
    void cancelDrag(const QWidget *source);

    AnimatedTreeSettings _settings;
    QPointer<TreeControllerBase> _controller;
    QList<FlatTreeEntry> _flat;
    QHash<quintptr, bool> _expansionStates;
    QSet<quintptr> _animating;
    QHash<quintptr, RowState *> _rows;
    int _contentHeight = 0;
    bool _rebuildQueued = false;
    bool _laying = false;

    struct Drag {
        bool active = false;
        std::any node;
        quintptr key = 0;
        QPointer<TreeDraggableBase> source;
        QPointer<QWidget> feedback;
        QPoint global;
        QPointer<TreeDragTargetBase> hovered;
    } _drag;
    QSet<TreeDragTargetBase *> _targets;
    QTimer *_autoScroll = nullptr;
};

template <typename T>
class AnimatedTreeView : public AnimatedTreeViewBase {
public:
    using RowBuilder = std::function<QWidget *(const TreeEntry<T> &)>;

    AnimatedTreeView(TreeController<T> *controller, RowBuilder rowBuilder, AnimatedTreeSettings settings = {},
                     QWidget *parent = nullptr)
        : AnimatedTreeViewBase(settings, parent), _tree(controller), _rowBuilder(std::move(rowBuilder))
    {
        attach(controller);
    }

    TreeController<T> *controller() const { return _tree; }
    // Another controller: leave the old one, listen to the new one, flatten.
    void setController(TreeController<T> *controller)
    {
        _tree = controller;
        _nodes.clear();
        attach(controller);
    }
    std::optional<T> nodeOf(quintptr key) const
    {
        const auto it = _nodes.constFind(key);
        return it == _nodes.constEnd() ? std::nullopt : std::optional<T>(*it);
    }
    TreeEntry<T> entryOf(const FlatTreeEntry &e) const
    {
        return {_nodes.value(e.key), e.index, e.level, e.isExpanded, e.hasChildren};
    }

protected:
    FlatTreeEntry flatOf(const TreeEntry<T> &e) const
    {
        const quintptr key = treeNodeKey(e.node);
        _nodes.insert(key, e.node);
        return {key, e.index, e.level, e.isExpanded, e.hasChildren};
    }
    void traverse(const std::function<void(const FlatTreeEntry &)> &visit,
                  const std::function<bool(const FlatTreeEntry &)> &descend) const override
    {
        if (!_tree)
            return;
        _tree->depthFirstTraversal([&](const TreeEntry<T> &e) { visit(flatOf(e)); },
                                   [&](const TreeEntry<T> &e) { return descend(flatOf(e)); });
    }
    QList<FlatTreeEntry> subtree(const FlatTreeEntry &entry, int max) const override
    {
        QList<FlatTreeEntry> out;
        if (!_tree)
            return out;
        _tree->depthFirstTraversal(
            [&](const TreeEntry<T> &e) {
                if (out.size() < max)
                    out.append(flatOf(e));
            },
            TreeController<T>::defaultDescendCondition, entryOf(entry));
        return out;
    }
    QWidget *buildRow(const FlatTreeEntry &entry) override { return _rowBuilder(entryOf(entry)); }
    void collapseKey(quintptr key) override
    {
        if (_tree && _nodes.contains(key))
            _tree->collapse(_nodes.value(key));
    }

private:
    TreeController<T> *_tree;
    RowBuilder _rowBuilder;
    mutable QHash<quintptr, T> _nodes;
};

// Indents a row by its depth: min(level, 5) x 20 on the start side, plus the guide's extra inset.
struct IndentGuide {
    double indent = 20;
    int maxLevel = 5;
    QMargins padding;
    double startOf(int level) const { return level <= 0 ? 0 : qMin(level, maxLevel) * indent + padding.left(); }
    bool operator==(const IndentGuide &) const = default;
};
size_t qHash(const IndentGuide &guide, size_t seed = 0);

class TreeIndentation : public QWidget {
    Q_OBJECT
public:
    TreeIndentation(QWidget *child, int level, IndentGuide guide = {}, QWidget *parent = nullptr);
    int inset() const { return _inset; }

private:
    int _inset = 0;
};

// The expand/collapse button of a row: 30 wide; the placeholder for a node without children.
// What a fold button shows, from its caller; the button owns them.
struct FoldButtonParts {
    QWidget *placeholder = nullptr; // a node without children
    QWidget *openIcon = nullptr;
    QWidget *closedIcon = nullptr;
};

// A box 30 wide holding a tappable area with tap feedback; a tap calls onPressed.
class FoldButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 30;

    FoldButton(std::optional<bool> isOpen, FoldButtonParts parts, std::function<void()> onPressed,
               QWidget *parent = nullptr);
    std::optional<bool> isOpen() const { return _open; }
    QString iconKey() const;
    // The part shown now (the placeholder, the open or the closed icon).
    QWidget *shownPart() const { return _shown; }
    bool isPressed() const { return _pressed; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    std::optional<bool> _open;
    std::function<void()> _onPressed;
    QWidget *_shown = nullptr;
    bool _pressed = false;
};

// Drag and drop of tree rows: a long press (300 ms) picks a row up, the rows under the pointer
// are told where over them it is, and a drop hands the details to the target row's callback.
// The tree runs the drag session, so the rows and the tree are one piece.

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
    // The tree is going first: nothing to tell it at the end.
    void forgetTree() { _tree = nullptr; }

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
    // The tree of the drag: a removed row has left it by the time it is deleted.
    QPointer<AnimatedTreeViewBase> _tree;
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
