#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// Writes the file records of MineLogUtil to "log.txt" beside the executable.
// Appends run off the UI thread; records that arrive during a write wait 0.2 s and go out together.
class LogOutputHelper {
public:
    static constexpr qint64 kMaxLogBytes = 31457280; // 30 MiB, checked once per start

    // Empties a file over the size limit, then takes MineLogUtil's file records (Qt's own messages
    // stay with Qt's handler).
    static void initLogOutput();
    static QString getConfigPath();
    // "[" + time + "] : " + message + "\n", one line whatever the message holds: its line breaks and
    // control characters are written as escapes (\n, \r, \x1b, \u2028 ...), so no outside text (a
    // goods name, a scanned code, a cloud's message) can start a record of its own.
    static QString entryText(const QDateTime &time, qint64 micros, const QString &message);
    static QString oneLine(const QString &message);
    static QString timeText(const QDateTime &time, qint64 micros);

    // Blocks until queued entries are on disk; for the end of the process and for tests.
    static void flushNow();
    static bool isWriting();
    // Stops the output and forgets the file (tests).
    static void shutdown();

    // Starts an append of the queued entries unless one is running.
    static void _flushBuffer();

    // The log file's path (empty until initLogOutput) and the entries waiting to be written. Never
    // destroyed: stores log from their own static destructors at exit.
    static QString &_logFile;
    static QStringList &_logBuffer;
};
