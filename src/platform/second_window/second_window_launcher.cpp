/*
 * Runs each second window as a process of its own and steers it with JSON frames over a local
 * socket. The main side passes the channel name and a token in the child's environment, queues
 * frames until the child's hello frame proves that token, then writes them in order. Frames count
 * in one direction only, from the main window to the sub-window. A window's entry lives until its
 * process ends or fails to start, when forget clears it up. The sub-window turns frames into
 * window actions or method calls, and ends when the connection does.
 */
#include "platform/second_window/second_window_launcher.h"

#include "common/helper_center/process_state.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <QtEndian>

namespace {

QByteArray swRandomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    // The generator fills whole 32-bit words, so bytes must be a multiple of 4: 32 bytes are 8
    // words and give 64 hex characters.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(raw.data()),
                                         reinterpret_cast<quint32 *>(raw.data()) + bytes / 4);
    return raw.toHex();
}

// Looks at every byte instead of stopping at the first difference, so the time taken does not tell
// how much of the token matched. Two empty tokens do not match, so a hello without a token is
// refused.
bool swSameToken(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size() || a.isEmpty())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString swFrameOp(const Json &frame)
{
    const auto it = frame.find("op");
    return it == frame.end() ? QString() : Check::checkStringValue(*it);
}

// A missing key reads as 0, which callers treat as no window, no size or the main window.
int swFrameInt(const Json &frame, const char *key)
{
    const auto it = frame.find(key);
    return it == frame.end() ? 0 : int(Check::checkIntValue(*it));
}

} // namespace

// ---- frames ----

QByteArray SecondWindowFrames::encode(const Json &frame)
{
    // The replace handler puts a substitute character where a string holds invalid UTF-8; the
    // default handler would throw.
    return encodeWritten(QByteArray::fromStdString(frame.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

// Puts the text's length in front as 4 big-endian bytes. The 13 bytes of {"op":"show"} become 17,
// starting 00 00 00 0D.
QByteArray SecondWindowFrames::encodeWritten(const QByteArray &frameText)
{
    QByteArray out;
    out.reserve(4 + frameText.size());
    out.resize(4);
    qToBigEndian<quint32>(quint32(frameText.size()), out.data());
    out += frameText;
    return out;
}

// Moves every complete frame from the buffer to out and leaves an incomplete tail for the next
// call. True with an empty out means that more bytes are needed; false means the stream cannot be
// read on, though frames taken before the bad one are still in out.
bool SecondWindowFrames::take(QByteArray &buffer, QList<Json> &out)
{
    while (buffer.size() >= 4) {
        const quint32 len = qFromBigEndian<quint32>(buffer.constData());
        // Checked before waiting for the body, so an oversized length is refused at once and not
        // collected first.
        if (len > quint32(maxFrameBytes))
            return false;
        // With a length of 13 and only 10 bytes in the buffer, 17 are needed, so nothing is
        // removed and the next call reads the length again.
        if (buffer.size() < qsizetype(4 + len))
            return true;
        // The text is parsed in place without a copy, so the buffer may be cut only after the
        // parse.
        std::optional<Json> parsed = parseJson(QByteArray::fromRawData(buffer.constData() + 4, qsizetype(len)));
        buffer.remove(0, 4 + len);
        if (!parsed || !parsed->is_object())
            return false;
        out << std::move(*parsed);
    }
    return true;
}

// ---- main window's side ----

SecondWindowLauncher &SecondWindowLauncher::instance()
{
    static SecondWindowLauncher *launcher = new SecondWindowLauncher(QCoreApplication::instance());
    // Registers the reset once, at the first use. The reset ends all windows and puts the program
    // path and the output listener back to their defaults.
    static const bool registered = (ProcessState::addReset("SecondWindowLauncher",
                                                           [] {
                                                               SecondWindowLauncher &l = SecondWindowLauncher::instance();
                                                               l.closeAllNow();
                                                               l.setProgram(QString());
                                                               l.setOutputListener({});
                                                           }),
                                    true);
    Q_UNUSED(registered)
    return *launcher;
}

SecondWindowLauncher::SecondWindowLauncher(QObject *parent) : QObject(parent) {}

void SecondWindowLauncher::setProgram(const QString &path) { _program = path; }

QString SecondWindowLauncher::program() const
{
    return _program.isEmpty() ? QCoreApplication::applicationFilePath() : _program;
}

void SecondWindowLauncher::setOutputListener(std::function<void(int, const QByteArray &)> listener)
{
    _output = std::move(listener);
}

// Opens the channel at the first window and reuses it while it listens. A new server gets a new
// token and name.
bool SecondWindowLauncher::ensureServer()
{
    if (_server && _server->isListening())
        return true;
    delete _server;
    _server = new QLocalServer(this);
    // Limits the socket to the user running the program; it has to be set before listen to take
    // effect.
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    _token = swRandomHex(32);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Each attempt takes a fresh random name, so a name that cannot be used does not block the
        // next try.
        _serverName = QStringLiteral("orvane-sw-") + QString::fromLatin1(swRandomHex(16));
        if (_server->listen(_serverName))
            break;
    }
    if (!_server->isListening()) {
        MineLogUtil::log(QStringLiteral("副屏通道创建失败: ") + _server->errorString());
        return false;
    }
    connect(_server, &QLocalServer::newConnection, this, &SecondWindowLauncher::onNewConnection);
    return true;
}

void SecondWindowLauncher::createWindow(const QString &argText, std::function<void(int)> done)
{
    if (!ensureServer()) {
        // The failure is answered from the event loop, so done does not run before createWindow
        // has returned.
        QTimer::singleShot(0, this, [done] { done(0); });
        return;
    }
    const int id = _nextId++;
    Window w;
    w.id = id;
    w.done = std::move(done);
    w.process = new QProcess(this);
    w.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(channelEnv), _serverName);
    // The token travels in the environment and not among the arguments, which process listings
    // show.
    env.insert(QString::fromLatin1(tokenEnv), QString::fromLatin1(_token));
    w.process->setProcessEnvironment(env);
    QProcess *process = w.process;
    connect(process, &QProcess::readyReadStandardOutput, this, [this, id, process] {
        // Only whole lines are passed on; a partial one stays in the process's buffer until its
        // line end arrives.
        while (process->canReadLine()) {
            const QByteArray line = process->readLine().trimmed();
            if (_output)
                _output(id, line);
        }
    });
    connect(process, &QProcess::finished, this, [this, id](int code, QProcess::ExitStatus) {
        MineLogUtil::log(QStringLiteral("副屏窗口结束 %1 code %2").arg(id).arg(code));
        forget(id);
    });
    connect(process, &QProcess::errorOccurred, this, [this, id](QProcess::ProcessError error) {
        // A process that failed to start emits no finished signal, so the entry is removed here.
        // After other errors, such as a crash, finished does it.
        if (error == QProcess::FailedToStart) {
            MineLogUtil::log(QStringLiteral("副屏窗口启动失败 %1").arg(id));
            forget(id);
        }
    });
    w.startTimer = new QTimer(this);
    w.startTimer->setSingleShot(true);
    connect(w.startTimer, &QTimer::timeout, this, [this, id] {
        auto it = _windows.find(id);
        // A window that is gone or connected in the meantime needs nothing from the timeout.
        if (it == _windows.end() || it->socket)
            return;
        MineLogUtil::log(QStringLiteral("副屏窗口未连接 %1").arg(id));
        // The caller hears 0 now, and close ends the process after the grace time. When forget
        // runs later, done is already empty and is not called twice.
        finishStart(*it, false);
        close(id);
    });
    // The entry must be in place before the process starts, because the signal handlers and the
    // hello look the window up by its id.
    _windows.insert(id, w);
    _order << id;
    w.startTimer->start(startTimeoutMs);
    process->start(program(), {QStringLiteral("multi_window"), QString::number(id), argText});
}

// Answers the creation exactly once: the id on success, 0 on failure.
void SecondWindowLauncher::finishStart(Window &w, bool ok)
{
    if (w.startTimer)
        w.startTimer->stop();
    if (!w.done)
        return;
    // The callback is taken out before it runs, so a nested call finds none. It may also remove
    // the window, so w must not be used after it.
    auto done = std::move(w.done);
    w.done = nullptr;
    done(ok ? w.id : 0);
}

namespace {

// What a connection has said before it proved itself; lives and dies with its socket.
class SwHelloState : public QObject {
public:
    using QObject::QObject;
    QByteArray buffer;
    bool proven = false;
};

} // namespace

void SecondWindowLauncher::onNewConnection()
{
    while (QLocalSocket *socket = _server->nextPendingConnection()) {
        // The server owns its pending sockets; the new parent keeps this one alive when
        // ensureServer replaces the server.
        socket->setParent(this);
        auto *hello = new SwHelloState(socket);
        // A connection that does not prove itself in time is dropped.
        QTimer::singleShot(helloTimeoutMs, hello, [socket, hello] {
            if (!hello->proven)
                socket->abort();
        });
        connect(socket, &QLocalSocket::readyRead, hello, [this, socket, hello] {
            if (hello->proven) {
                socket->readAll(); // the channel is one-way: nothing a sub-window says counts
                return;
            }
            hello->buffer.append(socket->read(4096));
            QList<Json> frames;
            // Before the hello a connection may hold at most 4096 bytes, however large a frame is
            // allowed elsewhere.
            if (hello->buffer.size() > 4096 || !SecondWindowFrames::take(hello->buffer, frames)) {
                socket->abort();
                return;
            }
            if (frames.isEmpty())
                return;
            // Set before the check of the hello, so each connection gets one try; onHello aborts
            // the socket if it fails.
            hello->proven = true;
            onHello(socket, frames.first());
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// Ties a connection to its window if the operation, the token and the id all fit. A window that
// already has a socket or is closing takes none, so a second or late hello is refused.
void SecondWindowLauncher::onHello(QLocalSocket *socket, const Json &frame)
{
    const int id = swFrameInt(frame, "id");
    const auto tokenIt = frame.find("token");
    const QByteArray token = tokenIt == frame.end() ? QByteArray() : Check::checkStringValue(*tokenIt).toLatin1();
    auto it = _windows.find(id);
    if (swFrameOp(frame) != QLatin1String("hello") || !swSameToken(token, _token) || it == _windows.end() || it->socket
        || it->closing) {
        MineLogUtil::log(QStringLiteral("副屏通道拒绝了一个连接"));
        socket->abort();
        return;
    }
    it->socket = socket;
    // The queue goes out before done is called, so that frames sent from the callback follow those
    // queued earlier.
    for (const QByteArray &bytes : std::as_const(it->pending))
        socket->write(bytes);
    it->pending.clear();
    finishStart(*it, true);
}

void SecondWindowLauncher::send(int id, const Json &frame)
{
    // Asked before encoding, so an unknown id costs no serialising.
    if (_windows.contains(id))
        sendEncoded(id, SecondWindowFrames::encode(frame));
}

// Before the hello, frames wait in pending, so callers may set title, position and visibility
// right after createWindow. Frames for an unknown id are dropped.
void SecondWindowLauncher::sendEncoded(int id, const QByteArray &bytes)
{
    auto it = _windows.find(id);
    if (it == _windows.end())
        return;
    if (it->socket && it->socket->state() == QLocalSocket::ConnectedState)
        it->socket->write(bytes);
    else
        it->pending << bytes;
}

void SecondWindowLauncher::setTitle(int id, const QString &title) { send(id, Json{{"op", "title"}, {"text", toStd(title)}}); }

void SecondWindowLauncher::setFrame(int id, const QRect &frame)
{
    send(id, Json{{"op", "frame"}, {"x", frame.x()}, {"y", frame.y()}, {"w", frame.width()}, {"h", frame.height()}});
}

void SecondWindowLauncher::center(int id) { send(id, Json{{"op", "center"}}); }
void SecondWindowLauncher::show(int id) { send(id, Json{{"op", "show"}}); }
void SecondWindowLauncher::hide(int id) { send(id, Json{{"op", "hide"}}); }

// Asks the window to close and kills its process if it still runs after the grace time. The entry
// stays, marked as closing, until the process ends; a second call does nothing.
void SecondWindowLauncher::close(int id)
{
    auto it = _windows.find(id);
    if (it == _windows.end() || it->closing)
        return;
    send(id, Json{{"op", "close"}});
    it->closing = true;
    // The process object may be deleted before the timer fires, and the guarded pointer is then
    // null.
    QPointer<QProcess> process = it->process;
    QTimer::singleShot(closeGraceMs, this, [process] {
        if (process && process->state() != QProcess::NotRunning)
            process->kill();
    });
}

// Lists windows in the order they were created, leaving out those that are not yet connected or
// are closing.
QList<int> SecondWindowLauncher::subWindowIds() const
{
    QList<int> out;
    for (int id : _order) {
        const auto it = _windows.constFind(id);
        if (it != _windows.constEnd() && !it->closing && it->socket)
            out << id;
    }
    return out;
}

// Unlike send, a call is not queued: false means that the window is not connected or is closing.
// True means only that the frame was handed on, not that the method ran. The check here spares
// serialising the arguments in vain.
bool SecondWindowLauncher::invokeMethod(int id, const QString &method, const Json &arguments)
{
    auto it = _windows.find(id);
    if (it == _windows.end() || it->closing || !it->socket)
        return false;
    return invokeMethodWritten(id, method,
                               QByteArray::fromStdString(arguments.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

// Takes arguments that are already written as JSON, so large ones need no parsing and writing
// again. The text must be one complete JSON value: it is inserted unchecked, and a broken frame
// makes the sub-window disconnect and end.
bool SecondWindowLauncher::invokeMethodWritten(int id, const QString &method, const QByteArray &argumentsText)
{
    auto it = _windows.find(id);
    if (it == _windows.end() || it->closing || !it->socket)
        return false;
    // The frame's keys around the written arguments, as encode writes a frame.
    const QByteArray head = QByteArray::fromStdString(
        Json{{"op", "call"}, {"method", toStd(method)}}.dump(-1, ' ', false, Json::error_handler_t::replace));
    QByteArray text;
    // The added keys need 22 bytes net (13 and 10, less the brace cut off), so 32 extra avoids a
    // second allocation.
    text.reserve(head.size() + argumentsText.size() + 32);
    // Drops the closing brace so that more keys can follow: {"op":"call","method":"m"} with
    // arguments [1] ends in ,"arguments":[1],"from":0}.
    text += QByteArrayView(head).chopped(1);
    text += ",\"arguments\":";
    text += argumentsText;
    text += ",\"from\":0}";
    sendEncoded(id, SecondWindowFrames::encodeWritten(text));
    return true;
}

// Gives 0 for an unknown window and for a process that is not running.
qint64 SecondWindowLauncher::processId(int id) const
{
    const auto it = _windows.constFind(id);
    return it == _windows.constEnd() || !it->process ? 0 : it->process->processId();
}

void SecondWindowLauncher::forget(int id)
{
    auto it = _windows.find(id);
    if (it == _windows.end())
        return;
    // Works on a copy with the entry already erased, so signals from abort or a new call from done
    // find no window and cannot clean up twice.
    Window w = *it;
    _windows.erase(it);
    _order.removeAll(id);
    if (w.startTimer)
        w.startTimer->deleteLater();
    if (w.socket)
        w.socket->abort();
    if (w.process)
        w.process->deleteLater();
    // Still set only if the process ended before its hello; the caller then learns that the window
    // did not start.
    if (w.done)
        w.done(0);
}

void SecondWindowLauncher::closeAllNow()
{
    // A copy, because forget removes ids from _order during the loop.
    const QList<int> ids = _order;
    for (int id : ids) {
        auto it = _windows.find(id);
        if (it == _windows.end())
            continue;
        QProcess *process = it->process;
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            // Blocks up to 3 seconds for each process. The finished signal may already run forget
            // during the wait; the call below then finds nothing to do.
            process->waitForFinished(3000);
        }
        forget(id);
    }
}

// ---- sub-window's side ----

SubWindowChannel &SubWindowChannel::instance()
{
    static SubWindowChannel *channel = new SubWindowChannel(QCoreApplication::instance());
    return *channel;
}

SubWindowChannel::SubWindowChannel(QObject *parent) : QObject(parent) {}

// Must run in the started process with the environment createWindow set. False means a missing
// name or token, or no connection within 3 seconds. True means the hello was written, not that the
// main window accepted it; a refusal shows as a disconnect.
bool SubWindowChannel::connectToMain(int windowId)
{
    const QString name = qEnvironmentVariable(SecondWindowLauncher::channelEnv);
    const QByteArray token = qgetenv(SecondWindowLauncher::tokenEnv);
    // The token is not passed on to anything this instance starts.
    qunsetenv(SecondWindowLauncher::tokenEnv);
    if (name.isEmpty() || token.isEmpty())
        return false;
    _socket = new QLocalSocket(this);
    _socket->connectToServer(name);
    if (!_socket->waitForConnected(3000)) {
        MineLogUtil::log(QStringLiteral("副屏连接主屏失败: ") + _socket->errorString());
        return false;
    }
    _socket->write(SecondWindowFrames::encode(
        Json{{"op", "hello"}, {"id", windowId}, {"token", std::string(token.constData(), size_t(token.size()))}}));
    connect(_socket, &QLocalSocket::readyRead, this, [this] {
        if (_broken)
            return;
        _buffer.append(_socket->readAll());
        QList<Json> frames;
        const bool ok = SecondWindowFrames::take(_buffer, frames);
        // Frames that were complete before the unreadable part are still carried out, then the
        // connection is dropped.
        for (Json &f : frames)
            onFrame(std::move(f));
        if (!ok) {
            _broken = true;
            MineLogUtil::log(QStringLiteral("副屏收到无法读取的数据，断开"));
            _socket->abort();
        }
    });
    // Connected only after the connection stands, so a failed attempt returns false instead of
    // ending the application. From here on a lost main window ends this process too.
    connect(_socket, &QLocalSocket::disconnected, this, [] {
        MineLogUtil::log(QStringLiteral("主屏已断开，副屏结束"));
        QCoreApplication::exit(0);
    });
    return true;
}

bool SubWindowChannel::isConnected() const { return _socket && _socket->state() == QLocalSocket::ConnectedState; }

void SubWindowChannel::setWindow(QObject *window, SubWindowActions actions)
{
    _window = window;
    _actions = std::move(actions);
}

void SubWindowChannel::setMethodCallHandler(MethodHandler handler) { _handler = std::move(handler); }

// Calls go to the method handler and need no window; the other operations need the one given to
// setWindow and are dropped before that. Unknown operations are ignored.
void SubWindowChannel::onFrame(Json &&frame)
{
    const QString op = swFrameOp(frame);
    if (op == QLatin1String("call")) {
        const auto m = frame.find("method");
        const auto a = frame.find("arguments");
        if (_handler)
            _handler(m == frame.end() ? QString() : Check::checkStringValue(*m), a == frame.end() ? Json() : std::move(*a),
                     swFrameInt(frame, "from"));
        return;
    }
    if (!_window)
        return;
    const auto run = [](const std::function<void()> &action) {
        if (action)
            action();
    };
    if (op == QLatin1String("title")) {
        const auto t = frame.find("text");
        if (_actions.setTitle)
            _actions.setTitle(t == frame.end() ? QString() : Check::checkStringValue(*t));
    } else if (op == QLatin1String("frame")) {
        const QRect r(swFrameInt(frame, "x"), swFrameInt(frame, "y"), swFrameInt(frame, "w"), swFrameInt(frame, "h"));
        // Missing keys read as 0, so a frame without w or h has an empty size and is ignored; x
        // and y may be 0 or negative.
        if (r.width() > 0 && r.height() > 0 && _actions.setFrame)
            _actions.setFrame(r);
    } else if (op == QLatin1String("center")) {
        run(_actions.center);
    } else if (op == QLatin1String("show")) {
        run(_actions.show);
    } else if (op == QLatin1String("hide")) {
        run(_actions.hide);
    } else if (op == QLatin1String("close")) {
        run(_actions.close);
        // The process ends even when no close action is set.
        QCoreApplication::exit(0);
    }
}
