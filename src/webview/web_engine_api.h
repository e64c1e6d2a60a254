#pragma once
// What the web engine plug-in (webview.so / webview.dll beside the executable) offers the
// program. The plug-in links only Qt and its web engine, never the program: the pages, their
// logic and the bar stay in the program, which hands the plug-in callbacks. Only Qt and standard
// types cross, both sides use the same Qt. Header-only on purpose: the plug-in includes it too.
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWidget;

// Raised whenever this header changes in a way the other side would misread.
inline constexpr int kWebEngineApiVersion = 2;
// The plug-in's one exported C function: the engine for that interface version, or null.
inline constexpr const char *kWebEngineEntryName = "orvaneWebEngine";

// One view and the program's answers to what its engine asks.
struct WebSurfaceSpec {
    // Cookies and cache: one engine profile per name for the process, kept in this folder.
    QString profileName;
    QString profileFolder;
    // Runs in each main-frame document as it is created (main world).
    QString documentScript;
    // Not empty: the document gets the web channel (qwebchannel.js before documentScript) with an
    // object of this name whose receive(text) reaches onBridgeMessage.
    QString bridgeObject;
    bool transparent = false;
    // The page reads nothing of the disk.
    bool blockLocalFiles = false;
    // Each navigation asks first; none allows all.
    std::function<bool(const QUrl &url, bool isMainFrame)> acceptNavigation;
    std::function<void(const QString &message)> onConsoleMessage;
    // A page asked for a window of its own (which kind); none is opened.
    std::function<void(const QString &kind)> onCreateWindow;
    std::function<void(const QString &text)> onBridgeMessage;
    std::function<void(const QUrl &url)> onUrlChanged;
    std::function<void(bool ok)> onLoadFinished;
};

// The view; its widget belongs to the parent it was made with and takes the surface with it.
class WebSurface {
public:
    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done = {}) = 0;
    virtual bool canGoBack() const = 0;
    virtual void back() = 0;

protected:
    virtual ~WebSurface() = default;
};

class WebEngine {
public:
    // The engine's version as the plug-in runs it.
    virtual QString version() const = 0;
    virtual WebSurface *create(const WebSurfaceSpec &spec, QWidget *parent) = 0;

protected:
    virtual ~WebEngine() = default;
};

extern "C" {
using WebEngineEntry = WebEngine *(*)(int apiVersion);
}
