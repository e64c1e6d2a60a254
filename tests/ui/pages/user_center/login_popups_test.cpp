// What the sign-in road leaves to the pop-ups: a fresh login records the agreement instead of
// asking, the route-key list starts at the frame, and a log-out forgets the beginner tasks.
#include "sign_in_fixture.h"

#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/growing_io/growing_io_center.h"

using namespace signintest;

namespace {

class LoginPopups : public SignInFixture {
protected:
    // The frame starts the program's pop-up chain, upgrade check and usage event, as the start-up
    // hands them.
    CommonTabPorts frameAreas() override
    {
        CommonTabPorts h = SignInFixture::frameAreas();
        h.startPopupChain = [] { AppPopupCenter::instance().implementPopupWhenAppStart(); };
        h.loadUpgradeInfo = [] { IUpgradeHelper().loadUpgradeInfo(); };
        h.usageLogin = [] { GrowingIOCenter::setUserLogin(); };
        return h;
    }
    void signInDemoShop()
    {
        LoginCenter &c = LoginCenter::instance();
        c.vCodeLoginSend.userAcct.phone = kDemoPhone;
        c.vCodeLoginSend.userAcct.password = kDemoPassword;
        auto *l = DI::find<LoginRegisterLogic>();
        l->updateAgreeVCodeLogin(true);
        l->toLogin();
    }
};

TEST_F(LoginPopups, FreshLoginRecordsTheAgreementAndLogOutForgetsTheTasks)
{
    // The login's sign-out for a refused agreement, as the start-up hands it.
    AppPopupCenter::install({}, [] { LoginCenter::instance().loginReminder.logout(); });
    Global::instance().routeKeys = {QStringLiteral("/hd_login"), QStringLiteral("/hd_register")};
    EXPECT_TRUE(IAgreementHelper().needCheck);
    signInDemoShop();
    ASSERT_TRUE(waitRoute(QStringLiteral("/common_tab")));
    EXPECT_FALSE(IAgreementHelper().needCheck);
    EXPECT_EQ(Global::instance().routeKeys, QStringList{QStringLiteral("/common_tab")});
    EXPECT_FALSE(Check::checkListValue(IGuideHelper().taskCache).empty()) << "the login loaded the tasks";

    // The frame starts the chain: no notice asked, the agreement recorded once.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/user/privacy/agree") == 1; }, 5000));
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/system/version/upgrade") >= 1; }, 5000));
    EXPECT_EQ(cloud.requestCount("/v1/user/privacy/notice"), 0u);

    LoginCenter::instance().loginReminder.logout();
    EXPECT_TRUE(Check::checkListValue(IGuideHelper().taskCache).empty());
    ASSERT_TRUE(waitRoute(QStringLiteral("/login_register")));
}

} // namespace
