#pragma once
// The sign-in road against the sandbox's demo shop: a window with the main navigator on the real
// route table, the net layer pointed at the sandbox, a private store, a settable clock, and every
// log line kept so a test can prove no secret reached the log.
#include "api_center/net/http.h"
#include "common/utils/mono_clock.h"
#include "api_center/net/http_context.h"
#include "common/helper_center/global.h"
#include "common/utils/i_date_time.h"
#include "common/utils/mine_log_util.h"
#include "demo_data.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "test_clock.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "sandbox_cloud.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "test_support.h"
#include "../../mainstay/frame_ports.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/mainstay/common_tab_page.h"
#include "ui/mainstay/frame_pages.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/login_register/common/login_register_logic.h"
#include "ui/pages/user_center/user/login_register/common/login_loads.h"
#include "ui/pages/user_center/user/login_register/common/page/login_register_page.h"
#include "ui/pages/user_center/user/login_register/common/safe_auth_helper.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace signintest {

inline const QString kDemoPhone = QStringLiteral("13800000000");
inline const QString kDemoPassword = QStringLiteral("Demo-123");
inline const QString kDemoSms = QStringLiteral("246810");

class SignInFixture : public ::testing::Test {
protected:
    static constexpr QSize kWindow{1366, 768};
    sandbox::DemoData demo; // outlives the cloud, whose handlers call it
    sandbox::SandboxCloud cloud;
    QTemporaryDir storeDir;
    QStringList logs;
    bool consoleWasOn = false;
    QDateTime now;
    std::unique_ptr<QWidget> window;
    Navigator *main = nullptr;
    // A case that looks before the first frame shows the window itself.
    bool showWindowAtStart = true;

    // What the frame is handed of the other areas: stand-ins, unless a case's fixture needs the
    // program's own.
    virtual CommonTabPorts frameAreas() { return frametest::otherAreasStandIn(); }
    // Cloud answers a case needs before the sign-in view opens: its loads (the industry list, say)
    // may go out before the case's body runs.
    virtual void seedCloud() {}

    void SetUp() override
    {
        // The key dispatcher as at start: keys typed by an earlier case must not count here.
        IKeyEventHandlerBinding::resetForTest();
        // The demo shop seeds its dates from its clock as it loads: both clocks first.
        now = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
        testkit::pinClocks(&now);
        ASSERT_TRUE(demo.load(sandbox::DemoData::defaultDemoDir())) << demo.error();
        demo.install(cloud);
        seedCloud();
        ASSERT_TRUE(cloud.start());
        consoleWasOn = MineLogUtil::consoleEnabled();
        MineLogUtil::setConsoleEnabled(true);
        MineLogUtil::setConsoleSink([this](const QString &line) { logs << line; });
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        DI::reset();
        Global::instance().reset();
        FrameworkHooks::instance().hideKeyboard = [] {};
        registerLoginRegisterPages();
        // The frame the road ends on, as the program has it.
        registerFramePages(frameAreas());
        HttpContext &c = HttpContext::current();
        const QString base = QString::fromStdString(cloud.baseUrl());
        c.domain = [base] { return base; };
        c.userToken = [] { return Check::checkStringValue(UserStorage::getUserInfo()["access_token"]); };
        c.merchantToken = [] { return Check::checkStringValue(UserStorage::getBaseCorpInfo()["access_token"]); };
        c.isLogin = [] { return UserStorage::isLogin(); };
        c.isKeFuLogin = [] { return false; };
        c.deviceCode = [] { return QStringLiteral("0f9e8d7c6b5a49382716a5b4c3d2e1f0"); };
        c.developmentBase = [base] { return base; };
        Http().httpConfigure().reloadTokenUrlsWhenNeed();
        LoginCenter &center = LoginCenter::instance();
        center.reset();
        for (UserLoginSend *s : {&center.vCodeLoginSend, &center.registerSend, &center.forgetPwdSend, &center.keFuSend})
            s->userAcct = UserAcct{QString(), QString(), QString(), QStringLiteral("86")};

        window = std::make_unique<QWidget>();
        window->resize(kWindow);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), kWindow));
        QString error;
        ASSERT_TRUE(main->start(QStringLiteral("/login_register"), &error)) << error.toStdString();
        if (showWindowAtStart)
            window->show();
        settle();
    }

    void TearDown() override
    {
        window.reset();
        settle();
        DI::reset();
        LoadingManager::dismiss();
        // No test password or SMS code may ever reach the log (the phone number is no secret).
        const QString all = logs.join(QLatin1Char('\n'));
        if (HasFailure())
            for (const QString &line : logs.mid(std::max<qsizetype>(0, logs.size() - 400)))
                std::fprintf(stderr, "log| %s\n", qPrintable(line.left(300)));
        EXPECT_FALSE(all.contains(kDemoPassword));
        EXPECT_FALSE(all.contains(kDemoSms));
        MineLogUtil::setConsoleSink({});
        MineLogUtil::setConsoleEnabled(consoleWasOn);
        FrameworkHooks::instance() = FrameworkHooks();
        testkit::releaseClocks();
        testkit::spin(20);
        Http().manager()->clearConnectionCache();
        HttpContext::restoreDefaults();
        SafeAuthHelper::setViewFactory({});
        cloud.stop();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }

    static void settle()
    {
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Taps are debounced on the monotonic clock: it moves on with the fixture's.
    void advance(double seconds)
    {
        now = now.addMSecs(qint64(seconds * 1000));
        MonoClock::advanceForTest(qint64(seconds * 1000));
    }
    void tap(QWidget *w)
    {
        advance(10);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    QString topRoute() const { return main->topRoute() ? main->topRoute()->name() : QString(); }
    // Fails naming the route on top instead.
    ::testing::AssertionResult waitRoute(const QString &name, int ms = 8000)
    {
        if (testkit::waitUntil([&] { return topRoute() == name; }, ms))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "on top: \"" << topRoute().toStdString() << "\"";
    }
    QString toast() const
    {
        const auto &box = LoadingManager::currentBox();
        return box && !box->indicator ? box->text : QString();
    }
    bool waitToast(const QString &text, int ms = 5000)
    {
        return testkit::waitUntil([&] { return toast() == text; }, ms);
    }
    ICommonAlertView *alert() const
    {
        return main->topRoute() ? main->topRoute()->widget()->findChild<ICommonAlertView *>() : nullptr;
    }
    ICommonAlertView *waitAlert(int ms = 5000)
    {
        testkit::waitUntil([&] { return alert() != nullptr || qobject_cast<ICommonAlertView *>(topWidget()); }, ms);
        if (auto *a = qobject_cast<ICommonAlertView *>(topWidget()))
            return a;
        return alert();
    }
    QWidget *topWidget() const { return main->topRoute() ? main->topRoute()->widget() : nullptr; }

    // Plays the captcha page: the slider moved, the page posts its pass.
    void passCaptcha()
    {
        ASSERT_TRUE(testkit::waitUntil([] {
            SafeAuthHelper *c = SafeAuthHelper::current();
            return c && !c->isClosed;
        }));
        SafeAuthHelper *h = SafeAuthHelper::current();
        // As the page posts them: the parameters as one JSON text.
        const auto post = [h](const QString &json) {
            h->onInterceptOrvaneProtocolUrl(QStringLiteral("orvaneh5://json-captcha/1?") +
                                            QString::fromUtf8(QUrl::toPercentEncoding(json)));
        };
        post(QStringLiteral("{\"status\":\"loading\"}"));
        const std::string id = demo.issueCaptcha(h->bindKey.toStdString());
        post(QStringLiteral("{\"status\":\"success\",\"msg\":\"\",\"data\":{\"id\":\"%1\"}}").arg(QString::fromStdString(id)));
        post(QStringLiteral("{\"status\":\"cancel\"}"));
    }
};

} // namespace signintest
