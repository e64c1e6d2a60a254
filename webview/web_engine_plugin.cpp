// The web engine behind the program's web pages (src/webview/web_engine_api.h): loaded on first
// use, so start-up never maps the engine. Links Qt only.
#include "webview/web_engine_api.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QOpenGLContext>
#include <QPointer>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtWebEngineCore/qtwebenginecoreversion.h>
#include <map>

// Qt's own setter of the context every GL context shares with (exported by Qt GUI, declared only
// in its private headers).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace {

// The engine renders through a GL context shared with every other. The program does not ask Qt
// for one at start (it would load the GL driver, on a machine without a GPU a whole software
// renderer, into every start), so the plug-in makes it before the engine's first page.
void shareGlContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(qApp); // lives with the application, as Qt's own would
    context->setFormat(QSurfaceFormat::defaultFormat());
    // Kept even when it cannot be made (no GL here): the engine reads the shared context's format
    // unchecked, and without a valid one draws without the GPU.
    context->create();
    qt_gl_set_global_share_context(context);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

QWebEngineProfile *profileFor(const WebSurfaceSpec &spec)
{
    // Profiles live for the process: a page must go before its profile, and pages come and go.
    static std::map<QString, QWebEngineProfile *> profiles;
    const QString key = spec.profileName + QLatin1Char('\n') + spec.profileFolder;
    if (auto it = profiles.find(key); it != profiles.end())
        return it->second;
    auto *p = new QWebEngineProfile(spec.profileName);
    if (!spec.profileFolder.isEmpty()) {
        QDir().mkpath(spec.profileFolder);
        p->setPersistentStoragePath(spec.profileFolder + QStringLiteral("/storage"));
        p->setCachePath(spec.profileFolder + QStringLiteral("/cache"));
    }
    profiles[key] = p;
    return p;
}

// What the page's script reaches through the channel.
class BridgeObject : public QObject {
    Q_OBJECT
public:
    BridgeObject(std::function<void(const QString &)> onText, QObject *parent) : QObject(parent), _onText(std::move(onText)) {}
    Q_INVOKABLE void receive(const QString &text)
    {
        if (_onText)
            _onText(text);
    }

private:
    std::function<void(const QString &)> _onText;
};

class SurfacePage : public QWebEnginePage {
public:
    SurfacePage(const WebSurfaceSpec &spec, QWebEngineProfile *profile, QObject *parent)
        : QWebEnginePage(profile, parent), _spec(spec)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        return !_spec.acceptNavigation || _spec.acceptNavigation(url, isMainFrame);
    }
    // A page opens no windows of its own.
    QWebEnginePage *createWindow(WebWindowType type) override
    {
        static const char *const kinds[] = {"browserWindow", "browserTab", "dialog", "backgroundTab"};
        if (_spec.onCreateWindow)
            _spec.onCreateWindow(QString::fromLatin1(type >= 0 && type < 4 ? kinds[type] : "window"));
        return nullptr;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int, const QString &) override
    {
        if (_spec.onConsoleMessage)
            _spec.onConsoleMessage(message);
    }

private:
    WebSurfaceSpec _spec;
};

class EngineSurface : public QWebEngineView, public WebSurface {
public:
    EngineSurface(const WebSurfaceSpec &spec, QWidget *parent) : QWebEngineView(parent)
    {
        auto *page = new SurfacePage(spec, profileFor(spec), this);
        _page = page;
        QString script = spec.documentScript;
        if (!spec.bridgeObject.isEmpty()) {
            QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
            if (f.open(QIODevice::ReadOnly))
                script.prepend(QString::fromUtf8(f.readAll()) + QStringLiteral("\n;"));
            auto *channel = new QWebChannel(page);
            channel->registerObject(spec.bridgeObject, new BridgeObject(spec.onBridgeMessage, channel));
            page->setWebChannel(channel);
        }
        if (!script.isEmpty()) {
            QWebEngineScript s;
            s.setName(QStringLiteral("orvaneDocument"));
            s.setSourceCode(script);
            s.setInjectionPoint(QWebEngineScript::DocumentCreation);
            s.setWorldId(QWebEngineScript::MainWorld);
            s.setRunsOnSubFrames(false);
            page->scripts().insert(s);
        }
        if (spec.transparent)
            page->setBackgroundColor(Qt::transparent);
        if (spec.blockLocalFiles) {
            page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
            page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        }
        if (spec.onUrlChanged)
            connect(page, &QWebEnginePage::urlChanged, this, [f = spec.onUrlChanged](const QUrl &u) { f(u); });
        if (spec.onLoadFinished)
            connect(page, &QWebEnginePage::loadFinished, this, [f = spec.onLoadFinished](bool ok) { f(ok); });
        setPage(page);
    }
    // The page goes first: its profile outlives it.
    ~EngineSurface() override { delete _page.data(); }

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override { _page->load(url); }
    QUrl url() const override { return _page->url(); }
    QString title() const override { return _page->title(); }
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override
    {
        if (done)
            _page->runJavaScript(script, std::move(done));
        else
            _page->runJavaScript(script);
    }
    bool canGoBack() const override { return _page->history()->canGoBack(); }
    void back() override { QWebEngineView::back(); }

private:
    QPointer<SurfacePage> _page;
};

class Engine : public WebEngine {
public:
    QString version() const override { return QStringLiteral(QTWEBENGINECORE_VERSION_STR); }
    WebSurface *create(const WebSurfaceSpec &spec, QWidget *parent) override { return new EngineSurface(spec, parent); }
};

} // namespace

extern "C" Q_DECL_EXPORT WebEngine *orvaneWebEngine(int apiVersion)
{
    if (apiVersion != kWebEngineApiVersion)
        return nullptr;
    static Engine engine;
    static const bool shared = (shareGlContexts(), true);
    Q_UNUSED(shared)
    return &engine;
}

#include "web_engine_plugin.moc"
