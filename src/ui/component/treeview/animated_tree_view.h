#pragma once
// The animated tree: a scroll view that builds only the rows near the visible area, one row per
// visible entry, and slides the rows below a node open or closed (by default 300 ms, linear, a
// size transition, at most 50 rows drawn inside the animating row). Rows are the caller's widgets
// at the heights they ask for; a row's state (its animation) follows its node.
#include "ui/component/treeview/tree_controller.h"

#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QTimer>
#include <functional>
#include <any>
#include <unordered_map>

class QVariantAnimation;
class TreeDraggableBase;
class TreeDragTargetBase;

// An entry as the view keeps it: the node by the tree's key for it (the same key for nodes the
// node type's equality calls the same).
struct FlatTreeEntry {
    quintptr key = 0;
    int index = 0;
    int level = 0;
    bool isExpanded = false;
    bool hasChildren = false;
};

// The animation of one row: its value runs linearly in time from 0 (collapsed) to 1 (expanded);
// value() is that value through the tree's curve.
class TreeRowAnimation : public QObject {
    Q_OBJECT
public:
    TreeRowAnimation(double start, QObject *parent = nullptr);
    double controllerValue() const { return _value; }
    double value() const { return _curve.valueForProgress(_value); }
    bool isRunning() const;
    void setCurve(const QEasingCurve &curve) { _curve = curve; }
    // Forward to 1 (from 0 when at 1) or backward to 0 (from 1 when at 0), otherwise from where it is.
    void run(bool expand, int duration);

signals:
    void valueChanged(double value);
    // A run reached its end; a run stopped by a newer one does not count.
    void completed();

private:
    QVariantAnimation *_anim;
    QEasingCurve _curve{QEasingCurve::Linear};
    double _value;
};

// Wraps the content of an animating subtree in what the animation drives.
using TreeTransitionBuilder = std::function<QWidget *(QWidget *content, TreeRowAnimation *animation)>;

// A vertical size transition: the content grows from no height to its full height as the
// animation goes from 0 to 1.
QWidget *defaultTreeTransitionBuilder(QWidget *content, TreeRowAnimation *animation);

class TreeSizeTransition : public QWidget {
    Q_OBJECT
public:
    TreeSizeTransition(QWidget *content, TreeRowAnimation *animation, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    int contentHeight(int width) const;
    QPointer<QWidget> _content;
    QPointer<TreeRowAnimation> _animation;
};

struct AnimatedTreeSettings {
    TreeTransitionBuilder transitionBuilder = defaultTreeTransitionBuilder;
    int duration = 300; // ms
    QEasingCurve curve{QEasingCurve::Linear};
    int maxAnimatingRows = 50;
    QMargins padding; // the view's inner inset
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
    // New settings reach the rows from their next run on; the rows are built again.
    void setSettings(AnimatedTreeSettings settings);
    // The built rows are made again by the row builder (what they show has changed), the flat
    // list as it is.
    void rebuildRows();

    // Drag sessions of the rows.
    void beginDrag(TreeDraggableBase *source, const std::any &node, QPoint globalPos);
    void dragMove(QPoint globalPos);
    void dragEnd(QPoint globalPos);
    // The dragged row's wrapper is going away: the drag ends as a drop outside every row.
    void dragSourceGone(TreeDraggableBase *source);
    // A press on a row ended without a drag.
    void rowReleased();
    bool isDragging() const { return _drag.active; }
    const std::any &draggedNode() const { return _drag.node; }
    quintptr draggedKey() const { return _drag.key; }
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
    // The key of a node as the drag carries it, 0 for a node the tree has not shown.
    virtual quintptr keyOfNode(const std::any &node) const = 0;
    // Keys of nodes the tree no longer holds are forgotten.
    virtual void retainKeys(const QSet<quintptr> &keys) = 0;

    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void _updateFlatTree();

private:
    struct RowState;
    void _rebuild();
    void layoutRows();
    void layoutRowsNow();
    void layoutPass(bool rebuild);
    void remakeRow(RowState *row);
    void remakeSubtree(RowState *row);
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
    // The height each row had when it was last laid out; rows never built count as the mean.
    QHash<quintptr, int> _heights;
    int _contentHeight = 0;
    bool _rebuildQueued = false;
    bool _rebuildPending = false;
    bool _relayoutQueued = false;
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
    QTimer *_autoScroll = nullptr;
};

// Makes the tree (its controller and its drag sessions) reachable from the widgets inside it.
struct TreeViewScope {
    // The nearest tree holding w; asking outside a tree is a program fault (nullptr after it).
    static AnimatedTreeViewBase *of(const QWidget *w);
    // The nearest tree holding w, or nullptr.
    static AnimatedTreeViewBase *maybeOf(const QWidget *w);
};

template <typename T>
class AnimatedTreeView : public AnimatedTreeViewBase {
public:
    using RowBuilder = std::function<QWidget *(const TreeEntry<T> &)>;

    AnimatedTreeView(TreeController<T> *controller, RowBuilder rowBuilder, AnimatedTreeSettings settings = {},
                     QWidget *parent = nullptr)
        : AnimatedTreeViewBase(std::move(settings), parent), _tree(controller), _rowBuilder(std::move(rowBuilder))
    {
        attach(controller);
    }

    TreeController<T> *controller() const { return _tree; }
    // Another controller: leave the old one, listen to the new one, flatten.
    void setController(TreeController<T> *controller)
    {
        _tree = controller;
        attach(controller);
    }
    // The key of a node the tree shows (or shows inside an animating row), 0 otherwise.
    quintptr keyOf(const T &node) const
    {
        const auto it = _ids.find(node);
        return it == _ids.end() ? 0 : it->second;
    }
    QWidget *rowWidgetOf(const T &node) const { return rowWidget(keyOf(node)); }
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
        auto [it, fresh] = _ids.try_emplace(e.node, 0);
        if (fresh) {
            it->second = ++_serial;
            _nodes.insert(it->second, e.node);
        }
        return {it->second, e.index, e.level, e.isExpanded, e.hasChildren};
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
    quintptr keyOfNode(const std::any &node) const override
    {
        const T *n = std::any_cast<T>(&node);
        return n ? keyOf(*n) : 0;
    }
    void retainKeys(const QSet<quintptr> &keys) override
    {
        for (auto it = _ids.begin(); it != _ids.end();) {
            if (keys.contains(it->second)) {
                ++it;
                continue;
            }
            _nodes.remove(it->second);
            it = _ids.erase(it);
        }
    }

private:
    TreeController<T> *_tree;
    RowBuilder _rowBuilder;
    // Node to key by the node type's own equality (its hash only sorts them into buckets).
    mutable std::unordered_map<T, quintptr> _ids;
    mutable QHash<quintptr, T> _nodes;
    mutable quintptr _serial = 0;
};

// Indents a row by its depth: min(level, 5) x 20 on the start side, added to the guide's extra inset.
struct IndentGuide {
    double indent = 20;
    int maxLevel = 5;
    QMargins padding; // the extra inset
    double startOf(int level) const { return level <= 0 ? 0 : qMin(level, maxLevel) * indent; }
    // The row's inset for a level in a text direction; a root row is shown as it is.
    QMargins insetOf(int level, Qt::LayoutDirection direction) const;
    bool operator==(const IndentGuide &) const = default;
};
size_t qHash(const IndentGuide &guide, size_t seed = 0);

class TreeIndentation : public QWidget {
    Q_OBJECT
public:
    TreeIndentation(QWidget *child, int level, IndentGuide guide = {}, QWidget *parent = nullptr);
    // The inset on the start side.
    int inset() const { return isRightToLeft() ? _margins.right() : _margins.left(); }
    QMargins margins() const { return _margins; }

protected:
    void changeEvent(QEvent *e) override;

private:
    void place();
    int _level;
    IndentGuide _guide;
    QMargins _margins;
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

    TreeDraggableBase(std::any node, QWidget *child, std::function<QWidget *()> feedback,
                      std::function<QWidget *()> childWhenDragging, QWidget *parent = nullptr);
    ~TreeDraggableBase() override;

    bool isDragging() const { return _isDragging; }
    // Pressed for the long press, or dragging.
    bool holdsPointer() const { return _isDragging || _press.isActive(); }
    const std::any &node() const { return _node; }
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
    QPointer<QWidget> _child;
    QPointer<QWidget> _shown;
    std::function<QWidget *()> _feedback;
    std::function<QWidget *()> _childWhenDragging;
    QTimer _press;
    QPoint _lastGlobal;
    bool _isDragging = false;
    // The tree of the press and the drag: a removed row has left it by the time it is deleted.
    QPointer<AnimatedTreeViewBase> _tree;
};

class TreeDragTargetBase : public QWidget {
    Q_OBJECT
public:
    explicit TreeDragTargetBase(QWidget *parent = nullptr);
    ~TreeDragTargetBase() override;

    bool hasDetails() const { return _details.has_value(); }

    // Calls of the tree's drag session.
    void _onWillAccept(const std::any &node);
    void _onMove(const std::any &node, QPoint globalPos);
    void _onLeave(const std::any &node);
    // True when the drop was taken here.
    bool _onAccept(const std::any &node);

protected:
    struct Hover {
        std::any node; // the dragged node
        QPointF offset;
        QRectF rect;
    };
    // The row's own node, and the node type's equality of two dragged nodes.
    virtual bool isOwnNode(const std::any &node) const = 0;
    virtual bool sameNodes(const std::any &a, const std::any &b) const = 0;
    virtual void rebuildRow() = 0;
    virtual void willAccept(const std::any &) {}
    virtual void accepted(const std::any &) {}
    virtual void dropped(const Hover &) {}
    virtual void left(const std::any &) {}
    virtual void moved(QPoint) {}
    const std::optional<Hover> &details() const { return _details; }
    void showRow(QWidget *row);
    void showEvent(QShowEvent *e) override;

private:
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
        : TreeDraggableBase(std::any(node), child, std::move(feedback), std::move(childWhenDragging), parent)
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
        : TreeDragTargetBase(parent), _args(std::move(args))
    {
        rebuildRow();
    }
    const T &node() const { return _args.node; }
    std::optional<TreeDragAndDropDetails<T>> currentDetails() const
    {
        if (!details())
            return std::nullopt;
        return TreeDragAndDropDetails<T>{std::any_cast<T>(details()->node), _args.node, details()->offset,
                                         details()->rect};
    }

protected:
    bool isOwnNode(const std::any &n) const override
    {
        const T *p = std::any_cast<T>(&n);
        return p && *p == _args.node;
    }
    bool sameNodes(const std::any &a, const std::any &b) const override
    {
        const T *pa = std::any_cast<T>(&a);
        const T *pb = std::any_cast<T>(&b);
        return pa && pb && *pa == *pb;
    }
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
