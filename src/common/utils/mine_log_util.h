#pragma once
#include "common/utils/json_types.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

// The logger of the whole program. Every record, console or file, goes through mask() first.
// With the console on (a development build), every log call prints its line.
class MineLogUtil {
public:
    static void log(const QString &message, const QString &mark = QString(), bool needOutput = false);
    static void log(const char *message, const QString &mark = QString(), bool needOutput = false);
    static void log(const Json &message, const QString &mark = QString(), bool needOutput = false);
    template <typename T>
        requires std::is_arithmetic_v<T>
    static void log(T message, const QString &mark = QString(), bool needOutput = false)
    {
        log(Json(message), mark, needOutput);
    }

    // title + " : " + the value indented (IJsonFormat); console only.
    static void logToJson(const QString &title, const Json &value);
    // Dumps of outside data (answers, bodies) keep their head only: a huge answer must not hold the
    // UI thread while it is printed.
    static constexpr int maxDumpChars = 16 * 1024;
    static QString clipped(const QString &text, int maxChars = maxDumpChars);
    static void segmentationLog(const QString &text);

    // Hides bearer tokens, passwords, SMS codes, tokens and customers' payment codes.
    static QString mask(const QString &text);

    // The console text of one log call, as the lines it prints (long texts in pieces between banners).
    static QStringList consoleLines(const QString &text);
    static QStringList segmentationPieces(const QString &text);

    // A file record: the time of the log call and its (already masked) text.
    using RecordSink = std::function<void(const QDateTime &time, qint64 micros, const QString &message)>;
    static void setRecordSink(RecordSink sink);
    using ConsoleSink = std::function<void(const QString &line)>;
    static void setConsoleSink(ConsoleSink sink); // empty restores stderr
    static void setConsoleEnabled(bool on);
    static bool consoleEnabled();
};
