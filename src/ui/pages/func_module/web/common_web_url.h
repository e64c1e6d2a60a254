#pragma once
// Addresses of the in-app web page: allowed hosts, the standard parameters with the one-time login
// code, the named entries and the parser of the page's calls.
#include "api_center/api/api_call.h"
#include "router/router_arguments.h"
#include "ui/pages/func_module/web/common_web_send.h"
#include "ui/pages/func_module/web/rec_h5_parameter.h"

#include <functional>
#include <optional>

using WebLinkCallBack = std::function<void(BackCode code, const QString &msg, const SendArguments &arguments)>;

struct JumpToWebViewOptions {
    QString defMessage;
    QList<UrlOtherKV> otherKvs;
    bool showHalfScreen = false;
    bool showLoading = false;
    std::optional<QString> title;
};

class CommonWebUrl {
public:
    // Prepares the arguments of "/common_web" and calls back once; a refused address calls neither
    // callback.
    static void installWebLink(const ApiContext &context, WebLinkCallBack failure, WebLinkCallBack success,
                               const CommonWebSend &send);
    static void jumpToWebView(WebEntrance entrance, const JumpToWebViewOptions &options = {});
    // What jumpToWebView opens for showHalfScreen: the page in the window's right-hand panel.
    // Filled at start-up (installCommonWebUrlViews, common_web_url_view.h); unset, nothing opens.
    using HalfScreenOpener = std::function<void(const SendArguments &arguments, bool barrierDismissible)>;
    static HalfScreenOpener &halfScreenOpener();

    // A host equal to an allowed suffix or below it, by whole labels; never over plain http (but
    // for loopback in the sandbox).
    static bool isWhiteDomains(const QString &address);
    static bool isNotebook(const QString &address);
    static QStringList whiteDomains();
    // Lets http and https on 127.0.0.1 / localhost count as allowed (the sandbox cloud); also on in
    // the development environment.
    static void setLoopbackAllowed(bool allowed);

    static std::optional<RecH5Parameter> jsonTheReceivedH5Parameters(const QString &address, QString *error = nullptr);

    // Steps of the above, open for tests.
    static std::optional<CommonWebSendBase> _jsonHttpStandardUrlParameters(const QString &title, const QString &address,
                                                                           const QString &authCode = QString(),
                                                                           QString *error = nullptr);
    static CommonWebSend _installWebEntranceSend(WebEntrance entrance, const QString &defMessage,
                                                 const QList<UrlOtherKV> &otherKvs, const std::optional<QString> &title);
    static QString _installUrlOtherKV(const QList<UrlOtherKV> &kvs);
    static QString _console(const QString &joiner);
    static SendArguments _installCommonWebSendArguments(const CommonWebSend &send);
};

class QObject;
class QWidget;

class WebUserAgent {
public:
    static constexpr const char *kDefaultUserAgent =
        "Mozilla/5.0 (Linux; Android 10; V1962A Build/QP1A.190711.020; wv) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Version/4.0 Chrome/83.0.4103.106 Mobile Safari/537.36";
    static QString httpUserAgent();
    // The first-run privacy page's web view: the desktop lays out nothing (an empty, zero-size
    // element, made with the pages in common_web_url_view.cpp) and consults no web view for its
    // user agent.
    static QWidget *layoutWebView(QObject *webViewController);
    static void initAndSaveUserAgent(QObject *webViewController);
};
