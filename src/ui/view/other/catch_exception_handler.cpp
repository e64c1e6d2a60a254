/*
 * Delivers Qt events inside a try block, so an exception from a handler is reported and the event
 * loop goes on. GuardedApplication sends each notification through guardedNotify, which catches
 * once catchExceptionHandler has set the flag and otherwise delivers plainly.
 */
#include "ui/view/other/catch_exception_handler.h"

#include "common/helper_center/process_state.h"
#include "common/utils/mine_log_util.h"

#include <cstdio>
#include <exception>

#if defined(__GLIBC__)
#include <execinfo.h>
#endif

namespace {
bool g_installed = false;
} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event) { return guardedNotify(receiver, event); }

void catchExceptionHandler()
{
    // The registered reset clears the flag, after which exceptions pass through again.
    ProcessState::addReset("catchExceptionHandler", [] { g_installed = false; });
    g_installed = true;
}

bool isExceptionHandlerInstalled() { return g_installed; }

bool guardedNotify(QObject *receiver, QEvent *event)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return false;
    if (!g_installed)
        return app->QApplication::notify(receiver, event);
    try {
        // The qualified call skips the virtual override; a plain notify on a GuardedApplication
        // would come back here without end.
        return app->QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        // The stack is already unwound, so the trace shows how this delivery was reached, not the
        // place of the throw.
        _reportError(QString::fromUtf8(e.what()), currentStackTrace());
    } catch (...) {
        _reportError(QStringLiteral("unknown exception"), currentStackTrace());
    }
    return false;
}

void _reportError(const QString &error, const QStringList &stack)
{
    MineLogUtil::log("error error error error error error error error");
    // Printed whatever the console switch says: a delivered build still tells what broke.
    const QString text = QStringLiteral("error: ") + error + QLatin1Char('\n') + stack.join(QLatin1Char('\n'));
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

QStringList currentStackTrace(int maxFrames)
{
    QStringList out;
#if defined(__GLIBC__)
    // A negative count would turn into a huge vector size below.
    if (maxFrames <= 0)
        return out;
    std::vector<void *> frames(size_t(maxFrames), nullptr);
    const int n = backtrace(frames.data(), maxFrames);
    if (char **names = backtrace_symbols(frames.data(), n)) {
        for (int i = 0; i < n; ++i)
            out << QStringLiteral("#%1 %2").arg(i).arg(QString::fromLocal8Bit(names[i]));
        // backtrace_symbols allocates one block for the array and its strings, so a single free
        // releases it.
        free(names);
    }
#else
    Q_UNUSED(maxFrames)
#endif
    return out;
}
