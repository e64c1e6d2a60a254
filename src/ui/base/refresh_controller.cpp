/*
 * Keeps the header and footer states of a paged list and its scroll target, and tells views of
 * changes by signals. A request marks its side busy before emitting, and further requests are
 * dropped until a completion or failure call ends that state. After loadNoData() the footer
 * refuses loads until the state is reset.
 */
#include "ui/base/refresh_controller.h"

#include <algorithm>

namespace {
RefreshController::Factory &factory()
{
    // Built on first use, so a factory can be installed at any point of start-up.
    static RefreshController::Factory f;
    return f;
}
} // namespace

void RefreshController::refreshCompleted()
{
    ++_refreshCompleted;
    _header = RefreshStatus::completed;
    emit stateChanged();
}

void RefreshController::refreshFailed()
{
    _header = RefreshStatus::failed;
    emit stateChanged();
}

void RefreshController::loadComplete()
{
    ++_loadCompleted;
    _footer = LoadStatus::idle;
    emit stateChanged();
}

void RefreshController::loadFailed()
{
    _footer = LoadStatus::failed;
    emit stateChanged();
}

void RefreshController::loadNoData()
{
    _footer = LoadStatus::noMore;
    emit stateChanged();
}

void RefreshController::resetNoData()
{
    // Only the end state is undone; a loading or failed footer keeps its state, though views are
    // told in either case.
    if (_footer == LoadStatus::noMore)
        _footer = LoadStatus::idle;
    emit stateChanged();
}

void RefreshController::setHeaderStatus(RefreshStatus status)
{
    if (_header == status)
        return;
    _header = status;
    emit stateChanged();
}

void RefreshController::setFooterStatus(LoadStatus status)
{
    if (_footer == status)
        return;
    _footer = status;
    emit stateChanged();
}

void RefreshController::requestRefresh()
{
    if (_header == RefreshStatus::refreshing)
        return;
    // The state changes before the request goes out, so a slot that asks again meanwhile is turned
    // away above.
    setHeaderStatus(RefreshStatus::refreshing);
    emit refreshRequested();
}

void RefreshController::requestLoading()
{
    if (_footer == LoadStatus::loading || _footer == LoadStatus::noMore)
        return;
    setFooterStatus(LoadStatus::loading);
    emit loadingRequested();
}

void RefreshController::setFactory(Factory f) { factory() = std::move(f); }

std::shared_ptr<IRefreshController> RefreshController::make()
{
    if (factory())
        return factory()();
    return std::make_shared<RefreshController>();
}

void ScrollController::attach(double maxScrollExtent)
{
    _hasClients = true;
    _max = maxScrollExtent;
}

void ScrollController::animateTo(double offset, int durationMs)
{
    // The target becomes the offset at once, before a view has moved. With an extent of 300, 500
    // becomes 300; the inner max keeps the upper bound from falling below 0, which clamp requires.
    _offset = std::clamp(offset, 0.0, std::max(0.0, _max));
    emit moveRequested(_offset, durationMs);
}
