/*
 * Rows are never stored: each depthFirstTraversal works them out afresh from the roots,
 * childrenProvider and the expanded set, handing them to a callback in display order. A listener
 * of notified() is expected to walk the tree again. toggleExpansion, an effective collapse and a
 * changed setRoots emit that signal; setExpansionState does not, so several changes can be made
 * before one notifyListeners.
 */
#pragma once
// The model of the generic tree: roots, two navigation functions and the set of expanded nodes;
// it flattens the visible tree by a depth-first, pre-order traversal.
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

// The change notifier every tree view listens to.
class TreeControllerBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void notifyListeners() { emit notified(); }
    virtual void dispose() = 0;

signals:
    void notified();
};

template <typename T>
struct TreeEntry {
    T node;
    // Counts the nodes visited in one traversal, from 0, so it is valid only until the expansion
    // or the content changes.
    int index = 0;
    int level = 0;
    bool isExpanded = false;
    bool hasChildren = false;
};

// T must be hashable (std::hash) and comparable; category nodes are pointers (object identity).
template <typename T>
class TreeController : public TreeControllerBase {
public:
    using Roots = std::shared_ptr<const QList<T>>;
    using ChildrenProvider = std::function<QList<T>(const T &)>;
    using ParentProvider = std::function<std::optional<T>(const T &)>;
    using Visit = std::function<void(const TreeEntry<T> &)>;
    using Descend = std::function<bool(const TreeEntry<T> &)>;

    TreeController(Roots roots, ChildrenProvider childrenProvider, ParentProvider parentProvider)
        : _roots(roots ? roots : std::make_shared<const QList<T>>()), childrenProvider(std::move(childrenProvider)),
          parentProvider(std::move(parentProvider))
    {
    }

    const Roots &roots() const { return _roots; }
    // Notifies only for another sequence object, not for new content in the same one.
    void setRoots(Roots roots)
    {
        // The stored pointer is never null, so a null argument always passes this check, installs
        // an empty list and notifies.
        if (roots == _roots)
            return;
        _roots = roots ? roots : std::make_shared<const QList<T>>();
        notifyListeners();
    }

    bool getExpansionState(const T &node) const { return _expandedNodes && _expandedNodes->count(node); }
    // Silent: the caller notifies when its changes are done.
    void setExpansionState(const T &node, bool expanded)
    {
        if (!_expandedNodes)
            _expandedNodes.emplace();
        if (expanded)
            _expandedNodes->insert(node);
        else
            _expandedNodes->erase(node);
    }
    void toggleExpansion(const T &node)
    {
        setExpansionState(node, !getExpansionState(node));
        notifyListeners();
    }
    void collapse(const T &node)
    {
        // Also guarantees that the set exists before it is dereferenced below.
        if (!getExpansionState(node))
            return;
        _expandedNodes->erase(node);
        notifyListeners();
    }
    // A node counts as its own ancestor. The walk ends where parentProvider returns nullopt, so
    // the parent chain must not contain a cycle.
    bool checkNodeHasAncestor(const T &node, const T &candidate) const
    {
        std::optional<T> n = node;
        while (n) {
            if (*n == candidate)
                return true;
            n = parentProvider ? parentProvider(*n) : std::nullopt;
        }
        return false;
    }
    static bool defaultDescendCondition(const TreeEntry<T> &entry) { return entry.isExpanded; }

    void depthFirstTraversal(const Visit &callback, const Descend &descendCondition = defaultDescendCondition,
                             const std::optional<TreeEntry<T>> &rootEntry = std::nullopt) const
    {
        int counter = 0;
        const Descend descend = descendCondition ? descendCondition : Descend(defaultDescendCondition);
        std::function<void(const QList<T> &, int)> visit = [&](const QList<T> &nodes, int level) {
            for (const T &node : nodes) {
                // Fetched for collapsed nodes too, because hasChildren depends on it.
                const QList<T> children = childrenProvider(node);
                // With roots A and B, and A expanded over A1: A gets index 0 level 0, A1 index 1
                // level 1, B index 2 level 0.
                TreeEntry<T> entry{node, counter++, level, getExpansionState(node), !children.isEmpty()};
                callback(entry);
                if (descend(entry) && entry.hasChildren)
                    visit(children, level + 1);
            }
        };
        // The given entry itself is not reported, and the indices below it start again at 0.
        if (rootEntry)
            visit(childrenProvider(rootEntry->node), rootEntry->level + 1);
        else
            visit(*_roots, 0);
    }

    void dispose() override
    {
        _roots = std::make_shared<const QList<T>>();
        _expandedNodes.reset();
        disconnect(this, &TreeControllerBase::notified, nullptr, nullptr);
    }

private:
    Roots _roots;
    // Created by the first setExpansionState. setRoots leaves it alone, so nodes equal to earlier
    // ones stay expanded.
    std::optional<std::unordered_set<T>> _expandedNodes;

public:
    ChildrenProvider childrenProvider;
    ParentProvider parentProvider;
};
