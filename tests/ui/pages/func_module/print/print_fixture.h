/*
 * Stands up a whole client for each test: a local cloud answering from demo data, a temporary
 * store folder, a fixed clock, toast and loading hooks, and a shown window of 1366 x 768. SetUp
 * builds these in dependency order and TearDown takes them apart with the widgets first, so a page
 * still has its surroundings while it is destroyed. Tests drive a page in the window, then look at
 * the outcome from three sides: the requests the cloud recorded, the toast on screen and the
 * stored settings. The wait helpers poll, since answers arrive through the event loop.
 */
#pragma once
// The print pages against the sandbox cloud: the net layer pointed at it, a private store, a
// signed-in owner (or a clerk with chosen rights), the program's toast hooks and a window.
#include "answers.h"
#include "api_center/net/http.h"
#include "api_center/net/http_context.h"
#include "common/helper_center/global.h"
#include "common/utils/check.h"
#include "demo_data.h"
#include "sandbox_cloud.h"
#include "storage/bill_storage.h"
#include "storage/print_storage.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "test_clock.h"
#include "test_support.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include "pictures.h"

namespace printtest {

// Recorded requests are compared with this path by plain equality, so it must match what the
// program sends to the letter.
inline const std::string kCorpCfgInsert = "/v1/system/config/corp/insert";
inline const std::string kPrintTask = "/v1/bill/print/retail/task";
inline const std::string kPrintStatus = "/v1/cloudprint/task/status";
inline constexpr int64_t kPrintSetModify = 441;

class PrintFixture : public ::testing::Test {
protected:
    sandbox::DemoData demo; // outlives the cloud, whose handlers call it
    sandbox::SandboxCloud cloud;
    QTemporaryDir storeDir;
    QDateTime now = testkit::workMorning(); // the program's and the demo shop's clock
    std::unique_ptr<QWidget> window;

    // The order matters: handlers are installed before the cloud starts, the store folder is
    // chosen before Storage::init(), and signIn() comes after both because it writes to the store.
    // A failed ASSERT leaves SetUp at once, and the test body is then not run.
    void SetUp() override
    {
        testkit::pinClocks(&now);
        ASSERT_TRUE(demo.load(sandbox::DemoData::defaultDemoDir())) << demo.error();
        demo.install(cloud);
        ASSERT_TRUE(cloud.start());
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        DI::reset();
        Global::instance().reset();
        FrameworkHooks &hooks = FrameworkHooks::instance();
        hooks.hideKeyboard = [] {};
        hooks.dismissLoading = [] { LoadingManager::dismiss(); };
        hooks.showLoading = [] { IToast::showLoading(); };
        hooks.showToast = [](const QString &message) { IToast::showToast(message); };
        // Reports a working network from inside the call, so code waiting on this check goes on
        // without a turn of the event loop.
        hooks.checkNetwork = [](std::function<void(bool)> done) { done(true); };
        hooks.isLogin = [] { return true; };
        HttpContext &c = HttpContext::current();
        const QString base = QString::fromStdString(cloud.baseUrl());
        c.domain = [base] { return base; };
        // The tokens are read from the store on each call, not captured here, so a test may sign
        // in again later without setting up the context anew.
        c.userToken = [] { return Check::checkStringValue(UserStorage::getUserInfo()["access_token"]); };
        c.merchantToken = [] { return Check::checkStringValue(UserStorage::getBaseCorpInfo()["access_token"]); };
        c.isLogin = [] { return UserStorage::isLogin(); };
        c.isKeFuLogin = [] { return false; };
        c.deviceCode = [] { return QStringLiteral("0f9e8d7c6b5a49382716a5b4c3d2e1f0"); };
        c.developmentBase = [base] { return base; };
        Http().httpConfigure().reloadTokenUrlsWhenNeed();
        signIn(true);
        window = std::make_unique<QWidget>();
        window->resize(1366, 768);
        window->show();
    }

    // Runs after a failed test too. The window and its pending deletions go while hooks, net
    // context and cloud are still in place; only then are the hooks replaced by default ones and
    // the cloud stopped.
    void TearDown() override
    {
        window.reset();
        settle();
        DI::reset();
        LoadingManager::dismiss();
        FrameworkHooks::instance() = FrameworkHooks();
        testkit::spin(20);
        Http().manager()->clearConnectionCache();
        HttpContext::restoreDefaults();
        cloud.stop();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
        testkit::releaseClocks();
    }

    // May be called again in a test to change the person or the trade; do so before the page is
    // made. By default the shop is a convenience store and no rights are given.
    void signIn(bool owner, std::initializer_list<int64_t> rights = {}, bool clothing = false)
    {
        UserStorage::saveUserInfo(Json{{"access_token", "demo-user-token"}, {"uid", 10001}, {"phone", "13800000000"}});
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"},
                                           {"operator_name", owner ? "店长小林" : "店员小王"},
                                           {"is_owner", owner ? 1 : 0},
                                           {"corp_id", 2001}});
        UserStorage::saveFullCorpInfo(Json{{"corp_id", 2001}, {"name", "小林便利店"}, {"industry", clothing ? "服装鞋帽" : "便利店"}});
        // Each right is stored under its number as text: {441} becomes {"441": 441}, and an empty
        // list becomes an empty object rather than null.
        Json map = Json::object();
        for (int64_t id : rights)
            map[std::to_string(id)] = id;
        AuthStorage::savePermissionInfo(map);
    }

    // Turns the event loop briefly, then delivers deferred deletions by hand: Qt holds back
    // deleteLater() for objects released at an outer loop level, so spinning alone can leave them
    // alive.
    static void settle()
    {
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A box with an indicator is a loading box, so its text is not reported; the result is then
    // empty, as it is with no box at all.
    QString toast() const
    {
        const auto &box = LoadingManager::currentBox();
        return box && !box->indicator ? box->text : QString();
    }
    bool waitToast(const QString &text, int ms = 5000)
    {
        return testkit::waitUntil([&] { return toast() == text; }, ms);
    }
    size_t count(const std::string &path) const { return cloud.requestCount(path); }
    // n is the total for the path, not the increase since the last wait: a second save is awaited
    // with 2.
    bool waitCount(const std::string &path, size_t n, int ms = 5000)
    {
        return testkit::waitRequests(cloud, path, n, ms, 40);
    }
    // The value the last configuration save sent under key, read as JSON.
    Json lastSavedConfig(const std::string &key) const
    {
        const std::vector<sandbox::RecordedRequest> all = cloud.requests();
        // Goes from the newest request back, so of two saves under one key the later wins. The
        // value is JSON held as a string inside the JSON body, hence the second parse; text that
        // doesn't parse gives a discarded value instead of an exception.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->path != kCorpCfgInsert)
                continue;
            const Json body = it->json();
            if (body.value("key", "") == key)
                return Json::parse(body.value("value", ""), nullptr, false);
        }
        // No save under this key gives a null value, which dumps as "null" and so fails a
        // comparison with an object's text.
        return Json();
    }
    // Writes a picture under <build>/pictures for a person to look at.
    static QString savePicture(QWidget *w, const QString &name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
        QDir().mkpath(dir);
        const QString path = dir + "/" + name;
        // The result of save() is not checked here; a caller notices a failed write when QImage
        // loads the path as a null image.
        w->grab().save(path); // the tests read it back
        return path;
    }
};

} // namespace printtest
