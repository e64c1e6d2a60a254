#include "common/helper_center/log_output_helper.h"

#include "common/helper_center/windows_cfg_helper.h"
#include "common/utils/checked_file.h"
#include "common/utils/mine_log_util.h"

#include <QCoreApplication>
#include <QFile>
#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent>

namespace {

struct LogState {
    bool writing = false;
    QFuture<QString> pending; // the running append; its result is an error text or empty
    // Tells the end of the running append; goes with shutdown, so an append of the log that ended
    // is never taken for one of the next (that would let two appends run at once).
    QPointer<QObject> watcher;
};

LogState &state()
{
    // Never destroyed: stores log from their own static destructors at exit.
    static LogState *s = new LogState;
    return *s;
}

// An append that does not arrive whole (a full disk) is taken back: the old log stays as it was.
QString appendToFile(const QString &path, const QByteArray &bytes)
{
    const FileWriteResult r = CheckedFile::append(path, bytes);
    return r ? QString() : r.error;
}

void deferFlush()
{
    QTimer::singleShot(200, [] {
        if (state().writing)
            deferFlush(); // the write in progress takes longer than the delay
        else
            LogOutputHelper::_flushBuffer();
    });
}

void onRecord(const QDateTime &time, qint64 micros, const QString &message)
{
    LogState &s = state();
    LogOutputHelper::_logBuffer << LogOutputHelper::entryText(time, micros, message);
    if (!QCoreApplication::instance()) {
        // The end of the program: no event loop or worker will run any more.
        LogOutputHelper::flushNow();
        return;
    }
    if (s.writing)
        deferFlush();
    else
        LogOutputHelper::_flushBuffer();
}

// What a reader of the file may take for the end of a line: C0 controls but the tab, DEL and C1,
// and Unicode's line and paragraph separators.
bool breaksTheLine(char16_t c)
{
    return (c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

} // namespace

QString LogOutputHelper::oneLine(const QString &message)
{
    qsizetype i = 0;
    while (i < message.size() && !breaksTheLine(message.at(i).unicode()))
        ++i;
    if (i == message.size())
        return message;
    QString out = message.left(i);
    out.reserve(message.size() + 16);
    for (; i < message.size(); ++i) {
        const char16_t c = message.at(i).unicode();
        if (!breaksTheLine(c))
            out += QChar(c);
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c < 0x100)
            out += QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
    }
    return out;
}

QString &LogOutputHelper::_logFile = *new QString;
QStringList &LogOutputHelper::_logBuffer = *new QStringList;

QString LogOutputHelper::getConfigPath()
{
    const QString path = WindowsCfgHelper::getFilesDirectory() + QStringLiteral("/log.txt");
    MineLogUtil::log(QStringLiteral("LogOutputHelper executablePath:-------- ") + path);
    return path;
}

QString LogOutputHelper::timeText(const QDateTime &time, qint64 micros)
{
    QString t = time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (micros != 0)
        t += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    return t;
}

QString LogOutputHelper::entryText(const QDateTime &time, qint64 micros, const QString &message)
{
    return QLatin1Char('[') + timeText(time, micros) + QStringLiteral("] : ") + oneLine(message) + QLatin1Char('\n');
}

void LogOutputHelper::initLogOutput()
{
    _logFile = getConfigPath();
    QFile f(_logFile);
    if (f.exists() && f.size() > kMaxLogBytes) {
        if (f.remove()) {
            QFile fresh(_logFile);
            if (fresh.open(QIODevice::WriteOnly))
                fresh.close();
        }
    }
    MineLogUtil::setRecordSink(onRecord);
    MineLogUtil::log(QStringLiteral("LogOutputHelper message: initLogOutput"), QString(), true);
    MineLogUtil::log(QStringLiteral("LogOutputHelper executablePath:-------- ") + _logFile, QString(), true);
}

bool LogOutputHelper::isWriting() { return state().writing; }

void LogOutputHelper::_flushBuffer()
{
    LogState &s = state();
    if (_logBuffer.isEmpty() || s.writing || _logFile.isEmpty())
        return;
    s.writing = true;
    // Each entry ends in its own line break and the entries of one flush are joined with another,
    // so the entries written together are set apart by an empty line.
    const QByteArray text = _logBuffer.join(QLatin1Char('\n')).toUtf8();
    _logBuffer.clear();
    const QString path = _logFile;
    s.pending = QtConcurrent::run([path, text] { return appendToFile(path, text); });
    auto *watcher = new QFutureWatcher<QString>();
    s.watcher = watcher;
    QObject::connect(watcher, &QFutureWatcher<QString>::finished, watcher, [watcher] {
        LogState &st = state();
        const QString error = watcher->result();
        st.writing = false;
        watcher->deleteLater();
        if (!error.isEmpty()) {
            // The entries of this flush are lost; the error record itself is retried later.
            st.writing = true;
            MineLogUtil::log(QStringLiteral("Error writing to log file: ") + error, QString(), true);
            st.writing = false;
        }
    });
    watcher->setFuture(s.pending);
}

void LogOutputHelper::flushNow()
{
    LogState &s = state();
    if (s.pending.isRunning())
        s.pending.waitForFinished();
    if (_logBuffer.isEmpty() || _logFile.isEmpty())
        return;
    // Each entry ends in its own line break and the entries of one flush are joined with another,
    // so the entries written together are set apart by an empty line.
    const QByteArray text = _logBuffer.join(QLatin1Char('\n')).toUtf8();
    _logBuffer.clear();
    appendToFile(_logFile, text);
}

void LogOutputHelper::shutdown()
{
    LogState &s = state();
    if (s.pending.isRunning())
        s.pending.waitForFinished();
    MineLogUtil::setRecordSink({});
    delete s.watcher.data();
    s = LogState();
    _logFile.clear();
    _logBuffer.clear();
}
