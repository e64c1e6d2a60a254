#include "ui/component/toast/loading/loading_manager.h"

#include "common/utils/mine_log_util.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/custom_loader.h"
#include "ui/component/toast/loading/loading_overlay.h"

#include <QCoreApplication>
#include <QTimer>

LoadingManager::LoadingManager() : QObject(QCoreApplication::instance()) {}

LoadingManager *LoadingManager::instance()
{
    static QPointer<LoadingManager> _instance;
    if (!_instance)
        _instance = new LoadingManager;
    return _instance;
}

void LoadingManager::setOverlayEntry(LoadingOverlayBuilder *entry)
{
    _entry = entry;
    rebuild();
}

LoadingOverlayBuilder *LoadingManager::overlayEntry() const { return _entry; }

void LoadingManager::rebuild()
{
    if (_entry)
        _entry->rebuild(_box);
}

void LoadingManager::showLoading(bool enable, double seconds, const LoadingShowArgs &args)
{
    dismiss();
    LoadingManager *m = instance();
    LoadingBoxSet set;
    set.passThrough = enable;
    set.topStrip = args.topOfEnable;
    set.text = args.text;
    set.indicator = args.indicator ? args.indicator
                                   : [](QWidget *parent) -> QWidget * {
        return new CustomLoader(QSize(30, 30), 3, Qt::white, parent);
    };
    m->_box = std::move(set);
    ++m->_shownSerial;
    m->rebuild();
    m->_runTimer(seconds);
}

void LoadingManager::showToast(const QString &text, double seconds)
{
    dismiss();
    LoadingManager *m = instance();
    LoadingBoxSet set;
    set.passThrough = true;
    set.text = text;
    m->_box = std::move(set);
    ++m->_shownSerial;
    m->rebuild();
    m->_runTimer(seconds);
    emit m->toastShown(text);
}

void LoadingManager::dismiss()
{
    LoadingManager *m = instance();
    m->_box.reset();
    m->rebuild();
    MineLogUtil::log("loading loading loading dismiss");
    m->_cancelTimer();
}

void LoadingManager::_runTimer(double seconds)
{
    if (_timer)
        _timer->stop();
    if (!_timer) {
        _timer = new QTimer(this);
        _timer->setSingleShot(true);
        connect(_timer, &QTimer::timeout, this, [] {
            MineLogUtil::log("timer timer timer completer");
            dismiss();
        });
    }
    _timer->start(int(seconds * 1000));
}

void LoadingManager::_cancelTimer()
{
    if (_timer && _timer->isActive())
        _timer->stop();
    MineLogUtil::log("timer timer timer cancel");
}

quint64 LoadingManager::shownSerial() { return instance()->_shownSerial; }

void LoadingManager::dismissIfShown(quint64 serial)
{
    LoadingManager *m = instance();
    if (m->_box && m->_shownSerial == serial)
        dismiss();
}

void LoadingManager::dismissLoading()
{
    const std::optional<LoadingBoxSet> &box = instance()->_box;
    if (box && box->indicator) // a toast has no indicator
        dismiss();
}

QWidget *LoadingManager::builder(QWidget *content) { return new LoadingOverlayBuilder(content); }

const std::optional<LoadingBoxSet> &LoadingManager::currentBox() { return instance()->_box; }

CustomLoadingStack *LoadingManager::currentWidget()
{
    LoadingManager *m = instance();
    return m->_entry ? m->_entry->box() : nullptr;
}

bool LoadingManager::isTimerActive() { return instance()->_timer && instance()->_timer->isActive(); }

int LoadingManager::timerIntervalMs() { return instance()->_timer ? instance()->_timer->interval() : 0; }

LoadingOverlayBuilder::LoadingOverlayBuilder(QWidget *child, QWidget *parent) : QWidget(parent), _child(child)
{
    if (_child)
        _child->setParent(this);
    // The router dismisses the box before it opens a page; the list bases show and dismiss it.
    FrameworkHooks &hooks = FrameworkHooks::instance();
    hooks.dismissLoading = [] { LoadingManager::dismiss(); };
    hooks.dismissLoadingOnly = [] { LoadingManager::dismissLoading(); };
    hooks.showLoading = [] { IToast::showLoading(); };
    hooks.showToast = [](const QString &message) { IToast::showToast(message); };
    LoadingManager::instance()->setOverlayEntry(this);
}

LoadingOverlayBuilder::~LoadingOverlayBuilder()
{
    if (LoadingManager::instance()->overlayEntry() == this)
        LoadingManager::instance()->setOverlayEntry(nullptr);
}

void LoadingOverlayBuilder::rebuild(const std::optional<LoadingBoxSet> &set)
{
    if (_box) {
        // A show or dismiss may come from inside an event of the old box: hide now, delete later.
        _box->hide();
        _box->deleteLater();
        _box = nullptr;
    }
    if (!set)
        return;
    _box = new CustomLoadingStack(*set, this);
    _box->fitInto(rect());
    _box->raise();
    _box->show();
}

void LoadingOverlayBuilder::resizeEvent(QResizeEvent *)
{
    if (_child)
        _child->setGeometry(rect());
    if (_box)
        _box->fitInto(rect());
}
