#pragma once
// The in-app web page of "/common_web": the program's bar over a web view of the engine plug-in,
// whose main frame gets the script handler "onReceiveWebMessage" through a web channel. Without
// the plug-in the page says so under its bar.
#include "router/router_arguments.h"
#include "ui/pages/func_module/web/common_web_logic.h"
#include "ui/view/base/base_page.h"

#include <QWidget>

class QVBoxLayout;
class WebSurface;

class CommonWebPage : public BaseStateful {
    Q_OBJECT
public:
    CommonWebPage(const CommonWebPorts &ports, const SendArguments &arguments, QWidget *parent = nullptr);
    ~CommonWebPage() override;

    CommonWebLogic *logic() const { return _logic; }
    // Null when nothing was loaded: no allowed address, or no engine.
    WebSurface *webView() const { return _web; }
    QWidget *bar() const { return _bar; }
    // The notice shown instead of the web view when the engine could not be loaded.
    QWidget *unavailableNotice() const { return _notice; }
    // The bar's title text and whether the demo mark shows.
    QString shownTitle() const;
    bool showsDemoMark() const;
    void back();

    // The web profile folder in the temporary folder, shared with the captcha view.
    static QString profileFolder();
    // Makes it, readable by this user only.
    static void prepareProfileFolder(const QString &folder);
    // "/common_web", its controller made with ports.
    static void install(CommonWebPorts ports);
    // The demo entries' bar and mark text.
    static inline const QColor kBlueAccent = QColor(0x44, 0x8A, 0xFF);

private:
    void rebuildBar();
    CommonWebLogic *_logic;
    QVBoxLayout *_column;
    QWidget *_bar = nullptr;
    QWidget *_notice = nullptr;
    WebSurface *_web = nullptr;
};
