/*
 * Caps the allocator's arenas and, through one single-shot timer that input restarts, gives cached
 * and freed memory back once per idle spell.
 */
#include "app/memory_upkeep.h"

#include "common/utils/json_reader.h"

#include <QCoreApplication>
#include <QEvent>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void MemoryUpkeep::boundAllocatorArenas()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

IdleMemoryTrim::IdleMemoryTrim(int idleMs, QObject *parent) : QObject(parent)
{
    _idle.setSingleShot(true);
    _idle.setTimerType(Qt::PreciseTimer);
    _idle.setInterval(idleMs);
    connect(&_idle, &QTimer::timeout, this, &IdleMemoryTrim::trim);
    // The application object must already exist here; its filter sees input before the widgets do.
    qApp->installEventFilter(this);
    _idle.start();
}

bool IdleMemoryTrim::eventFilter(QObject *watched, QEvent *event)
{
    // With the default 1500 ms, a running wait restarts only once less than 1450 ms remain.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchEnd:
        // Every widget on the way sees the same event: one restart is enough.
        if (!_idle.isActive() || _idle.remainingTime() < _idle.interval() - 50)
            _idle.start();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void IdleMemoryTrim::trim()
{
    // Freed first, so that malloc_trim can return these pages too.
    releaseJsonReaderBuffers();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    ++_trims;
}
