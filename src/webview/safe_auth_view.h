#pragma once
// The slider captcha shown in a web view of the engine plug-in; without an engine (no plug-in, or
// a build with none) the box keeps only its loading mark and close mark, which ends the run.
#include <QPointer>
#include <QWidget>

class SafeAuthHelper;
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
    // The white loading spinner over the page until it reports loading; null without the spinner maker.
    QWidget *loadingMark() const { return _spinner; }
    QString bridgePrefix() const { return _prefix; }

    // Cookies and cache: the in-app web page's own folder (made, owner only).
    static QString profileFolder();
    static QString prepareProfileFolder();
    // Makes SafeAuthHelper::show open this view.
    static void install();

private:
    void refresh();
    QPointer<SafeAuthHelper> _helper;
    QString _prefix;
    WebSurface *_page = nullptr;
    QWidget *_loading;
    QWidget *_spinner = nullptr;
    QPushButton *_close;
};
