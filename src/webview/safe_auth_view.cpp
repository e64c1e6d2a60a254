#include "webview/safe_auth_view.h"

#include "common/helper_center/web_view_runtime.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/component/button/i_close_cross.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/user_center/user/login_register/common/safe_auth_helper.h"
#include "webview/common_web_page.h"
#include "webview/web_view_plugin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>
#include <utility>
#ifndef _WIN32
#include <unistd.h>
#endif

QString SafeAuthView::profileFolder()
{
    return CommonWebPage::profileFolder();
}

QString SafeAuthView::prepareProfileFolder()
{
    const QString folder = profileFolder();
    CommonWebPage::prepareProfileFolder(folder);
    return folder;
}

void SafeAuthView::install()
{
    // Chromium's own sandbox cannot start for root; the page shown is only the cloud's captcha.
#ifndef _WIN32
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    SafeAuthHelper::setViewFactory([](SafeAuthHelper *helper) -> QWidget * { return new SafeAuthView(helper); });
}

SafeAuthView::SafeAuthView(SafeAuthHelper *helper, QWidget *parent)
    : QWidget(parent), _helper(helper),
      _prefix(QStringLiteral("orvane-bridge-") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char(':'))
{
    setObjectName(QStringLiteral("SafeAuthView"));
    helper->setParent(this);
    auto *outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    auto *box = new QWidget;
    box->setFixedSize(400, 300);
    outer->addWidget(box, 0, Qt::AlignCenter);

    const QString version = WebViewRuntime::availableVersion();
    MineLogUtil::log(QStringLiteral("WebViewEnvironment availableVersion-----") + version);
    // A build without a web engine (the Windows client) keeps the box as a build without its
    // plug-in does, its close mark on top: no runtime it could install would bring one.
    QString why = QStringLiteral("this build has no web engine");
    WebEngine *engine = version.isEmpty() ? nullptr : WebViewPlugin::engine(&why);
    if (engine) {
        const QString folder = prepareProfileFolder();
        WebSurfaceSpec spec;
        spec.profileName = QStringLiteral("orvane_web");
        spec.profileFolder = folder;
        // The page posts through window.onReceiveWebMessage.postMessage(text); the text reaches
        // us as a console line behind this view's own prefix.
        spec.documentScript = QStringLiteral("window.onReceiveWebMessage = { postMessage: function (m) {"
                                             " console.info('%1' + String(m)); } };")
                                  .arg(_prefix);
        spec.transparent = true;
        QPointer<SafeAuthView> self(this);
        spec.onConsoleMessage = [self](const QString &message) {
            if (self && self->_helper && message.startsWith(self->_prefix))
                self->_helper->onInterceptOrvaneProtocolUrl(message.mid(self->_prefix.size()));
        };
        _page = engine->create(spec, box);
        _page->widget()->setGeometry(0, 0, 400, 300);
    }
    _loading = new QWidget(box);
    _loading->setGeometry(0, 0, 400, 300);
    auto *col = new QVBoxLayout(_loading);
    col->setAlignment(Qt::AlignCenter);
    col->setSpacing(16);
    // The white spinner of the loading box.
    if (const auto &spinner = LoadingViews::instance().spinner)
        _spinner = spinner(_loading);
    if (_spinner) {
        _spinner->setObjectName(QStringLiteral("captchaLoading"));
        col->addWidget(_spinner, 0, Qt::AlignCenter);
    }
    _close = new ICloseCrossButton<QPushButton>;
    _close->setObjectName(QStringLiteral("captchaClose"));
    _close->setFlat(true);
    _close->setStyleSheet(QStringLiteral("QPushButton { color: white; font-size: 22px; border: none; }"));
    col->addWidget(_close, 0, Qt::AlignCenter);
    connect(_close, &QPushButton::clicked, this, [] { IRouter::pop(); });
    connect(&helper->captchaShown, &RxBase::changed, this, &SafeAuthView::refresh);
    if (_page) {
        _page->load(QUrl(helper->installCaptchaUrl()));
    } else {
        MineLogUtil::log(QStringLiteral("滑动验证: 网页组件不可用 ") + why, QString(), true);
    }
    refresh();
}

SafeAuthView::~SafeAuthView()
{
    // The view goes while this is whole: nothing it still calls back finds it half destroyed.
    if (WebSurface *page = std::exchange(_page, nullptr))
        delete page->widget();
}

bool SafeAuthView::loadingShown() const { return _loading->isVisible(); }

void SafeAuthView::refresh()
{
    const bool shown = _page && _helper && _helper->captchaShown();
    _loading->setVisible(!shown);
}

SafeAuthHelper *SafeAuthView::helper() const { return _helper; }
