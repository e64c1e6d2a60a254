// Pictures of the user centre at 1366 x 768 for a person to look at:
// <build>/pictures/user_centre_*.png
#include "user_centre_fixture.h"
#include "../page_window.h"

#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_bind_wx_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_log_off_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_modify_password_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_modify_phone_view.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/pages/user_center/user/user_info/mobile/mobile_user_info_pages.h"

#include <QDir>

using namespace ucentertest;

namespace {

class UserCentrePictures : public UserCentreFixture {
protected:
    QString dir;
    void SetUp() override
    {
        UserCentreFixture::SetUp();
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
    }
    void TearDown() override
    {
        HDBindWxSecondView::showDelayMs() = 500;
        UserCentreFixture::TearDown();
    }
    void shoot(const QString &name)
    {
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(350); // past the slides
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), kWindow);
        EXPECT_TRUE(shot.save(dir + QStringLiteral("/user_centre_") + name));
    }
};

TEST_F(UserCentrePictures, AccountPageAndItsDialogs)
{
    HDUserInfoPage *page = openUserInfo();
    ASSERT_NE(page, nullptr);
    shoot(QStringLiteral("info.png"));

    page->_toModifyPassword();
    ASSERT_NE(dialog<HdModifyPasswordView>(), nullptr);
    shoot(QStringLiteral("password.png"));
    IRouter::pop();

    userLogic()->downTime = 42;
    page->_toModifyPhone();
    ASSERT_NE(dialog<HDModifyPhoneView>(), nullptr);
    shoot(QStringLiteral("phone.png"));
    IRouter::pop();

    HDBindWxSecondView::showDelayMs() = 10;
    bool gotKey = false;
    userLogic()->refreshBindKey([&](bool ok) { gotKey = ok; });
    ASSERT_TRUE(testkit::waitUntil([&] { return gotKey; }));
    HDBindWxFirstView::show();
    ASSERT_NE(dialog<HDBindWxFirstView>(), nullptr);
    shoot(QStringLiteral("bind_wx_1.png"));
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_bind_wx_2")), NestNavID::bindWeiXin);
    ASSERT_TRUE(testkit::waitUntil([&] { return userLogic()->qrCodeStatus() == QRCodeStatus::success; }));
    shoot(QStringLiteral("bind_wx_2.png"));
    IRouter::pop();

    HDLogOffFirstView::show();
    ASSERT_NE(dialog<HDLogOffFirstView>(), nullptr);
    shoot(QStringLiteral("log_off_1.png"));
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_log_off_2")), NestNavID::logOff);
    shoot(QStringLiteral("log_off_2.png"));
    IRouter::pop();
}

TEST_F(UserCentrePictures, PhoneLayoutPages)
{
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_user_info")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_user_info")));
    auto *page = qobject_cast<MobileUserInfoPage *>(topWidget());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/corporation/operator/get") >= 1; }));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("user_centre_mobile_info"));
    tap(page->row(QStringLiteral("微信"))->box());
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_bind_wx")));
    userLogic()->downTime = 42;
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("user_centre_mobile_bind_wx"));
    IRouter::pop();
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_user_info")));
    tap(page->row(QStringLiteral("手机号"))->box());
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_modify_phone")));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("user_centre_mobile_phone"));
}

TEST_F(UserCentrePictures, ShiftHandOverDialog)
{
    now = QDateTime(QDate(2026, 12, 15), QTime(18, 30, 5)); // the open shift ends now
    cloud.setData("/v1/system/operator/shift/query/nofinish",
                  Json{{"id", 7}, {"sale_amt", 12345.6}, {"recharge_amt", 800}, {"cash_amt", 3456.78},
                       {"start_time", "2026-12-15 08:00:00"}, {"end_time", ""}, {"operator_name", "店长小林"}});
    HDChangeShiftsView::show();
    auto *view = dialog<HDChangeShiftsView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->figureTexts().first() == QStringLiteral("12345.60"); }));
    shoot(QStringLiteral("change_shifts.png"));
    cloud.setEnvelope("/v1/system/operator/shift/finish", Json{{"code", "B0300"}, {"msg", "交班失败，请稍后重试"}, {"data", nullptr}});
    view->_finishAndLogout();
    ASSERT_TRUE(testkit::waitUntil([&] { return !view->failureText().isEmpty(); }));
    LoadingManager::dismiss();
    shoot(QStringLiteral("change_shifts_refused.png"));
}

} // namespace
