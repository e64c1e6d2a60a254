// Pictures of the sign-in road at 1366 x 768 for a person to look at:
// <build>/pictures/sign_in_*.png
#include "sign_in_fixture.h"
#include "../page_window.h"

#include "ui/pages/user_center/user/corp/choose_corp_logic.h"
#include "ui/pages/user_center/user/corp/choose_corp_page.h"
#include "ui/pages/user_center/user/corp/hd_choose_industry_view.h"
#include "ui/pages/user_center/user/login_register/common/wx_login_flow.h"

#include <QDir>
#include <QPushButton>

using namespace signintest;

namespace {

class SignInPictures : public SignInFixture {
protected:
    QString dir;
    void SetUp() override
    {
        SignInFixture::SetUp();
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
    }
    void shoot(const QString &name)
    {
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(50);
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), kWindow);
        EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + name));
    }
    LoginRegisterLogic *logic() { return DI::find<LoginRegisterLogic>(); }
};

TEST_F(SignInPictures, EveryStepOfTheRoad)
{
    ASSERT_EQ(topRoute(), QStringLiteral("/login_register"));
    ASSERT_NE(logic(), nullptr);
    LoginCenter::instance().vCodeLoginSend.userAcct.phone = QStringLiteral("13912345678");
    shoot(QStringLiteral("sign_in_password.png"));
    logic()->updateUserEnterWay(UserEnterWay::loginRegisterOfPhoneVCode);
    logic()->countDown = 42;
    shoot(QStringLiteral("sign_in_sms_code.png"));
    logic()->countDown = 60;

    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_register")), NestNavID::loginRegister);
    testkit::spin(300);
    shoot(QStringLiteral("sign_in_sign_up.png"));
    IRouter::pop(std::nullopt, NestNavID::loginRegister);
    testkit::spin(300);

    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_wx_login_register"), ITransition::push, FromWhere::loginView),
                            NestNavID::loginRegister);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->qrCodeStatus() == QRCodeStatus::success; }));
    testkit::spin(300);
    shoot(QStringLiteral("sign_in_wechat_qr.png"));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("sign_in_wechat_qr"));
    demo.advanceWxScan(logic()->qrCodeKey().toStdString(), 1);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->qrCodeStatus() == QRCodeStatus::didScan; }, 6000));
    shoot(QStringLiteral("sign_in_wechat_qr_scanned.png"));
    IRouter::pop(std::nullopt, NestNavID::loginRegister);
    testkit::spin(300);

    LoginCenter::instance().needSafeAuthAndSendVCode(logic(), {}, LoginCenter::instance().vCodeLoginSend);
    testkit::spin(300);
    shoot(QStringLiteral("sign_in_captcha_box.png"));
    ASSERT_NE(SafeAuthHelper::current(), nullptr);
    SafeAuthHelper::current()->close();
    testkit::spin(300);

    UserStorage::saveUserInfo(Json{{"uid", 10001}, {"access_token", "demo-user-token"}, {"nickname", "店长小林"}});
    cloud.setData("/v1/corporation/list",
                  Json{{"list", Json::array({Json{{"uid", 10001}, {"corp_id", 2001}, {"is_owner", 1}, {"name", "VelmoraAI演示店"},
                                                  {"user_status", 1}, {"can_use_shop_num", 1}},
                                             Json{{"uid", 10001}, {"corp_id", 2002}, {"is_owner", 0}, {"name", "城东分店"},
                                                  {"user_status", 1}, {"can_use_shop_num", 1}}})}});
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/choose_corp")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/choose_corp")));
    auto *page = qobject_cast<ChooseCorpPage *>(topWidget());
    ASSERT_TRUE(testkit::waitUntil([&] { return page && page->logic()->loaded(); }));
    testkit::spin(300);
    shoot(QStringLiteral("sign_in_merchant_chooser.png"));

    LoginCenter::instance().demoNeedFirstChooseIndustry(logic());
    ASSERT_TRUE(testkit::waitUntil([&] { return window->findChild<HDChooseIndustryView *>() != nullptr; }));
    testkit::spin(300);
    shoot(QStringLiteral("sign_in_industry_chooser.png"));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("sign_in_industry_chooser"));
}

} // namespace
