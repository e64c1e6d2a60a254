#include "webview/safe_auth_view.h"

#include "common/utils/mine_log_util.h"
#include "ui/pages/user_center/user/login_register/common/safe_auth_helper.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QUuid>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <unistd.h>

CaptchaWebPage::CaptchaWebPage(SafeAuthHelper *helper, QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent), _helper(helper),
      _prefix(QStringLiteral("orvane-bridge-") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char(':'))
{
    // The page posts through window.onReceiveWebMessage.postMessage(text); the text reaches us
    // as a console line behind this view's own prefix.
    QWebEngineScript bridge;
    bridge.setName(QStringLiteral("onReceiveWebMessage"));
    bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge.setWorldId(QWebEngineScript::MainWorld);
    bridge.setRunsOnSubFrames(false);
    bridge.setSourceCode(QStringLiteral("window.onReceiveWebMessage = { postMessage: function (m) {"
                                        " console.info('%1' + String(m)); } };")
                             .arg(_prefix));
    scripts().insert(bridge);
    setBackgroundColor(Qt::transparent);
}

bool CaptchaWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type)
    if (url.scheme() == QLatin1String("orvaneh5")) {
        if (_helper)
            _helper->onInterceptOrvaneProtocolUrl(url.toString());
        return false;
    }
    if (!isMainFrame)
        return true;
    // The view shows the captcha page of the current host and nothing else.
    const bool allowed = _helper && _helper->isCaptchaPage(url);
    if (!allowed)
        MineLogUtil::log(QStringLiteral("滑动验证: 拒绝打开 ") + url.toString(QUrl::RemoveQuery));
    return allowed;
}

void CaptchaWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int, const QString &)
{
    if (!message.startsWith(_prefix) || !_helper)
        return;
    _helper->onInterceptOrvaneProtocolUrl(message.mid(_prefix.size()));
}

QString SafeAuthView::profileFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share/orvane_retail");
    return base + QStringLiteral("/captcha_webview");
}

QWebEngineProfile *SafeAuthView::profile()
{
    static QWebEngineProfile *p = [] {
        const QString folder = profileFolder();
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        auto *made = new QWebEngineProfile(QStringLiteral("orvane_captcha"));
        made->setPersistentStoragePath(folder + QStringLiteral("/storage"));
        made->setCachePath(folder + QStringLiteral("/cache"));
        return made;
    }();
    return p;
}

void SafeAuthView::install()
{
    // Chromium's own sandbox cannot start for root; the page shown is only the cloud's captcha.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    SafeAuthHelper::setViewFactory([](SafeAuthHelper *helper) -> QWidget * { return new SafeAuthView(helper); });
}

SafeAuthView::SafeAuthView(SafeAuthHelper *helper, QWidget *parent) : QWidget(parent), _helper(helper)
{
    setObjectName(QStringLiteral("SafeAuthView"));
    helper->setParent(this);
    auto *outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    auto *box = new QWidget;
    box->setFixedSize(400, 300);
    outer->addWidget(box, 0, Qt::AlignCenter);
    _web = new QWebEngineView(box);
    _web->setGeometry(0, 0, 400, 300);
    _page = new CaptchaWebPage(helper, profile(), _web);
    _web->setPage(_page);
    _loading = new QWidget(box);
    _loading->setGeometry(0, 0, 400, 300);
    auto *col = new QVBoxLayout(_loading);
    col->setAlignment(Qt::AlignCenter);
    auto *spin = new QLabel(QStringLiteral("加载中…"));
    spin->setStyleSheet(QStringLiteral("color: white; font-size: 16px;"));
    _close = new QPushButton(QStringLiteral("✕"));
    _close->setObjectName(QStringLiteral("captchaClose"));
    _close->setFlat(true);
    _close->setStyleSheet(QStringLiteral("QPushButton { color: white; font-size: 22px; border: none; }"));
    col->addWidget(spin, 0, Qt::AlignCenter);
    col->addWidget(_close, 0, Qt::AlignCenter);
    connect(_close, &QPushButton::clicked, this, [this] {
        if (_helper)
            _helper->close();
    });
    _helper->pageUrl = [page = QPointer<CaptchaWebPage>(_page)] { return page ? page->url() : QUrl(); };
    connect(&helper->captchaShown, &RxBase::changed, this, &SafeAuthView::refresh);
    _page->load(QUrl(helper->installCaptchaUrl()));
    refresh();
}

SafeAuthView::~SafeAuthView()
{
    // The page goes before the profile it was made with (the profile lives on).
    delete _page;
}

bool SafeAuthView::loadingShown() const { return _loading->isVisible(); }

void SafeAuthView::refresh()
{
    const bool shown = _helper && _helper->captchaShown();
    _loading->setVisible(!shown);
}
SafeAuthHelper *SafeAuthView::helper() const { return _helper; }
