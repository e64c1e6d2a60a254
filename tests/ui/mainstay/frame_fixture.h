#pragma once
// The logged-in frame against the sandbox's demo shop: a private store holding a signed-in user
// and merchant (owner or clerk), the net layer pointed at the sandbox, a settable clock, and the
// post-login loader installed. Permission sets are served by the sandbox per test.
#include "answers.h"
#include "common/utils/mono_clock.h"
#include "api_center/model/corporation/corporation.h"
#include "api_center/net/http.h"
#include "common/utils/check.h"
#include "api_center/net/http_context.h"
#include "common/helper_center/global.h"
#include "common/utils/i_date_time.h"
#include "demo_data.h"
#include "sandbox_cloud.h"
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "test_clock.h"
#include "test_support.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace frametest {

inline const std::string kPermissionPath = "/v1/corporation/role/permission/get";

class FrameFixture : public ::testing::Test {
protected:
    sandbox::DemoData demo; // outlives the cloud, whose handlers call it
    sandbox::SandboxCloud cloud;
    QTemporaryDir storeDir;
    QDateTime now;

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
        CommonTabHelper::install();
        LoginCenter::instance().reset();
    }

    void TearDown() override
    {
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

    // Signs in the demo user to merchant corpId, as owner or as a clerk.
    void signIn(bool owner, int64_t corpId = 2001, int64_t uid = 10001)
    {
        UserStorage::saveUserInfo(Json{{"access_token", "demo-user-token"}, {"uid", uid}, {"phone", "13800000000"}});
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"},
                                           {"operator_name", owner ? "店长小林" : "店员小王"},
                                           {"is_owner", owner ? 1 : 0},
                                           {"corp_id", corpId}});
    }

    // The sandbox answers the permission load with these ids.
    void servePermissions(const std::vector<int64_t> &ids)
    {
        Json list = Json::array();
        for (int64_t id : ids)
            list.push_back(Json{{"permission_id", id}});
        cloud.setData(kPermissionPath, Json{{"list", list}});
    }

    size_t count(const std::string &path) const { return cloud.requestCount(path); }
    // Waits until path has had n requests, letting the answers land.
    bool waitCount(const std::string &path, size_t n, int ms = 5000)
    {
        return testkit::waitRequests(cloud, path, n, ms, 30);
    }
    // The taps' debounce runs on the monotonic clock: it moves on with the fixture's.
    void advanceMinutes(double m)
    {
        now = now.addMSecs(qint64(m * 60'000));
        MonoClock::advanceForTest(qint64(m * 60'000));
    }
};

} // namespace frametest
