#pragma once
// Controller bases of paged lists. A subclass asks the server for one page (loadData /
// loadDataListApi / loadDetailApi) and reports through loadSuc or loadFail; paging, the
// no-more-data rule, the network check and the loading overlay are handled here.
#include "api_center/net/http.h"
#include "common/enum/enum_names.h"
#include "common/enum/shared_enums.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/base_controller.h"
#include "ui/base/filter_date_dispatcher.h"
#include "ui/base/framework_hooks.h"
#include "ui/base/list_sort_type.h"
#include "ui/base/list_view_helper.h"
#include "ui/base/refresh_controller.h"
#include "ui/base/rx.h"
#include "ui/base/search_bar_controller.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// What the list bases read from a page's filter state (the common filter implements it).
class IListFilter {
public:
    virtual ~IListFilter() = default;
    virtual TimeItem selectedTimeItem() const = 0;
};

namespace listbase {
// A "yyyyMMdd" day as the request date "yyyy-MM-dd".
QString requestDate(const QString &day);
QString controllerText(const QObject *controller);
void logResetFlag(const QObject *controller, const char *step, bool flag);
} // namespace listbase

// One list request, handed to the subclass's request method and back to loadSuc / loadFail.
// Only the newest request's answer changes the list: a refresh started after an older refresh or
// load-more makes their answers stale (latest reply wins), e.g. a search typed on.
struct ListTicket {
    bool isRefresh = false;
    quint64 serial = 0;
    bool showLoading = false; // the request put up the loading box
};

// The order of a list's requests (non-template, shared by both bases).
class ListTickets {
public:
    // A new request; every ticket handed out before it goes stale.
    ListTicket issue(bool isRefresh);
    // True for the newest ticket until it is answered; logs a stale one.
    bool accept(const ListTicket &ticket, const QObject *controller);
    bool isCurrent(const ListTicket &ticket) const { return ticket.serial == _latest && _pending; }
    // A load-more is waiting for its answer.
    bool isLoadingMore() const { return _pending && !_latestIsRefresh; }
    // A refresh is waiting for its answer (or for the network check before it).
    bool isRefreshing() const { return _pending && _latestIsRefresh; }

private:
    quint64 _latest = 0;
    bool _latestIsRefresh = false;
    bool _pending = false;
};

// What both list bases share: the ticketed load road, paging, failure and completion.
template <typename Item>
class ListControllerBase : public BaseController {
public:
    using BaseController::BaseController;

    int pageNum = 1;
    Rx<QList<Item>> items;
    IListFilter *filterLogic = nullptr;

    // The refresher the list shows now.
    virtual IRefreshController *activeRefresher() = 0;

    void loadFail(const ListTicket &ticket, const QString &message)
    {
        if (!_tickets.accept(ticket, this))
            return;
        _dropRefreshFinish(ticket);
        // A toast with a text takes the loading box's place; a failure without one would leave
        // the box standing over a list that has already failed.
        if (message.isEmpty())
            FrameworkHooks::callDismissLoadingOnly();
        FrameworkHooks::callShowToast(message);
        refreshComplete(ticket.isRefresh);
    }

    // For lists whose failed page says nothing: the rows stay, the pull or load-more still ends.
    void loadFailQuietly(const ListTicket &ticket)
    {
        if (!_tickets.accept(ticket, this))
            return;
        _dropRefreshFinish(ticket);
        FrameworkHooks::callDismissLoadingOnly();
        refreshComplete(ticket.isRefresh);
    }

    void refreshComplete(bool isRefresh)
    {
        if (isRefresh)
            activeRefresher()->refreshCompleted();
        else
            activeRefresher()->loadComplete();
        emit rebuild();
    }

    bool isCurrent(const ListTicket &ticket) const { return _tickets.isCurrent(ticket); }

protected:
    // Issues a ticket and runs request with it: at once for a load-more, after the network check
    // for a refresh (which starts the list again at page 1).
    void _startLoad(bool isRefresh, bool showLoading, std::function<void(const ListTicket &)> request)
    {
        auto go = [this, showLoading, request](ListTicket ticket) {
            ticket.showLoading = showLoading;
            if (showLoading)
                FrameworkHooks::callShowLoading();
            request(ticket);
        };
        if (!isRefresh) {
            go(_tickets.issue(false));
            return;
        }
        pageNum = 1;
        if (_tickets.isLoadingMore())
            activeRefresher()->loadComplete(); // its answer is stale now: the footer must not wait
        const ListTicket ticket = _tickets.issue(true);
        activeRefresher()->resetNoData();
        QPointer<ListControllerBase> self(this);
        FrameworkHooks::callCheckNetwork([self, ticket, go](bool available) {
            if (!self || self->isClosed() || !self->isCurrent(ticket))
                return; // gone, or a newer request took over while the network was checked
            if (!available) {
                self->_tickets.accept(ticket, self);
                self->_dropRefreshFinish(ticket);
                self->activeRefresher()->refreshCompleted();
                return;
            }
            go(ticket);
        });
    }

    bool _accept(const ListTicket &ticket) { return _tickets.accept(ticket, this); }

    // What was asked to follow a refresh runs once its page has landed. A refresh that a newer one
    // made stale hands its callbacks on, so they run when the newest list is in; a refresh that
    // fails or finds no network drops them.
    void _addRefreshFinish(std::function<void()> finishCallback)
    {
        if (finishCallback)
            _refreshFinish.append(std::move(finishCallback));
    }
    void _finishRefresh(const ListTicket &ticket)
    {
        if (!ticket.isRefresh)
            return;
        for (const std::function<void()> &f : std::exchange(_refreshFinish, {}))
            f();
    }

    // A list whose reload follows its own success toast (create, rename, delete) sets this: a page
    // then ends only a loading box it put up itself and leaves the toast standing.
    bool _dismissOnlyOwnLoading = false;
    void _pageArrived(const ListTicket &ticket)
    {
        if (!_dismissOnlyOwnLoading || ticket.showLoading)
            FrameworkHooks::callDismissLoading(); // the loading box, or a toast still on screen
    }

    // A timer that is dropped when the controller closes.
    void _later(int ms, std::function<void()> f)
    {
        if (QObject *scope = callScope())
            QTimer::singleShot(ms, scope, std::move(f));
    }

    // After a refresh was asked for: the reset flag clears 0.2 s later (if the controller lives),
    // and not before the ready event, so a page's reset keeps viewWillAppear from a second
    // refresh however long the page's first frame takes.
    void _refreshAsked()
    {
        isNeedRefresh = false;
        whenReady([this] {
            _later(200, [this] {
                isWillResetAndRefresh = false;
                listbase::logResetFlag(this, " 22: ", false);
            });
        });
    }

private:
    void _dropRefreshFinish(const ListTicket &ticket)
    {
        if (ticket.isRefresh)
            _refreshFinish.clear();
    }

    ListTickets _tickets;
    QList<std::function<void()>> _refreshFinish;
};

template <typename Item>
class BaseListController : public ListControllerBase<Item> {
    using Base = ListControllerBase<Item>;

public:
    using Base::items;
    using Base::pageNum;
    using Base::refreshComplete;

    explicit BaseListController(QObject *parent = nullptr)
        : Base(parent), timeItem(FilterDateDispatcher().installTodayItem())
    {
    }

    std::shared_ptr<IRefreshController> refreshController = RefreshController::make();
    ScrollController scrollController;
    Rx<TimeItem> timeItem;
    ListSortType sort;

    IRefreshController *activeRefresher() override { return refreshController.get(); }

    // Requests page pageNum and reports through loadSuc or loadFail with the same ticket.
    virtual void loadData(const ListTicket &ticket) = 0;
    // Runs when a page load begins, before a refresh tests the connection.
    virtual void loadStarting() {}

    // finishCallback runs once this refresh's page has landed (not after a failure).
    void onRefresh(bool showLoading = false, std::function<void()> finishCallback = {})
    {
        this->_addRefreshFinish(std::move(finishCallback));
        onRefreshList(showLoading);
    }

    void onRefreshList(bool showLoading)
    {
        _loadData(true, showLoading);
        this->_refreshAsked();
    }

    void _loadData(bool isRefresh = false, bool showLoading = false)
    {
        loadStarting();
        this->_startLoad(isRefresh, showLoading, [this](const ListTicket &t) { loadData(t); });
    }

    void loadMore()
    {
        if (pageNum > 1)
            _loadData();
        else
            refreshController->loadComplete(); // nothing to ask for yet: the footer must not wait
    }

    void loadSuc(const ListTicket &ticket, const QList<Item> &list, int total, int exAddCount = 0)
    {
        if (!this->_accept(ticket))
            return;
        const bool isRefresh = ticket.isRefresh;
        this->_pageArrived(ticket);
        if (isRefresh)
            items.update([](QList<Item> &l) { l.clear(); });
        // Counted before this page is added: the last page is appended, the next load-more ends it.
        if (items().size() >= total + exAddCount) {
            refreshController->loadNoData();
            if (!isRefresh)
                return;
        }
        MineLogUtil::log(QStringLiteral("isRefresh: ") + (isRefresh ? QStringLiteral("true") : QStringLiteral("false")) +
                         QStringLiteral(", total: ") + QString::number(total));
        refreshComplete(isRefresh);
        reloadData(list);
        this->_finishRefresh(ticket);
    }

    // For lists whose end is judged after the page is appended: heldAfter (what the total counts,
    // as held once this page is in) reaching the total marks the end. With endsLoadMore a load-more
    // that reaches it stops there: no completion, the page number stays. False for a stale answer.
    // The caller ends its handling of the page with _finishRefresh.
    bool loadSucAppending(const ListTicket &ticket, const QList<Item> &list, int total, int heldAfter, bool endsLoadMore)
    {
        if (!this->_accept(ticket))
            return false;
        const bool isRefresh = ticket.isRefresh;
        this->_pageArrived(ticket);
        const bool end = heldAfter >= total;
        const bool stopsHere = end && !isRefresh && endsLoadMore;
        // Counted before the rows go in: their watchers (the list's footer) read the page number.
        if (!stopsHere)
            pageNum += 1;
        items.update([&](QList<Item> &l) {
            if (isRefresh)
                l.clear();
            l.append(list);
        });
        if (stopsHere) {
            refreshController->loadNoData();
            emit this->rebuild();
            return true;
        }
        refreshComplete(isRefresh);
        // After the completion, which would clear it again.
        if (end)
            refreshController->loadNoData();
        return true;
    }

    void reloadData(const QList<Item> &list)
    {
        // Counted before the rows go in: their watchers (the list's footer) read the page number.
        pageNum += 1;
        items.update([&list](QList<Item> &l) { l.append(list); });
    }

    void resetAndRefresh()
    {
        refreshController = RefreshController::make();
        this->isWillResetAndRefresh = true;
        listbase::logResetFlag(this, " 00: ", true);
        onRefresh();
    }

    void viewDidAppear() override
    {
        MineLogUtil::log(QStringLiteral("isNeedRefresh isNeedRefresh: ") + (this->isNeedRefresh ? QStringLiteral("true") : QStringLiteral("false")));
        if (this->isNeedRefresh)
            onRefresh(true);
    }

    QString getStartDate() const { return listbase::requestDate(timeItem().begin); }
    QString getEndDate() const { return listbase::requestDate(timeItem().end); }
};

// A row of a list-and-detail screen has a 64-bit id: the cloud's ids run past 2^31, and a
// narrowed one would open another bill.
template <typename Item>
concept HasId = std::same_as<decltype(Item::id), int64_t>;

class QWidget;

namespace listbase {
// The views of a list-and-detail screen. Controllers link without the widgets, so the widget side
// (ui/component/refresh) installs the makers when it is linked in.
struct ViewMakers {
    std::function<QWidget *(const QString &icon, const QString &text, double gap, QWidget *parent)> empty;
    std::function<QWidget *(QWidget *parent)> detailLoading;
};
ViewMakers &viewMakers();
// What a list without rows shows (IEmptyView): the picture above the text, gap apart.
QWidget *emptyView(const QString &icon, const QString &text, double gap, QWidget *parent);
// The detail's loading view: "正在加载" under a 30 x 30 spinner, on a transparent ground.
QWidget *detailLoadingView(QWidget *parent);
} // namespace listbase

template <typename Item>
    requires HasId<Item>
class BaseListDetailController : public ListControllerBase<Item> {
    using Base = ListControllerBase<Item>;

public:
    using Base::items;
    using Base::pageNum;
    using Base::refreshComplete;
    using BaseController::rebuild;

    explicit BaseListDetailController(bool isDetailMode = false, int64_t id = 0, QObject *parent = nullptr)
        : Base(parent), isDetailMode(isDetailMode), id(id)
    {
    }
    // A reply that arrives after the controller is gone must not call into it.
    ~BaseListDetailController() override { cancelToken->cancel(); }

    // One frame; goToDetail waits frame by frame for the narrow list's layout.
    static constexpr int kFrameMs = 16;

    bool isDetailMode = false;
    int64_t id = 0;
    bool isShowDetailBottom = true;
    Rx<int> total{0};
    BillType billType = BillType::pur;
    Rx<bool> isFullList{true};
    QString searchText;
    Rx<int> selectedIndex{0};
    Rx<bool> detailLoading{false};
    double listOffset = 0;
    QString productCode;
    FilterDateDispatcher filterDateDispatcher;
    std::shared_ptr<IRefreshController> fullRefreshController = RefreshController::make();
    std::shared_ptr<IRefreshController> splitRefreshController = RefreshController::make();
    ScrollController fullScrollController;
    ScrollController splitScrollController;
    ISearchBarController searchBarController;
    // Lets a subclass cancel its pending request (a newer one supersedes it).
    CancelTokenPtr cancelToken = std::make_shared<CancelToken>();
    bool isPhone = false;

    IRefreshController *refreshController() const
    {
        return isFullList() ? fullRefreshController.get() : splitRefreshController.get();
    }
    IRefreshController *activeRefresher() override { return refreshController(); }
    ScrollController *scrollController() { return isFullList() ? &fullScrollController : &splitScrollController; }

    // Requests page pageNum and reports through loadSuc or loadFail with the same ticket.
    virtual void loadDataListApi(std::optional<int64_t> goToDetailId, const ListTicket &ticket) = 0;
    virtual void loadDetailApi(int64_t id, std::function<void()> completion) = 0;
    virtual void updateDetail(int) {} // the phone layout only
    // The phone layout's detail page of the controller's bills, pushed by goToDetail.
    virtual void openPhoneDetail() {}
    // The empty-list view; a controller with another picture or text overrides it.
    virtual QWidget *getEmptyView(QWidget *parent = nullptr) const
    {
        return listbase::emptyView(QStringLiteral("icon_none_bill"), QStringLiteral("暂无数据"), 12, parent);
    }
    // The detail's loading view.
    QWidget *getLoadingItem(QWidget *parent = nullptr) const { return listbase::detailLoadingView(parent); }

    void viewWillAppear() override
    {
        MineLogUtil::log(QStringLiteral("isDetailMode =") + (isDetailMode ? QStringLiteral("true") : QStringLiteral("false")));
        if (!FrameworkHooks::callIsLogin())
            return;
        if (isDetailMode) {
            loadDetail(id);
            return;
        }
        listbase::logResetFlag(this, " 11: ", this->isWillResetAndRefresh);
        if (!this->isWillResetAndRefresh)
            onRefresh();
    }

    void onRefresh(std::optional<int64_t> goToDetailId = std::nullopt, bool showLoading = false)
    {
        loadData(goToDetailId, true, showLoading);
        this->_refreshAsked();
    }

    void loadData(std::optional<int64_t> goToDetailId = std::nullopt, bool isRefresh = false, bool showLoading = false)
    {
        this->_startLoad(isRefresh, showLoading,
                         [this, goToDetailId](const ListTicket &t) { loadDataListApi(goToDetailId, t); });
    }

    void loadMore()
    {
        if (pageNum > 1)
            loadData();
        else
            refreshController()->loadComplete(); // nothing to ask for yet: the footer must not wait
    }

    void loadSuc(const ListTicket &ticket, const QList<Item> &list, int totalCount)
    {
        if (!this->_accept(ticket))
            return;
        const bool isRefresh = ticket.isRefresh;
        this->_pageArrived(ticket);
        if (isRefresh)
            items.update([](QList<Item> &l) { l.clear(); });
        total = totalCount;
        if (items().size() >= totalCount) {
            refreshController()->loadNoData();
            if (!isRefresh)
                return;
        }
        MineLogUtil::log(QStringLiteral("isRefresh: ") + (isRefresh ? QStringLiteral("true") : QStringLiteral("false")) +
                         QStringLiteral(", total: ") + QString::number(totalCount));
        refreshComplete(isRefresh);
        reloadData(isRefresh, list);
        emit rebuild();
    }

    void reloadData(bool isRefresh, const QList<Item> &list)
    {
        pageNum = isRefresh ? 2 : pageNum + 1; // before the rows go in, as the list base
        items.update([&list](QList<Item> &l) { l.append(list); });
    }

    void loadDetail(int64_t detailId)
    {
        if (detailId == 0) {
            detailLoading = false;
            emit rebuild();
            return;
        }
        detailLoading = true;
        QPointer<QObject> guard(this);
        loadDetailApi(detailId, [this, guard] {
            if (guard)
                detailLoading = false;
        });
    }

    void goToDetail(const Item &item, int index, bool scrollTo)
    {
        if (isPhone) {
            // The phone layout shows the detail on a page of its own, over the full list.
            isDetailMode = true;
            loadDetail(item.id);
            openPhoneDetail();
            return;
        }
        this->_later(kFrameMs, [this, item, index, scrollTo] {
            isFullList = false;
            if (!splitScrollController.hasClients()) {
                if (scrollTo)
                    detailLoading = true;
                goToDetail(item, index, scrollTo);
                return;
            }
            listOffset = splitScrollController.offset();
            MineLogUtil::log(QStringLiteral("listOffset =") + QString::number(listOffset));
            selectedIndex = index;
            emit rebuild();
            splitRefreshController->refreshCompleted();
            detailLoading = true;
            if (item.id == 0) {
                detailLoading = false;
                return;
            }
            QPointer<QObject> guard(this);
            loadDetailApi(item.id, [this, guard, scrollTo] {
                if (!guard)
                    return;
                detailLoading = false;
                if (scrollTo && selectedIndex() != -1)
                    ListViewHelper::jumpTo(selectedIndex(), &splitScrollController, int(items().size()), 1);
            });
        });
    }

    void closeDetail()
    {
        isFullList = true;
        emit rebuild();
        this->_later(kFrameMs, [this] {
            fullRefreshController->refreshCompleted();
            fullScrollController.jumpTo(listOffset);
            emit rebuild();
        });
    }

    void resetAndRefresh()
    {
        fullRefreshController = RefreshController::make();
        splitRefreshController = RefreshController::make();
        this->isWillResetAndRefresh = true;
        listbase::logResetFlag(this, " 00: ", true);
        onRefresh();
    }

    using Base::filterLogic;
    QString getStartDate() const { return filterLogic ? listbase::requestDate(filterLogic->selectedTimeItem().begin) : QString(); }
    QString getEndDate() const { return filterLogic ? listbase::requestDate(filterLogic->selectedTimeItem().end) : QString(); }
};
