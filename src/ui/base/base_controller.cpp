/*
 * Takes a page controller through init, ready and close, with flags that let init and close take
 * effect once and make ready do nothing after close. Work given to whenReady between init and
 * ready waits in a queue that onReady runs after viewWillAppear. Application state changes reach
 * the logging hooks from init until close.
 */
#include "ui/base/base_controller.h"

#include "common/helper_center/call_context.h"
#include "common/utils/mine_log_util.h"

#include <QGuiApplication>
#include <utility>

BaseController::BaseController(QObject *parent) : QObject(parent) { new CallScope(this); }

QObject *BaseController::callScope() const { return CallContext(const_cast<BaseController *>(this)).receiver(); }

BaseController::~BaseController() = default;

void BaseController::onInit()
{
    if (_initialised)
        return;
    // Set before initConstant, so a whenReady call made there waits for the ready event instead of
    // running at once.
    _initialised = true;
    MineLogUtil::log(QStringLiteral("=========生命周期：super.onInit super.onInit"));
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        _appState = connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            switch (state) {
            case Qt::ApplicationSuspended: onPaused(); break;
            case Qt::ApplicationHidden: onHidden(); break;
            case Qt::ApplicationInactive: onInactive(); break;
            case Qt::ApplicationActive: onResumed(); break;
            }
        });
    }
    MineLogUtil::log(QStringLiteral("=========生命周期：initConstant initConstant"));
    initConstant();
}

void BaseController::onReady()
{
    if (_closed)
        return;
    // Set before viewWillAppear, so a whenReady call made inside it runs at once, ahead of the
    // queued work.
    _ready = true;
    MineLogUtil::log(QStringLiteral("=========生命周期：super.onReady super.onReady"));
    MineLogUtil::log(QStringLiteral("=========生命周期：viewWillAppear viewWillAppear"));
    viewWillAppear();
    // The queue is moved out first: a callback may close the controller, which clears _afterReady,
    // and the _closed test then skips the rest.
    for (const std::function<void()> &f : std::exchange(_afterReady, {}))
        if (!_closed)
            f();
}

void BaseController::viewDidAppearAfterReady()
{
    whenReady([this] { viewDidAppear(); });
}

void BaseController::whenReady(std::function<void()> f)
{
    if (_closed || !f)
        return;
    // Without onInit the controller counts as not driven by a container, so f must not wait for a
    // ready event.
    if (_ready || !_initialised)
        f();
    else
        _afterReady.push_back(std::move(f));
}

void BaseController::onClose()
{
    if (_closed)
        return;
    // Set first, so a repeated close returns early and whenReady drops whatever viewWillDisappear
    // hands it.
    _closed = true;
    _afterReady.clear();
    MineLogUtil::log(QStringLiteral("=========生命周期：super.onClose super.onClose"));
    disconnect(_appState);
    // Pending replies and timers of this controller call nothing from now on.
    CallScope::close(this);
    MineLogUtil::log(QStringLiteral("=========生命周期：viewWillDisappear viewWillDisappear"));
    viewWillDisappear();
}

void BaseController::onDetached() { MineLogUtil::log(QStringLiteral("=========A11111")); }
void BaseController::onInactive() { MineLogUtil::log(QStringLiteral("=========A22222")); }
void BaseController::onPaused() { MineLogUtil::log(QStringLiteral("=========A33333")); }
void BaseController::onResumed() { MineLogUtil::log(QStringLiteral("=========A44444")); }
void BaseController::onHidden() { MineLogUtil::log(QStringLiteral("=========A55555")); }
