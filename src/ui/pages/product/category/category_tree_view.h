#pragma once
// The category tree inside the category manager: one 48-high row per visible category, fold
// buttons, the check mark of the current category, and in management mode the row actions and
// reordering by a long-press drag.
#include "ui/component/bar/model/filter_model.h"
#include "ui/component/treeview/animated_tree_view.h"
#include "ui/pages/product/category/category_manage_logic.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

using CategoryDropDetails = TreeDragAndDropDetails<ICategory *>;

struct CategoryTreeViewArgs {
    std::optional<int64_t> selectedId;
    bool isEditing = false;
    bool isChoosable = true;
    std::function<void(ICategory *)> onSelect;
    std::function<void(ICategory *parent, const QString &name)> onAddChild;
    std::function<void(ICategory *, const QString &name, CategoryManageLogic::Completion)> onEdit;
    std::function<void(ICategory *)> onDelete;
    std::function<void(const CategoryDropDetails &)> onNodeDrag;
};

// One row: drag handle, fold button, name, check mark and the management buttons.
class CategoryTreeRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    struct Look {
        bool editing = false;
        bool checked = false;
        bool dragCopy = false; // the floating copy: edit controls replaced by a gap
        std::optional<TreeDropPosition> mark;
    };
    CategoryTreeRow(const TreeEntry<ICategory *> &entry, Look look, QWidget *parent = nullptr);

    ICategory *category() const { return _node; }
    std::optional<TreeDropPosition> mark() const { return _look.mark; }
    QString shownName() const;
    QWidget *foldButton() const { return _fold; }
    QWidget *addChildButton() const { return _addChild; }
    QWidget *editButton() const { return _edit; }
    QWidget *deleteButton() const { return _delete; }
    QWidget *checkMark() const { return _check; }

    std::function<void()> onFold, onTap, onAddChild, onEdit, onDelete;

    static QString nameText(const ICategory &c);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    ICategory *_node;
    Look _look;
    QWidget *_fold = nullptr;
    QWidget *_addChild = nullptr;
    QWidget *_edit = nullptr;
    QWidget *_delete = nullptr;
    QWidget *_check = nullptr;
};

class CategoryTreeView : public QWidget {
    Q_OBJECT
public:
    CategoryTreeView(CategoryManageLogic *logic, CategoryTreeViewArgs args, QWidget *parent = nullptr);

    // New mode or selection: the rows are built again.
    void setArgs(CategoryTreeViewArgs args);
    void rebuildRows();

    AnimatedTreeView<ICategory *> *tree() const { return _tree; }
    CategoryTreeRow *rowOf(const ICategory *node) const;
    const QList<FilterChecker> &parentOptions() const { return _parentOptions; }

    // Dialogs of the row actions.
    void _showAddChild(ICategory *parent);
    void _showEdit(ICategory *node);

    void _onNodeAccepted(const CategoryDropDetails &details);

private:
    QWidget *buildRow(const TreeEntry<ICategory *> &entry);
    void fillParentOptions();

    QPointer<CategoryManageLogic> _logic;
    CategoryTreeViewArgs _args;
    AnimatedTreeView<ICategory *> *_tree = nullptr;
    QList<FilterChecker> _parentOptions;
};
