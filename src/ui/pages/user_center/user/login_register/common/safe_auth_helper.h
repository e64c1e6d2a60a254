#pragma once
// One run of the slider captcha: the page's address, and the messages the page posts. The web
// view that shows the page lives in its own library and is plugged in through setViewFactory.
#include "api_center/model/user/user.h"
#include "api_center/model/user/user_acct.h"
#include "ui/base/rx.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class Route;
class QWidget;

class SafeAuthHelper : public QObject {
    Q_OBJECT
public:
    using ResultCallBack = std::function<void(const NCLogin &pass)>;
    // Builds the view of one run; the view owns the helper from then on.
    using ViewFactory = std::function<QWidget *(SafeAuthHelper *helper)>;

    explicit SafeAuthHelper(QObject *parent = nullptr);

    Rx<bool> captchaShown{false};
    bool isClosed = false;
    QString bindKey;
    ResultCallBack resultCallBack = [](const NCLogin &) {};
    std::function<void()> retryCallBack = [] {};

    // Opens the captcha for the account of send; false (and a toast) when there is no bind key.
    static bool show(ResultCallBack callback, const UserLoginSend &send);
    static void setViewFactory(ViewFactory factory);
    // The view where no web view is built in (setViewFactory unset); the page side puts it in at start-up.
    static void setPlainViewFactory(ViewFactory factory);
    // The helper of the newest run while its view is open.
    static SafeAuthHelper *current();
    // A captcha dialog is on screen: a second one is not opened over it.
    static bool isOpen();

    QString installCaptchaUrl() const;
    static QString _getLanguage();

    void onInterceptOrvaneProtocolUrl(const QString &text);
    void handleCaptchaData(const Json &data);
    // Closes the dialog of this run (once).
    void close();

    Route *route() const;

private:
    QPointer<Route> _route;
};
