/*
 * Sets up the whole program around one empty page for a test: SetUp pins the clock, starts the
 * local cloud with the demo data, points storage at a temporary folder, wires the HTTP context to
 * the cloud, and then stores the login that the token getters read. The navigator starts last, so
 * its first page already finds all of this in place. TearDown goes the other way, destroying the
 * window while storage and cloud still exist and stopping the cloud near the end. The helpers look
 * at the navigator's top route or at the current loading box, so they see what is in front at that
 * moment.
 */
#pragma once
// A signed-in owner of the sandbox's demo shop over a main navigator of the real route table (on a
// plain route), a private store, package 1.2.0 (build 10200) and shortened file-task delays. For
// the scanner, web link and file task tests.
#include "answers.h"
#include "api_center/net/http.h"
#include "api_center/net/http_context.h"
#include "common/helper_center/global.h"
#include "common/utils/check.h"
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
#include "ui/component/toast/loading/custom_loading_stack.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/func_module/export/file_task_platform.h"
#include "ui/pages/func_module/export/file_task_platform_view.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace functest {

class FuncModuleFixture : public ::testing::Test {
protected:
    static constexpr QSize kWindow{1366, 768};
    sandbox::DemoData demo;
    sandbox::SandboxCloud cloud;
    QTemporaryDir storeDir;
    // pinClocks gets this member's address, so releaseClocks must run before the fixture is
    // destroyed.
    QDateTime now = testkit::workMorning(); // the program's and the demo shop's clock
    QTemporaryDir files;
    std::unique_ptr<QWidget> window;
    // Created with window as its parent and deleted along with it, so the pointer must not be used
    // after window.reset().
    Navigator *main = nullptr;

    void SetUp() override
    {
        testkit::pinClocks(&now);
        // A failed ASSERT leaves SetUp at once and gtest skips the test body, yet TearDown still
        // runs. TearDown must therefore cope with a null window and a cloud that did not start.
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
        // Read after cloud.start(), and copied into the lambdas below, so they do not depend on
        // this local.
        const QString base = QString::fromStdString(cloud.baseUrl());
        c.domain = [base] { return base; };
        // The token getters look in UserStorage at each call, which is why they can be installed
        // before the login is saved.
        c.userToken = [] { return Check::checkStringValue(UserStorage::getUserInfo()["access_token"]); };
        c.merchantToken = [] { return Check::checkStringValue(UserStorage::getBaseCorpInfo()["access_token"]); };
        c.isLogin = [] { return UserStorage::isLogin(); };
        c.isKeFuLogin = [] { return false; };
        c.developmentBase = [base] { return base; };
        Http().httpConfigure().reloadTokenUrlsWhenNeed();
        UserStorage::saveUserInfo(Json{{"access_token", "demo-user-token"}, {"uid", 10001}, {"phone", "13800000000"}});
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"operator_name", "店长小林"},
                                           {"is_owner", 1}, {"corp_id", 2001}, {"corp_name", "小林便利店"}});
        FileTaskPlatform::resetForTest();
        installFileTaskDialogs(); // the question as the program shows it; the cases replace the file dialogs
        FileTaskPlatform::delays().pollSeconds = 0.05;
        FileTaskPlatform::delays().dismissSeconds = 0.02;
        FileTaskPlatform::delays().templateSeconds = 0.03;

        window = std::make_unique<QWidget>();
        window->resize(kWindow);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), kWindow));
        QString error;
        ASSERT_TRUE(main->start(QStringLiteral("/hd_home_setting"), &error)) << error.toStdString();
        window->show();
        settle();
    }

    void TearDown() override
    {
        // The pages go first, while the services and stores they may still use in their
        // destructors exist.
        window.reset();
        settle();
        DI::reset();
        LoadingManager::dismiss();
        FileTaskPlatform::resetForTest();
        FrameworkHooks::instance() = FrameworkHooks();
        Global::setPackageInfoReader({});
        Global::instance().initOther();
        testkit::spin(20);
        // Drops kept-alive connections before the server behind them stops.
        Http().manager()->clearConnectionCache();
        HttpContext::restoreDefaults();
        cloud.stop();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
        testkit::releaseClocks();
    }

    // Runs the event loop briefly, then delivers pending deleteLater deletions explicitly, since
    // plain event processing can leave them queued.
    static void settle()
    {
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget *topWidget() const { return main->topRoute() ? main->topRoute()->widget() : nullptr; }
    // Tests the top widget itself before its descendants, because findChild does not consider the
    // object it is called on. Null when there is no route or no match.
    template <typename T>
    T *find() const
    {
        QWidget *w = topWidget();
        if (!w)
            return nullptr;
        if (auto *t = qobject_cast<T *>(w))
            return t;
        return w->findChild<T *>();
    }
    // Empty when no box exists, so waitBox with an empty text also waits for a box to disappear.
    QString loadingText() const
    {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    }
    // Waits until the toast or overlay shows text.
    bool waitBox(const QString &text, int ms = 3000) const
    {
        return testkit::waitUntil([&] { return loadingText() == text; }, ms);
    }
    bool waitCount(const std::string &path, size_t n, int ms = 5000)
    {
        return testkit::waitRequests(cloud, path, n, ms, 20);
    }
    QString url(const std::string &path) const { return QString::fromStdString(cloud.baseUrl() + path); }
};

} // namespace functest
