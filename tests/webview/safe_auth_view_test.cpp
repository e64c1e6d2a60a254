// The captcha web view on the sandbox's captcha page, offscreen.
#include "webview/safe_auth_view.h"

#include "api_center/net/http_context.h"
#include "demo_data.h"
#include "sandbox_cloud.h"
#include "test_support.h"
#include "ui/pages/user_center/user/login_register/common/safe_auth_helper.h"
#include "webview/common_web_page.h"
#include "webview/web_view_plugin.h"
#include "router/i_build_page.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "router/nest_navigator.h"
#include "ui/view/router/navigator_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include "pictures.h"

namespace {

// The engine's helper processes run without their sandbox here (as root, in a container).
const bool kNoSandbox = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// Keeps only the file name of pluginPath() and looks for it in the bin folder.
QString builtCaptchaPlugin()
{
    // Tests run from build/tests, the program and its plug-ins from build/bin.
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).filePath(QFileInfo(WebViewPlugin::pluginPath()).fileName());
}

// Runs the captcha view against a sandbox cloud with demo data. Each pass the helper reports is
// appended to passes, so a test can tell one pass from two.
class CaptchaView : public ::testing::Test {
protected:
    sandbox::DemoData demo;
    sandbox::SandboxCloud cloud;
    std::vector<NCLogin> passes;

    void SetUp() override
    {
        ASSERT_TRUE(kNoSandbox);
        QString error;
        ASSERT_TRUE(WebViewPlugin::load(builtCaptchaPlugin(), &error)) << error.toStdString();
        // Order matters: the demo data is loaded, then installed in the cloud, and the cloud is
        // started before its base address is read.
        ASSERT_TRUE(demo.load(sandbox::DemoData::defaultDemoDir()));
        demo.install(cloud);
        ASSERT_TRUE(cloud.start());
        const QString base = QString::fromStdString(cloud.baseUrl());
        // The function outlives SetUp(), so it keeps its own copy of the address. Requests that
        // ask the context for its domain then go to the sandbox.
        HttpContext::current().domain = [base] { return base; };
    }
    void TearDown() override
    {
        // The default domain returns before the cloud stops, so the context no longer names a
        // server that is gone.
        HttpContext::restoreDefaults();
        cloud.stop();
    }
    // Builds the view directly, without SafeAuthHelper::show(), so it is an ordinary child of the
    // test window and needs no navigator or dialog.
    SafeAuthView *open(QWidget *parent)
    {
        auto *helper = new SafeAuthHelper();
        helper->bindKey = QStringLiteral("86-13900001111");
        helper->resultCallBack = [this](const NCLogin &p) { passes.push_back(p); };
        auto *view = new SafeAuthView(helper, parent);
        return view;
    }
    // Setting a slider's value from script fires no event, so the change event that a person's
    // drag would cause is dispatched by hand.
    static void slide(SafeAuthView *view)
    {
        view->page()->runJavaScript(QStringLiteral(
            "var s = document.getElementById('slider'); s.value = 100; s.dispatchEvent(new Event('change'));"));
    }
};

TEST_F(CaptchaView, SliderOnTheSandboxPageGivesOnePass)
{
    QWidget window;
    window.resize(1366, 768);
    window.setStyleSheet(QStringLiteral("background: rgba(0,0,0,0.45);"));
    SafeAuthView *view = open(&window);
    view->setGeometry(0, 0, 1366, 768);
    window.show();
    // Read before the event loop runs again, so the page cannot have reported yet.
    EXPECT_TRUE(view->loadingShown());
    // The generous limit covers the start of the engine as well as the page load.
    ASSERT_TRUE(testkit::waitUntil([&] { return view->helper()->captchaShown(); }, 30000)) << "the page never reported loading";
    EXPECT_FALSE(view->loadingShown());
    testkit::spin(300);
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(window.grab().toImage(), dir + QStringLiteral("/sign_in_captcha.png")));
    slide(view);
    ASSERT_TRUE(testkit::waitUntil([&] { return !passes.empty(); }, 10000));
    EXPECT_EQ(passes[0].bind_key, QStringLiteral("86-13900001111"));
    EXPECT_EQ(passes[0].captcha_id.left(4), QStringLiteral("cap-"));
    // The page then reports cancel; the run ends once, and a repeated slide calls nothing again.
    ASSERT_TRUE(testkit::waitUntil([&] { return view->helper()->isClosed; }, 5000));
    // The run has closed by now; the half second that follows gives a second pass time to appear
    // before the count is checked.
    slide(view);
    testkit::spin(500);
    EXPECT_EQ(passes.size(), 1u);
}

TEST_F(CaptchaView, WithoutThePlugInOnlyTheCloseMarkEndsTheRun)
{
    // The load has to fail before the view is created, which is what leaves page() null below.
    ASSERT_FALSE(WebViewPlugin::load(QDir::temp().filePath(QStringLiteral("no-such-webview.so"))));
    QWidget window;
    window.resize(800, 600);
    // Every route gets an empty widget, so the labels searched for below can only come from the
    // captcha.
    auto factory = [](const RouteSettings &s, QString *) { return new Route(RouteKind::page, s, [] { return new QWidget; }); };
    auto *nav = new Navigator(NestNavigator::getNestNavigator(), factory, &window);
    nav->setGeometry(0, 0, 800, 600);
    ASSERT_TRUE(nav->start(QStringLiteral("/")));
    window.show();
    installDialogViews(); // the captcha opens as a dialog on the main navigator
    // The dialog views and the captcha's own view are installed before show(), which opens the
    // captcha through them.
    SafeAuthView::install();
    UserLoginSend send;
    send.userAcct.ccode = QStringLiteral("86");
    send.userAcct.phone = QStringLiteral("13900001111");
    ASSERT_TRUE(SafeAuthHelper::show([this](const NCLogin &p) { passes.push_back(p); }, send));
    // One level is the start route and the second is the captcha's dialog; closing it brings the
    // depth back to 1.
    ASSERT_EQ(nav->depth(), 2);
    auto *view = nav->topRoute()->widget()->findChild<SafeAuthView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->page(), nullptr);
    // With no page to report that it has loaded, the loading state stays and the close mark is the
    // way out.
    EXPECT_TRUE(view->loadingShown());
    EXPECT_TRUE(view->findChildren<QLabel *>().isEmpty()) << "no words of its own";
    // The mark closes the dialog on top: the captcha's own.
    view->closeMark()->click();
    ASSERT_TRUE(testkit::waitUntil([&] { return nav->depth() == 1; }, 2000));
    // The route leaves the stack before its widget is gone. The test waits past the transition and
    // then delivers the pending deferred deletes, so the view is really destroyed before isOpen()
    // is read.
    testkit::spin(IBuildPage::kTransitionMs + 60);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(SafeAuthHelper::isOpen());
    EXPECT_TRUE(passes.empty());
    // The view factory is static and was set by install(), so it is cleared for the tests that
    // follow.
    SafeAuthHelper::setViewFactory({});
}

TEST(CaptchaProfile, SharesTheWebPagesFolder)
{
    ASSERT_TRUE(kNoSandbox);
    const QString folder = SafeAuthView::profileFolder();
    EXPECT_EQ(folder, CommonWebPage::profileFolder());
    EXPECT_EQ(QDir::fromNativeSeparators(folder), QDir::tempPath() + QStringLiteral("/QTXR_orvane_retail_WebView2"));
    // Noted before the call, so the last check can show that only the profile folder's own
    // permissions were narrowed.
    const QFileDevice::Permissions above = QFileInfo(QDir::tempPath()).permissions();
    SafeAuthView::prepareProfileFolder();
    // Created after prepareProfileFolder(), so it describes the folder as that call left it.
    const QFileInfo info(folder);
    ASSERT_TRUE(info.isDir());
    // The temporary folder is every user's here; the session kept in the profile is not.
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
    EXPECT_EQ(QFileInfo(QDir::tempPath()).permissions(), above) << "the folder above is left as it was";
}

} // namespace
