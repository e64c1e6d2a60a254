#pragma once
// The web engine plug-in, loaded on first use: the first web page (captcha, help, AI entrances)
// pays for mapping the engine, start-up never does.
#include "webview/web_engine_api.h"

#include <QString>

class QWidget;

class WebViewPlugin {
public:
    // webview.so (webview.dll) beside the executable.
    static QString pluginPath();
    // The engine; the plug-in beside the executable is loaded on the first call. Null (and why)
    // when it is missing or refuses this program's interface; a failed path is not tried again.
    static WebEngine *engine(QString *error = nullptr);
    // Loads the plug-in at path as the engine from now on (an earlier one stays mapped: views
    // it made may still be open).
    static bool load(const QString &path, QString *error = nullptr);
    // What a page shows in place of its web view when there is no engine.
    static QString unavailableText();
    static QWidget *unavailableNotice(QWidget *parent = nullptr);
};
