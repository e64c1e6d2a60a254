// The shared main of every test executable: a Qt application on the offscreen platform.
#include "common/helper_center/process_state.h"
#include "common/utils/mine_log_util.h"
#include "platform/deskbridge_client.h"
#include "platform/devices/device_plugin.h"
#include "storage/store_setup.h"
#include "test_support.h"
#include "ui/base/route_hooks_setup.h"
#include "ui/view/style/i_font_family_view.h"
#include "ui/view/style/i_plain_text.h"
#include "ui/view/utils/i_keyboard_view.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <QThreadPool>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Takes the lift of a button that a case pressed and never let go.
class LiftSink : public QWidget {
    void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }
};

// A double click, or a check failing between a press and its lift, leaves the application
// thinking a button is held; views that wait for the lift before they rebuild (RebuildLater)
// would then wait through the next case, which taps them by their own calls.
void liftHeldButtons()
{
    const Qt::MouseButtons held = QGuiApplication::mouseButtons();
    if (held == Qt::NoButton)
        return;
    LiftSink sink;
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (held & b)
            QTest::mouseRelease(&sink, b);
}

// Every case starts from the process's defaults: after each one the hooks and stores that
// registered with ProcessState go back to theirs (the container disposes its controllers), and a
// fault of the program's own code fails the case that caused it.
class ProcessStateListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        ProcessState::setFaultHandler([](const QString &what) { ADD_FAILURE() << "program fault: " << what.toStdString(); });
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        ProcessState::resetAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        liftHeldButtons();
        ProcessState::setFaultHandler({});
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = QDir::tempPath().toUtf8() + "/orvane-runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromUtf8(dir));
        QFile::setPermissions(QString::fromUtf8(dir), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
    const std::unique_ptr<QApplication> app(testkit::applicationMaker() ? testkit::applicationMaker()(argc, argv)
                                                                        : new QApplication(argc, argv));
    DevicePlugin::setFolder(QStringLiteral(ORVANE_DEVICE_PLUGIN_DIR));
    IFontFamilyView::applyToApplication(); // as the program does: controls without a font of their own
    IPlainText::installOnApplication(); // as the program does: labels without a chosen format show plain text
    IKeyboardView::install(); // as the program does: hiding the keyboard takes the focus
    Deskbridge::installKeyboardBridge(); // as the program does
    // As the program's start does: the store and the container fill the lower layers' tables.
    installCommonStore();
    installContainerRouteHooks();
    installNavigationRouteHooks();
    MineLogUtil::setConsoleEnabled(!qEnvironmentVariableIsEmpty("ORVANE_TEST_CONSOLE"));
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateListener);
    const int failed = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // The leak check runs here, every case done and the process quiet, and not again at exit:
    // there it stops the threads while exit ends them (the sandbox's server, Qt's pools), and its
    // tracer crashed now and then, losing the whole entry's check. The shared pool's threads are
    // ended first: one leaving after its idle time during the check leaves its event loop's
    // context pointed at by nothing. A leak ends the process with LeakSanitizer's report and exit
    // code as before.
    QThreadPool::globalInstance()->waitForDone();
    __lsan_do_leak_check();
#endif
    return failed;
}
