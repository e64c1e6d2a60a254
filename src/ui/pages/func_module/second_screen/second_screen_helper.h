#pragma once
// The customer-facing second window seen from the main window (create, feed, hide, close); the
// second window's page (second_screen_page.h) receives what it sends.
#include "common/utils/json_types.h"
#include "ui/pages/func_module/second_screen/second_screen_data.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QTimer;
class QWidget;

// The main window's messages: each one the whole record, written as compact JSON text exactly as
// SecondScreenData::toJson writes it, but a cart line that stands as in the message before takes
// its written text again, so a change of one line of a long cart writes one line.
class SecondScreenMessageWriter {
public:
    // The whole message of `data`; `linesWritten` gets the number of lines written anew.
    const QByteArray &write(const SecondScreenData &data, int *linesWritten = nullptr);

private:
    QList<SaleItem> _lines; // of the last message (shared with the record, not copied)
    std::vector<std::string> _lineTexts;
    QByteArray _message;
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
    // The whole message, as the method "broadcast" of the first live sub-window.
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
    SecondScreenMessageWriter _message;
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
    // In the second window: the arguments of every call of the main window, whatever its method,
    // as a map (anything else as an empty one).
    static void readDataFromMainScreen(std::function<void(Json &&message)> callback);

    // Tests: a fresh state (no window, nothing closing).
    void resetForTest();

private:
    SecondScreenHelper();
    void _handleWindowsSecondScreenStatus();
    WinSecondScreen *_win = nullptr;
};
