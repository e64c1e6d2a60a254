/*
 * Puts the category manager on screen, as a side sheet or as a page, and passes what the user does
 * on to CategoryManageLogic. The constructor builds the parts that stay: the loading item, the
 * body and the search bar. rebuildChrome and rebuildBody make the rest from the logic's state and
 * run again when isLoaded changes or the logic emits rebuild, so the handlers here call the logic
 * instead of changing the tree or the bars themselves.
 */
#include "ui/pages/product/category/category_mange_view.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_multi_normal_text_field_alert.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/toast/i_toast.h"
#include "common/i18n/i18n_text.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CategoryMangeView::CategoryMangeView(CategoryMangeViewArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    setObjectName(QStringLiteral("CategoryMangeView"));
    IWidgetUtil::fillBackground(this, Qt::white);
    // One manager at a time: a registered one is used instead of a new one.
    if (DI::isRegistered<CategoryManageLogic>()) {
        _logic = DI::find<CategoryManageLogic>();
    } else {
        _logic = DI::put<CategoryManageLogic>();
        // Only the view that put the logic removes it again in its destructor; a view that found
        // one leaves it to whoever registered it.
        _ownsLogic = true;
    }
    _logic->showAllCategory = _args.showAllCategory;
    _logic->chooseCallback = _args.onChoose;

    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _loading = ICommonRefresher::loadingItem(this);
    // The loading item and the body share this column with stretch 1 each, and rebuildBody shows
    // exactly one of them, so the shown one takes the height left below the navigation bar.
    _column->addWidget(_loading, 1);
    _body = new QWidget(this);
    _bodyColumn = new QVBoxLayout(_body);
    _bodyColumn->setContentsMargins(0, 0, 0, 0);
    _bodyColumn->setSpacing(0);
    _column->addWidget(_body, 1);

    ISearchBarArgs sa;
    sa.controller = &_searchController;
    sa.hintText = iTr(QStringLiteral("分类名称"));
    sa.text = _logic->searchText.value_or(QString());
    sa.margin = QMargins(16, 8, 16, 8);
    // A guarded pointer turns null when the logic is destroyed, so a search callback that arrives
    // late does nothing.
    QPointer<CategoryManageLogic> lp(_logic);
    sa.onChanged = [lp](const QString &t) {
        if (lp)
            lp->searchChanged(t);
    };
    sa.onSubmitted = [lp](const QString &t) {
        if (lp)
            lp->searchSubmitted(t);
    };
    // Built once and left alone by both rebuild methods, so the text being typed stays when the
    // search itself causes a rebuild.
    _search = new ISearchBar(sa, _body);
    _bodyColumn->addWidget(_search);
    // Until there is a tree, this stretch keeps the search bar at the top and the bottom bar at
    // the bottom.
    _bodyColumn->addStretch(1);

    rebuildChrome();
    rebuildBody();
    auto *later = new RebuildLater(this, {&_logic->isLoaded}, [this] {
        rebuildChrome();
        rebuildBody();
    });
    connect(_logic, &BaseController::rebuild, later, &RebuildLater::request);
}

CategoryMangeView::~CategoryMangeView()
{
    if (_ownsLogic && _logic)
        DI::remove<CategoryManageLogic>();
}

Route *CategoryMangeView::show(std::function<void(const ICategoryPtr &)> onChoose, ICategoryPtr currentCategory, bool isShowManage,
                               bool showAllCategory)
{
    CategoryMangeViewArgs a;
    a.onChoose = std::move(onChoose);
    a.currentCategory = std::move(currentCategory);
    a.isShowManage = isShowManage;
    a.showAllCategory = showAllCategory;
    a.canChoose = true;
    CommonAlertArgs sheet;
    sheet.isGoldenScreen = true;
    // A tap beside the sheet does not close it; the navigation bar's leading item does, through
    // IRouter::pop().
    sheet.barrierDismissible = false;
    auto *view = new CategoryMangeView(a);
    // The panel takes its content's height: the manager fills the window's.
    view->setMinimumHeight(dialogWindowSize().height());
    return iShowCommonAlert(view, sheet);
}

QString CategoryMangeView::title() const
{
    return iTr(_args.isShowManage ? QStringLiteral("商品分类") : QStringLiteral("选择商品分类"));
}

// Without isShowManage there is no tail item, so management cannot be entered from this bar. While
// editing the item turns into "add"; leaving the mode is the job of the bottom bar's done button.
QString CategoryMangeView::tailTag() const
{
    if (!_args.isShowManage || !_logic)
        return QString();
    return _logic->isEditing() ? QStringLiteral("add") : QStringLiteral("edit");
}

void CategoryMangeView::_onTail(const QString &tag)
{
    if (!_logic)
        return;
    if (tag == QStringLiteral("edit"))
        _logic->startEditing();
    else if (tag == QStringLiteral("add"))
        _showAddDialog(false);
}

// Replaces both bars, since their items depend on the editing state. The old ones are hidden at
// once, so the layouts give them no room, and are deleted later, because the rebuild may stem from
// a tap on one of their own buttons.
void CategoryMangeView::rebuildChrome()
{
    if (_nav) {
        _nav->hide();
        _nav->deleteLater();
    }
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = title();
    bar.leadTailWidth = 140;
    const QString tag = tailTag();
    if (!tag.isEmpty()) {
        NavBarItem item;
        item.tag = tag;
        item.item = tag == QStringLiteral("edit") ? iTr(QStringLiteral("管理")) : QStringLiteral("+") + iTr(QStringLiteral("新增一级分类"));
        if (tag == QStringLiteral("add"))
            item.textColor = IColors::c_main_default();
        bar.tails = {item};
        bar.tailCallback = [this](const QString &t) { _onTail(t); };
    }
    _nav = IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this);
    // Index 0 puts the bar above the loading item and the body, although it is created after them.
    _column->insertWidget(0, _nav);

    if (_bottom) {
        _bottom->hide();
        _bottom->deleteLater();
        // The buttons are children of the old bottom bar and go with it. _doneButton stays null
        // unless the editing branch below makes a new one.
        _addButton = _doneButton = nullptr;
    }
    // A child of the body, so it disappears with the body during loading, while the navigation bar
    // stays and the user can still leave.
    _bottom = new QWidget(_body);
    _bottom->setObjectName(QStringLiteral("categoryBottomBar"));
    auto *h = new QHBoxLayout(_bottom);
    h->setContentsMargins(16, 10, 16, 10);
    h->setSpacing(12);
    ICustomButtonArgs add;
    add.text = iTr(QStringLiteral("新增一级分类"));
    add.icon = IImage::assetSvg(QStringLiteral("icon_add"), {.color = IColors::c_main_default(), .size = QSizeF(18, 18)});
    TextStyleSet mainText;
    mainText.color = IColors::c_main_default();
    add.textStyleSet = mainText;
    add.backgroundColors = {QColor(Qt::white)};
    add.borderColor = IColors::c_main_default();
    add.height = 44;
    add.onTap = [this] { _showAddDialog(true); };
    _addButton = new ICustomButton(add);
    h->addWidget(_addButton, 1);
    // The add button is there in both modes. The done button joins it only while editing, and with
    // stretch 1 each they split the width evenly.
    if (_logic && _logic->isEditing()) {
        ICustomButtonArgs done;
        done.text = iTr(QStringLiteral("完成"));
        TextStyleSet white;
        white.color = QColor(Qt::white);
        done.textStyleSet = white;
        done.backgroundColors = {IColors::c_main_default()};
        done.height = 44;
        QPointer<CategoryManageLogic> lp(_logic);
        done.onTap = [lp] {
            if (lp)
                lp->finishEditing();
        };
        _doneButton = new ICustomButton(done);
        h->addWidget(_doneButton, 1);
    }
    _bodyColumn->addWidget(_bottom);
}

// Collects the tree's arguments afresh from the logic and the view's own arguments, then creates
// the tree, updates it or drops it. Does nothing once the logic is gone.
void CategoryMangeView::rebuildBody()
{
    if (!_logic)
        return;
    const bool loaded = _logic->isLoaded();
    _loading->setVisible(!loaded);
    _body->setVisible(loaded);
    const bool editing = _logic->isEditing();
    CategoryTreeViewArgs t;
    // Without a current category selectedId stays empty, and no row gets the check mark.
    if (_args.currentCategory)
        t.selectedId = _args.currentCategory->id;
    t.isEditing = editing;
    // Managing and choosing exclude each other: while editing, a tap on a row selects nothing and
    // the check mark is not drawn.
    t.isChoosable = !editing;
    QPointer<CategoryManageLogic> lp(_logic);
    const bool canChoose = _args.canChoose;
    // With canChoose false the rows look the same, but a tap has no effect. The tree hands out raw
    // nodes, so sharedOf turns the tapped one back into the shared pointer that back() takes.
    t.onSelect = [lp, canChoose](ICategory *c) {
        if (lp && canChoose)
            lp->back(lp->sharedOf(c));
    };
    // Only the parent's id is used, and at once: the node passed in may be a temporary one that
    // _showAddChild made from the dialog's values. The pop runs only on success.
    t.onAddChild = [lp](ICategory *parent, const QString &name) {
        if (lp)
            lp->toCreateCategory(name, parent->id, [](bool ok) {
                if (ok)
                    IRouter::pop();
            });
    };
    t.onEdit = [lp](ICategory *c, const QString &name, CategoryManageLogic::Completion done) {
        if (lp)
            lp->toModifyCategory(c, name, std::move(done));
    };
    t.onDelete = [this](ICategory *c) { _askDelete(c); };
    t.onNodeDrag = [this](const CategoryDropDetails &d) { _onNodeDrag(d); };
    const bool show = !_logic->categories().isEmpty() && _logic->treeController;
    if (!show) {
        if (_tree) {
            _tree->hide();
            _tree->deleteLater();
            // Cleared now and not when the deletion happens, so the next non-empty result builds a
            // new tree instead of updating the dying one.
            _tree = nullptr;
        }
        return;
    }
    if (!_tree) {
        _tree = new CategoryTreeView(_logic, t, _body);
        // On the first build the column holds search bar 0, stretch 1, bottom bar 2. Inserting the
        // tree at 1 moves the stretch to 2, where it is removed. If a widget is at 2 instead, the
        // spacerItem() check leaves it in place.
        _bodyColumn->insertWidget(1, _tree, 1);
        // The stretch below the search bar gives way to the tree.
        if (QLayoutItem *item = _bodyColumn->itemAt(2); item && item->spacerItem())
            delete _bodyColumn->takeAt(2);
    } else {
        _tree->setArgs(t);
    }
}

void CategoryMangeView::_showAddDialog(bool fromBottomBar)
{
    if (!_logic)
        return;
    FrameworkHooks::callHideKeyboard();
    auto row = std::make_shared<NormalAlertFactor>();
    row->hint = iTr(QStringLiteral("请输入商品分类名称，限20个字"));
    row->tag = QStringLiteral("name");
    IMultiNormalTextFieldAlertArgs a;
    a.autofocus = true;
    // The dialog must not close on the confirm tap: an empty name only shows a toast, and
    // otherwise the dialog is popped once the creation has succeeded.
    a.rightTapAutoDismiss = false;
    if (fromBottomBar)
        a.rightButtonText = iTr(QStringLiteral("新增并选中"));
    QPointer<CategoryManageLogic> lp(_logic);
    a.rightOnTap = [lp](const QList<NormalAlertValue> &values) {
        const QString name = values.value(0).value;
        if (name.isEmpty()) {
            IToast::showToast(iTr(QStringLiteral("请输入分类名称")));
            return;
        }
        // Parent id 0 is the invisible root, so the new category lands at the top level.
        if (lp)
            lp->toCreateCategory(name, 0, [](bool ok) {
                if (ok)
                    IRouter::pop();
            });
    };
    IMultiNormalTextFieldAlert::show({row}, iTr(QStringLiteral("新增一级分类")), a);
}

void CategoryMangeView::_askDelete(ICategory *category)
{
    if (!_logic || !category)
        return;
    FrameworkHooks::callHideKeyboard();
    // The shared pointer keeps the category alive while the question is open, even if a reload
    // replaces the tree. It is null for a node outside the tree, and confirming then deletes
    // nothing.
    const ICategoryPtr keep = _logic->sharedOf(category);
    QPointer<CategoryManageLogic> lp(_logic);
    ICommonAlertViewArgs a;
    a.title = iTr(QStringLiteral("确认删除"));
    a.message = iTr(QStringLiteral("确定要删除【")) + category->name + iTr(QStringLiteral("】商品分类吗？"));
    a.rightOnTap = [lp, keep] {
        FrameworkHooks::callHideKeyboard();
        if (lp && keep)
            lp->toDeleteCategory(keep.get());
    };
    ICommonAlertView::show(a);
}

// Translates the pointer's position on the target row into a CategoryDropPlace. Nothing moves
// here; sortCategory decides whether and when the tree changes.
void CategoryMangeView::_onNodeDrag(const CategoryDropDetails &details)
{
    if (!_logic)
        return;
    const CategoryDropPlace place = details.mapDropPosition([] { return CategoryDropPlace::above; },
                                                            [] { return CategoryDropPlace::inside; },
                                                            [] { return CategoryDropPlace::below; });
    _logic->sortCategory(details.draggedNode, details.targetNode, place);
}

MobileCategoryManagePage::MobileCategoryManagePage(const SendArguments &arguments, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileCategoryManagePage"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    const auto *send = arguments.paramsAs<MobileCategoryManageSend>();
    // Without the expected payload the page stays blank and view() returns nullptr.
    if (!send)
        return;
    CategoryMangeViewArgs a;
    a.currentCategory = send->currentCategory;
    a.canChoose = send->canChoose;
    a.isShowManage = send->isShowManage;
    a.showAllCategory = send->showAllCategory;
    // onChoose is left empty on this path, unlike in show(), so the logic gets an empty
    // chooseCallback.
    _view = new CategoryMangeView(a, this);
    col->addWidget(_view);
}
