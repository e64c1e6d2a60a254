/*
 * Keeps the single loading or toast box as data and passes it to the registered host, which builds
 * the widget. showLoading and showToast dismiss the current box, store the new set, call rebuild
 * and start the shared timer, whose timeout dismisses the box again. A box set while no host is
 * registered is kept, and setOverlayEntry shows it if its time has not run out.
 */
#include "ui/component/toast/loading/loading_manager.h"

#include "common/helper_center/process_state.h"
#include "common/utils/mine_log_util.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

LoadingViews &LoadingViews::instance()
{
    static LoadingViews views;
    return views;
}

LoadingManager::LoadingManager() : QObject(QCoreApplication::instance()) {}

LoadingManager *LoadingManager::instance()
{
    // The application object is the manager's parent and deletes it; the QPointer then reads null
    // instead of dangling, and the next call makes a new manager.
    static QPointer<LoadingManager> _instance;
    // A box one test case left up (a toast has two seconds) is not the next case's.
    static const bool registered = (ProcessState::addReset("LoadingManager box", [] {
                                        // The test keeps a reset from creating a manager just to
                                        // dismiss nothing.
                                        if (_instance)
                                            dismiss();
                                    }),
                                    true);
    Q_UNUSED(registered)
    if (!_instance)
        _instance = new LoadingManager;
    return _instance;
}

void LoadingManager::setOverlayEntry(LoadingBoxHost *entry)
{
    _entry = entry;
    rebuild();
}

LoadingBoxHost *LoadingManager::overlayEntry() const { return _entry; }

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
    set.progress = args.progress;
    // A loading box gets an indicator function even when no spinner maker is set; dismissLoading
    // relies on that to tell it from a toast.
    set.indicator = args.indicator ? args.indicator
                                   : [](QWidget *parent) -> QWidget * {
        const LoadingViews &views = LoadingViews::instance();
        return views.spinner ? views.spinner(parent) : nullptr;
    };
    m->_box = std::move(set);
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
    // 2.5 seconds become 2500 ms; 0 fires on the next turn of the event loop. Starting replaces
    // the interval, so one timer serves boxes of different lengths.
    _timer->start(int(seconds * 1000));
}

void LoadingManager::_cancelTimer()
{
    if (_timer && _timer->isActive())
        _timer->stop();
    MineLogUtil::log("timer timer timer cancel");
}

void LoadingManager::dismissLoading()
{
    const std::optional<LoadingBoxSet> &box = instance()->_box;
    if (box && box->indicator) // a toast has no indicator
        dismiss();
}

QWidget *LoadingManager::builder(QWidget *content)
{
    const LoadingViews &views = LoadingViews::instance();
    return views.overlay ? views.overlay(content) : content;
}

const std::optional<LoadingBoxSet> &LoadingManager::currentBox() { return instance()->_box; }

CustomLoadingStack *LoadingManager::currentWidget()
{
    LoadingManager *m = instance();
    return m->_entry ? m->_entry->box() : nullptr;
}

bool LoadingManager::isTimerActive() { return instance()->_timer && instance()->_timer->isActive(); }

// 0 means that no timer was made yet; a stopped timer still reports its last interval.
int LoadingManager::timerIntervalMs() { return instance()->_timer ? instance()->_timer->interval() : 0; }
