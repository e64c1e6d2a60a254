#pragma once
// The in-app web page of "/common_web": the program's bar over a web view whose main frame gets
// the script handler "onReceiveWebMessage" through a web channel.
#include "router/router_arguments.h"
#include "ui/pages/func_module/web/common_web_logic.h"

#include <QObject>
#include <QPointer>
#include <QWebEnginePage>
#include <QWidget>

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;
class QVBoxLayout;

// What the page's script reaches: one method taking the handler's text.
class CommonWebBridge : public QObject {
    Q_OBJECT
public:
    explicit CommonWebBridge(CommonWebLogic *logic, QObject *parent = nullptr) : QObject(parent), _logic(logic) {}
    Q_INVOKABLE void receive(const QString &text);

private:
    QPointer<CommonWebLogic> _logic;
};

class CommonWebEnginePage : public QWebEnginePage {
    Q_OBJECT
public:
    CommonWebEnginePage(CommonWebLogic *logic, QWebEngineProfile *profile, QObject *parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override;

private:
    QPointer<CommonWebLogic> _logic;
    bool _first = true;
};

class CommonWebPage : public QWidget {
    Q_OBJECT
public:
    explicit CommonWebPage(const SendArguments &arguments, QWidget *parent = nullptr);
    ~CommonWebPage() override;

    CommonWebLogic *logic() const { return _logic; }
    QWebEngineView *webView() const { return _web; }
    QWidget *bar() const { return _bar; }
    // The bar's title text and whether the demo mark shows.
    QString shownTitle() const;
    bool showsDemoMark() const;
    void back();

    // The web profile of the signed-in user: its own folder, readable by this user only.
    static QWebEngineProfile *profileForUser();
    static QString profileFolder();
    static void install();

private:
    void rebuildBar();
    CommonWebLogic *_logic;
    QVBoxLayout *_column;
    QWidget *_bar = nullptr;
    QWebEngineView *_web = nullptr;
    QWebChannel *_channel = nullptr;
};
