/*
 * Loads the goods categories, holds them under an undisplayed root node and passes that node's
 * children to the tree controller as raw pointers. A reload replaces the nodes and carries over
 * top-level expansion by name. Each edit ends differently: creating hands the new category back
 * and pops the page, renaming changes the node in place, deleting reloads, and a drag moves the
 * node once the server has accepted it. Request callbacks hold the logic through a QPointer, since
 * a reply can arrive after the page is gone.
 */
#include "ui/pages/product/category/category_manage_logic.h"

#include "api_center/api/category_api.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"

#include <QPointer>

namespace {

const QString categoryAllName = QStringLiteral("全部类别");

// The pointers do not own their nodes; they last only as long as the shared pointers in the
// parent's children do.
QList<ICategory *> categoryRawChildren(const ICategory *node)
{
    QList<ICategory *> out;
    if (!node)
        return out;
    out.reserve(node->children.size());
    for (const ICategoryPtr &c : node->children)
        out << c.get();
    return out;
}

Json categoryResultValue(const Json &result, const char *key)
{
    return result.is_object() && result.contains(key) ? result[key] : Json();
}

} // namespace

CategoryManageLogic::CategoryManageLogic(QObject *parent)
    : BaseController(parent), root(ICategory::create(0, QStringLiteral("root"))),
      allCategory(ICategory::create(0, categoryAllName, 1))
{
}

CategoryManageLogic::~CategoryManageLogic()
{
    if (treeController)
        treeController->dispose();
}

void CategoryManageLogic::viewWillAppear() { reloadCategory(); }


void CategoryManageLogic::reloadCategory()
{
    // A failed load leaves the earlier categories and tree in place and still marks the page as
    // loaded.
    QPointer<CategoryManageLogic> self(this);
    CategoryApi::queryProductType(
        this,
        [self](BackCode, const QString &, const Json &result) {
            if (!self)
                return;
            FrameworkHooks::callDismissLoading();
            self->isLoaded = true;
            MineLogUtil::log(result);
            QList<ICategoryPtr> list;
            for (const Json &row : Check::checkListValue(categoryResultValue(result, "types")))
                list << ICategory::fromJson(row);
            // The same all-categories node is put in front after each load, while the other nodes
            // are made anew from the reply.
            if (self->showAllCategory())
                list.prepend(self->allCategory);
            self->categories = list;
            // Clearing the search box leaves an empty string in the optional, so having a value
            // does not yet mean a search is on. categories must be set before this call, which
            // reads it.
            self->_initTreeViewData(self->searchText.has_value() && !self->searchText->isEmpty());
            emit self->rebuild();
        },
        [self](BackCode, const QString &msg) {
            if (!self)
                return;
            self->isLoaded = true;
            FrameworkHooks::callDismissLoading();
            FrameworkHooks::callShowToast(msg);
        },
        searchText);
}

QString CategoryManageLogic::allCategoryName() { return categoryAllName; }

QList<ICategory *> CategoryManageLogic::visibleRoots() const
{
    // Every top-level node, the all-categories row too: while managing the tree draws it empty.
    QList<ICategory *> out;
    for (const ICategoryPtr &c : root->children)
        out << c.get();
    return out;
}

// Before the first load there is no controller and this does nothing; the first _initTreeViewData
// passes the roots to the constructor instead.
void CategoryManageLogic::applyRoots()
{
    if (treeController)
        treeController->setRoots(std::make_shared<const QList<ICategory *>>(visibleRoots()));
}

void CategoryManageLogic::_initTreeViewData(bool expandAll)
{
    if (!treeController) {
        root->children.clear();
        for (const ICategoryPtr &c : categories())
            root->insertChild(int(root->children.size()), c);
        treeController = std::make_unique<Tree>(
            std::make_shared<const QList<ICategory *>>(visibleRoots()), [](ICategory *const &n) { return categoryRawChildren(n); },
            [this](ICategory *const &n) -> std::optional<ICategory *> {
                // The root is not part of the displayed tree, so its children must report no
                // parent.
                if (!n->parent || n->parent == root.get())
                    return std::nullopt;
                return n->parent;
            });
        return;
    }
    // Old nodes go away: their expansion is read by name first, then forgotten, so a new node
    // that happens to reuse an old address does not come up expanded.
    QHash<QString, bool> wasExpanded;
    std::function<void(ICategory *)> forget = [&](ICategory *n) {
        treeController->setExpansionState(n, false);
        for (const ICategoryPtr &c : n->children)
            forget(c.get());
    };
    for (const ICategoryPtr &old : root->children) {
        // Only top-level expansion is remembered, and of several nodes with one name the first
        // decides. It has to be read before forget clears it.
        if (!wasExpanded.contains(old->name))
            wasExpanded.insert(old->name, treeController->getExpansionState(old.get()));
        forget(old.get());
    }
    QList<ICategoryPtr> fresh;
    for (const ICategoryPtr &c : categories()) {
        // The child list is replaced as a whole below, so the parent link is set by hand; sharedOf
        // and planDrop depend on it.
        c->parent = root.get();
        fresh << c;
    }
    // This can release the last hold on the old nodes, so forget must have walked them by now.
    root->children = fresh;
    // During a search each top-level node opens. Otherwise a name that was open before opens
    // again, and a new name starts collapsed.
    for (const ICategoryPtr &c : fresh)
        treeController->setExpansionState(c.get(), expandAll || wasExpanded.value(c->name, false));
    // The controller's previous root list still points at the replaced nodes, so it must get the
    // new list before listeners are told to redraw.
    applyRoots();
    treeController->notifyListeners();
}

void CategoryManageLogic::toCreateCategory(const QString &name, int64_t parentId, Completion completion)
{
    // A refused call returns silently, without running completion.
    if (name.isEmpty() || isRequesting())
        return;
    isRequesting = true;
    QPointer<CategoryManageLogic> self(this);
    CategoryApi::createProductType(
        this, name, parentId,
        [self, completion](BackCode, const QString &msg) {
            if (completion)
                completion(false);
            FrameworkHooks::callShowToast(msg);
            if (self)
                self->isRequesting = false;
        },
        [self, name, completion](BackCode, const QString &, const Json &result) {
            if (!self)
                return;
            // The node is built from the returned id and the name sent; it is not inserted into
            // this tree but handed to back.
            const ICategoryPtr made = ICategory::create(Check::checkIntValue(categoryResultValue(result, "id")), name, 0);
            FrameworkHooks::callShowToast(iTr(QStringLiteral("创建成功")));
            if (completion)
                completion(true);
            // The flag is released before back pops the page.
            self->isRequesting = false;
            MineLogUtil::log(made->toJson());
            self->back(made);
            ChooseProductHelper::refreshAllLogicsCategory();
        });
}

void CategoryManageLogic::toModifyCategory(ICategory *category, const QString &name, Completion completion)
{
    if (!category)
        return;
    if (category->id <= 0) {
        FrameworkHooks::callShowToast(iTr(QStringLiteral("分类id不存在")));
        return;
    }
    if (isRequesting())
        return;
    isRequesting = true;
    // Holding a shared pointer keeps the node alive if a reload replaces the tree before the
    // reply. It is null for a node without a parent, hence the test in the reply.
    const ICategoryPtr keep = sharedOf(category);
    QPointer<CategoryManageLogic> self(this);
    // A rename's parent_id is the category's own id; the cloud renames it where it stands.
    CategoryApi::updateProductType(
        this, category->id, name, category->id,
        [self](BackCode, const QString &msg) {
            FrameworkHooks::callShowToast(msg);
            if (self)
                self->isRequesting = false;
        },
        [self, keep, name, completion](BackCode, const QString &, const Json &) {
            if (!self)
                return;
            if (keep)
                keep->name = name;
            emit self->rebuild();
            // completion runs on success only; a failure shows its message and releases the flag.
            if (completion)
                completion(true);
            self->isRequesting = false;
        });
}

void CategoryManageLogic::toDeleteCategory(ICategory *category)
{
    if (!category)
        return;
    if (category->id <= 0) {
        FrameworkHooks::callShowToast(iTr(QStringLiteral("分类id不存在")));
        return;
    }
    QPointer<CategoryManageLogic> self(this);
    CategoryApi::deleteProductType(
        this, category->id, [](BackCode, const QString &msg) { FrameworkHooks::callShowToast(msg); },
        [self](BackCode, const QString &, const Json &) {
            // The node is not removed locally; the reload, with the current search text, brings
            // the tree up to date.
            if (self)
                self->reloadCategory();
        });
}

void CategoryManageLogic::back(const ICategoryPtr &category)
{
    if (!category)
        return;
    MineLogUtil::log(category->toJson());
    PopArguments args = PopArguments::make(std::make_shared<CategoryManagePop>(category));
    // The category leaves by two ways: the callback, if set, runs first, then the route's pop
    // result carries it.
    if (chooseCallback)
        chooseCallback(category);
    IRouter::pop(args);
}

void CategoryManageLogic::searchChanged(const QString &text)
{
    // The text is stored at once and only the reload waits, so the delayed request uses the latest
    // input.
    searchText = text.trimmed();
    QPointer<CategoryManageLogic> self(this);
    IDebounce::debounceValueChange([self] {
        // The delayed call can come after the page was closed or destroyed, so both are checked.
        if (self && !self->isClosed())
            self->reloadCategory();
    });
}

void CategoryManageLogic::searchSubmitted(const QString &text)
{
    searchText = text.trimmed();
    reloadCategory();
}

void CategoryManageLogic::startEditing()
{
    isEditing = true;
    applyRoots();
    emit rebuild();
}

void CategoryManageLogic::finishEditing()
{
    FrameworkHooks::callHideKeyboard();
    isEditing = false;
    applyRoots();
    emit rebuild();
}

ICategoryPtr CategoryManageLogic::sharedOf(const ICategory *node) const
{
    // The owning pointer is found in the parent's child list, so the root itself, having no
    // parent, gives null; sortCategory handles it separately.
    if (!node || !node->parent)
        return nullptr;
    const int i = node->index();
    return i < 0 ? nullptr : node->parent->children.at(i);
}

CategoryManageLogic::DropPlan CategoryManageLogic::planDrop(ICategory *dragged, ICategory *target, CategoryDropPlace place) const
{
    DropPlan plan;
    // The all-categories row is no category: nothing goes into it or around it.
    if (!dragged || !target || dragged == target || target == allCategory.get() || dragged == allCategory.get())
        return plan;
    if (place == CategoryDropPlace::inside) {
        plan.parent = target;
        // Dropping inside a node appends to its children.
        plan.position = int(target->children.size());
    } else {
        plan.parent = target->parent ? target->parent : root.get();
        plan.position = target->index() + (place == CategoryDropPlace::below ? 1 : 0);
    }
    QList<ICategory *> copy = categoryRawChildren(plan.parent);
    // plan.position keeps counting with the dragged node in its old place, while this copy is
    // corrected for its removal. With A, B, C and A dropped below C, the position is 3, becomes 2
    // once A is taken out, and the order is B, C, A.
    int position = plan.position;
    if (const int at = int(copy.indexOf(dragged)); at >= 0) {
        copy.removeAt(at);
        if (at < position)
            --position;
    }
    copy.insert(qBound(0, position, int(copy.size())), dragged);
    // The all-categories row stands among the top-level nodes, so its id 0 goes out with them.
    for (ICategory *c : copy)
        plan.order << c->id;
    return plan;
}

void CategoryManageLogic::sortCategory(ICategory *dragged, ICategory *target, CategoryDropPlace place)
{
    const DropPlan plan = planDrop(dragged, target, place);
    // A plan without a parent means the drop was refused, and nothing is sent.
    if (!plan.parent)
        return;
    // The target opens before the request is sent and stays open if the request fails.
    if (place == CategoryDropPlace::inside && treeController)
        treeController->setExpansionState(target, true);
    MineLogUtil::log(QStringLiteral("drag: %1 -> %2, parent %3 -> %4, position %5")
                         .arg(dragged->name, target->name, dragged->parent ? dragged->parent->name : QString(), plan.parent->name)
                         .arg(plan.position));
    IToastLoadingArgs loading;
    loading.message = iTr(QStringLiteral("处理中"));
    IToast::showLoading(loading);
    // Both nodes are held by shared pointers until the reply, as a reload in between could free
    // them.
    const ICategoryPtr moved = sharedOf(dragged);
    const ICategoryPtr parentKeep = plan.parent == root.get() ? root : sharedOf(plan.parent);
    const QList<int64_t> order = plan.order;
    QPointer<CategoryManageLogic> self(this);
    CategoryApi::sortProductType(
        this, dragged->id, order, plan.parent->id,
        [](BackCode, const QString &msg) {
            FrameworkHooks::callDismissLoading();
            FrameworkHooks::callShowToast(msg);
        },
        [self, moved, parentKeep, order](BackCode, const QString &, const Json &) {
            // The loading toast is dismissed before the checks, so it goes away even if the page
            // no longer exists.
            FrameworkHooks::callDismissLoading();
            if (!self || !moved || !parentKeep)
                return;
            // The order sent is the parent's children as they stand, the all-categories row included.
            int position = int(order.indexOf(moved->id));
            // With A, B, C and A sent to the end, the order gives 2 and A stands at 0, so 3 is
            // passed. Moving C to the front gives 0 and needs no correction.
            if (moved->parent == parentKeep.get() && moved->index() >= 0 && moved->index() < position)
                ++position; // insertChild counts the positions as they stood before the move
            parentKeep->insertChild(qBound(0, position, int(parentKeep->children.size()) + 1), moved);
            QStringList names;
            for (const ICategoryPtr &c : parentKeep->children)
                names << c->name;
            MineLogUtil::log(names.join(QLatin1Char(',')));
            // A move at the top level changes the root's children, so the controller needs a fresh
            // list before it notifies.
            self->applyRoots();
            if (self->treeController)
                self->treeController->notifyListeners();
            emit self->rebuild();
        });
}
