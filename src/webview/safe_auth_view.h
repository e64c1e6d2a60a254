#pragma once
// The slider captcha shown in a web view of the engine plug-in; without the plug-in the box says
// so and its close mark still ends the run.
#include <QPointer>
#include <QUrl>
#include <QWidget>

class SafeAuthHelper;
class QLabel;
class QPushButton;
class WebSurface;

class SafeAuthView : public QWidget {
    Q_OBJECT
public:
    explicit SafeAuthView(SafeAuthHelper *helper, QWidget *parent = nullptr);
    ~SafeAuthView() override;

    SafeAuthHelper *helper() const;
    // The captcha page; null when the engine could not be loaded.
    WebSurface *page() const { return _page; }
    QPushButton *closeMark() const { return _close; }
    bool loadingShown() const;
    QString bridgePrefix() const { return _prefix; }

    // Cookies and cache of every captcha view, in the user's own data folder (made, owner only).
    static QString profileFolder();
    static QString prepareProfileFolder();
    // Makes SafeAuthHelper::show open this view.
    static void install();

private:
    void refresh();
    bool acceptNavigation(const QUrl &url, bool isMainFrame) const;
    QPointer<SafeAuthHelper> _helper;
    QString _prefix;
    WebSurface *_page = nullptr;
    QWidget *_loading;
    QLabel *_status;
    QPushButton *_close;
};
