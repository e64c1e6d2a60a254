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

#include <QList>
#include <QPointer>
#include <QTimer>
#include <optional>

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

template <typename Item>
class BaseListController : public BaseController {
public:
    explicit BaseListController(QObject *parent = nullptr)
        : BaseController(parent), timeItem(FilterDateDispatcher().installTodayItem())
    {
    }

    std::shared_ptr<IRefreshController> refreshController = RefreshController::make();
    ScrollController scrollController;
    int pageNum = 1;
    Rx<QList<Item>> items;
    Rx<TimeItem> timeItem;
    ListSortType sort;
    IListFilter *filterLogic = nullptr;

    // Requests page pageNum and reports through loadSuc or loadFail.
    virtual void loadData(bool isRefresh) = 0;

    void onRefresh(bool showLoading = false) { onRefreshList(showLoading); }

    void onRefreshList(bool showLoading)
    {
        _loadData(true, showLoading);
        isNeedRefresh = false;
        QTimer::singleShot(200, this, [this] {
            isWillResetAndRefresh = false;
            listbase::logResetFlag(this, " 22: ", false);
        });
    }

    void _loadData(bool isRefresh = false, bool showLoading = false)
    {
        auto go = [this, isRefresh, showLoading] {
            if (showLoading)
                FrameworkHooks::callShowLoading();
            loadData(isRefresh);
        };
        if (!isRefresh) {
            ++_loadsInFlight;
            go();
            return;
        }
        pageNum = 1;
        if (_loadsInFlight > 0) {
            // Pages asked for before this refresh belong to the old list: their replies are dropped.
            _staleLoads = _loadsInFlight;
            refreshController->loadComplete();
        }
        refreshController->resetNoData();
        QPointer<QObject> guard(this);
        FrameworkHooks::callCheckNetwork([this, guard, go](bool available) {
            if (!guard)
                return;
            if (!available) {
                refreshController->refreshCompleted();
                return;
            }
            go();
        });
    }

    void loadMore()
    {
        if (pageNum > 1)
            _loadData();
        else
            refreshController->loadComplete(); // nothing to ask for yet: the footer must not wait
    }

    void loadSuc(bool isRefresh, const QList<Item> &list, int total, int exAddCount = 0)
    {
        if (!isRefresh && _dropStaleLoad())
            return;
        FrameworkHooks::callDismissLoading();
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
    }

    void reloadData(const QList<Item> &list)
    {
        items.update([&list](QList<Item> &l) { l.append(list); });
        pageNum += 1;
    }

    void loadFail(const QString &message, bool isRefresh)
    {
        if (!isRefresh && _dropStaleLoad())
            return;
        FrameworkHooks::callShowToast(message);
        refreshComplete(isRefresh);
    }

    void refreshComplete(bool isRefresh)
    {
        if (isRefresh)
            refreshController->refreshCompleted();
        else
            refreshController->loadComplete();
        emit rebuild();
    }

    // Counts a load-more reply; true when a refresh started after it was asked for.
    bool _dropStaleLoad()
    {
        if (_loadsInFlight > 0)
            --_loadsInFlight;
        if (_staleLoads == 0)
            return false;
        --_staleLoads;
        MineLogUtil::log(QStringLiteral("load more reply dropped: a refresh started after it"));
        return true;
    }

    void resetAndRefresh()
    {
        refreshController = RefreshController::make();
        isWillResetAndRefresh = true;
        listbase::logResetFlag(this, " 00: ", true);
        onRefresh();
    }

    void viewDidAppear() override
    {
        MineLogUtil::log(QStringLiteral("isNeedRefresh isNeedRefresh: ") + (isNeedRefresh ? QStringLiteral("true") : QStringLiteral("false")));
        if (isNeedRefresh)
            onRefresh(true);
    }

    QString getStartDate() const { return listbase::requestDate(timeItem().begin); }
    QString getEndDate() const { return listbase::requestDate(timeItem().end); }

private:
    int _loadsInFlight = 0; // load-more requests not answered yet
    int _staleLoads = 0;    // of those, the ones asked for before the latest refresh
};

// A row of a list-and-detail screen has an int id.
template <typename Item>
concept HasId = requires(const Item &i) { { i.id } -> std::convertible_to<int>; };

template <typename Item>
    requires HasId<Item>
class BaseListDetailController : public BaseController {
public:
    explicit BaseListDetailController(bool isDetailMode = false, int id = 0, QObject *parent = nullptr)
        : BaseController(parent), isDetailMode(isDetailMode), id(id)
    {
    }
    // A reply that arrives after the controller is gone must not call into it.
    ~BaseListDetailController() override { cancelToken->cancel(); }

    // One frame; goToDetail waits frames for the narrow list's layout, at most kLayoutRetries of them.
    static constexpr int kFrameMs = 16;
    static constexpr int kLayoutRetries = 120;

    bool isDetailMode = false;
    int id = 0;
    bool isShowDetailBottom = true;
    Rx<int> total{0};
    Rx<QList<Item>> items;
    IListFilter *filterLogic = nullptr;
    BillType billType = BillType::pur;
    int pageNum = 1;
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
    // Lets a subclass cancel its pending request (a newer one supersedes it).
    CancelTokenPtr cancelToken = std::make_shared<CancelToken>();
    bool isPhone = false;

    IRefreshController *refreshController() const
    {
        return isFullList() ? fullRefreshController.get() : splitRefreshController.get();
    }
    ScrollController *scrollController() { return isFullList() ? &fullScrollController : &splitScrollController; }

    virtual void loadDataListApi(std::optional<int> goToDetailId, bool isRefresh) = 0;
    virtual void loadDetailApi(int id, std::function<void()> completion) = 0;
    virtual void updateDetail(int) {} // the phone layout only

    void viewWillAppear() override
    {
        MineLogUtil::log(QStringLiteral("isDetailMode =") + (isDetailMode ? QStringLiteral("true") : QStringLiteral("false")));
        if (!FrameworkHooks::callIsLogin())
            return;
        if (isDetailMode) {
            loadDetail(id);
            return;
        }
        listbase::logResetFlag(this, " 11: ", isWillResetAndRefresh);
        if (!isWillResetAndRefresh)
            onRefresh();
    }

    void onRefresh(std::optional<int> goToDetailId = std::nullopt, bool showLoading = false)
    {
        loadData(goToDetailId, true, showLoading);
        isNeedRefresh = false;
        QTimer::singleShot(200, this, [this] {
            isWillResetAndRefresh = false;
            listbase::logResetFlag(this, " 22: ", false);
        });
    }

    void loadData(std::optional<int> goToDetailId = std::nullopt, bool isRefresh = false, bool showLoading = false)
    {
        auto go = [this, goToDetailId, isRefresh, showLoading] {
            if (showLoading)
                FrameworkHooks::callShowLoading();
            loadDataListApi(goToDetailId, isRefresh);
        };
        if (!isRefresh) {
            ++_loadsInFlight;
            go();
            return;
        }
        pageNum = 1;
        if (_loadsInFlight > 0) {
            // Pages asked for before this refresh belong to the old list: their replies are dropped.
            _staleLoads = _loadsInFlight;
            refreshController()->loadComplete();
        }
        refreshController()->resetNoData();
        QPointer<QObject> guard(this);
        FrameworkHooks::callCheckNetwork([this, guard, go](bool available) {
            if (!guard)
                return;
            if (!available) {
                refreshController()->refreshCompleted();
                return;
            }
            go();
        });
    }

    void loadMore()
    {
        if (pageNum > 1)
            loadData();
        else
            refreshController()->loadComplete(); // nothing to ask for yet: the footer must not wait
    }

    void loadSuc(bool isRefresh, const QList<Item> &list, int totalCount)
    {
        if (!isRefresh && _dropStaleLoad())
            return;
        FrameworkHooks::callDismissLoading();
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
        items.update([&list](QList<Item> &l) { l.append(list); });
        pageNum = isRefresh ? 2 : pageNum + 1;
    }

    void loadFail(const QString &message, bool isRefresh)
    {
        if (!isRefresh && _dropStaleLoad())
            return;
        FrameworkHooks::callShowToast(message);
        refreshComplete(isRefresh);
    }

    void refreshComplete(bool isRefresh)
    {
        if (isRefresh)
            refreshController()->refreshCompleted();
        else
            refreshController()->loadComplete();
        emit rebuild();
    }

    void loadDetail(int detailId)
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

    void goToDetail(const Item &item, int index, bool scrollTo, int attempt = 0)
    {
        QTimer::singleShot(kFrameMs, this, [this, item, index, scrollTo, attempt] {
            isFullList = false;
            if (!splitScrollController.hasClients()) {
                if (attempt >= kLayoutRetries) {
                    MineLogUtil::log(QStringLiteral("goToDetail: the list is not laid out, detail not opened"));
                    detailLoading = false;
                    return;
                }
                if (scrollTo)
                    detailLoading = true;
                goToDetail(item, index, scrollTo, attempt + 1);
                return;
            }
            listOffset = splitScrollController.offset();
            MineLogUtil::log(QStringLiteral("listOffset =") + QString::number(listOffset));
            selectedIndex = index;
            emit rebuild();
            splitRefreshController->refreshCompleted();
            detailLoading = true;
            if (int(item.id) == 0) {
                detailLoading = false;
                return;
            }
            QPointer<QObject> guard(this);
            loadDetailApi(int(item.id), [this, guard, scrollTo] {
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
        QTimer::singleShot(kFrameMs, this, [this] {
            fullRefreshController->refreshCompleted();
            fullScrollController.jumpTo(listOffset);
            emit rebuild();
        });
    }

    void resetAndRefresh()
    {
        fullRefreshController = RefreshController::make();
        splitRefreshController = RefreshController::make();
        isWillResetAndRefresh = true;
        listbase::logResetFlag(this, " 00: ", true);
        onRefresh();
    }

    QString getStartDate() const { return filterLogic ? listbase::requestDate(filterLogic->selectedTimeItem().begin) : QString(); }
    QString getEndDate() const { return filterLogic ? listbase::requestDate(filterLogic->selectedTimeItem().end) : QString(); }

    // Counts a load-more reply; true when a refresh started after it was asked for.
    bool _dropStaleLoad()
    {
        if (_loadsInFlight > 0)
            --_loadsInFlight;
        if (_staleLoads == 0)
            return false;
        --_staleLoads;
        MineLogUtil::log(QStringLiteral("load more reply dropped: a refresh started after it"));
        return true;
    }

private:
    int _loadsInFlight = 0; // load-more requests not answered yet
    int _staleLoads = 0;    // of those, the ones asked for before the latest refresh
};
