#pragma once
// A window with the main navigator on the real route table, the net layer pointed at the sandbox's
// demo shop with a signed-in owner, a settable clock, and the toasts and loading overlays counted.
#include "answers.h"
#include "common/utils/mono_clock.h"
#include "api_center/net/http.h"
#include "api_center/net/http_context.h"
#include "common/helper_center/global.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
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
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class UnitChooserFixture : public ::testing::Test {
protected:
    static constexpr QSize kWindow{1366, 768};

    sandbox::DemoData demo; // outlives the cloud, whose handlers call it
    sandbox::SandboxCloud cloud;
    QTemporaryDir storeDir;
    QDateTime now;
    QStringList toasts;
    int loadingShown = 0;
    int overlayDismissed = 0; // the loading box or the toast taken off
    bool networkUp = true;
    std::unique_ptr<QWidget> window;
    Navigator *main = nullptr;

    void SetUp() override
    {
        // The demo shop seeds its dates from its clock as it loads: both clocks first.
        now = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
        testkit::pinClocks(&now);
        ASSERT_TRUE(demo.load(sandbox::DemoData::defaultDemoDir())) << demo.error();
        demo.install(cloud);
        ASSERT_TRUE(cloud.start());
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        DI::reset();
        Global::instance().reset();
        Global::instance().basicJsonCache = Json::object();
        auto &hooks = FrameworkHooks::instance();
        hooks.hideKeyboard = [] {};
        hooks.showToast = [this](const QString &t) { toasts << t; };
        hooks.showLoading = [this] { ++loadingShown; };
        hooks.dismissLoading = [this] { ++overlayDismissed; };
        hooks.checkNetwork = [this](std::function<void(bool)> done) { done(networkUp); };
        hooks.isLogin = [] { return true; };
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
        UserStorage::saveUserInfo(Json{{"access_token", "demo-user-token"}, {"uid", 10001}, {"phone", "13800000000"}});
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"operator_name", "店长小林"}, {"is_owner", 1},
                                           {"corp_id", 2001}});

        window = std::make_unique<QWidget>();
        window->resize(kWindow);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), kWindow));
        QString error;
        ASSERT_TRUE(main->start(QStringLiteral("/"), &error)) << error.toStdString();
        window->show();
    }

    void TearDown() override
    {
        window.reset();
        settle();
        DI::reset();
        Global::instance().basicJsonCache = Json::object();
        LoadingManager::dismiss();
        FrameworkHooks::instance() = FrameworkHooks();
        testkit::releaseClocks();
        testkit::spin(20);
        Http().manager()->clearConnectionCache();
        HttpContext::restoreDefaults();
        cloud.stop();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }

    static void settle()
    {
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void layout()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(1);
    }
    // Taps are debounced on the monotonic clock: it moves on with the fixture's.
    void advance(double seconds)
    {
        now = now.addMSecs(qint64(seconds * 1000));
        MonoClock::advanceForTest(qint64(seconds * 1000));
    }
    // A tap well after any earlier one, so button debouncing never hides it.
    void tap(QWidget *w, QPoint at = QPoint())
    {
        advance(10);
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
    }
    // Waits until path has had n requests and lets the answers land.
    bool waitCount(const std::string &path, size_t n, int ms = 5000)
    {
        return testkit::waitRequests(cloud, path, n, ms, 40);
    }
    QWidget *topWidget() const { return main->topRoute() ? main->topRoute()->widget() : nullptr; }
};
