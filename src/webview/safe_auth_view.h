#pragma once
// The slider captcha shown in a web view. Kept in a library of its own so only the program (and
// this library's tests) link the web engine.
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWidget>

class SafeAuthHelper;
class QLabel;
class QPushButton;
class QWebEngineProfile;
class QWebEngineView;

// Takes the page's messages and refuses to leave the captcha page.
class CaptchaWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    CaptchaWebPage(SafeAuthHelper *helper, QWebEngineProfile *profile, QObject *parent = nullptr);
    QString bridgePrefix() const { return _prefix; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override;

private:
    QPointer<SafeAuthHelper> _helper;
    QString _prefix;
};

class SafeAuthView : public QWidget {
    Q_OBJECT
public:
    explicit SafeAuthView(SafeAuthHelper *helper, QWidget *parent = nullptr);
    ~SafeAuthView() override;

    SafeAuthHelper *helper() const;
    QWebEngineView *webView() const { return _web; }
    CaptchaWebPage *page() const { return _page; }
    QPushButton *closeMark() const { return _close; }
    bool loadingShown() const;

    // The profile of every captcha view: cookies and cache in the user's own data folder.
    static QWebEngineProfile *profile();
    static QString profileFolder();
    // Makes SafeAuthHelper::show open this view.
    static void install();

private:
    void refresh();
    QPointer<SafeAuthHelper> _helper;
    QWebEngineView *_web;
    CaptchaWebPage *_page;
    QWidget *_loading;
    QPushButton *_close;
};
