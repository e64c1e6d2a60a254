/*
 * Merges requests into one delayed rebuild. The first request sets _pending and queues run for the
 * next turn; run then polls while a mouse button is held, and further requests are absorbed until
 * it rebuilds.
 */
#include "ui/view/base/rebuild_later.h"

#include "ui/base/rx.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

RebuildLater::RebuildLater(QWidget *view, std::function<void()> rebuild) : QObject(view), _rebuild(std::move(rebuild)) {}

RebuildLater::RebuildLater(QWidget *view, std::initializer_list<RxBase *> values, std::function<void()> rebuild)
    : RebuildLater(view, std::move(rebuild))
{
    follow(values);
}

void RebuildLater::follow(std::initializer_list<RxBase *> values)
{
    for (RxBase *rx : values)
        connect(rx, &RxBase::changed, this, &RebuildLater::request);
}

void RebuildLater::request()
{
    if (_pending)
        return;
    _pending = true;
    // The wait is timed from the first run that finds a button down, not from the request.
    _waiting.invalidate();
    QTimer::singleShot(0, this, [this] { run(); });
}

void RebuildLater::run()
{
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        if (!_waiting.isValid())
            _waiting.start();
        if (_waiting.elapsed() < kLongestWaitMs) {
            QTimer::singleShot(kPollMs, this, [this] { run(); });
            return;
        }
    }
    // Cleared before the rebuild, so a request made during it queues another one.
    _pending = false;
    if (_rebuild)
        _rebuild();
}
