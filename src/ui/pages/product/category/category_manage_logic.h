#pragma once
// The category manager: the goods category tree from the cloud, searched and chosen from, and in
// its management mode added to, renamed, deleted from and reordered. The sheet and the phone page
// both show it; the tree's top-level nodes hang under an invisible root of id 0.
#include "router/router_arguments.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/component/treeview/tree_controller.h"
#include "ui/pages/shared/i_category.h"

#include <functional>
#include <memory>
#include <optional>

// Where a dropped category goes relative to the row it was dropped on.
enum class CategoryDropPlace { above, inside, below };

// The chosen category, as the manager closes with it.
class CategoryManagePop : public IParams {
public:
    explicit CategoryManagePop(ICategoryPtr category = nullptr) : category(std::move(category)) {}
    ICategoryPtr category;
    Json toJson() const override { return Json{{"category", category ? category->toJson() : Json::object()}}; }
    QString typeName() const override { return QStringLiteral("CategoryManagePop"); }
};

// The payload of "/category_manage".
class MobileCategoryManageSend : public IParams {
public:
    ICategoryPtr currentCategory;
    bool canChoose = true;
    bool isShowManage = true;
    bool showAllCategory = true;
    Json toJson() const override
    {
        return Json{{"currentCategory", currentCategory ? currentCategory->toJson() : Json()},
                    {"canChoose", canChoose},
                    {"isShowManage", isShowManage},
                    {"showAllCategory", showAllCategory}};
    }
    QString typeName() const override { return QStringLiteral("MobileCategoryManageSend"); }
};

class CategoryManageLogic : public BaseController {
    Q_OBJECT
public:
    using Tree = TreeController<ICategory *>;
    using Completion = std::function<void(bool ok)>;

    explicit CategoryManageLogic(QObject *parent = nullptr);
    ~CategoryManageLogic() override;

    Rx<QList<ICategoryPtr>> categories;
    Rx<bool> isEditing{false};
    std::unique_ptr<Tree> treeController;
    ICategoryPtr root;
    ICategoryPtr allCategory;
    std::function<void(const ICategoryPtr &)> chooseCallback;
    std::optional<QString> searchText;
    Rx<bool> isLoaded{false};
    Rx<bool> isRequesting{false};
    Rx<bool> showAllCategory{true};

    void viewWillAppear() override;

    void reloadCategory();
    void _initTreeViewData(bool expandAll);
    void toCreateCategory(const QString &name, int64_t parentId, Completion completion);
    void toModifyCategory(ICategory *category, const QString &name, Completion completion);
    void toDeleteCategory(ICategory *category);
    void back(const ICategoryPtr &category);

    // The search bar: a change reloads 300 ms after the last one, a submit at once.
    void searchChanged(const QString &text);
    void searchSubmitted(const QString &text);

    // "管理" and "完成".
    void startEditing();
    void finishEditing();

    // Where a drop puts the dragged category, and the ids of the new parent's children in their
    // new order (the all-categories row left out). parent is nullptr when the drop is refused.
    struct DropPlan {
        ICategory *parent = nullptr;
        int position = 0;
        QList<int64_t> order;
    };
    DropPlan planDrop(ICategory *dragged, ICategory *target, CategoryDropPlace place) const;
    // Sends the new order; on success the tree takes it, on failure it stays as it was.
    void sortCategory(ICategory *dragged, ICategory *target, CategoryDropPlace place);

    // The shared node behind a tree node (nullptr for the root or a node outside the tree).
    ICategoryPtr sharedOf(const ICategory *node) const;
    // The nodes the tree lists at the top: the root's children, the all-categories row included
    // (while managing the tree gives it no height: it can be neither edited nor dragged).
    QList<ICategory *> visibleRoots() const;
    // The name that marks the all-categories row.
    static QString allCategoryName();

private:
    void applyRoots();
};
