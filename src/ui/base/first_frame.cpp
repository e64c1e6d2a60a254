#include "ui/base/first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace {

class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QObject *page, QObject *context, std::function<void()> work)
        : QObject(page), _context(context), _work(std::move(work))
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || watched != parent())
            return false;
        watched->removeEventFilter(this);
        // After this paint has been drawn and flushed: the next turn of the event loop.
        if (_context)
            QTimer::singleShot(0, _context.data(), std::move(_work));
        deleteLater();
        return false;
    }

private:
    QPointer<QObject> _context;
    std::function<void()> _work;
};

// Watches the whole program until its next paint; it belongs to its context, so a context gone
// first takes the watch with it.
class NextFrameWatch : public QObject {
public:
    NextFrameWatch(QObject *context, std::function<void()> work) : QObject(context), _work(std::move(work))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (_done || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        _done = true;
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, parent(), std::move(_work));
        deleteLater();
        return false;
    }

private:
    std::function<void()> _work;
    bool _done = false;
};

} // namespace

void FirstFrame::afterNextFrame(QObject *context, std::function<void()> work)
{
    if (context && work && qApp)
        new NextFrameWatch(context, std::move(work));
}

void FirstFrame::after(QObject *page, QObject *context, std::function<void()> work)
{
    if (page && context && work)
        new FirstFrameWatch(page, context, std::move(work));
}
