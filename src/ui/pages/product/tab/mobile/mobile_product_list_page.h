#pragma once
// The phone goods list ("/mobile_product_list"): search, a filter bar whose items open the category
// and sort panels or the bulk menu, and the shared goods list; and "/mobile_product_manage".
#include "ui/view/base/base_page.h"
#include "common/style/i_size.h"
#include "ui/base/list_sort_type.h"
#include "ui/component/popup/orvane_popup.h"
#include "ui/pages/product/tab/common/product_list_logic.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class IFilterBar;
class ISearchBar;
class ISearchBarController;
class ProductListLogic;
class ProductListView;
class Route;
class Filter;
class QVariantAnimation;

// The sort panel under the filter bar: one row per field; a tap steps that row's direction
// (normal -> desc -> asc -> normal) and chooses it.
class MobileSortDropView : public OrvanePopupChild {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 200;
    // The room above the first row.
    static constexpr int kListTop = 8;
    // A row is as high as the standard cell.
    static int rowHeight() { return int(ISize::s_cell_height); }
    MobileSortDropView(ListSortType *current, QList<ListSortType> options, std::function<void(const ListSortType &)> onChoose,
                       double top, std::function<void()> didHideCallback = {}, QWidget *parent = nullptr);
    static OrvanePopupRoute *show(QWidget *context, ListSortType *current, std::function<void(const ListSortType &)> onChoose,
                                  QPointF offset, QList<ListSortType> options, std::function<void()> didHideCallback = {});
    const QList<ListSortType> &options() const { return _options; }
    QStringList rowTexts() const;
    // A tap on row i.
    void tapRow(int i);
    void dismiss() override;
    // Where the panel stands now (it slides down from its top edge); 0 above its place, 1 in place.
    QRect panelRect() const;
    double slide() const { return _slide; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    ListSortType *_current;
    QList<ListSortType> _options;
    std::function<void(const ListSortType &)> _onChoose;
    double _top;
    std::function<void()> _didHide;
    QVariantAnimation *_anim = nullptr;
    double _slide = 0;
};

class MobileProductListPage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobileProductListPage(QWidget *parent = nullptr);
    ~MobileProductListPage() override;
    ProductListLogic *logic() const { return _logic.data(); }
    ISearchBar *searchBar() const { return _search; }
    IFilterBar *filterBar() const { return _filterBar; }
    ProductListView *listView() const { return _list; }
    QStringList appBarTags() const { return _appBarTags; }
    // A tap on a filter item (by its tag), as the bar delivers it.
    void tapFilter(const QString &tag);
    // The bulk menu entries as the rights allow them (key, text).
    static QList<QPair<QString, QString>> bulkEntries();

private:
    QPointer<ProductListLogic> _logic;
    std::unique_ptr<ISearchBarController> _searchController;
    ISearchBar *_search = nullptr;
    IFilterBar *_filterBar = nullptr;
    ProductListView *_list = nullptr;
    QStringList _appBarTags;
};

class MobileProductManagePage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobileProductManagePage(QWidget *parent = nullptr);
};

void registerMobileProductListPages();
