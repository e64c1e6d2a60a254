#pragma once
// The choosers against the sandbox's demo shop: a window with the main navigator on the real
// route table, the net layer pointed at the sandbox, a signed-in owner (or clerk), a settable
// clock and network, and the toast and overlay hooks of the program.
#include "answers.h"
#include "common/utils/mono_clock.h"
#include "api_center/net/http.h"
#include "api_center/net/http_context.h"
#include "common/helper_center/global.h"
#include "common/helper_center/windows_cfg_helper.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "demo_data.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "test_clock.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "sandbox_cloud.h"
#include "storage/bill_storage.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "test_support.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/base/refresh_controller.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_chooser_pages.h"
#include "ui/pages/choose/chooser_pages.h"

#include <QInputMethodEvent>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace choosertest {

inline const std::string kSupplierList = "/v1/baseinfo/supplier/query/list";
inline const std::string kMemberList = "/v1/baseinfo/customer/query/list";

class ChooserFixture : public ::testing::Test {
protected:
    static constexpr QSize kWindow{1366, 768};
    sandbox::DemoData demo; // outlives the cloud, whose handlers call it
    sandbox::SandboxCloud cloud;
    QTemporaryDir storeDir;
    QDateTime now;
    QString _channelBefore;
    bool online = true;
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
        Global::instance().basicJsonCache = Json::object(); // shop lists of earlier tests
        // The start-up has read the channel file before any page shows: none here, the default id.
        _channelBefore = Global::instance().packageChannel;
        Global::instance().packageChannel = WindowsCfgHelper::kDefaultChannel;
        FrameworkHooks &hooks = FrameworkHooks::instance();
        hooks.hideKeyboard = [] {};
        hooks.dismissLoading = [] { LoadingManager::dismiss(); };
        hooks.showLoading = [] { IToast::showLoading(); };
        hooks.showToast = [](const QString &message) { IToast::showToast(message); };
        hooks.checkNetwork = [this](std::function<void(bool)> done) { done(online); };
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
        registerChooserPages();
        registerMobileChooserPages(CashierPorts{}); // no sale chooser here needs the cashier made
        signIn(true);

        window = std::make_unique<QWidget>();
        window->resize(kWindow);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), kWindow));
        QString error;
        ASSERT_TRUE(main->start(QStringLiteral("/"), &error)) << error.toStdString();
        window->show();
        settle();
        _toastsSeen.clear();
        _toastWatch = QObject::connect(LoadingManager::instance(), &LoadingManager::toastShown,
                                       [this](const QString &text) { _toastsSeen << text; });
    }

    void TearDown() override
    {
        Global::instance().packageChannel = _channelBefore;
        QObject::disconnect(_toastWatch);
        window.reset();
        settle();
        DI::reset();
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

    // The demo user, as the merchant's owner or as a clerk holding the given rights.
    void signIn(bool owner, std::initializer_list<int64_t> rights = {})
    {
        UserStorage::saveUserInfo(Json{{"access_token", "demo-user-token"}, {"uid", 10001}, {"phone", "13800000000"}});
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"},
                                           {"operator_name", owner ? "店长小林" : "店员小王"},
                                           {"is_owner", owner ? 1 : 0},
                                           {"corp_id", 2001}});
        Json map = Json::object();
        for (int64_t id : rights)
            map[std::to_string(id)] = id;
        AuthStorage::savePermissionInfo(map);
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
    QString toast() const
    {
        const auto &box = LoadingManager::currentBox();
        return box && !box->indicator ? box->text : QString();
    }
    // The toast shows, or has shown since the last one waited for: a loaded machine may let its
    // display time run out before the test looks.
    bool waitToast(const QString &text, int ms = 5000)
    {
        const bool ok = testkit::waitUntil([&] { return toast() == text || _toastsSeen.contains(text); }, ms);
        if (ok)
            _toastsSeen.clear();
        return ok;
    }
    // Chinese text as the input method commits it.
    static void typeText(QWidget *field, const QString &text)
    {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(field, &e);
    }
    QWidget *topWidget() const { return main->topRoute() ? main->topRoute()->widget() : nullptr; }
    template <typename W>
    W *top() const
    {
        QWidget *w = topWidget();
        if (!w)
            return nullptr;
        if (auto *direct = qobject_cast<W *>(w))
            return direct;
        return w->findChild<W *>();
    }
    size_t count(const std::string &path) const { return cloud.requestCount(path); }
    // Waits until path has had n requests, letting the answers land.
    bool waitCount(const std::string &path, size_t n, int ms = 5000)
    {
        return testkit::waitRequests(cloud, path, n, ms, 40);
    }
    // Waits until the refresher is neither pulling nor loading.
    static bool waitIdle(const std::shared_ptr<IRefreshController> &rc, int ms = 5000)
    {
        auto *plain = dynamic_cast<RefreshController *>(rc.get());
        return testkit::waitUntil([&] { return plain && !plain->isRefresh() && !plain->isLoading(); }, ms);
    }
    // Adds suppliers "供应商N" to the demo shop, through its own insert answer.
    void addSuppliers(int n)
    {
        for (int i = 0; i < n; ++i)
            demo.answer("/v1/baseinfo/supplier/insert", sandbox::Json{{"name", "测试供应商" + std::to_string(i + 1)},
                                                                   {"phone", "1390000" + std::to_string(1000 + i)}});
    }
    QStringList _toastsSeen;
    QMetaObject::Connection _toastWatch;
    void addMembers(int n)
    {
        for (int i = 0; i < n; ++i)
            demo.answer("/v1/baseinfo/customer/insert", sandbox::Json{{"name", "测试会员" + std::to_string(i + 1)},
                                                                   {"phone", "1370000" + std::to_string(1000 + i)}});
    }
};

} // namespace choosertest
