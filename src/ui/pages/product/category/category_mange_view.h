#pragma once
// The category manager's screen: navigation bar with "管理" / "+新增一级分类", the search bar, the
// tree and the bottom bar. Opened as a side sheet (show) or as the page "/category_manage".
#include "router/router_arguments.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/pages/product/category/category_tree_view.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class Route;
class ICustomButton;
class QVBoxLayout;

struct CategoryMangeViewArgs {
    ICategoryPtr currentCategory;
    bool showAllCategory = true;
    bool canChoose = true;
    bool isShowManage = true;
    std::function<void(const ICategoryPtr &)> onChoose;
};

class CategoryMangeView : public QWidget {
    Q_OBJECT
public:
    explicit CategoryMangeView(CategoryMangeViewArgs args, QWidget *parent = nullptr);
    ~CategoryMangeView() override;

    // The sheet over the right of the window (the left 38.2 % stays uncovered).
    static Route *show(std::function<void(const ICategoryPtr &)> onChoose, ICategoryPtr currentCategory = nullptr,
                       bool isShowManage = true, bool showAllCategory = true);

    CategoryManageLogic *logic() const { return _logic; }
    const CategoryMangeViewArgs &args() const { return _args; }
    CategoryTreeView *treeView() const { return _tree; }
    ISearchBar *searchBar() const { return _search; }
    QWidget *loadingView() const { return _loading; }
    ICustomButton *addButton() const { return _addButton; }
    ICustomButton *doneButton() const { return _doneButton; }
    QString title() const;
    // The navigation bar's tail item now: "edit" ("管理"), "add" ("+新增一级分类") or "" (none).
    QString tailTag() const;
    // A tap on the navigation bar's tail item.
    void _onTail(const QString &tag);

    // The dialogs: the add dialog (its confirm text "新增并选中" from the bottom bar) and the
    // delete question.
    void _showAddDialog(bool fromBottomBar);
    void _askDelete(ICategory *category);
    void _onNodeDrag(const CategoryDropDetails &details);

private:
    void rebuildChrome();
    void rebuildBody();

    CategoryMangeViewArgs _args;
    QPointer<CategoryManageLogic> _logic;
    bool _ownsLogic = false;
    ISearchBarController _searchController;
    QVBoxLayout *_column = nullptr;
    QWidget *_nav = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_body = nullptr;
    QVBoxLayout *_bodyColumn = nullptr;
    ISearchBar *_search = nullptr;
    CategoryTreeView *_tree = nullptr;
    QWidget *_bottom = nullptr;
    ICustomButton *_addButton = nullptr;
    ICustomButton *_doneButton = nullptr;
};

// "/category_manage": the screen with the route's MobileCategoryManageSend, empty otherwise.
class MobileCategoryManagePage : public QWidget {
    Q_OBJECT
public:
    explicit MobileCategoryManagePage(const SendArguments &arguments, QWidget *parent = nullptr);
    CategoryMangeView *view() const { return _view; }

private:
    CategoryMangeView *_view = nullptr;
};
