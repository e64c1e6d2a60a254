#pragma once
// The second top-level window: the same executable started again as a sub-window with the
// arguments "multi_window", its id and an argument text, and a one-way channel of calls from the
// main window to it.
//
// The main window listens on a local socket of a random name that only this user can reach, and
// hands each sub-window that name and a random token through its environment. The sub-window
// connects and proves itself with the token; only then does the main window send it anything.
// A sub-window reads only from that one connection, so no other process can feed it.
#include "common/utils/json_types.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

class QLocalServer;
class QLocalSocket;
class QProcess;
class QTimer;

// Length-prefixed JSON frames (4 bytes big-endian, then compact UTF-8 JSON).
class SecondWindowFrames {
public:
    static constexpr int maxFrameBytes = 8 * 1024 * 1024;
    static QByteArray encode(const Json &frame);
    // A frame already written as compact JSON text.
    static QByteArray encodeWritten(const QByteArray &frameText);
    // Moves the complete frames at the head of buffer into out; false when the stream is broken
    // (an oversized frame or one that is not a JSON object): the connection must then be dropped.
    static bool take(QByteArray &buffer, QList<Json> &out);
};

// The main window's side.
class SecondWindowLauncher : public QObject {
    Q_OBJECT
public:
    static constexpr const char *channelEnv = "ORVANE_SUB_WINDOW_CHANNEL";
    static constexpr const char *tokenEnv = "ORVANE_SUB_WINDOW_TOKEN";
    static constexpr int startTimeoutMs = 20000;
    static constexpr int helloTimeoutMs = 5000;
    static constexpr int closeGraceMs = 3000;

    static SecondWindowLauncher &instance();

    // The executable started for a sub-window: this program unless a test names another.
    void setProgram(const QString &path);
    QString program() const;
    // Lines the sub-windows write to their standard output (benchmarks listen to them).
    void setOutputListener(std::function<void(int id, const QByteArray &line)> listener);

    // Starts a sub-window; done gets its id once it has connected, 0 when it could not start.
    void createWindow(const QString &argText, std::function<void(int id)> done);
    void setTitle(int id, const QString &title);
    void setFrame(int id, const QRect &frame);
    void center(int id);
    void show(int id);
    void hide(int id);
    // Asks the sub-window to close; one that does not end in time is ended.
    void close(int id);
    // Live sub-windows in the order they were made (closing ones left out).
    QList<int> subWindowIds() const;
    // Calls a method of the sub-window; false when it is not connected.
    bool invokeMethod(int id, const QString &method, const Json &arguments);
    // The same with the arguments already written as compact JSON text (a JSON object): a caller
    // that keeps the written parts of a large message does not have it written again whole.
    bool invokeMethodWritten(int id, const QString &method, const QByteArray &argumentsText);

    QString serverName() const { return _serverName; }
    // The operating system's id of a sub-window's process, 0 when there is none.
    qint64 processId(int id) const;
    // Ends every sub-window at once (tests, program end).
    void closeAllNow();

private:
    explicit SecondWindowLauncher(QObject *parent = nullptr);
    struct Window {
        int id = 0;
        QProcess *process = nullptr;
        QPointer<QLocalSocket> socket;
        QList<QByteArray> pending;
        std::function<void(int)> done;
        QTimer *startTimer = nullptr;
        bool closing = false;
    };
    bool ensureServer();
    void onNewConnection();
    void onHello(QLocalSocket *socket, const Json &frame);
    void send(int id, const Json &frame);
    void sendEncoded(int id, const QByteArray &bytes);
    void finishStart(Window &w, bool ok);
    void forget(int id);

    QString _program;
    QString _serverName;
    QByteArray _token;
    QLocalServer *_server = nullptr;
    QHash<int, Window> _windows;
    QList<int> _order;
    int _nextId = 1;
    std::function<void(int, const QByteArray &)> _output;
};

// What the main window's frames do to the sub-window. The widget side fills it for its window
// (SubWindowView, ui/view/platform/second_window/sub_window_view.h).
struct SubWindowActions {
    std::function<void(const QString &title)> setTitle;
    std::function<void(const QRect &frame)> setFrame;
    std::function<void()> center; // on its screen's free area
    std::function<void()> show; // and raise
    std::function<void()> hide;
    std::function<void()> close;
};

// The sub-window's side.
class SubWindowChannel : public QObject {
    Q_OBJECT
public:
    // The arguments are the handler's to keep (moved out of the frame read).
    using MethodHandler = std::function<void(const QString &method, Json &&arguments, int fromId)>;

    static SubWindowChannel &instance();
    // Connects to the main window named by the environment; false when there is none. When the
    // main window goes, this instance ends.
    bool connectToMain(int windowId);
    bool isConnected() const;
    // The window that the main window's title, frame, show, hide and close act on (through
    // actions), while it lives.
    void setWindow(QObject *window, SubWindowActions actions);
    void setMethodCallHandler(MethodHandler handler);

private:
    explicit SubWindowChannel(QObject *parent = nullptr);
    void onFrame(Json &&frame);

    QLocalSocket *_socket = nullptr;
    QByteArray _buffer;
    QPointer<QObject> _window;
    SubWindowActions _actions;
    MethodHandler _handler;
    bool _broken = false;
};
