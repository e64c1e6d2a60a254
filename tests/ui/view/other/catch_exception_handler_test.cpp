/*
 * Checks that an exception thrown in a click handler is reported and leaves the widgets working,
 * and that the back guard refuses back requests but lets other keys through. Clicks go through
 * guardedNotify(), and the outcome is read from stderr, from the log sink and from click counters.
 * LogCapture and StderrCapture redirect process-wide output in their constructors and undo it in
 * their destructors, so their scopes decide which click's output each one sees.
 */
#include "ui/view/other/catch_exception_handler.h"
#include "ui/view/other/double_tap_back_exit_app.h"

#include "common/utils/mine_log_util.h"
#include "test_support.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace {

// The ui cases run in the program's own application, as its windows do. Its guard is armed only
// by the cases that arm it, until they end.
[[maybe_unused]] const bool guardedApplication = testkit::setApplicationMaker(
    [](int &argc, char **argv) -> QApplication * { return new GuardedApplication(argc, argv); });

// Captures console log lines for the life of the object.
class LogCapture {
public:
    // The sink holds this object's address, so the object must stay in place until its destructor
    // has removed the sink.
    LogCapture()
    {
        _was = MineLogUtil::consoleEnabled();
        MineLogUtil::setConsoleEnabled(true);
        MineLogUtil::setConsoleSink([this](const QString &line) { lines << line; });
    }
    ~LogCapture()
    {
        MineLogUtil::setConsoleSink({});
        MineLogUtil::setConsoleEnabled(_was);
    }
    bool contains(const QString &text) const
    {
        for (const QString &l : lines)
            if (l.contains(text))
                return true;
        return false;
    }
    QStringList lines;

private:
    bool _was = false;
};

// What the process writes to stderr for the life of the object.
class StderrCapture {
public:
    // Swaps the descriptor rather than the stream, so direct writes to it are caught as well as
    // stdio output. The flush comes first so that earlier text still goes to the old target, and
    // _saved keeps that target open for the destructor.
    StderrCapture()
    {
        std::fflush(stderr);
        _file = std::tmpfile();
        _saved = dup(fileno(stderr));
        dup2(fileno(_file), fileno(stderr));
    }
    // Flushes before switching back, or text still buffered would come out on the restored stderr.
    // The temporary file is deleted when it is closed.
    ~StderrCapture()
    {
        std::fflush(stderr);
        dup2(_saved, fileno(stderr));
        close(_saved);
        std::fclose(_file);
    }
    // The duplicated descriptor shares its file offset with _file, so rewinding moves both.
    // Reading on to the end leaves the offset there again, and later output is appended instead of
    // overwriting the start.
    QString text()
    {
        std::fflush(stderr);
        std::rewind(_file);
        QByteArray all;
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, _file))
            all.append(buf, qsizetype(n));
        return QString::fromUtf8(all);
    }

private:
    std::FILE *_file = nullptr;
    int _saved = -1;
};

// A click as the window delivers it: press and release through the application's dispatch.
void click(QWidget *w)
{
    // The middle of the widget: a 100 by 40 button is hit at (50, 20).
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The buttons argument is the state after the event, hence LeftButton for the press and
    // NoButton for the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    guardedNotify(w, &press);
    // QPushButton emits clicked on release, so this is the call in which a failing handler throws.
    guardedNotify(w, &release);
}

TEST(CatchExceptionHandler, ButtonHandlerThatThrowsIsLoggedAndThePageStaysUsable)
{
    catchExceptionHandler();
    ASSERT_TRUE(isExceptionHandlerInstalled());
    QWidget page;
    auto *failing = new QPushButton(QStringLiteral("fail"), &page);
    auto *other = new QPushButton(QStringLiteral("ok"), &page);
    failing->setGeometry(0, 0, 100, 40);
    other->setGeometry(0, 50, 100, 40);
    int failingClicks = 0, otherClicks = 0;
    QObject::connect(failing, &QPushButton::clicked, [&] {
        // Counted before the throw, so a click whose handler fails still shows in the total.
        ++failingClicks;
        throw std::runtime_error("handler broke");
    });
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
    page.show();

    {
        // The error's text and its stack reach the console even with console logging off.
        const bool was = MineLogUtil::consoleEnabled();
        MineLogUtil::setConsoleEnabled(false);
        StderrCapture err;
        click(failing);
        MineLogUtil::setConsoleEnabled(was);
        const QString printed = err.text();
        EXPECT_TRUE(printed.contains(QStringLiteral("error: handler broke\n#0 "))) << printed.toStdString();
    }
    LogCapture log;
    click(failing);
    // One click under StderrCapture and one under LogCapture make two; the click after the
    // isDown() check makes three.
    EXPECT_EQ(failingClicks, 2);
    EXPECT_TRUE(log.contains(QStringLiteral("error error error error error error error error")));

    // The button is not left pressed and both buttons still work.
    EXPECT_FALSE(failing->isDown());
    click(failing);
    click(other);
    EXPECT_EQ(failingClicks, 3);
    EXPECT_EQ(otherClicks, 1);
}

TEST(CatchExceptionHandler, StackTraceIsBounded)
{
    const QStringList stack = currentStackTrace(3);
    EXPECT_LE(stack.size(), 3);
    EXPECT_FALSE(stack.isEmpty());
}

TEST(DoubleTapBackExitApp, BackRequestsAreRefusedOtherKeysPass)
{
    QWidget window;
    auto *child = new QPushButton(QStringLiteral("child"));
    auto *guard = new DoubleTapBackExitApp(child, &window);
    guard->resize(200, 100);
    window.show();
    ASSERT_EQ(guard->child(), child);

    LogCapture log;
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    back.setAccepted(false);
    // True from an event filter stops the event, so the child never sees the key; false lets it
    // through.
    EXPECT_TRUE(guard->eventFilter(child, &back));
    EXPECT_TRUE(log.contains(QStringLiteral("DoubleTapBackExitApp didPop didPop: false")));

    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(guard->eventFilter(child, &letter));
    QMouseEvent backButton(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::BackButton, Qt::BackButton,
                           Qt::NoModifier);
    EXPECT_TRUE(guard->eventFilter(child, &backButton));

    // While hidden, the guard lets through the same back key it refused above.
    guard->hide();
    EXPECT_FALSE(guard->eventFilter(child, &back));
}

} // namespace
