#pragma once
// The settings screens against the sandbox's demo shop: a signed-in owner or clerk with chosen
// rights, a window with the main navigator (dialogs and sheets open on it) and the settings
// routes registered. Toasts are read from the loading box.
#include "../../mainstay/frame_fixture.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "storage/bill_storage.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/app_popup/app_upgrade_helper.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/setting/home_mine/hd_home_setting_page.h"
#include "ui/pages/shared/auth_checks.h"

#include <QDir>
#include <QTest>
#include <initializer_list>
#include "pictures.h"

namespace settingtest {

inline const std::string kBillUpdate = "/v1/system/setting/bill/update";
inline const std::string kProductUpdate = "/v1/system/setting/product/update";
inline const std::string kCommonUpdate = "/v1/system/setting/common/update";
inline const std::string kBatchQuery = "/v1/system/setting/batch/query";
inline const std::string kShiftStart = "/v1/system/operator/shift/start";

class SettingFixture : public frametest::FrameFixture {
protected:
    static constexpr QSize kWindow{1366, 768};
    std::unique_ptr<QWidget> window;
    Navigator *main = nullptr;

    void SetUp() override
    {
        FrameFixture::SetUp();
        signIn(true);
        registerSettingPages({}); // nothing above the settings is made here
        window = std::make_unique<QWidget>();
        window->resize(kWindow);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), kWindow));
        QString error;
        ASSERT_TRUE(main->start(QStringLiteral("/test_home"), &error)) << error.toStdString();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The about page caches the upgrade answer process-wide; later areas expect none.
        IUpgradeHelper().upgradeInfoJson = Json::object();
        // Later areas open the frame without these pages, as their own runs do.
        for (const char *key : {"/hd_home_setting", "/about", "/mobile_mine", "/mobile_cashier_setting",
                                "/mobile_general_setting", "/mobile_member_setting", "/mobile_customer_interact"}) {
            const QString k = QString::fromLatin1(key);
            IBuildPage::registerPage(k, [k](const SendArguments &) { return new RoutePlaceholderPage(k, IBuildPage::pageNameOf(k)); });
        }
        FrameFixture::TearDown();
    }

    // A clerk holding exactly these rights.
    void clerk(std::initializer_list<AuthNumber> rights)
    {
        signIn(false);
        holdRights(rights);
    }
    // The signed-in clerk's rights from now on, as a new permission load leaves them.
    static void holdRights(std::initializer_list<AuthNumber> rights)
    {
        Json map = Json::object();
        for (AuthNumber r : rights)
            map[std::to_string(authNumberValue(r))] = authNumberValue(r);
        AuthStorage::savePermissionInfo(map);
    }
    static QString toast()
    {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    }
    // Lets queued answers and rebuilds land.
    static void settle(int ms = 40)
    {
        testkit::spin(ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void click(QWidget *w, QPoint at = {})
    {
        ASSERT_NE(w, nullptr);
        advanceMinutes(0.05);
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
        settle();
    }
    // The last body posted to path.
    Json lastBody(const std::string &path) const
    {
        const auto reqs = cloud.requestsTo(path);
        return reqs.empty() ? Json() : reqs.back().json();
    }
    // Puts a widget in the window at w x h and saves its picture under <build>/pictures.
    void shoot(QWidget *w, const QString &name, QSize size = kWindow)
    {
        w->resize(size);
        w->show();
        settle(60);
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        const QImage shot = w->grab().toImage();
        EXPECT_EQ(shot.size(), size);
        EXPECT_TRUE(testkit::savePicture(shot, dir + QLatin1Char('/') + name));
    }
};

} // namespace settingtest
