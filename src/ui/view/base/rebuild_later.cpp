#include "ui/view/base/rebuild_later.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

RebuildLater::RebuildLater(QWidget *view, std::function<void()> rebuild) : QObject(view), _rebuild(std::move(rebuild)) {}

void RebuildLater::request()
{
    if (_pending)
        return;
    _pending = true;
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
    _pending = false;
    if (_rebuild)
        _rebuild();
}
