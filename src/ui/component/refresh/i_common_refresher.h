#pragma once
// The one list control of every paged list: a model/view list (only the rows on screen are painted)
// inside the pull-to-refresh facility, with the program's own header and footer, and the view to
// show when there are no items (bad network, loading, empty).
#include "ui/base/base_list_controller.h"
#include "ui/base/refresh_controller.h"
#include "ui/component/refresh/pull_refresh_view.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <optional>

class ICommonText;
class QTimer;
class QVariantAnimation;

enum class ListViewType { builder, separated, useChild };

// Paints item index into rect (the row, or one cell of a grid).
using ItemPainter = std::function<void(QPainter &p, const QRect &rect, int index, const QStyleOptionViewItem &option)>;

// A grid of fixed-height cells, crossAxisCount to a line.
struct GridDelegate {
    int crossAxisCount = 2;
    double mainAxisExtent = 100;
    double mainAxisSpacing = 0;
    double crossAxisSpacing = 0;
};

// The ring spinner of the header: a grey arc, one turn per 1.2 s.
class RingSpinner : public QWidget {
    Q_OBJECT
public:
    explicit RingSpinner(QWidget *parent = nullptr);
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QVariantAnimation *_anim;
    double _turn = 0;
};

// The footer's activity indicator: twelve fading spokes in a circle of radius 10; a still one
// (animating false) does not turn.
class ActivityIndicator : public QWidget {
    Q_OBJECT
public:
    explicit ActivityIndicator(QWidget *parent = nullptr, bool animating = true);
    bool isAnimating() const { return _animating; }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QVariantAnimation *_anim;
    int _step = 0;
    bool _animating = true;
};

// The look of the pull-down header: the program's ring spinner, or a water drop that stretches
// as it is pulled and turns into the spoke indicator while refreshing.
enum class RefreshHeaderStyle { ring, waterDrop };

class IHeaderBuilder : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;
    static constexpr int kDropRadius = 12;
    explicit IHeaderBuilder(QWidget *parent = nullptr, RefreshHeaderStyle style = RefreshHeaderStyle::ring);
    void setStatus(RefreshStatus status);
    RefreshStatus status() const { return _status; }
    RefreshHeaderStyle style() const { return _style; }
    RingSpinner *spinner() const { return _spinner; }
    // The water drop's indicator while refreshing (null for the ring style).
    ActivityIndicator *dropIndicator() const { return _dropIndicator; }
    // Whether the water drop is drawn now: pulled, not yet refreshing.
    bool isShowingDrop() const;
    std::function<void()> onPaint; // the wrapper's first-refresh check

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void moveEvent(QMoveEvent *) override;

private:
    void paintDrop(QPainter &p) const;

    RefreshStatus _status = RefreshStatus::idle;
    RefreshHeaderStyle _style;
    RingSpinner *_spinner;
    ActivityIndicator *_dropIndicator = nullptr;
};

class IFooterBuilder : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;
    explicit IFooterBuilder(int indexPage, QWidget *parent = nullptr);
    void setStatus(LoadStatus status);
    void setIndexPage(int indexPage);
    LoadStatus status() const { return _status; }
    // The text shown now ("" for none).
    QString shownText() const;
    bool isShowingIndicator() const;
    static QString textFor(LoadStatus status, int indexPage);

private:
    void rebuild();

    int _indexPage;
    LoadStatus _status = LoadStatus::idle;
    ICommonText *_text = nullptr;
    ActivityIndicator *_indicator = nullptr;
};

// Rows of the list: one per item (or per grid line) and, with a footer, one slot at the end.
class RefresherListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kItemIndexRole = Qt::UserRole + 1;
    static constexpr int kFooterRole = Qt::UserRole + 2;

    void setCount(int itemCount, int perLine, bool footerSlot);
    int itemCount() const { return _count; }
    int lineCount() const;
    bool hasFooterSlot() const { return _footer; }
    int perLine() const { return _perLine; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    int _count = 0;
    int _perLine = 1;
    bool _footer = false;
};

class RefresherItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    RefresherItemDelegate(ItemPainter painter, std::optional<double> itemExtent, std::optional<GridDelegate> grid,
                          QObject *parent = nullptr);
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The item of a grid line under x of a row of that width (-1 for a gap or an empty cell).
    int itemAt(const QModelIndex &line, int x, int rowWidth, int itemCount) const;
    QRect cellRect(const QRect &row, int column) const;
    void setExtentAt(std::function<int(int index, int width)> extentAt) { _extentAt = std::move(extentAt); }
    void setGrid(std::optional<GridDelegate> grid) { _grid = grid; }

private:
    ItemPainter _painter;
    std::optional<double> _extent;
    std::optional<GridDelegate> _grid;
    std::function<int(int index, int width)> _extentAt;
};

struct ICommonRefresherArgs {
    bool enablePullUp = false;
    std::function<void()> onRefresh;
    std::function<void()> onLoading;
    ItemPainter itemBuilder;
    std::function<void(int index)> onItemTap;
    // As onItemTap, with where the tap landed inside the item's rect (rows with buttons of their own).
    std::function<void(int index, QPoint posInItem)> onItemTapAt;
    std::optional<double> itemExtent; // absent: the standard row height
    // Rows of their own height: the height of row index at the list's width (over itemExtent).
    std::function<int(int index, int width)> itemExtentAt;
    ListViewType listViewType = ListViewType::builder;
    QWidget *child = nullptr;       // useChild: taken over
    std::optional<GridDelegate> gridDelegate;
    std::function<QWidget *()> emptyWidget; // built each time the empty state is shown
    bool emptyBeforeFirstReply = false;     // the empty state, not the loading item, until the first answer
    // The list alone, also with no items: no loading, empty or offline view (a list of what this
    // machine has, not of a cloud answer).
    bool listOnly = false;
    RefreshHeaderStyle headerStyle = RefreshHeaderStyle::ring;
    int indexPage = 9999999;
    ScrollController *scrollController = nullptr;
};

class ICommonRefresher : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstRefreshRebuildMs = 200;

    ICommonRefresher(std::shared_ptr<IRefreshController> controller, bool enablePullDown, int itemCount,
                     ICommonRefresherArgs args = {}, QWidget *parent = nullptr);

    // Wires the wrapper to a paged list controller: its refresh controller, item count, page number,
    // onRefresh and loadMore; follows its items and its controller replacements.
    template <typename Item>
    static ICommonRefresher *forList(BaseListController<Item> *logic, bool enablePullDown, ICommonRefresherArgs args,
                                     QWidget *parent = nullptr)
    {
        args.onRefresh = [logic] { logic->onRefresh(); };
        args.onLoading = [logic] { logic->loadMore(); };
        if (!args.scrollController)
            args.scrollController = &logic->scrollController;
        args.indexPage = logic->pageNum;
        auto *w = new ICommonRefresher(logic->refreshController, enablePullDown, int(logic->items().size()),
                                       std::move(args), parent);
        QObject::connect(&logic->items, &RxBase::changed, w, [w, logic] {
            w->setIndexPage(logic->pageNum);
            w->setItemCount(int(logic->items().size()));
        });
        QObject::connect(logic, &BaseController::rebuild, w, [w, logic] {
            w->setController(logic->refreshController);
            w->setIndexPage(logic->pageNum);
            w->reloadItems();
        });
        return w;
    }

    void setItemCount(int itemCount);
    int itemCount() const { return _itemCount; }
    void setIndexPage(int indexPage);
    void setController(std::shared_ptr<IRefreshController> controller);
    // The items' content changed with the same count: repaint the rows on screen.
    void reloadItems();
    // Another grid (a panel that got another width): the lines are laid out again.
    void setGridDelegate(const GridDelegate &grid);

    bool isSucForOneTime() const { return _isSucForOneTime; }
    bool reachedBottom() const { return _reachedBottom; }
    PullRefreshView *refresher() const { return _pull; }
    QListView *listView() const { return _list; }
    RefresherListModel *model() const { return _model; }
    // What the wrapper shows now: the list, the child, or an empty-state view.
    QWidget *currentContent() const { return _pull->content(); }
    IHeaderBuilder *header() const { return _header; }
    IFooterBuilder *footer() const { return _footer; }

    // The loading placeholder shown for an empty list before its first refresh has completed.
    static QWidget *loadingItem(QWidget *parent = nullptr);

    void rebuild();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *) override;

private:
    void checkFirstRefresh();
    void wheelCheck();
    QRect footerSlot() const;
    QListView *ensureList();
    void syncStates();

    std::shared_ptr<IRefreshController> _controller;
    bool _enablePullDown;
    int _itemCount;
    ICommonRefresherArgs _args;
    bool _isSucForOneTime = false;
    bool _reachedBottom = false;
    ScrollController _ownScroll;
    PullRefreshView *_pull;
    QPointer<QListView> _list;
    RefresherListModel *_model;
    RefresherItemDelegate *_delegate;
    IHeaderBuilder *_header = nullptr;
    IFooterBuilder *_footer = nullptr;
    QPoint _lastPress;
};
