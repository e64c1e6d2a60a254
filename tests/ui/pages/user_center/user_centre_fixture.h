#pragma once
// The user centre against the sandbox's demo shop: the demo owner signed in (user, merchant and
// operator stored as after a sign-in), the account page open on the main navigator, and the
// helpers to type into the account fields and find the dialog on top.
#include "sign_in_fixture.h"

#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"
#include "ui/pages/user_center/user/user_info/hd/hd_user_info_page.h"

#include <QPushButton>

namespace ucentertest {

using namespace signintest;

class UserCentreFixture : public SignInFixture {
protected:
    void SetUp() override
    {
        SignInFixture::SetUp();
        if (HasFatalFailure())
            return;
        signInDemoOwner();
    }

    void signInDemoOwner()
    {
        UserStorage::saveUserInfo(Json{{"access_token", "demo-user-token"}, {"uid", 10001}, {"phone", kDemoPhone.toStdString()},
                                       {"ccode", "86"}, {"email", ""}, {"nickname", "店长小林"}});
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"operator_name", "店长小林"}, {"is_owner", 1},
                                           {"corp_id", 2001}});
        UserStorage::saveOperatorInfo(Json{{"operator_id", 10001}, {"operator_name", "店长小林"}, {"phone", kDemoPhone.toStdString()},
                                           {"ccode", "86"}, {"bind_weixin", false}});
        UserStorage::saveCurUserEnterWayName(QStringLiteral("loginOfPhonePassword"));
    }

    // Opens "/hd_user_info" as the account pop-up does and waits for the operator from the cloud.
    HDUserInfoPage *openUserInfo()
    {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_user_info")));
        if (!waitRoute(QStringLiteral("/hd_user_info")))
            return nullptr;
        settle();
        auto *page = qobject_cast<HDUserInfoPage *>(topWidget());
        if (page)
            testkit::waitUntil([&] { return cloud.requestCount("/v1/corporation/operator/get") >= 1; });
        testkit::spin(30);
        return page;
    }
    UserInfoLogic *userLogic() { return DI::find<UserInfoLogic>(); }

    template <typename T>
    T *dialog(int ms = 3000)
    {
        T *found = nullptr;
        testkit::waitUntil([&] { return (found = topWidget() ? topWidget()->findChild<T *>() : nullptr) != nullptr; }, ms);
        return found;
    }
    template <typename T>
    QPushButton *button(T *w, const char *name)
    {
        return w ? w->template findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
    }
    void type(LoginTextField *f, const QString &text)
    {
        ASSERT_NE(f, nullptr);
        f->edit()->setFocus();
        f->edit()->clear();
        QTest::keyClicks(f->edit(), text);
    }
    // The code request after the tap: the captcha passed, the code out, the countdown running.
    void passCodeRequest(UserInfoLogic *logic)
    {
        passCaptcha();
        ASSERT_TRUE(testkit::waitUntil([&] { return logic->downTime() != 60; }));
    }
    int lastSmsType() const
    {
        const auto r = cloud.lastRequest("/v1/user/sms/vcode/send");
        return r ? int(r->json()["type"].get<int64_t>()) : -1;
    }
};

} // namespace ucentertest
