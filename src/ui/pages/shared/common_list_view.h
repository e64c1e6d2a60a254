#pragma once
// The shared desktop table: heading with sort icons, painted rows over the pull-to-refresh list,
// optional sums row. Built from CommonListItem columns (see common_list_item.h).
//
//   auto *table = CommonListView::forList(logic, headingColumns(), [logic](int i) {
//       HDCommonListCell row;
//       row.index = i;
//       row.items = columnsOf(logic->items()[i]);
//       row.onTap = [](const std::any &, int index) { ... };
//       return row;
//   }, {.sortCallBack = [logic](const ListSortType &) { logic->onRefresh(); }, .showBottom = true});
//
// The list-and-detail pages use CommonListDetailView::forList(controller, rowBuilder) instead,
// which keeps one list per layout (full list, list beside the detail) with its own scroll position.
#include "ui/base/base_list_controller.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/shared/common_list_item.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <map>
#include <functional>
#include <optional>

class QStackedLayout;

using ListSortCallBack = std::function<void(const ListSortType &)>;

// The heading row. Shows nothing for an empty column list.
class CommonListTitleView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48; // the least height; a wrapped title makes it higher
    static constexpr int kIconSize = 14;
    static constexpr int kTextPaddingV = 12; // above and below the tallest title or sum

    CommonListTitleView(QList<CommonListItem> columns, ListSortCallBack sortCallBack = {},
                        std::optional<ListSortType> current = std::nullopt, QWidget *parent = nullptr);

    void setCurrentSort(std::optional<ListSortType> current);
    const QList<CommonListItem> &columns() const { return _columns; }
    // The sort state column shows: the current one when it sorts by this column's name, else normal.
    SortType shownSortType(int column) const;
    // Where the sort icon of column lies (empty when it has none).
    QRect sortIconRect(int column) const;
    int sortIconAt(const QPoint &pos) const; // the column whose sort icon is there, or -1
    static QString sortIconName(SortType type);
    // The height the heading takes at this width: its titles wrap within their columns.
    int heightFor(int width) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QList<QRect> cellRects() const;
    QSize titleSize(int column) const;
    QRect titleTextRect(int column, const QRect &block) const;
    void placeTitleViews();

    QList<CommonListItem> _columns;
    ListSortCallBack _sortCallBack;
    std::optional<ListSortType> _current;
    int _pressedSort = -1; // the column whose sort icon the press began on
    QList<QPointer<QWidget>> _titleViews;
};

// The row of sums, on the page background.
class CommonListBottomView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48; // the least height; a wrapped sum makes it higher
    explicit CommonListBottomView(QList<CommonListItem> columns, QWidget *parent = nullptr);
    void setColumns(QList<CommonListItem> columns);
    QStringList texts() const;
    // The height the row takes at this width: its sums wrap within their columns.
    int heightFor(int width) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QList<QRect> textRects(int width) const;
    void fitHeight();

    QList<CommonListItem> _columns;
};

// Paints HDCommonListCell rows into a refresher's list and opens the editors of the edited row.
class CommonListRows : public QObject {
    Q_OBJECT
public:
    CommonListRows(CommonRowBuilder builder, QObject *parent = nullptr);
    // Fills the refresher arguments with the row painter, the tap handling and the rows' heights:
    // the item extent (or the extent the arguments already give a row), higher for a longer text.
    // Set the extents before.
    void install(ICommonRefresherArgs &args);
    // Behind the rows that have no colour of their own; white when never set.
    void setBackground(const QColor &color) { _background = color; }
    void attach(ICommonRefresher *refresher);

    // Opens the editors of row index over its input cells (focus on column, when it has one);
    // closes those of the previously edited row. False when the row has no input cells.
    bool editRow(int index, int column = -1);
    void closeEditors();
    // The open editors without focus take the edited row's current texts (a typed quantity
    // changes the line's amount beside it).
    void syncEditors();
    // The open editors over their cells again (the rows moved: scrolled or laid out anew).
    void placeEditors();
    int editedRow() const { return _editedRow; }
    QList<QWidget *> editors() const;
    HDCommonListCell row(int index) const { return _builder(index); }

    // The cell controls (cellWidget) of the rows on screen over their cells: made for the rows
    // that came into view or whose key changed, taken down for those that left it (kept, hidden,
    // while one holds the focus).
    void placeCellWidgets();
    // The control standing in that cell, or nullptr (its row is not on screen).
    QWidget *cellWidget(int index, int column) const;
    int cellWidgetRows() const { return int(_cellWidgets.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tapAt(int index, const QPoint &posInItem);
    void _placeCellWidgetsSoon();
    void _dropCellWidgets();

    CommonRowBuilder _builder;
    QColor _background = Qt::white;
    QPointer<ICommonRefresher> _refresher;
    int _editedRow = -1;
    QList<QPair<int, QPointer<QWidget>>> _editors; // column, editor
    struct RowWidgets {
        QString key;
        QList<QPair<int, QPointer<QWidget>>> widgets; // column, control
    };
    std::map<int, RowWidgets> _cellWidgets; // by row index
    QPointer<QWidget> _watchedViewport;
    bool _cellWidgetsDue = false;
};

struct CommonListViewArgs {
    ListSortCallBack sortCallBack;
    bool showBottom = false;
    std::optional<QColor> backgroundColor; // none: white
    double rowHeight = 56; // the least: a longer cell text makes its row higher
};

class CommonListView : public QWidget {
    Q_OBJECT
public:
    template <typename Item>
    static CommonListView *forList(BaseListController<Item> *logic, QList<CommonListItem> columns, CommonRowBuilder builder,
                                   CommonListViewArgs args = {}, QWidget *parent = nullptr)
    {
        auto *view = new CommonListView(std::move(columns), &logic->sort, std::move(builder), args, parent);
        ICommonRefresherArgs ra = view->refresherArgs();
        view->setList(ICommonRefresher::forList(logic, true, std::move(ra)));
        return view;
    }

    CommonListTitleView *titleView() const { return _title; }
    CommonListBottomView *bottomView() const { return _bottom; }
    ICommonRefresher *refresher() const { return _refresher; }
    CommonListRows *rows() const { return _rows; }
    // New heading columns (e.g. new sums); rebuilds the heading and the sums row.
    void setColumns(QList<CommonListItem> columns);
    // The sort the heading reported: normal clears the name; the controller's sort takes it, then
    // the page's callback runs.
    void handleSort(ListSortType sort);

private:
    CommonListView(QList<CommonListItem> columns, ListSortType *sort, CommonRowBuilder builder, CommonListViewArgs args,
                   QWidget *parent);
    ICommonRefresherArgs refresherArgs();
    void setList(ICommonRefresher *list);

    QList<CommonListItem> _columns;
    ListSortType *_sort;
    CommonListViewArgs _args;
    CommonListRows *_rows;
    CommonListTitleView *_title = nullptr;
    CommonListBottomView *_bottom = nullptr;
    ICommonRefresher *_refresher = nullptr;
    class QVBoxLayout *_layout = nullptr;
};

struct CommonListDetailArgs {
    double rowHeight = 56; // the least: a longer cell text makes its row higher
    std::optional<double> splitRowHeight; // the list beside the detail; none: rowHeight
    QString emptyName; // the empty view's object name
    // Rows of their own height in the full list (index, list width); none: rowHeight for all.
    std::function<int(int index, int width)> rowHeightAt;
};

// The list pane of a list-and-detail page: one list while the full list shows, another beside the
// detail, each with its controller's refresh and scroll controllers.
class CommonListDetailView : public QWidget {
    Q_OBJECT
public:
    template <typename Item>
    static CommonListDetailView *forList(BaseListDetailController<Item> *logic, CommonRowBuilder builder,
                                         CommonListDetailArgs args = {}, QWidget *parent = nullptr)
    {
        auto *view = new CommonListDetailView(std::move(builder), args, parent);
        view->_empty = [logic] { return logic->getEmptyView(); };
        auto make = [view, logic](bool full) {
            ICommonRefresherArgs ra = view->refresherArgs(full);
            ra.onRefresh = [logic] { logic->onRefresh(); };
            ra.onLoading = [logic] { logic->loadMore(); };
            ra.scrollController = full ? &logic->fullScrollController : &logic->splitScrollController;
            ra.indexPage = logic->pageNum;
            return new ICommonRefresher(full ? logic->fullRefreshController : logic->splitRefreshController, true,
                                        int(logic->items().size()), std::move(ra));
        };
        view->setLists(make(true), make(false), logic->isFullList());
        auto sync = [view, logic] {
            view->sync(logic->isFullList(), int(logic->items().size()), logic->pageNum, logic->fullRefreshController,
                       logic->splitRefreshController);
        };
        QObject::connect(&logic->items, &RxBase::changed, view, sync);
        QObject::connect(&logic->isFullList, &RxBase::changed, view, sync);
        QObject::connect(logic, &BaseController::rebuild, view, [view, sync] {
            sync();
            view->reloadItems();
        });
        return view;
    }

    ICommonRefresher *fullList() const { return _full; }
    ICommonRefresher *splitList() const { return _split; }
    ICommonRefresher *currentList() const;
    CommonListRows *rows(bool full) const { return full ? _fullRows : _splitRows; }
    void reloadItems();

private:
    CommonListDetailView(CommonRowBuilder builder, CommonListDetailArgs args, QWidget *parent);
    ICommonRefresherArgs refresherArgs(bool full);
    void setLists(ICommonRefresher *full, ICommonRefresher *split, bool showFull);
    void sync(bool isFull, int count, int pageNum, const std::shared_ptr<IRefreshController> &fullController,
              const std::shared_ptr<IRefreshController> &splitController);

    CommonRowBuilder _builder;
    CommonListDetailArgs _args;
    std::function<QWidget *()> _empty; // the controller's empty-list view
    CommonListRows *_fullRows;
    CommonListRows *_splitRows;
    ICommonRefresher *_full = nullptr;
    ICommonRefresher *_split = nullptr;
    QStackedLayout *_stack = nullptr;
    std::shared_ptr<IRefreshController> _fullController;
    std::shared_ptr<IRefreshController> _splitController;
};
