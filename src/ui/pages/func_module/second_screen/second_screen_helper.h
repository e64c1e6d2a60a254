#pragma once
// The customer-facing second window seen from the main window (create, feed, hide, close); the
// second window's page (second_screen_page.h) receives what it sends.
#include "common/utils/json_types.h"
#include "ui/pages/func_module/second_screen/second_screen_data.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

class QTimer;
class QWidget;

// The main window sends the second window its whole message once, then for each next message
// the same message with every cart line that stands as in the last one sent left as null: a cart
// of many lines is not written, sent and read again at every change of one. A window started
// again is a new window and gets the whole message first.
class SecondScreenMessage {
public:
    // now with its lines that equal before's line at the same place as null; nullopt when now
    // cannot be told that way (a line that is null itself) and goes whole.
    static std::optional<Json> changes(const Json &before, const Json &now);
    // The same from the records: `now` for a window last sent the lines `sent`, each line that
    // stands exactly as sent at its place (SaleItem::same) null. Only the other lines are
    // written; none is written to be compared.
    static Json changes(const QList<SaleItem> &sent, const SecondScreenData &now);
    // The whole message from the one before it and changes; false (base kept) when a null line
    // has no line before it. `sent`, when given, gets the places of the lines sent (ascending).
    static bool apply(Json &base, const Json &changes, QList<int> *sent = nullptr);
};

class WinSecondScreen : public QObject {
    Q_OBJECT
public:
    static inline const QString argsText = QStringLiteral("QTXSecondScreen");
    static constexpr int closeDelayMs = 3000;

    explicit WinSecondScreen(QObject *parent = nullptr);

    bool canCreateWindow = true;

    // done(true) when a window was created and shown.
    void createWindow(std::function<void(bool)> done);
    // The first live sub-window's id, 0 when there is none.
    int getWindowId() const;
    // The whole record to a window that has had no message yet, else its changes.
    void sendData(const SecondScreenData &data);
    // Hides the window at once and closes it 3 seconds later.
    void closeWindow();
    // The entry of the second window's instance: the screen-size adapter (design size
    // WinScreenHelper::mainWindowSize) around the page given the creation map.
    static QWidget *runSecondWindow(const Json &map);
    std::optional<int> windowHandle() const { return _window; }
    bool isClosing() const { return _closing; }
    bool isCreating() const { return _creating; }

private:
    std::optional<int> _window;
    bool _closing = false;
    bool _creating = false;
    bool _closeAfterCreate = false;
    QTimer *_closeTimer = nullptr;
    // The lines of the last message the window _sentTo has been sent, whole or as its changes
    // (shared with the record sent, not copied).
    QList<SaleItem> _sentLines;
    int _sentTo = 0;
};

class SecondScreenHelper : public QObject {
    Q_OBJECT
public:
    static SecondScreenHelper &instance();

    bool isShown = false;
    WinSecondScreen &winSecondScreen() { return *_win; }

    static bool isSecondScreen(const QStringList &args);
    // done(true) only when this call created the window.
    void showSecondScreen(std::function<void(bool)> done = {});
    void closeSecondScreen();
    void sendDataToSecondScreen(SecondScreenType type);
    // In the second window: the arguments of every call of the main window, and whether they are
    // the changes of the message before (SecondScreenMessage) rather than a whole message.
    static void readDataFromMainScreen(std::function<void(const Json &arguments, bool changesOnly)> callback);

    // Tests: a fresh state (no window, nothing closing).
    void resetForTest();

private:
    SecondScreenHelper();
    void _handleWindowsSecondScreenStatus();
    WinSecondScreen *_win = nullptr;
};
