/*
 * Resolves the web engine from a shared library and keeps the outcome, success or failure, in one
 * process-wide state. engine() runs load() on the default path when nothing has been tried yet,
 * then answers from that state; a direct load() replaces the outcome. The notice functions need no
 * engine, so a page can use them after engine() returned null.
 */
#include "webview/web_view_plugin.h"

#include "common/utils/mine_log_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QPointer>

namespace {

struct WebViewPluginState {
    WebEngine *engine = nullptr;
    QString path;
    QString error;
    bool tried = false;
};

WebViewPluginState &pluginState()
{
    static WebViewPluginState s;
    return s;
}

} // namespace

QString WebViewPlugin::pluginPath()
{
#ifdef Q_OS_WIN
    const QString file = QStringLiteral("webview.dll");
#else
    const QString file = QStringLiteral("webview.so");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(file);
}

bool WebViewPlugin::load(const QString &path, QString *error)
{
    WebViewPluginState &s = pluginState();
    // Set before the outcome is known, so a failed load counts too and engine() repeats the stored
    // error instead of trying again.
    s.tried = true;
    s.path = path;
    // A failed reload leaves no engine, even when an earlier load had succeeded.
    s.engine = nullptr;
    s.error.clear();
    // Never unloaded: views and profiles it made live until the process ends.
    auto *library = new QLibrary(path);
    library->setLoadHints(QLibrary::PreventUnloadHint);
    // Three steps can fail, each with its own text: mapping the file, finding the entry function,
    // and the entry accepting the interface version.
    if (!library->load()) {
        s.error = library->errorString();
    } else if (auto entry = reinterpret_cast<WebEngineEntry>(library->resolve(kWebEngineEntryName)); !entry) {
        s.error = QStringLiteral("%1 has no %2").arg(path, QLatin1String(kWebEngineEntryName));
    } else if (!(s.engine = entry(kWebEngineApiVersion))) {
        s.error = QStringLiteral("%1 does not offer interface %2").arg(path).arg(kWebEngineApiVersion);
    }
    delete library; // the hint keeps the library mapped
    if (s.engine)
        MineLogUtil::log(QStringLiteral("web view plug-in loaded: %1 (engine %2)").arg(path, s.engine->version()));
    else
        MineLogUtil::log(QStringLiteral("web view plug-in not loaded: ") + s.error, QString(), true);
    // Success writes an empty text, overwriting whatever the caller had put there.
    if (error)
        *error = s.error;
    return s.engine != nullptr;
}

WebEngine *WebViewPlugin::engine(QString *error)
{
    WebViewPluginState &s = pluginState();
    if (!s.tried)
        load(pluginPath());
    if (error)
        *error = s.error;
    return s.engine;
}

QString WebViewPlugin::unavailableText()
{
    return QStringLiteral("网页组件未能加载，此页面暂时无法打开。\n请重新安装VelmoraAI零售后再试。");
}

QWidget *WebViewPlugin::unavailableNotice(QWidget *parent)
{
    auto *label = new QLabel(unavailableText(), parent);
    label->setObjectName(QStringLiteral("webViewUnavailable"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #666666; font-size: 16px;"));
    return label;
}
