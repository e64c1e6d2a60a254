#pragma once
// The guarded error handler. Every event of the window (clicks, timers, network replies) is
// delivered through GuardedApplication::notify; once catchExceptionHandler() has run, an exception
// that escapes a handler is logged and dropped, and the window keeps running.
#include <QApplication>
#include <QString>
#include <QStringList>

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Arms the guard (once per window, after its root view is mounted).
void catchExceptionHandler();
bool isExceptionHandlerInstalled();
// Delivers one event through the application's own dispatch; with the guard armed an escaping
// exception is reported and the event counts as not handled.
bool guardedNotify(QObject *receiver, QEvent *event);
void _reportError(const QString &error, const QStringList &stack);
// The current call stack, innermost first, at most maxFrames entries.
QStringList currentStackTrace(int maxFrames = 100);
