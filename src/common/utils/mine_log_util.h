#pragma once
#include "common/utils/json_types.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <source_location>
#include <type_traits>

class QLoggingCategory;

// The logger of the whole program. Every record, console or file, goes through mask() first.
// A console line is a debug message of the caller's layer or feature (categoryFor), so
// QT_LOGGING_RULES="orvane.net.debug=false" quiets the HTTP client's lines, "orvane.*.debug=false" all.
class MineLogUtil {
public:
    using Where = std::source_location;
    static void log(const QString &message, const QString &mark = QString(), bool needOutput = false,
                    const Where &where = Where::current());
    static void log(const char *message, const QString &mark = QString(), bool needOutput = false,
                    const Where &where = Where::current());
    static void log(const Json &message, const QString &mark = QString(), bool needOutput = false,
                    const Where &where = Where::current());
    template <typename T>
        requires std::is_arithmetic_v<T>
    static void log(T message, const QString &mark = QString(), bool needOutput = false, const Where &where = Where::current())
    {
        log(Json(message), mark, needOutput, where);
    }

    // The category of a source file's lines: orvane.<layer> (orvane.net, orvane.storage ...), the
    // pages and the controls by feature (orvane.ui.cashier, orvane.ui.component ...).
    static const QLoggingCategory &categoryFor(const char *sourceFile);
    static QString categoryNameFor(const QString &sourceFile);

    // title + " : " + the value indented (IJsonFormat); console only.
    static void logToJson(const QString &title, const Json &value, const Where &where = Where::current());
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
