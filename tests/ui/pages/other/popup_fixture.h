#pragma once
// The logged-in window for the start-up pop-ups, the guides and share codes: a main navigator on
// the real route table over a 1366 x 768 window, a private store with a signed-in owner, the net
// layer pointed at the sandbox's demo shop, a settable clock, a private executable folder and the
// package version 1.2.0 (build 10200).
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
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace popuptest {

inline const std::string kNoticePath = "/v1/user/privacy/notice";
inline const std::string kAgreePath = "/v1/user/privacy/agree";
inline const std::string kUpgradePath = "/v1/system/version/upgrade";

class PopupFixture : public ::testing::Test {
protected:
    static constexpr QSize kWindow{1366, 768};
    sandbox::DemoData demo; // outlives the cloud, whose handlers call it
    sandbox::SandboxCloud cloud;
    QTemporaryDir storeDir;
    testkit::ExeDirScope exeDir;
    QDateTime now;
    std::unique_ptr<QWidget> window;
    Navigator *main = nullptr;

    void SetUp() override
    {
        // The demo shop seeds its dates from its clock as it loads: both clocks first.
        now = QDateTime(QDate(2026, 12, 15), QTime(9, 0));
        testkit::pinClocks(&now);
        ASSERT_TRUE(demo.load(sandbox::DemoData::defaultDemoDir())) << demo.error();
        demo.install(cloud);
        ASSERT_TRUE(cloud.start());
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        DI::reset();
        Global::instance().reset();
        Global::setPackageInfoReader([] {
            return std::optional<PackageInfo>(PackageInfo{"app", "com.velmora.retail", "1.2.0", "10200", ""});
        });
        Global::instance().initOther();
        FrameworkHooks::instance().hideKeyboard = [] {};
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
        LoginCenter::instance().reset();
        // The sign-out the start-up hands the pop-ups; the frame's chain hooks stay unset, so each
        // case starts the chain itself.
        IAgreementHelper().signOut = [] { LoginCenter::instance().loginReminder.logout(); };
        signIn(true);

        // The pop-ups open over the frame's placeholder, whichever frame an earlier case left in
        // the route table: the frame's own loads are not these cases' business.
        IBuildPage::registerPage(QStringLiteral("/common_tab"), [](const SendArguments &) {
            return new RoutePlaceholderPage(QStringLiteral("/common_tab"), IBuildPage::pageNameOf(QStringLiteral("/common_tab")));
        });
        window = std::make_unique<QWidget>();
        window->resize(kWindow);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), kWindow));
        QString error;
        ASSERT_TRUE(main->start(QStringLiteral("/common_tab"), &error)) << error.toStdString();
        window->show();
        settle();
    }

    void TearDown() override
    {
        window.reset();
        settle();
        IAgreementHelper().signOut = {};
        DI::reset();
        LoadingManager::dismiss();
        FrameworkHooks::instance() = FrameworkHooks();
        testkit::releaseClocks();
        Global::setPackageInfoReader({});
        Global::instance().initOther();
        testkit::spin(20);
        Http().manager()->clearConnectionCache();
        HttpContext::restoreDefaults();
        cloud.stop();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }

    // A stored login of the demo shop; demo: the demo account.
    void signIn(bool owner, bool demoAccount = false)
    {
        UserStorage::saveUserInfo(Json{{"access_token", "demo-user-token"}, {"uid", 10001}, {"phone", "13800000000"}});
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"operator_name", "店长小林"},
                                           {"is_owner", owner ? 1 : 0}, {"corp_id", 2001}});
        UserStorage::saveCurUserEnterWayName(demoAccount ? QStringLiteral("loginOfDemo") : QStringLiteral("loginOfPhonePassword"));
    }

    // The upgrade answer of the sandbox.
    void serveUpgrade(const QString &name, const QString &code, int force = 0, const QString &url = QString())
    {
        cloud.setData(kUpgradePath, Json{{"version_code", code.toStdString()}, {"version_name", name.toStdString()},
                                         {"url", url.toStdString()}, {"is_force", force},
                                         {"comment", "1. 收银台支持组合支付\n2. 修复若干问题"},
                                         {"is_beta", 0}, {"product_type", 1}, {"client_type", 1},
                                         {"channel_name", "retail.app.win.site.download"}});
    }
    void serveNotice(int need) { cloud.setData(kNoticePath, Json{{"need_notice", need}}); }

    static void settle()
    {
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget *topWidget() const { return main->topRoute() ? main->topRoute()->widget() : nullptr; }
    template <typename T>
    T *top() const
    {
        QWidget *w = topWidget();
        if (!w)
            return nullptr;
        if (auto *t = qobject_cast<T *>(w))
            return t;
        return w->findChild<T *>();
    }
    template <typename T>
    T *waitTop(int ms = 5000)
    {
        testkit::waitUntil([&] { return top<T>() != nullptr; }, ms);
        return top<T>();
    }
    // The routes of dialogs on the stack now.
    int dialogCount() const
    {
        int n = 0;
        for (Route *r : main->routes())
            n += r->isOverlay() ? 1 : 0;
        return n;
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
    // Each tap comes later than the last, so the buttons' double-tap guard lets it through.
    void tap(QWidget *w)
    {
        now = now.addSecs(10);
        MonoClock::advanceForTest(10000); // taps are debounced on the monotonic clock
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    size_t count(const std::string &path) const { return cloud.requestCount(path); }
    bool waitCount(const std::string &path, size_t n, int ms = 5000)
    {
        return testkit::waitRequests(cloud, path, n, ms, 30);
    }
};

} // namespace popuptest
