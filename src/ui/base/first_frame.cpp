#include "ui/view/base/first_frame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget *page, QObject *context, std::function<void()> work)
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

} // namespace

void FirstFrame::after(QWidget *page, QObject *context, std::function<void()> work)
{
    if (page && context && work)
        new FirstFrameWatch(page, context, std::move(work));
}
