#include "common/utils/mine_log_util.h"

#include "common/utils/json_display.h"

#include <QRegularExpression>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr int kPiece = 800;

// Everything the logger keeps lives until the process is gone: stores flush (and log) from their
// own static destructors at exit, after any static of this file would have been destroyed.
struct LogUtilState {
    MineLogUtil::RecordSink recordSink;
    MineLogUtil::ConsoleSink consoleSink;
#ifdef ORVANE_CONSOLE_LOG
    bool console = true;
#else
    bool console = false; // the delivered build prints nothing
#endif
};

LogUtilState &logState()
{
    static LogUtilState *s = new LogUtilState; // never destroyed, see above
    return *s;
}

MineLogUtil::RecordSink &recordSink() { return logState().recordSink; }
MineLogUtil::ConsoleSink &consoleSink() { return logState().consoleSink; }
bool &consoleFlag() { return logState().console; }

void printLine(const QString &line)
{
    if (auto &sink = consoleSink()) {
        sink(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
}

void emitRecord(const QString &message)
{
    auto &sink = recordSink();
    if (!sink)
        return; // before the log output subscribes, records go nowhere
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const qint64 micros = duration_cast<microseconds>(now).count();
    sink(QDateTime::fromMSecsSinceEpoch(micros / 1000), micros % 1000, message);
}

// Replaces each match by its first group (the key) and `masked`, literally.
void keepKeyMaskValue(QString &text, const QRegularExpression &re, const QString &masked)
{
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart(0) - last);
        out += m.captured(1);
        out += masked;
        last = m.capturedEnd(0);
    }
    if (last == 0)
        return;
    out += QStringView(text).mid(last);
    text = out;
}

// The masks' patterns, made once and never destroyed (see LogUtilState).
struct MaskPatterns {
    QRegularExpression bearer, quoted, escaped, keyQuoted, plain, payCode, trigger;

    MaskPatterns()
    {
        const auto ci = QRegularExpression::CaseInsensitiveOption;
        // Every key that ends in "token" (access_token, qm_token, idToken, X-Auth-Token ...) is a secret,
        // and so is the captcha's bind key.
        const QString secretKeys = QStringLiteral(
            "password|old_password|new_password|pwd|vcode|sms_code|verify_code|[\\w-]*token|"
            "authorize_code|auth_code|secret|app_secret|app_key|ticket|bind_key|bindKey");
        bearer = QRegularExpression(QStringLiteral("(Bearer\\s+)[^\\s\",;}]+"), ci);
        quoted = QRegularExpression(
            QStringLiteral("(\"(?:%1)\"\\s*:\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}\\]\\s]+)").arg(secretKeys), ci);
        // The same inside a JSON text that is itself a quoted value (a stored map): \"key\":\"value\".
        escaped = QRegularExpression(
            QStringLiteral("(\\\\\"(?:%1)\\\\\"\\s*:\\s*)(\\\\\"(?:[^\"\\\\]|\\\\[^\"])*\\\\\"|[^,}\\]\\s\\\\]+)")
                .arg(secretKeys),
            ci);
        // key=value, key: value (headers, cookies, query strings, also URL-encoded "%3D"), the value
        // quoted or not; a quote may be escaped (a header inside a JSON dump): access_token=\"v\".
        const QString keyThen = QStringLiteral("\\b(?:%1)(?:\\s*[:=]\\s*|%3D)").arg(secretKeys);
        keyQuoted = QRegularExpression(QStringLiteral("(%1)(\\\\*)([\"'])(.*?)(?<!\\\\)\\2\\3").arg(keyThen), ci);
        // What no closing quote ends (a clipped dump) is masked up to the usual separators.
        plain = QRegularExpression(
            QStringLiteral("(%1)(?!\\\\*[\"']\\*\\*\\*)(?:\\\\*[\"'])?([^,;&}\\]\\s\"]+)").arg(keyThen), ci);
        payCode = QRegularExpression(QStringLiteral(
            "(?<![0-9])((?:2[5-9]|30)[0-9]{14,22}|1[0-5][0-9]{16}|62[0-9]{17}|01[0-9]{17})(?![0-9])"));
        // Fast path: most records hold none of the trigger words or long digit runs.
        trigger = QRegularExpression(QStringLiteral("bearer|%1|[0-9]{16}").arg(secretKeys), ci);
    }
};

const MaskPatterns &maskPatterns()
{
    static const MaskPatterns *p = new MaskPatterns; // never destroyed
    return *p;
}

// A text the trigger pattern cannot match: none of its words (in any case) and no run of sixteen
// digits. Checked before the pattern, whose first use compiles it, on every record written before
// the first frame. The Kelvin sign and the long s match k and s in the pattern's case-blind match.
bool plainlyNothingToMask(QStringView text)
{
    static constexpr QLatin1StringView words[] = {
        QLatin1StringView("bearer"), QLatin1StringView("password"), QLatin1StringView("pwd"), QLatin1StringView("code"),
        QLatin1StringView("token"), QLatin1StringView("secret"), QLatin1StringView("app_key"), QLatin1StringView("ticket"),
        QLatin1StringView("bind")};
    int digits = 0;
    for (const QChar c : text) {
        if (c == QChar(0x212A) || c == QChar(0x017F))
            return false;
        digits = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? digits + 1 : 0;
        if (digits >= 16)
            return false;
    }
    for (const QLatin1StringView w : words)
        if (text.contains(w, Qt::CaseInsensitive))
            return false;
    return true;
}

} // namespace

QString MineLogUtil::mask(const QString &text)
{
    if (plainlyNothingToMask(text))
        return text;
    const MaskPatterns &p = maskPatterns();
    if (!p.trigger.match(text).hasMatch())
        return text;
    QString out = text;
    out.replace(p.bearer, QStringLiteral("\\1***"));
    keepKeyMaskValue(out, p.escaped, QStringLiteral("\\\"***\\\""));
    out.replace(p.quoted, QStringLiteral("\\1\"***\""));
    out.replace(p.keyQuoted, QStringLiteral("\\1\\2\\3***\\2\\3"));
    out.replace(p.plain, QStringLiteral("\\1***"));
    QRegularExpressionMatchIterator it = p.payCode.globalMatch(out);
    QString result;
    qsizetype last = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString code = m.captured(1);
        result += QStringView(out).mid(last, m.capturedStart(1) - last);
        result += code.left(2) + QStringLiteral("****") + code.right(4);
        last = m.capturedEnd(1);
    }
    if (last == 0)
        return out;
    result += QStringView(out).mid(last);
    return result;
}

void MineLogUtil::log(const char *message, const QString &mark, bool needOutput)
{
    log(QString::fromUtf8(message), mark, needOutput);
}

void MineLogUtil::log(const Json &message, const QString &mark, bool needOutput)
{
    if (!needOutput && !consoleFlag())
        return; // nothing would be printed or written: skip building the text
    // Nothing at all is written as the word, as in a map or a list.
    log(message.is_null() ? QStringLiteral("null") : displayText(message), mark, needOutput);
}

void MineLogUtil::log(const QString &message, const QString &mark, bool needOutput)
{
    const bool console = consoleFlag();
    if (!needOutput && !console)
        return;
    const QString safe = mask(message);
    if (needOutput)
        emitRecord(safe);
    if (console)
        for (const QString &line : consoleLines(mark + QLatin1Char(' ') + safe + QLatin1Char(' ') + mark))
            printLine(line);
}

QString MineLogUtil::clipped(const QString &text, int maxChars)
{
    if (text.size() <= maxChars)
        return text;
    qsizetype cut = maxChars;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QStringLiteral("…（共 %1 字符，其余略）").arg(text.size());
}

QStringList MineLogUtil::segmentationPieces(const QString &text)
{
    QStringList pieces;
    // The first piece holds one character more than the others.
    pieces << text.left(kPiece + 1);
    qsizetype pos = kPiece + 1;
    while (true) {
        const qsizetype remaining = text.size() - pos;
        if (remaining < kPiece) {
            if (remaining >= 0)
                pieces << text.mid(pos); // empty when nothing remains
            break;
        }
        pieces << text.mid(pos, kPiece);
        pos += kPiece;
    }
    return pieces;
}

QStringList MineLogUtil::consoleLines(const QString &text)
{
    if (text.size() < kPiece)
        return {text};
    QStringList lines;
    lines << QString() << QStringLiteral("============================================长打印开始============================================")
          << QString();
    lines << segmentationPieces(text);
    lines << QString() << QStringLiteral("============================================长打印结束============================================")
          << QString();
    return lines;
}

void MineLogUtil::segmentationLog(const QString &text)
{
    for (const QString &piece : segmentationPieces(text))
        printLine(piece);
}

void MineLogUtil::setRecordSink(RecordSink sink) { recordSink() = std::move(sink); }
void MineLogUtil::setConsoleSink(ConsoleSink sink) { consoleSink() = std::move(sink); }
void MineLogUtil::setConsoleEnabled(bool on) { consoleFlag() = on; }
bool MineLogUtil::consoleEnabled() { return consoleFlag(); }
