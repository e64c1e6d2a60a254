#include "app/main_app.h"

#include "common/helper_center/log_output_helper.h"
#include "common/helper_center/win_screen_helper.h"
#include "common/helper_center/window_helper.h"
#include "common/helper_center/windows_cfg_helper.h"
#include "common/utils/mine_log_util.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QWidget *buildRootWindow()
{
    auto *window = new QWidget();
    window->setObjectName(QStringLiteral("orvaneRootWindow"));
    window->setWindowTitle(QStringLiteral("VelmoraAI零售"));
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    window->setStyleSheet(QStringLiteral("#orvaneRootWindow { background: #FFFFFF; }"));
    auto *layout = new QVBoxLayout(window);
    auto *title = new QLabel(QStringLiteral("VelmoraAI零售"), window);
    title->setObjectName(QStringLiteral("firstPageTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont f = title->font();
    f.setPixelSize(40);
    title->setFont(f);
    layout->addWidget(title);
    return window;
}

} // namespace

int orvaneMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvane_retail"));
    QApplication::setApplicationDisplayName(QStringLiteral("VelmoraAI零售"));

    LogOutputHelper::initLogOutput();
    const QString channel = WindowsCfgHelper::readChannel();
    MineLogUtil::log(QStringLiteral("channel: ") + channel);

    WinScreenHelper::getAllScreenInfo(WinScreenHelper::systemDisplays(), false);
    WinScreenHelper::setWindowSize();
    WindowsCfgHelper::initCfg({});

    QWidget *window = buildRootWindow();
    WindowHelper::setMainWindow(window);
    window->resize(WinScreenHelper::mainWindowSize);
    window->setMinimumSize(WinScreenHelper::mainWindowSize);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    if (WinScreenHelper::isMainWindowMaximized)
        WindowHelper::maximize();
    window->show();
    window->raise();
    window->activateWindow();

    const int code = app.exec();
    LogOutputHelper::flushNow();
    delete window;
    return code;
}
