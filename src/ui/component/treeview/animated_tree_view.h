#pragma once
// The animated tree: a scroll view that builds only the rows near the visible area, one row per
// visible entry, and slides the rows below a node open or closed (300 ms, linear, at most 50 rows
// drawn inside the animating row). Rows are the caller's widgets; a row's state (its animation)
// follows its node, keyed by the node.
#include "ui/component/treeview/tree_controller.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <functional>
#include <any>
#include <type_traits>

class QVariantAnimation;
class QTimer;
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
class FoldButton : public QWidget {
    Q_OBJECT
public:
    FoldButton(std::optional<bool> isOpen, std::function<void()> onPressed, QWidget *parent = nullptr);
    std::optional<bool> isOpen() const { return _open; }
    QString iconKey() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    std::optional<bool> _open;
    std::function<void()> _onPressed;
};
