/*
 * Shows one web page under a navigation bar, with a logic object holding the address, title and
 * transition. The constructor opens the arguments and builds the bar, then ends with an empty body
 * if there is no address, with a notice if there is no engine, or with a web surface that loads
 * the address. Messages from the page go through the injected script and the bridge object to the
 * logic, whose signals rebuild the bar, run scripts, go back or close the page. The bar's back
 * button and the logic's back request both end in back().
 */
#include "webview/common_web_page.h"

#include "common/helper_center/helper.h"
#include "common/helper_center/web_view_runtime.h"
#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/func_module/web/common_web_logic.h"

#include "webview/web_view_plugin.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cmath>
#include <utility>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// The handler the page calls: queued until the channel is up, then handed to the program. The
// engine puts the channel's own script before it.
const char *kCommonWebHandlerScript = R"JS(
;(function () {
  var queue = [], bridge = null;
  window.onReceiveWebMessage = function (text) {
    text = String(text);
    if (bridge) bridge.receive(text); else queue.push(text);
    return null;
  };
  if (typeof qt === 'undefined' || !qt.webChannelTransport) return;
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.orvaneBridge;
    while (queue.length) bridge.receive(queue.shift());
  });
})();
)JS";

// The white back icon of the demo bar.
class CommonWebBackIcon : public QWidget {
public:
    explicit CommonWebBackIcon(std::function<void()> onTap) : _onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("demoBack"));
        setFixedSize(40, 40);
        setCursor(Qt::PointingHandCursor);
        auto *lay = new QHBoxLayout(this);
        lay->setContentsMargins(10, 10, 10, 10);
        IImageView *img = IImage::assetSvg(QStringLiteral("icon_back"),
                                           {.color = QColor(Qt::white), .fileFormat = IFileFormat::svg, .size = QSizeF(20, 20)}, this);
        // Lets the release fall through to this widget, which is the one that handles the tap.
        img->setAttribute(Qt::WA_TransparentForMouseEvents);
        lay->addWidget(img);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Qt sends the release to the widget that was pressed even when the pointer has left it,
        // so sliding off the icon cancels the tap.
        if (rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

} // namespace

void CommonWebPage::prepareProfileFolder(const QString &folder)
{
    // Outside Windows the temporary folder is every user's: the signed-in session kept there is
    // for this user alone.
    QDir().mkpath(folder);
    // A directory needs the execute right before its owner can enter it, hence ExeOwner beside
    // read and write.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString CommonWebPage::profileFolder()
{
    // The name is fixed, so each page opened this way works on the same profile folder.
    return QDir::toNativeSeparators(QDir::tempPath() + QStringLiteral("/QTXR_orvane_retail_WebView2"));
}

CommonWebPage::CommonWebPage(const CommonWebPorts &ports, const SendArguments &arguments, QWidget *parent) : BaseStateful(parent)
{
    setObjectName(QStringLiteral("CommonWebPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#CommonWebPage { background: white; }"));
    // A logic that is already registered is reused as it is, and the ports passed here then go
    // unused.
    _logic = DI::isRegistered<CommonWebLogic>() ? DI::find<CommonWebLogic>() : DI::put<CommonWebLogic>(new CommonWebLogic(ports));
    _column = new QVBoxLayout(this);
    // The body leaves the bottom safe area free.
    _column->setContentsMargins(0, 0, 0, int(std::lround(ISize::bottomSafeAreaHeight(this))));
    _column->setSpacing(0);
    // The logic takes the arguments before the bar is built, since rebuildBar reads the title,
    // transition and demo flag from it.
    const bool hasUrl = _logic->open(arguments);
    rebuildBar();
    connect(_logic, &CommonWebLogic::titleChanged, this, [this] { rebuildBar(); });
    connect(_logic, &CommonWebLogic::closeRequested, this, [this] {
        // pop() is not told which page to close, so a page hidden under another must not call it:
        // the page on top could go instead.
        if (isVisible())
            IRouter::pop();
    });
    connect(_logic, &CommonWebLogic::backRequested, this, [this] { back(); });

    if (!hasUrl) {
        // The stretch fills the empty body and keeps the bar at the top.
        _column->addStretch(1);
        return;
    }
    const QString version = WebViewRuntime::availableVersion();
    MineLogUtil::log(QStringLiteral("WebViewEnvironment availableVersion-----") + version);
    // A build without a web engine (the Windows client) says so as a build without its plug-in
    // does: no runtime it could install would bring one.
    QString why = QStringLiteral("this build has no web engine");
    // With an empty version the plug-in is not asked at all, and the reason logged below stays the
    // default text.
    WebEngine *engine = version.isEmpty() ? nullptr : WebViewPlugin::engine(&why);
    if (!engine) {
        MineLogUtil::log(QStringLiteral("网页组件不可用：") + why, QString(), true);
        _notice = WebViewPlugin::unavailableNotice(this);
        _column->addWidget(_notice, 1);
        return;
    }
    const QString folder = profileFolder();
    MineLogUtil::log(QStringLiteral("customUserDataFolder-----") + folder);
    prepareProfileFolder(folder);
    WebSurfaceSpec spec;
    spec.profileName = QStringLiteral("orvane_web");
    spec.profileFolder = folder;
    spec.documentScript = QString::fromUtf8(kCommonWebHandlerScript);
    // Must match the name the script reads from channel.objects; if only one is changed, the
    // script's bridge stays undefined and messages no longer arrive.
    spec.bridgeObject = QStringLiteral("orvaneBridge");
    // The surface keeps the callbacks below, so they hold guarded pointers and do nothing once the
    // page or the logic is gone.
    QPointer<CommonWebPage> self(this);
    QPointer<CommonWebLogic> logic(_logic);
    spec.onBridgeMessage = [logic](const QString &text) {
        if (logic)
            logic->onReceiveWebMessage(text);
    };
    spec.onConsoleMessage = [](const QString &message) { MineLogUtil::log(QStringLiteral("onConsoleMessage --- ") + message); };
    spec.onCreateWindow = [](const QString &kind) { MineLogUtil::log(QStringLiteral("onCreateWindow --- ") + kind); };
    spec.onUrlChanged = [logic](const QUrl &u) {
        if (logic)
            logic->currentUrl = u.toString();
    };
    spec.onLoadFinished = [self](bool) {
        // _web is tested as well as the page because the destructor clears it before deleting the
        // view. The title is passed on whether or not the load succeeded.
        if (self && self->_web)
            self->_logic->onLoadStopped(self->_web->title());
    };
    _web = engine->create(spec, this);
    connect(_logic, &CommonWebLogic::runJavaScript, this, [this](const QString &script) {
        if (_web)
            _web->runJavaScript(script);
    });
    _column->addWidget(_web->widget(), 1);
    // Loading starts last, when the callbacks, the script connection and the layout are in place.
    _web->load(QUrl(_logic->url));
}

CommonWebPage::~CommonWebPage()
{
    // The view goes while this is whole: nothing it still calls back finds it half destroyed.
    if (WebSurface *web = std::exchange(_web, nullptr))
        delete web->widget();
    // A loading indicator still up when the page closes is taken down with it.
    LoadingManager::dismiss();
}

// Runs once from the constructor and again at each title change, replacing the whole bar instead
// of editing its label.
void CommonWebPage::rebuildBar()
{
    if (_bar) {
        _column->removeWidget(_bar);
        // Deletion waits for the event loop because a rebuild may start from a tap inside this
        // very bar, whose code is then still running.
        _bar->deleteLater();
    }
    NavigationBarOptions args;
    args.appBarStyle = QStringLiteral("onlyNavBar");
    args.transition = _logic->transition;
    args.leadCallback = [this](const QString &) { back(); };
    if (_logic->isDemoEntrance()) {
        args.backgroundColor = kBlueAccent;
        // The demo bar brings its own leading icon, so it is given the same back() as
        // leadCallback.
        auto *lead = new CommonWebBackIcon([this] { back(); });
        args.leading = lead;
        auto *title = new QWidget;
        auto *row = new QHBoxLayout(title);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto *text = new QLabel(_logic->title());
        text->setTextFormat(Qt::PlainText); // a page's own title
        text->setObjectName(QStringLiteral("webTitle"));
        text->setStyleSheet(QStringLiteral("color: white; font-size: 17px; font-weight: 500;"));
        auto *mark = new QLabel(QStringLiteral("演示数据"));
        mark->setObjectName(QStringLiteral("demoMark"));
        mark->setStyleSheet(QStringLiteral("background: white; color: %1; font-size: 15px; font-weight: 500; border-radius: 4px; padding: 1px 6px;")
                                .arg(kBlueAccent.name()));
        mark->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // This stretch and the one at the end of the row keep the title and its mark centred
        // together.
        row->addStretch(1);
        row->addWidget(text);
        row->addWidget(mark);
        row->addStretch(1);
        args.title = title;
    } else {
        args.titleText = _logic->title();
    }
    _bar = navigationBar(std::move(args));
    // The two kinds of bar hold their title in different places, so it is also stored as a
    // property for shownTitle to read.
    _bar->setProperty("webTitle", _logic->title());
    // Index 0 puts a rebuilt bar back above the web view or notice already in the column.
    _column->insertWidget(0, _bar);
}

QString CommonWebPage::shownTitle() const { return _bar ? _bar->property("webTitle").toString() : QString(); }

// The mark is created only in the demo branch of rebuildBar, so finding it by its object name
// tells which bar is up.
bool CommonWebPage::showsDemoMark() const { return _bar && _bar->findChild<QLabel *>(QStringLiteral("demoMark")); }

void CommonWebPage::back()
{
    const bool canGoBack = _web && _web->canGoBack();
    // The logic decides between web history and leaving. _web is used unchecked here, so
    // backAction may answer goBack only when it was given true, which implies a surface.
    if (_logic->backAction(canGoBack) == CommonWebLogic::Back::goBack) {
        _web->back();
        return;
    }
    if (isVisible())
        IRouter::pop();
}

void CommonWebPage::install(CommonWebPorts ports)
{
#ifndef _WIN32
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    // The builder keeps its own copy of the ports and makes a new page at each opening. Until this
    // has run, the route key has no real page.
    IBuildPage::registerPage(QStringLiteral("/common_web"), [ports](const SendArguments &a) { return new CommonWebPage(ports, a); });
}
