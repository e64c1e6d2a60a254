#include "ui/base/refresh_controller.h"

#include <algorithm>

namespace {
RefreshController::Factory &factory()
{
    static RefreshController::Factory f;
    return f;
}
} // namespace

void RefreshController::refreshCompleted()
{
    ++_refreshCompleted;
    emit stateChanged();
}

void RefreshController::loadComplete()
{
    ++_loadCompleted;
    emit stateChanged();
}

void RefreshController::loadNoData()
{
    _noMoreData = true;
    emit stateChanged();
}

void RefreshController::resetNoData()
{
    _noMoreData = false;
    emit stateChanged();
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
    _offset = std::clamp(offset, 0.0, std::max(0.0, _max));
    emit moveRequested(_offset, durationMs);
}
