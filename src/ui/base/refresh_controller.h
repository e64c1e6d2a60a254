#pragma once
// State a paged list shares with its pull-to-refresh view and its scroll view. The list bases only
// talk to these; the pull-to-refresh control and the list views bind to them.
#include <QObject>
#include <functional>
#include <memory>

class IRefreshController {
public:
    virtual ~IRefreshController() = default;
    virtual void refreshCompleted() = 0;
    virtual void loadComplete() = 0;
    // The footer shows that nothing more will load; load-more stops.
    virtual void loadNoData() = 0;
    virtual void resetNoData() = 0;
    virtual bool isNoMoreData() const = 0;
};

// What the pull-down header shows.
enum class RefreshStatus { idle, canRefresh, refreshing, completed, failed };
// What the load-more footer shows.
enum class LoadStatus { idle, canLoading, loading, noMore, failed };

// The plain implementation: keeps the header and footer states and tells a bound view through
// stateChanged(); the pull-to-refresh view also sets the drag states and asks for refreshes and loads.
class RefreshController : public QObject, public IRefreshController {
    Q_OBJECT
public:
    void refreshCompleted() override;
    void refreshFailed();
    void loadComplete() override;
    void loadFailed();
    void loadNoData() override;
    void resetNoData() override;
    bool isNoMoreData() const override { return _footer == LoadStatus::noMore; }
    int refreshCompletedCount() const { return _refreshCompleted; }
    int loadCompletedCount() const { return _loadCompleted; }

    RefreshStatus headerStatus() const { return _header; }
    LoadStatus footerStatus() const { return _footer; }
    bool isRefresh() const { return _header == RefreshStatus::refreshing; }
    bool isLoading() const { return _footer == LoadStatus::loading; }
    void setHeaderStatus(RefreshStatus status);
    void setFooterStatus(LoadStatus status);
    // The header turns to refreshing and refreshRequested() is emitted; nothing while refreshing.
    void requestRefresh();
    // The footer turns to loading and loadingRequested() is emitted; nothing while loading or at the end.
    void requestLoading();

    // Makes the refresh controllers of the list bases; the pull-to-refresh control may install its own.
    using Factory = std::function<std::shared_ptr<IRefreshController>()>;
    static void setFactory(Factory factory);
    static std::shared_ptr<IRefreshController> make();

signals:
    void stateChanged();
    void refreshRequested();
    void loadingRequested();

private:
    RefreshStatus _header = RefreshStatus::idle;
    LoadStatus _footer = LoadStatus::idle;
    int _refreshCompleted = 0;
    int _loadCompleted = 0;
};

// A list's scroll position. A view sets hasClients/extent/offset as it lays out and follows moveRequested.
class ScrollController : public QObject {
    Q_OBJECT
public:
    bool hasClients() const { return _hasClients; }
    double offset() const { return _offset; }
    double maxScrollExtent() const { return _max; }

    void attach(double maxScrollExtent);
    void detach() { _hasClients = false; }
    void setMaxScrollExtent(double max) { _max = max; }
    // The view reports a scroll the user made.
    void setOffset(double offset) { _offset = offset; }

    void animateTo(double offset, int durationMs);
    void jumpTo(double offset) { animateTo(offset, 0); }

signals:
    void moveRequested(double offset, int durationMs);

private:
    bool _hasClients = false;
    double _offset = 0;
    double _max = 0;
};
