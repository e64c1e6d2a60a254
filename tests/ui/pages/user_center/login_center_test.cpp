// The sign-in road end to end against the sandbox's demo shop.
#include "sign_in_fixture.h"

#include "answers.h"

#include "api_center/api/func_setting_api.h"
#include "common/utils/check.h"
#include "storage/bill_storage.h"
#include "storage/other_storage.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/pages/user_center/user/corp/choose_corp_logic.h"
#include "ui/pages/user_center/user/corp/choose_corp_page.h"
#include "ui/pages/user_center/user/corp/choose_industry_logic.h"
#include "ui/pages/user_center/user/corp/hd_choose_industry_view.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/login_register/common/wx_login_flow.h"
#include "ui/pages/user_center/user/login_register/common/page/forget_pwd_page.h"
#include "ui/pages/user_center/user/login_register/hd/hd_login_view.h"
#include "ui/pages/user_center/user/login_register/hd/hd_register_view.h"
#include "ui/pages/user_center/user/login_register/hd/hd_wei_xin_login_register_view.h"
#include "ui/pages/user_center/user/login_register/mobile/mobile_register_page.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/pages/func_module/web/common_web_send.h"
#include "common/config_center/i_environment.h"
#include "common/style/i_colors.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <future>

using namespace signintest;

namespace {

// Looks up the controller and the view afresh at each call instead of keeping pointers, so a case
// gets what is registered or shown at that moment. Either can be null, for instance once the
// sign-in page has gone, which is why the cases check the view before they use it.
class LoginRoad : public SignInFixture {
protected:
    LoginRegisterLogic *logic() { return DI::find<LoginRegisterLogic>(); }
    HDLoginView *loginView() { return window->findChild<HDLoginView *>(); }
    // Sends real key events, so the field's own input handling and its link to the login data run
    // as they do for a clerk. The clear keeps the new text from being added to what an earlier
    // step typed.
    void type(LoginTextField *f, const QString &text)
    {
        f->edit()->setFocus();
        f->edit()->clear();
        QTest::keyClicks(f->edit(), text);
    }
};

// The window has no system title bar: before sign-in the page's own bar is only the strip that
// moves the window and its three buttons, and the two panes fill what is under it.
TEST_F(LoginRoad, SignInPageBarIsTheWindowsOwnButtons)
{
    auto *page = window->findChild<LoginRegisterPage *>();
    ASSERT_NE(page, nullptr);
    QWidget *bar = page->appBar();
    ASSERT_NE(bar, nullptr);
    // The bar spans the whole window and is 32 high. The two panes checked further down start at y
    // 32 and are 32 shorter than the window, so a change to this height has to be made in all
    // three places.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, kWindow.width(), 32));
    EXPECT_NE(bar->findChild<QWidget *>(QStringLiteral("winDragArea")), nullptr);
    EXPECT_EQ(bar->findChild<QWidget *>(QStringLiteral("navBar")), nullptr);
    EXPECT_EQ(bar->findChild<QWidget *>(QStringLiteral("navLead")), nullptr);
    auto *buttons = bar->findChild<WindowsControlButtons *>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->minimizeButton()->iconName(), QStringLiteral("icon_win_minimize"));
    EXPECT_EQ(buttons->maximizeButton()->iconName(), QStringLiteral("icon_win_maximize"));
    EXPECT_EQ(buttons->closeButton()->iconName(), QStringLiteral("icon_win_close"));
    // Maps the right edge of the button group into the bar's coordinates. It must land exactly on
    // the window's width, which leaves no gap after the close button.
    EXPECT_EQ(buttons->mapTo(bar, QPoint(buttons->width(), 0)).x(), kWindow.width()); // at the right end
    // The picture gets 38.2% of the width, cut down to a whole pixel. At a width of 1366 that is
    // 521.8, so 521, and the navigator takes the remaining 845. Rounding up instead would shift
    // both panes by one pixel and fail both geometry checks.
    const int left = int(kWindow.width() * 0.382);
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("img_login_intro"))->geometry(),
              QRect(0, 32, left, kWindow.height() - 32));
    EXPECT_EQ(page->loginNavigator()->geometry(), QRect(left, 32, kWindow.width() - left, kWindow.height() - 32));
    // Close asks before it ends the program.
    QStringList asked;
    IAppBar::setExitAlert([&](const QString &title, const QString &message, std::function<void()>) { asked << title << message; });
    QTest::mouseClick(buttons->closeButton(), Qt::LeftButton, {}, buttons->closeButton()->rect().center());
    IAppBar::setExitAlert({});
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Saffel提醒"), QStringLiteral("确认退出VelmoraAI零售？")}));
}

// At the design size the picture covering its pane is the shipped file's own pixels, centred: no
// scale of it on the first frame's way.
TEST_F(LoginRoad, AtTheDesignSizeTheSignInPictureIsItsOwnPixels)
{
    // The comparison holds at this size only, where the pane is as wide as the file. Stated first,
    // a changed window size fails here and not as a puzzling difference between two pictures.
    ASSERT_EQ(window->size(), QSize(1366, 768));
    auto *intro = window->findChild<QWidget *>(QStringLiteral("img_login_intro"));
    ASSERT_NE(intro, nullptr);
    const QImage file(QStringLiteral(":/assets/image/other/img_login_intro.png"));
    ASSERT_FALSE(file.isNull());
    ASSERT_EQ(file.width(), intro->width());
    ASSERT_GE(file.height(), intro->height());
    // Both pictures are brought to the same pixel format, since equal colours held in different
    // formats are no basis for an exact comparison.
    const QImage shown = intro->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cuts the middle band out of the file, as high as the pane. The pane is 736 high at this
    // size; a file 768 high, say, would lose 16 rows at the top and 16 at the bottom.
    const QImage own = file.copy(0, (file.height() - intro->height()) / 2, intro->width(), intro->height())
                           .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, own);
}

TEST_F(LoginRoad, ValidationTextsBeforeAnyRequest)
{
    // A row breaks one rule and meets the others, so the toast names just that rule. "12a456" has
    // the right length but a letter in it, and "12345" has digits only but is one short. The
    // password "x" gets as far as the agreement check, so signing in doesn't judge the form of a
    // password, unlike signing up.
    const struct {
        const char *phone;
        bool codeWay;
        const char *secret; // password or code
        bool tick;
        const char *toast;
    } cases[] = {
        {"", false, "x", true, "手机号码不能为空"},
        {"1380000000", false, "x", true, "请输入11位手机号码"},
        {"13800000000", false, "", true, "密码不能为空"},
        {"13800000000", false, "x", false, "请先认真阅读并勾选同意用户协议、隐私协议"},
        {"13800000000", true, "", true, "验证码不能为空"},
        {"13800000000", true, "12a456", true, "验证码只能为数字"},
        {"13800000000", true, "12345", true, "请输入6位验证码"},
        {"13800000000", true, "123456", false, "请先认真阅读并勾选同意用户协议、隐私协议"},
    };
    LoginCenter &c = LoginCenter::instance();
    for (const auto &k : cases) {
        cloud.clearRequests();
        // LoginCenter is one shared instance, so a row sets the phone and both secrets, emptying
        // the one its way doesn't use. Otherwise a value from the row before could stand in for
        // the one under test.
        c.vCodeLoginSend.userAcct.phone = QString::fromUtf8(k.phone);
        c.vCodeLoginSend.userAcct.password = k.codeWay ? QString() : QString::fromUtf8(k.secret);
        c.loginVCode = k.codeWay ? QString::fromUtf8(k.secret) : QString();
        logic()->updateUserEnterWay(k.codeWay ? UserEnterWay::loginRegisterOfPhoneVCode : UserEnterWay::loginOfPhonePassword);
        logic()->updateAgreeVCodeLogin(k.tick);
        logic()->toLogin();
        EXPECT_EQ(toast(), QString::fromUtf8(k.toast)) << k.phone << " " << k.secret;
        // Lets the event loop run for a moment, so that a request sent by mistake could reach the
        // sandbox. Checked straight after toLogin(), a count of 0 would prove little.
        testkit::spin(30);
        EXPECT_EQ(cloud.requestCount("/v1/user/auth/login") + cloud.requestCount("/v1/user/auth/login/vcode"), 0u);
    }
}

// The developer entry as the clerk meets it: nine taps on the top area do nothing, the tenth asks
// for the access code under the environment's name. "取消" counts from 0 again; an empty entry is
// told the hint and a wrong code "密码验证失败", both leaving the dialog open; the right code opens
// the hidden page, and its return counts from 0 again.
TEST_F(LoginRoad, TopAreaAsksForTheAccessCodeBeforeTheHiddenPage)
{
    // A plain label stands in for the hidden page, so the case checks the way there and back
    // without depending on that page's contents.
    IBuildPage::registerPage(QStringLiteral("/custom_config"), [](const SendArguments &) {
        auto *w = new QLabel(QStringLiteral("hidden page"));
        w->setObjectName(QStringLiteral("customConfigStandIn"));
        return w;
    });
    HDLoginView *login = loginView();
    ASSERT_NE(login, nullptr);
    auto *top = login->findChild<QPushButton *>(QStringLiteral("topArea"));
    ASSERT_NE(top, nullptr);
    const auto tapTop = [&](int times) {
        for (int i = 0; i < times; ++i)
            tap(top);
        settle();
    };
    // Searched for at every use, because the dialog is closed and opened again during the case and
    // a kept pointer would outlive it. It gives null when there is no dialog, and several checks
    // below depend on that.
    const auto dialog = [&] { return topWidget() ? topWidget()->findChild<ITextFieldAlertView *>() : nullptr; };
    // The editor is known here only as a QWidget, so its clear slot is called by name. Clearing
    // matters: the right code typed after the wrong one would otherwise make one long wrong code.
    const auto typeCode = [&](const QString &code) {
        QWidget *edit = dialog()->normalField()->editor();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QMetaObject::invokeMethod(edit, "clear");
        QTest::keyClicks(edit, code);
    };

    tapTop(9);
    EXPECT_EQ(dialog(), nullptr);
    tapTop(1);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->titleView()->plainText(), QStringLiteral("当前环境"));
    ASSERT_NE(dialog()->subtitleView(), nullptr);
    EXPECT_EQ(dialog()->subtitleView()->plainText(), IEnvironment::findCurrentEnvironment());
    EXPECT_EQ(dialog()->subtitleView()->spans().first().style.color, IColors::c_main_default());
    EXPECT_EQ(dialog()->normalField()->hint(), QStringLiteral("请输入密码验证"));
    tap(dialog()->leftButton());
    settle();
    EXPECT_EQ(dialog(), nullptr);
    tapTop(9);
    EXPECT_EQ(dialog(), nullptr) << "取消 starts the count again";
    tapTop(1);
    ASSERT_NE(dialog(), nullptr);

    tap(dialog()->rightButton());
    EXPECT_EQ(toast(), QStringLiteral("请输入密码验证"));
    // Takes the hint away, so the next toast that is read can only come from the wrong code.
    LoadingManager::dismiss();
    // Adding a letter to the right code gives a wrong one whatever the code is, so this step holds
    // when the code changes.
    typeCode(CustomConfigGate::accessCode() + QStringLiteral("x"));
    tap(dialog()->rightButton());
    settle();
    EXPECT_EQ(toast(), QStringLiteral("密码验证失败"));
    ASSERT_NE(dialog(), nullptr);

    typeCode(CustomConfigGate::accessCode());
    tap(dialog()->rightButton());
    ASSERT_TRUE(waitRoute(QStringLiteral("/custom_config")));
    EXPECT_EQ(main->topRoute()->slide, RouteSlide::fromBottom); // presented
    // The right code already set the count to 0 on the way in. The next line puts 4 there by hand,
    // as if the area had been tapped meanwhile, so the last check shows that coming back clears
    // the count on its own.
    EXPECT_EQ(logic()->configTapCount, 0);
    logic()->configTapCount = 4; // taps on the way back count for nothing
    IRouter::pop();
    ASSERT_TRUE(waitRoute(QStringLiteral("/login_register")));
    settle();
    EXPECT_EQ(logic()->configTapCount, 0);
}

// The sign-in and sign-up views are key scopes: Tab walks their fields in a fixed order wherever
// the focus is, Enter sends the form, Esc leaves the sign-up view and does nothing on sign-in.
TEST_F(LoginRoad, KeysOfTheSignInAndSignUpViews)
{
    // The keys' clock: each key well apart from the one before (no scanner run), the views' own
    // scopes as they registered them.
    qint64 keyNow = now.toMSecsSinceEpoch() + 10'000;
    // The binding reads keyNow through this function at every key, so press() moves its time
    // simply by adding to the variable. The function refers to a local and must be taken out again
    // before the case ends.
    IKeyEventHandlerBinding::setClockForTest([&keyNow] { return keyNow; });
    QApplication::setActiveWindow(window.get());
    // Adds a second before each key, so that a run of presses is not taken for a scanner's burst.
    // The event goes to the window and not to a chosen widget, so it travels through the focus and
    // the hot keys as a real key does.
    const auto press = [&](Qt::Key key) {
        keyNow += 1000;
        advance(2);
        QTest::keyClick(window->windowHandle(), key);
        settle();
    };
    Navigator *entry = IRouter::navigatorOf(NestNavID::loginRegister);
    ASSERT_NE(entry, nullptr);
    // The sign-in and sign-up views live in a navigator nested inside the sign-in page. Moving
    // between them leaves the main navigator's top route as it is, so the nested one has to be
    // asked.
    const auto entryTop = [entry] { return entry->topRoute() ? entry->topRoute()->name() : QString(); };
    const auto focused = [] { return QApplication::focusWidget(); };

    HDLoginView *login = loginView();
    ASSERT_NE(login, nullptr);
    // The keys wait until the view's scope is the current one; pressed earlier they could miss it.
    // The same wait follows each change of view below.
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::login; }));
    logic()->updateUserEnterWay(UserEnterWay::loginOfPhonePassword);
    settle();
    int tabs = 0;
    // Three tabs over two fields: phone, password and phone again. The third shows that the walk
    // wraps round and doesn't leave the form.
    for (LoginTextField *expected : {login->phoneField(), login->passwordField(), login->phoneField()}) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), expected->edit()) << "Tab " << ++tabs << " on "
                                               << (focused() ? focused()->metaObject()->className() : "nothing");
    }
    press(Qt::Key_Escape);
    EXPECT_EQ(entryTop(), QStringLiteral("/hd_login"));
    // Enter with no field focused signs in: the empty phone is refused.
    login->keyScope()->setFocus();
    // Moving the focus to the scope itself leaves no field active. The key is held back until the
    // binding agrees, so that Enter is tested as the view's key and not as the key of a field.
    ASSERT_TRUE(testkit::waitUntil([] { return !IKeyEventHandlerBinding::hasFocus(); }));
    press(Qt::Key_Return);
    EXPECT_EQ(toast(), QStringLiteral("手机号码不能为空"));
    EXPECT_EQ(cloud.requestCount("/v1/user/auth/login"), 0u);

    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_register")), NestNavID::loginRegister);
    HDRegisterView *reg = nullptr;
    // The assignment inside the condition fills reg while the wait polls. Visibility is asked for
    // too, because the view can exist before it is shown.
    ASSERT_TRUE(testkit::waitUntil([&] { return (reg = window->findChild<HDRegisterView *>()) != nullptr && reg->isVisible(); }));
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::register_; }));
    // Four tabs over three fields, in the order phone, code, password, then phone again to show
    // the wrap.
    for (LoginTextField *expected : {reg->phoneField(), reg->codeField(), reg->passwordField(), reg->phoneField()}) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), expected->edit());
    }
    // The toast from the sign-in view has the same words as the one expected next, so it is
    // cleared first; otherwise the check would pass without the sign-up view doing anything.
    LoadingManager::dismiss();
    reg->keyScope()->setFocus();
    ASSERT_TRUE(testkit::waitUntil([] { return !IKeyEventHandlerBinding::hasFocus(); }));
    press(Qt::Key_Return);
    EXPECT_EQ(toast(), QStringLiteral("手机号码不能为空"));
    // Esc, with a field focused or not, goes back to the sign-in view, which takes the keys again.
    reg->phoneField()->edit()->setFocus();
    press(Qt::Key_Escape);
    ASSERT_TRUE(testkit::waitUntil([&] { return entryTop() == QStringLiteral("/hd_login"); })) << entryTop().toStdString();
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::login; }));
    EXPECT_TRUE(logs.join(QLatin1Char('\n')).contains(QStringLiteral("_hotkeyCallBack-----esc")));
    IKeyEventHandlerBinding::resetForTest();
    IKeyEventHandlerBinding::setClockForTest({});
}

// The sign-in and sign-up views bind left and right to nothing, in their fields too: the field
// keeps the focus and its caret, and the views' hot keys still see the arrows.
TEST_F(LoginRoad, ArrowsDoNothingInsideTheFields)
{
    qint64 keyNow = now.toMSecsSinceEpoch() + 10'000;
    IKeyEventHandlerBinding::setClockForTest([&keyNow] { return keyNow; });
    QApplication::setActiveWindow(window.get());
    // With a character given, that character is typed and key is ignored, so Key_unknown in the
    // calls below is only a placeholder. Without one, the key itself is sent.
    const auto press = [&](Qt::Key key, char c = 0) {
        keyNow += 1000;
        if (c)
            QTest::keyClick(window->windowHandle(), c);
        else
            QTest::keyClick(window->windowHandle(), key);
        settle();
    };
    // Types seven digits and then mixes arrows with more digits. As the caret stays at 7, the 9
    // and the 1 are simply added, which gives 138000091. Had the arrows moved it, the 9 would have
    // gone in at position 5 and the 1 at position 7, giving 138009010.
    const auto mend = [&](QLineEdit *edit) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        settle();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        edit->clear();
        for (char c : std::string("1380000"))
            press(Qt::Key_unknown, c);
        // Cleared after the typing and before the arrows, so the counts at the end cover just the
        // two lefts and the one right of this run. The helper runs twice, once per view, and the
        // first run's lines would spoil the second count.
        logs.clear();
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        EXPECT_EQ(edit->cursorPosition(), 7);
        press(Qt::Key_unknown, '9');
        press(Qt::Key_Right);
        press(Qt::Key_unknown, '1');
        EXPECT_EQ(edit->text(), QStringLiteral("138000091"));
        EXPECT_EQ(QApplication::focusWidget(), edit);
        const QString seen = logs.join(QLatin1Char('\n'));
        EXPECT_EQ(seen.count(QStringLiteral("_hotkeyCallBack-----arrowLeft")), 2) << seen.toStdString();
        EXPECT_EQ(seen.count(QStringLiteral("_hotkeyCallBack-----arrowRight")), 1);
    };

    HDLoginView *login = loginView();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::login; }));
    mend(login->phoneField()->edit());

    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_register")), NestNavID::loginRegister);
    HDRegisterView *reg = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (reg = window->findChild<HDRegisterView *>()) != nullptr && reg->isVisible(); }));
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::register_; }));
    mend(reg->phoneField()->edit());
    IKeyEventHandlerBinding::resetForTest();
    IKeyEventHandlerBinding::setClockForTest({});
}

TEST_F(LoginRoad, SmsCodeSentOnceCountsDownAndSignsIn)
{
    HDLoginView *view = loginView();
    ASSERT_NE(view, nullptr);
    // Shortens a tick to 20 ms, so the whole run from 60 takes about 1.2 seconds and fits well
    // inside the 5000 ms wait below.
    logic()->countDownTickMs = 20;
    tap(view->findChild<QPushButton *>(QStringLiteral("wayCode")));
    EXPECT_TRUE(view->codeField()->isVisibleTo(view));
    type(view->phoneField(), kDemoPhone);
    QPushButton *send = view->codeField()->findChild<QPushButton *>(QStringLiteral("sendCode"));
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->text(), QStringLiteral("获取验证码"));
    cloud.setDelay("/v1/user/sms/vcode/send", 200);
    tap(send);
    ASSERT_TRUE(testkit::waitUntil([] { return SafeAuthHelper::isOpen(); }));
    passCaptcha();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->isCountDownRunning(); }));
    // Once the code went out the countdown runs, still at 60 until its first tick; from then on a
    // tap sends nothing.
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->countDown() != 60; }));
    EXPECT_TRUE(send->text().endsWith(QStringLiteral("秒后重新发送"))) << send->text().toStdString();
    EXPECT_EQ(demo.sentSmsCode(kDemoPhone.toStdString()), kDemoSms.toStdString());
    // Tapped while the countdown runs. The count of one request below covers both taps, so the
    // second was dropped and not merely delayed.
    tap(send);
    settle();
    EXPECT_EQ(cloud.requestCount("/v1/user/sms/vcode/send"), 1u);
    // The type tells the cloud what the code is for. Signing in asks with 4; the cases below
    // expect 1 for signing up and 2 for a forgotten password.
    EXPECT_EQ(cloud.lastRequest("/v1/user/sms/vcode/send")->json()["type"], 4);
    // 60 is both the starting value and the resting value, so this wait means something only
    // because an earlier one saw the number move away from 60. The running mark is what tells the
    // two states apart.
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->countDown() == 60; }, 5000));
    EXPECT_FALSE(logic()->isCountDownRunning());

    type(view->codeField(), kDemoSms);
    EXPECT_EQ(LoginCenter::instance().loginVCode, kDemoSms);
    tap(view->findChild<ICheckBox *>(QStringLiteral("agree")));
    ASSERT_TRUE(logic()->agreeVCodeLogin());
    tap(view->findChild<QPushButton *>(QStringLiteral("login")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/common_tab")));
    EXPECT_EQ(toast(), QStringLiteral("Hi，店长小林，欢迎回来！"));
    EXPECT_TRUE(UserStorage::isLogin());
    EXPECT_EQ(UserStorage::getCurUserEnterWay(), QStringLiteral("loginRegisterOfPhoneVCode"));
    // A fresh user and merchant login: the frame takes the path that skips its own loads of
    // rights and settings (and clears both marks as it does, maybe already by now).
    ASSERT_TRUE(testkit::waitUntil([&] {
        return logs.join(QLatin1Char('\n')).contains(QStringLiteral("刚登录的时候已经获取过一次了"));
    }));
    EXPECT_FALSE(logs.join(QLatin1Char('\n')).contains(QStringLiteral("免登录进来的")));
    // All four loads answered before the frame opened.
    for (const char *path : {"/v1/system/setting/batch/query", "/v1/beginnertask/query/quick/start"})
        EXPECT_EQ(cloud.requestCount(path), 1u) << path;
}

TEST_F(LoginRoad, PasswordSignInGoesThroughTheCaptchaWhenTheCloudAsks)
{
    LoginCenter &c = LoginCenter::instance();
    c.vCodeLoginSend.userAcct.phone = kDemoPhone;
    c.vCodeLoginSend.userAcct.password = QStringLiteral("wrong-one");
    logic()->updateAgreeVCodeLogin(true);
    // The wrong password comes first because it is what makes the demo cloud ask for the captcha
    // at the next attempt.
    logic()->toLogin();
    ASSERT_TRUE(waitToast(QStringLiteral("账号或密码错误")));
    EXPECT_FALSE(UserStorage::isUserLogin());

    // After a wrong password the cloud answers A0130; the same login is repeated with the pass.
    c.vCodeLoginSend.userAcct.password = kDemoPassword;
    advance(5);
    logic()->toLogin();
    passCaptcha();
    ASSERT_TRUE(waitRoute(QStringLiteral("/common_tab")));
    const auto logins = cloud.requestsTo("/v1/user/auth/login");
    // Three requests in all: the wrong password, the right one without a pass, which is turned
    // back, and the same login again with the pass. The third carries a bind_key made of the
    // country code, a dash and the phone.
    ASSERT_EQ(logins.size(), 3u);
    EXPECT_FALSE(logins[1].json().contains("captcha_id"));
    EXPECT_EQ(logins[2].json()["bind_key"], "86-13800000000");
    EXPECT_EQ(UserStorage::getLastLoginInfo()["way"], "loginOfPhonePassword");
}

TEST_F(LoginRoad, WeChatQrLoginCompletedByTheTest)
{
    LoginRegisterLogic *l = logic();
    // The flow runs without a view behind it, so the case starts by hand first the monitor and
    // then the load that brings the key. The QR state is read from the controller, where a view
    // would find it too.
    WxLoginFlow flow(l, nullptr, 40);
    flow._setStreamMonitor();
    flow.loadDataFromNetwork();
    ASSERT_TRUE(testkit::waitUntil([&] { return l->qrCodeStatus() == QRCodeStatus::success; }));
    const std::string key = l->qrCodeKey().toStdString();
    ASSERT_FALSE(key.empty());
    // Two polls before anything is scanned show that the flow keeps asking while the answer stays
    // the same.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/user/auth/weixin/check/query/key") >= 2; }));
    // The demo moves the scan on by number: 1 is answered as scanned and 5 completes the login,
    // while the refusal case below uses 2. After state 1 the flow also has the union id checked,
    // which the next wait looks for.
    demo.advanceWxScan(key, 1);
    ASSERT_TRUE(testkit::waitUntil([&] { return l->qrCodeStatus() == QRCodeStatus::didScan; }));
    EXPECT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/user/auth/weixin/check/unionid") >= 1; }));
    demo.advanceWxScan(key, 5);
    ASSERT_TRUE(waitRoute(QStringLiteral("/common_tab")));
    EXPECT_EQ(UserStorage::getCurUserEnterWay(), QStringLiteral("loginWechat"));
    // After the hand-over the poller stays paused.
    const size_t polls = cloud.requestCount("/v1/user/auth/weixin/check/query/key");
    // The count is taken with the frame already open, so a poll that belonged to the login itself
    // isn't held against the pause. An unchanged count after this stretch means no timer is still
    // asking.
    testkit::spin(200);
    EXPECT_EQ(cloud.requestCount("/v1/user/auth/weixin/check/query/key"), polls);
}

// The WeChat view redraws its code block for every new key or state and logs the key it shows.
TEST_F(LoginRoad, WeChatViewLogsTheKeyItShows)
{
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_wx_login_register"), ITransition::push, FromWhere::loginView),
                            NestNavID::loginRegister);
    // The state turns to success once there is a key to show, so reading the key before this wait
    // could give an empty one.
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->qrCodeStatus() == QRCodeStatus::success; }));
    const QString key = logic()->qrCodeKey();
    ASSERT_FALSE(key.isEmpty());
    EXPECT_TRUE(logs.join(QLatin1Char('\n')).contains(QStringLiteral("WeiXinAuthQRCode: ") + key));
    // Pops the nested navigator, on which the view was pushed. The main one holds the sign-in page
    // as a whole and has to be left alone.
    IRouter::pop(std::nullopt, NestNavID::loginRegister);
    settle();
}

// Leaving the WeChat view while a poll is out: the late answer of a scan still counts (the tick,
// then the check of its union id, whose A02501 still updates the key) with no view left to poll.
TEST_F(LoginRoad, LateScanAnswerAfterTheViewWentIsStillChecked)
{
    const std::string poll = "/v1/user/auth/weixin/check/query/key";
    std::promise<void> answerNow;
    // Shared, because the handler can be called more than once and a plain future gives its answer
    // a single time. Once the promise is kept, later calls return without waiting.
    const std::shared_future<void> answered = answerNow.get_future().share();
    // The held answer goes out however the case ends, so the sandbox can stop.
    const std::unique_ptr<std::promise<void>, void (*)(std::promise<void> *)> release(&answerNow, [](std::promise<void> *p) {
        // On the normal path the promise has already been kept by the time this runs at the end of
        // the case. Setting it a second time throws future_error, which is expected here and
        // dropped.
        try {
            p->set_value();
        } catch (const std::future_error &) {
        }
    });
    // Blocks inside the sandbox's handler until the case lets go. The case goes on running its own
    // waits meanwhile, so the handler can't be on the thread that runs the window.
    cloud.setHandler(poll, [answered](const sandbox::RecordedRequest &) {
        answered.wait();
        return sandbox::SandboxCloud::ok(Json{{"need_phone_login", false}, {"status", 1}, {"type", 1},
                                              {"union_id", "wx-union-late"}, {"biz_process", "login"}, {"phone", ""},
                                              {"email", ""}, {"uid", 10001}});
    });
    cloud.setEnvelope("/v1/user/auth/weixin/check/unionid", Json{{"code", "A02501"}, {"msg", "请更新授权"}, {"data", nullptr}});
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_wx_login_register"), ITransition::push, FromWhere::loginView),
                            NestNavID::loginRegister);
    // A QPointer turns null when the widget is deleted, which is the very event the case has to
    // wait for. A plain pointer would give no sign of it.
    QPointer<HDWeiXinLoginRegisterView> view;
    ASSERT_TRUE(testkit::waitUntil([&] { return (view = window->findChild<HDWeiXinLoginRegisterView *>()) != nullptr; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(poll) == 1; })); // the first poll, at once
    const QString key = logic()->qrCodeKey();
    ASSERT_FALSE(key.isEmpty());
    IRouter::pop(std::nullopt, NestNavID::loginRegister);
    // The held answer may go out only once the view is really gone; sent earlier, it would be an
    // ordinary scan with the view still there. Settling inside the wait lets the closing steps and
    // the deferred deletion run.
    ASSERT_TRUE(testkit::waitUntil([&] {
        settle();
        return view.isNull();
    }));
    answerNow.set_value();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->qrCodeStatus() == QRCodeStatus::didScan; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/user/auth/weixin/check/update/key") == 1; }));
    EXPECT_EQ(cloud.lastRequest("/v1/user/auth/weixin/check/unionid")->json()["union_id"], "wx-union-late");
    // The key is the one that was on show, and the union id and uid come from the late answer.
    // biz_process goes out as "register" although that answer said "login", so it isn't copied
    // from the poll.
    EXPECT_EQ(cloud.lastRequest("/v1/user/auth/weixin/check/update/key")->json(),
              (Json{{"key", key.toStdString()}, {"union_id", "wx-union-late"}, {"uid", 10001}, {"biz_process", "register"}}));
    EXPECT_EQ(logic()->qrCodeStatus(), QRCodeStatus::didScan);
    // The late answer was handled to its end, yet it started no new poll: the count is still the
    // one made while the view was open.
    EXPECT_EQ(cloud.requestCount(poll), 1u);
}

TEST_F(LoginRoad, RefusedScanCoversTheCodeAndStopsPolling)
{
    LoginRegisterLogic *l = logic();
    WxLoginFlow flow(l, nullptr, 30);
    flow._setStreamMonitor();
    cloud.setEnvelope("/v1/weixin/create/code/key", Json{{"code", "A0500"}, {"msg", "系统繁忙"}, {"data", nullptr}});
    flow.loadDataFromNetwork();
    ASSERT_TRUE(testkit::waitUntil([&] { return l->qrCodeStatus() == QRCodeStatus::error; }));
    // Removes the refusal and puts the demo's own answers back. The same flow then fetches a new
    // key, which shows that a failed first key doesn't leave it stuck in the error state.
    cloud.clearBehaviours();
    demo.install(cloud);
    flow._fetchWeiXinLoginQrCodeKey();
    ASSERT_TRUE(testkit::waitUntil([&] { return l->qrCodeStatus() == QRCodeStatus::success; }));
    demo.advanceWxScan(l->qrCodeKey().toStdString(), 2);
    ASSERT_TRUE(testkit::waitUntil([&] { return l->qrCodeStatus() == QRCodeStatus::refuse; }));
    // Counted after the refusal has been seen. Nothing more may go out from here, as a refused
    // code can't turn into a login any more.
    const size_t polls = cloud.requestCount("/v1/user/auth/weixin/check/query/key");
    testkit::spin(150);
    EXPECT_EQ(cloud.requestCount("/v1/user/auth/weixin/check/query/key"), polls);
}

// Answers with two merchants that can both be entered: the user is active in both, neither is
// hidden and each has a shop. One is owned and one joined, and two is the smallest number that
// makes the sign-in road stop at the chooser.
Json twoMerchants()
{
    const auto row = [](int64_t id, const char *name, int64_t owner, int64_t status) {
        return Json{{"uid", 10001}, {"corp_id", id}, {"is_owner", owner}, {"name", name}, {"user_status", status},
                    {"is_hidden", false}, {"can_use_shop_num", 1}};
    };
    return Json{{"list", Json::array({row(2001, "VelmoraAI演示店", 1, 1), row(2002, "分店", 0, 1)})}};
}

TEST_F(LoginRoad, TwoMerchantsOpenTheChooserOneGoesStraightIn)
{
    cloud.setData("/v1/corporation/list", twoMerchants());
    LoginCenter &c = LoginCenter::instance();
    c.vCodeLoginSend.userAcct.phone = kDemoPhone;
    c.vCodeLoginSend.userAcct.password = kDemoPassword;
    logic()->updateAgreeVCodeLogin(true);
    logic()->toLogin();
    ASSERT_TRUE(waitRoute(QStringLiteral("/choose_corp")));
    auto *page = qobject_cast<ChooseCorpPage *>(topWidget());
    ASSERT_NE(page, nullptr);
    // The route shows before its list has arrived. Without waiting for the load and the layout
    // after it, the search for cells could find none.
    ASSERT_TRUE(testkit::waitUntil([&] { return page->logic()->loaded(); }));
    settle();
    const auto cells = page->findChildren<QWidget *>(QStringLiteral("corpCell"));
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(page->findChildren<QWidget *>(QStringLiteral("addCorp")).size(), 0);
    // Reaching the chooser has entered no merchant yet. The login request goes out after the tap,
    // and its id, 2001, shows that the first cell stands for the owned merchant.
    EXPECT_EQ(cloud.requestCount("/v1/corporation/login"), 0u);
    tap(cells[0]);
    ASSERT_TRUE(waitRoute(QStringLiteral("/common_tab")));
    EXPECT_EQ(cloud.lastRequest("/v1/corporation/login")->json()["id"], 2001);
}

// Every element of the reply's list is a merchant entry, in order: one that is no object is an
// empty entry (no id, no name, no shop), listed among the joined ones and refused at the tap.
TEST_F(LoginRoad, EveryElementOfTheMerchantListIsAnEntry)
{
    // A user login written straight into storage is enough for the chooser, so the case opens it
    // directly and doesn't walk the sign-in road.
    UserStorage::saveUserInfo(Json{{"uid", 10001}, {"access_token", "demo-user-token"}});
    cloud.setData("/v1/corporation/list",
                  Json{{"list", Json::array({Json{{"uid", 10001}, {"corp_id", 2001}, {"is_owner", 1}, {"name", "VelmoraAI演示店"},
                                                  {"user_status", 1}, {"can_use_shop_num", 1}},
                                             5, nullptr,
                                             Json{{"uid", 10001}, {"corp_id", 2002}, {"is_owner", 0}, {"name", "城东分店"},
                                                  {"user_status", 1}, {"can_use_shop_num", 1}}})}});
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/choose_corp")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/choose_corp")));
    auto *page = qobject_cast<ChooseCorpPage *>(topWidget());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return page->logic()->loaded(); }));
    settle();
    QList<int64_t> ids;
    for (const ChoiceCorporation &c : page->logic()->corporations())
        ids << c.corp_id;
    // The number 5 and the null become entries with id 0 and keep their places between the two
    // real ones. Leaving them out would give a list of two.
    EXPECT_EQ(ids, (QList<int64_t>{2001, 0, 0, 2002}));
    // Of the four, only 2001 is owned. The two empty entries have no owner mark, so they count as
    // joined together with 2002, which makes three.
    ASSERT_EQ(page->logic()->findJoinCorporations().size(), 3);
    EXPECT_TRUE(page->logic()->findJoinCorporations().first().name.isEmpty());
    const auto cells = page->findChildren<QWidget *>(QStringLiteral("corpCell"));
    ASSERT_EQ(cells.size(), 4);
    // The second cell is an empty entry. It has no usable shop, so the tap ends in the notice for
    // a stopped shop and, as the count at the end shows, in no merchant login.
    tap(cells[1]);
    ICommonAlertView *a = waitAlert();
    ASSERT_NE(a, nullptr);
    auto *text = qobject_cast<ICommonText *>(a->messageView());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->plainText(), QStringLiteral("所在门店已被停用/删除，请联系管理员"));
    tap(a->rightButton());
    ASSERT_TRUE(waitRoute(QStringLiteral("/choose_corp")));
    EXPECT_EQ(cloud.requestCount("/v1/corporation/login"), 0u);
}

TEST_F(LoginRoad, OneMerchantListGoesStraightIn)
{
    LoginCenter &c = LoginCenter::instance();
    c.vCodeLoginSend.userAcct.phone = kDemoPhone;
    c.vCodeLoginSend.userAcct.password = kDemoPassword;
    logic()->updateAgreeVCodeLogin(true);
    logic()->toLogin();
    // The list here is the demo's own, with one usable merchant. The road therefore passes the
    // chooser by and ends on the frame with no further tap.
    ASSERT_TRUE(waitRoute(QStringLiteral("/common_tab")));
    EXPECT_EQ(cloud.requestCount("/v1/user/auth/login"), 1u);
    EXPECT_EQ(cloud.requestCount("/v1/corporation/list"), 1u);
    EXPECT_EQ(cloud.requestCount("/v1/corporation/login"), 2u); // before and after the device check
    EXPECT_EQ(UserStorage::getBaseCorp<BaseCorporation>().corp_id, 2001);
}

TEST_F(LoginRoad, HiddenAndDisabledMerchantsCountAsNone)
{
    UserStorage::saveUserInfo(Json{{"uid", 10001}, {"access_token", "demo-user-token"}, {"phone", "13900000009"}});
    // Hands the reply to the step after the user login directly. Merchant 7 is owned but hidden,
    // and 8 is joined but its user is disabled, so neither can be entered and the road creates a
    // new merchant under the default name.
    LoginCenter::instance()._toDoCorporationLogic(
        logic(),
        Json{{"list", Json::array({Json{{"corp_id", 7}, {"is_owner", 1}, {"user_status", 1}, {"is_hidden", true}},
                                   Json{{"corp_id", 8}, {"is_owner", 0}, {"user_status", 2}}})}});
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/corporation/create") >= 1; }));
    EXPECT_EQ(cloud.lastRequest("/v1/corporation/create")->json()["name"], "我的店铺");
    // The mark stays up so that the frame can ask for the new merchant's industry later. The
    // sign-up case below follows it to the point where it is cleared again.
    EXPECT_TRUE(LoginCenter::instance().needFirstChooseIndustry);
}

TEST_F(LoginRoad, OwnedMerchantWithDisabledUserGivesTheAlert)
{
    // The difference from the case before is that this merchant is owned and not hidden. It
    // therefore counts even though its user is disabled: the road stops with an alert, where a new
    // merchant would have been the wrong way out.
    LoginCenter::instance()._toDoCorporationLogic(
        logic(),
        Json{{"list", Json::array({Json{{"corp_id", 7}, {"is_owner", 1}, {"user_status", 2}}})}});
    ICommonAlertView *a = waitAlert();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cloud.requestCount("/v1/corporation/login"), 0u);
}

// The agreement row of each entry view: a square box of its size that ticks the view's own
// agreement, and the two links, which open the agreements' own pages.
TEST_F(LoginRoad, AgreementRowsTickASquareBoxAndOpenTheAgreements)
{
    // Describes one entry view: its route, the navigator it opens in, the side of its box and how
    // to read its tick. Sign-in and sign-up keep separate ticks, so the getter is part of the row;
    // the lambdas capture nothing and so fit a plain function pointer.
    struct View {
        const char *route;
        NestNavID navigator;
        int box;
        bool (*ticked)(LoginRegisterLogic *);
    };
    const View views[] = {
        {"/hd_login", NestNavID::loginRegister, 20, [](LoginRegisterLogic *l) { return l->agreeVCodeLogin(); }},
        {"/hd_register", NestNavID::loginRegister, 20, [](LoginRegisterLogic *l) { return l->agreeRegister(); }},
        {"/mobile_register", NestNavID::appMain, 22, [](LoginRegisterLogic *l) { return l->agreeRegister(); }},
    };
    for (const View &v : views) {
        SCOPED_TRACE(v.route);
        QWidget *view = nullptr;
        if (v.navigator == NestNavID::appMain) {
            IRouter::jumpToNextPage(SendArguments(QString::fromLatin1(v.route)));
            ASSERT_TRUE(waitRoute(QString::fromLatin1(v.route)));
            view = topWidget();
        } else {
            Navigator *entry = IRouter::navigatorOf(v.navigator);
            ASSERT_NE(entry, nullptr);
            // The sign-in view is already on top in its row, and pushing it again would put a
            // second one over it. The sign-up row does push.
            if (entry->topRoute()->name() != QLatin1String(v.route))
                IRouter::jumpToNextPage(SendArguments(QString::fromLatin1(v.route)), v.navigator);
            ASSERT_TRUE(testkit::waitUntil([&] { return entry->topRoute()->name() == QLatin1String(v.route); }));
            // Waits for the length of the slide and 50 ms more. The box and the text have to stand
            // still before one is tapped and the other is photographed for its link positions.
            testkit::spin(IBuildPage::kTransitionMs + 50);
            view = entry->topRoute()->widget();
        }
        ASSERT_NE(view, nullptr);
        // Looked up by name at every use, so the checks after a tap read the box that is there
        // now, even if the tick had the row built anew.
        const auto box = [view] { return view->findChild<ICheckBox *>(QStringLiteral("agree")); };
        ASSERT_NE(box(), nullptr);
        EXPECT_EQ(box()->size(), QSize(v.box, v.box));
        EXPECT_FALSE(box()->isSelected());
        // Ticks and then unticks, so the view is left as it was found. That matters for the next
        // row: both sign-up views read the same agreeRegister mark, and each row starts by
        // expecting an empty box.
        for (const bool expected : {true, false}) {
            tap(box());
            settle();
            EXPECT_EQ(v.ticked(logic()), expected);
            EXPECT_EQ(box()->isSelected(), expected);
            EXPECT_EQ(box()->size(), QSize(v.box, v.box));
        }
        // The links, tapped where their words are drawn in the main colour.
        auto *text = view->findChild<QLabel *>(QStringLiteral("agreementText"));
        ASSERT_NE(text, nullptr);
        const QImage shot = text->grab().toImage();
        const QColor mainColour = IColors::c_main_default();
        // Collects one coloured point per column from left to right. The first then lies in the
        // user agreement's words and the last in the privacy agreement's, wherever the text
        // happens to break. Points are divided by the pixel ratio, because clicks count in widget
        // units.
        QList<QPoint> inMain;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (const QColor px = shot.pixelColor(x, y); qAbs(px.red() - mainColour.red()) < 12 &&
                    qAbs(px.green() - mainColour.green()) < 12 && qAbs(px.blue() - mainColour.blue()) < 12) {
                    inMain << QPoint(x, y) / shot.devicePixelRatio();
                    break;
                }
        ASSERT_FALSE(inMain.isEmpty());
        const std::pair<QPoint, WebEntrance> links[] = {{inMain.first(), WebEntrance::userAgreement},
                                                        {inMain.last(), WebEntrance::privacyAgreement}};
        // The web page opens on the main navigator, over whichever view is being tested. The name
        // kept here is the route that must show again after each pop; for the two nested views it
        // is the page that holds them.
        const QString back = topRoute();
        for (const auto &[at, entrance] : links) {
            QTest::mouseClick(text, Qt::LeftButton, {}, at);
            ASSERT_TRUE(waitRoute(QStringLiteral("/common_web")));
            const auto *send = std::any_cast<SendArguments>(main->topRoute()->settings().arguments).paramsAs<CommonWebSend>();
            ASSERT_NE(send, nullptr);
            EXPECT_EQ(send->entrance, entrance);
            EXPECT_TRUE(send->url.startsWith(IEnvironment::domain(DomainCfgKey::www))) << send->url.toStdString();
            IRouter::pop();
            ASSERT_TRUE(waitRoute(back));
        }
        EXPECT_TRUE(logs.join(QLatin1Char('\n')).contains(QStringLiteral("tapSet tapSet:  隐私协议  privacy-agreement")));
    }
}

TEST_F(LoginRoad, SignUpCreatesTheFirstMerchantInTheFirstIndustry)
{
    LoginCenter &c = LoginCenter::instance();
    const QString phone = QStringLiteral("13900000077");
    c.registerSend.userAcct.phone = phone;
    // Five letters and no digit fail the password rule, and the refusal comes before the road
    // starts. "abcd1234" below sits right on the lower limit, with eight characters of both kinds.
    c.registerSend.userAcct.password = QStringLiteral("short");
    c.registerVCode = kDemoSms;
    logic()->updateAgreeRegister(true);
    logic()->toRegister();
    EXPECT_EQ(toast(), QStringLiteral("密码必须是数字和字母的组合，且长度为8-18位"));
    c.registerSend.userAcct.password = QStringLiteral("abcd1234");
    // Asks for the code through the captcha, as the button on the form would. The code could be
    // filled in beforehand because the demo sends a fixed one.
    c.needSafeAuthAndSendVCode(logic(), {}, c.registerSend);
    passCaptcha();
    // Registration waits until the demo has noted a code for this phone, since one sent too early
    // would have nothing to be compared with.
    ASSERT_TRUE(testkit::waitUntil([&] { return !demo.sentSmsCode(phone.toStdString()).empty(); }));
    EXPECT_EQ(cloud.lastRequest("/v1/user/sms/vcode/send")->json()["type"], 1);
    QStringList toasts;
    // Toasts replace each other and the road shows its welcome somewhere before the chooser
    // appears. Gathering them all by signal lets the case look for it afterwards, without having
    // to catch the right moment.
    const auto watch = QObject::connect(LoadingManager::instance(), &LoadingManager::toastShown,
                                        [&toasts](const QString &text) { toasts << text; });
    logic()->toRegister();
    // The road ends on the frame, which then asks the new merchant's industry over it, once.
    HDChooseIndustryView *chooser = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (chooser = window->findChild<HDChooseIndustryView *>()) != nullptr; }, 8000))
        << "on top: " << topRoute().toStdString();
    // The slot writes to a local list by reference, so the connection is cut once the list is no
    // longer needed.
    QObject::disconnect(watch);
    // The chooser lies over the frame, so the name of the top route wouldn't do. The frame has to
    // be the first route of the stack, with the sign-in page gone from under it.
    EXPECT_EQ(main->routes().front()->name(), QStringLiteral("/common_tab"));
    EXPECT_EQ(chooser->fromWhere(), FromWhere::hdHomeUpdateIndustry);
    EXPECT_FALSE(c.needFirstChooseIndustry);
    EXPECT_EQ(OtherStorage::getFirstWork(OtherCfgKey::firstAlertIndustry), 1); // counted once shown
    const Json created = cloud.lastRequest("/v1/corporation/create")->json();
    // The merchant is created before the user has been asked anything, so it starts in the first
    // industry of the list. The chooser opened over the frame is there to change it.
    EXPECT_EQ(created["industry"], "便利店");
    EXPECT_EQ(created["industry_id"], 1);
    EXPECT_TRUE(toasts.contains(QStringLiteral("Hi，欢迎回来！"))) << toasts.join(' ').toStdString();
    // A registration is no user login: the frame loads the settings again itself, after the road's load.
    EXPECT_TRUE(testkit::waitRequests(cloud, "/v1/system/setting/batch/query", 2, 5000, 0));
}

// The sign-up code goes only to a phone the cloud does not call taken ("is_exist" 1): a taken phone
// is told so before any captcha, and the countdown stays idle.
TEST_F(LoginRoad, SignUpCodeIsRefusedOnlyForAPhoneTheCloudCallsTaken)
{
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_register")), NestNavID::loginRegister);
    HDRegisterView *reg = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (reg = window->findChild<HDRegisterView *>()) != nullptr && reg->isVisible(); }));
    QPushButton *send = reg->codeField()->findChild<QPushButton *>(QStringLiteral("sendCode"));
    ASSERT_NE(send, nullptr);
    // The demo phone already has an account, so the cloud's own answer calls it taken without any
    // set-up here.
    type(reg->phoneField(), kDemoPhone);
    tap(send);
    ASSERT_TRUE(waitToast(QStringLiteral("账号已存在，请直接登录")));
    EXPECT_EQ(cloud.requestCount("/v1/user/account/phone/exist"), 1u);
    EXPECT_FALSE(SafeAuthHelper::isOpen());
    // Still at 60: a refused phone must not lock the button, or the user would have to wait before
    // trying another number.
    EXPECT_EQ(logic()->countDown(), 60);
    // Any other answer lets the code request go on to the captcha.
    cloud.setData("/v1/user/account/phone/exist", Json{{"is_exist", 2}});
    tap(send);
    passCaptcha();
    // The number moves after the code has gone out, so this also shows that the second tap got
    // through the captcha. The single send request checked next belongs to that tap; the refused
    // one sent none.
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->countDown() != 60; }));
    EXPECT_EQ(cloud.requestCount("/v1/user/sms/vcode/send"), 1u);
    EXPECT_EQ(cloud.lastRequest("/v1/user/sms/vcode/send")->json()["type"], 1);
}

TEST_F(LoginRoad, DemoEntryOpensTheIndustryChooser)
{
    LoginCenter::instance().demoNeedFirstChooseIndustry(logic());
    ASSERT_TRUE(testkit::waitUntil([&] { return window->findChild<HDChooseIndustryView *>() != nullptr; }));
    auto *view = window->findChild<HDChooseIndustryView *>();
    EXPECT_EQ(view->fromWhere(), FromWhere::demoLogin);
    // The view is there before its industries are. The first one is chosen beforehand, so
    // confirming without a tap would send 便利店; the case taps the second cell to show that the
    // choice itself is what goes out.
    ASSERT_TRUE(testkit::waitUntil([&] { return view->logic()->industries().size() == 6; }));
    EXPECT_EQ(view->logic()->industries().last().name, QStringLiteral("其他"));
    EXPECT_EQ(view->logic()->chosenIndustry().name, QStringLiteral("便利店"));
    settle();
    const auto cells = view->findChildren<QPushButton *>(QStringLiteral("industryCell"));
    ASSERT_EQ(cells.size(), 6);
    tap(cells[1]);
    EXPECT_EQ(view->logic()->chosenIndustry().name, QStringLiteral("生鲜果蔬"));
    tap(view->findChild<QPushButton *>(QStringLiteral("sure")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/common_tab")));
    EXPECT_EQ(cloud.lastRequest("/v1/corporation/retail/demo")->json()["industry"], "生鲜果蔬");
}

// Signs in the demo shop and waits for the frame.
void signInDemo(LoginRegisterLogic *l)
{
    // This starts the road and returns at once. Callers wait for the end they expect, which is the
    // frame in some cases and a question or a failure toast in others.
    LoginCenter &c = LoginCenter::instance();
    c.vCodeLoginSend.userAcct.phone = kDemoPhone;
    c.vCodeLoginSend.userAcct.password = kDemoPassword;
    l->updateAgreeVCodeLogin(true);
    l->toLogin();
}

TEST_F(LoginRoad, KickedOutShowsOneReminderAndLogsOut)
{
    signInDemo(logic());
    ASSERT_TRUE(waitRoute(QStringLiteral("/common_tab")));
    // An unfinished sale is put in storage, so that the check after the log-out can tell a cleared
    // list from one that was empty all along.
    BillStorage::saveWaitFinishSale(Json::array({Json{{"bill_id", 1}}}));
    cloud.setEnvelope("/v1/system/setting/batch/query", Json{{"code", "A02301"}, {"msg", "异地登录"}, {"data", nullptr}});
    // Two requests are answered with the same kick-out, as happens when several are under way at
    // once. Both reach the reminder, and one alert has to come of it.
    FuncSettingApi::queryAllSettings(ApiContext::none());
    FuncSettingApi::queryAllSettings(ApiContext::none());
    ICommonAlertView *a = waitAlert();
    ASSERT_NE(a, nullptr);
    // Leaves time for the second answer to arrive after the first alert is up; counted at once, a
    // second alert might not be there yet.
    testkit::spin(200);
    int alerts = 0;
    // A route counts once, whether its widget is the alert itself or holds one somewhere inside.
    for (Route *r : main->routes())
        alerts += qobject_cast<ICommonAlertView *>(r->widget()) || r->widget()->findChild<ICommonAlertView *>() ? 1 : 0;
    EXPECT_EQ(alerts, 1);
    // Stored just before the log-out to show where the clearing stops: the login and the waiting
    // sales go, while the chosen country code is kept for the next sign-in.
    UserStorage::saveCCode(QStringLiteral("852"));
    tap(a->rightButton());
    ASSERT_TRUE(waitRoute(QStringLiteral("/login_register")));
    EXPECT_FALSE(UserStorage::isLogin());
    EXPECT_TRUE(Check::checkListValue(BillStorage::getWaitFinishSale()).empty());
    EXPECT_EQ(UserStorage::getCCode(), QStringLiteral("852")); // unbound settings stay
    // The reminding mark is what keeps a second alert away, so it must be down again by now, or a
    // later kick-out would go unannounced.
    EXPECT_FALSE(LoginCenter::instance().loginReminder.isReminding());
    // The log-out request may still be on its way when the sign-in page shows.
    EXPECT_TRUE(testkit::waitRequests(cloud, "/v1/user/auth/loginOut", 1, 5000, 0));
    EXPECT_EQ(cloud.requestCount("/v1/user/auth/loginOut"), 1u);
}

TEST_F(LoginRoad, ExpiredLoginWhileLoggedOutShowsNoReminder)
{
    // With nobody signed in there is nothing to log out of. The call must show no alert and also
    // leave the mark down, so that it doesn't hold back a later reminder.
    LoginCenter::instance().loginReminder.logoutReminder(QStringLiteral("账号信息已过期，请重新登录"));
    settle();
    EXPECT_EQ(waitAlert(100), nullptr);
    EXPECT_FALSE(LoginCenter::instance().loginReminder.isReminding());
}

TEST_F(LoginRoad, PasswordChangeClearsTheLoginAndStillShowsTheAlert)
{
    signInDemo(logic());
    ASSERT_TRUE(waitRoute(QStringLiteral("/common_tab")));
    LoginCenter::instance().loginReminder.reLoginReminderWhenSetOrModifyPassword();
    // The login goes at once and doesn't wait for the button. The alert has to come up all the
    // same, although the reminder stays silent for a user who is already logged out. Unlike the
    // kick-out, this way sends no log-out request.
    EXPECT_FALSE(UserStorage::isLogin());
    ICommonAlertView *a = waitAlert();
    ASSERT_NE(a, nullptr);
    tap(a->rightButton());
    ASSERT_TRUE(waitRoute(QStringLiteral("/login_register")));
    EXPECT_EQ(cloud.requestCount("/v1/user/auth/loginOut"), 0u);
}

// Asked before pushing the other device off: "登录" goes in; "取消" keeps no half-finished login —
// from the merchant list only the stored merchant goes, from the sign-in road the whole login.
TEST_F(LoginRoad, TheOtherDeviceQuestion)
{
    const std::string kStatus = "/v1/user/auth/verify/login/status";
    const struct {
        bool fromList, accept;
    } rows[] = {{true, false}, {false, false}, {false, true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.fromList ? "from the merchant list, " : "signing in, ") + (row.accept ? "登录" : "取消"));
        if (row.fromList) {
            signInDemo(logic());
            ASSERT_TRUE(waitRoute(QStringLiteral("/common_tab")));
        }
        cloud.clearRequests();
        // Tells the road that the account is in use on another device, which brings up the
        // question in place of the frame. For the row from the list it is set after the first
        // sign-in, so that one goes through undisturbed.
        cloud.setData(kStatus, Json{{"has_login_account", true}});
        if (row.fromList) {
            cloud.setData("/v1/corporation/list", twoMerchants());
            cloud.setData("/v1/corporation/login", Json{{"access_token", "branch-token"}, {"corp_id", 2002}, {"is_owner", 0}});
            IRouter::jumpToNextPage(SendArguments(QStringLiteral("/choose_corp"), ITransition::push, FromWhere::settingSwitchCorporation));
            ASSERT_TRUE(waitRoute(QStringLiteral("/choose_corp")));
            auto *page = qobject_cast<ChooseCorpPage *>(topWidget());
            ASSERT_TRUE(testkit::waitUntil([&] { return page->logic()->loaded(); }));
            settle();
            // Goes through the controller with the joined merchant, 2002, so a real switch away
            // from the demo's 2001 is under way when the question appears.
            page->logic()->clickToChangeCorporation(page->logic()->findJoinCorporations().first());
        } else {
            signInDemo(logic());
        }
        ICommonAlertView *a = waitAlert();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->titleView(), nullptr);
        EXPECT_EQ(a->titleView()->plainText(), QStringLiteral("登录提醒"));
        if (row.accept) {
            // The answer changes before the tap. The check is then repeated with need_set_kick_out
            // set, and this time it has to report no other device for the login to go on.
            cloud.setData(kStatus, Json{{"has_login_account", false}});
            tap(a->rightButton());
            ASSERT_TRUE(waitRoute(QStringLiteral("/common_tab")));
            EXPECT_EQ(cloud.lastRequest(kStatus)->json()["need_set_kick_out"], true);
            EXPECT_TRUE(UserStorage::isLogin());
            // An accepted row ends signed in, so the checks for a cancelled login below don't
            // apply to it.
            continue;
        }
        tap(a->leftButton());
        settle();
        EXPECT_EQ(topRoute(), row.fromList ? QStringLiteral("/choose_corp") : QStringLiteral("/login_register"));
        // Cancelling drops the stored merchant on both ways. The next check differs: the user's
        // login is gone when signing in (empty, fromList false) and kept when switching (not
        // empty, fromList true).
        EXPECT_TRUE(Check::checkMapValue(UserStorage::getBaseCorpInfo()).empty());
        // The user's own login stays only on a switch.
        EXPECT_EQ(Check::checkMapValue(UserStorage::getUserInfo()).empty(), !row.fromList);
        // Puts the demo's answers back, as the next row would otherwise start with this row's
        // status and merchant list.
        demo.install(cloud);
        // A cancelled switch leaves the user signed in and the chooser open. The next row signs in
        // from the start, so it needs the sign-in page and an empty login.
        if (row.fromList) {
            IRouter::pushNamedAndRemoveUntil(SendArguments(QStringLiteral("/login_register")));
            ASSERT_TRUE(waitRoute(QStringLiteral("/login_register")));
            UserStorage::clearLoginInfo();
        }
    }
}

// Each load after the merchant login that fails says so, the later one too; the frame stays shut.
TEST_F(LoginRoad, EveryFailedLoadAfterTheMerchantLoginToastsAndTheFrameStaysShut)
{
    const std::string kAi = "/v1/system/config/global/query/bykey";
    cloud.setEnvelope("/v1/beginnertask/query/quick/start", Json{{"code", "B0300"}, {"msg", "任务失败"}, {"data", nullptr}});
    cloud.setEnvelope(kAi, Json{{"code", "B0300"}, {"msg", "配置失败"}, {"data", nullptr}});
    // Holds this answer back so that the two failures come one after the other. The toast waited
    // for is the later one, which shows that the first failure doesn't swallow the second.
    cloud.setDelay(kAi, 300); // answers after the tasks
    signInDemo(logic());
    ASSERT_TRUE(waitToast(QStringLiteral("登录失败：配置失败")));
    EXPECT_EQ(cloud.requestCount(kAi), 1u);
    // Lets whatever the failures set off run to its end, so the route read next is where the road
    // came to rest.
    settle();
    EXPECT_EQ(topRoute(), QStringLiteral("/login_register"));
}

// A stopped account or shop says so the same way on the sign-in road and in the merchant chooser:
// "温馨提示", the reason and only "知道了", which closes it where it was and signs nothing in.
TEST_F(LoginRoad, StoppedAccountNoticeIsTheSameOnEveryRoad)
{
    // Checks one notice and closes it; under is the route that must be on top afterwards. A failed
    // ASSERT in a lambda leaves the lambda and not the whole case, so the checks after the call
    // still run.
    auto expectNotice = [&](const QString &message, const QString &under) {
        ICommonAlertView *a = waitAlert();
        ASSERT_NE(a, nullptr) << message.toStdString();
        ASSERT_NE(a->titleView(), nullptr);
        EXPECT_EQ(a->titleView()->plainText(), QStringLiteral("温馨提示"));
        auto *text = qobject_cast<ICommonText *>(a->messageView());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->plainText(), message);
        EXPECT_EQ(a->leftButton(), nullptr);
        ASSERT_NE(a->rightButton(), nullptr);
        EXPECT_EQ(a->rightButton()->label().text, QStringLiteral("知道了"));
        tap(a->rightButton());
        ASSERT_TRUE(waitRoute(under)) << topRoute().toStdString();
        EXPECT_EQ(alert(), nullptr);
    };

    const QString signInPage = topRoute();
    LoginCenter::instance()._toDoCorporationLogic(
        logic(), Json{{"list", Json::array({Json{{"corp_id", 7}, {"is_owner", 1}, {"user_status", 2}}})}});
    expectNotice(QStringLiteral("您的账号已停用，请联系管理员启用或删除"), signInPage);
    EXPECT_EQ(cloud.requestCount("/v1/corporation/login"), 0u);

    signInDemo(logic());
    ASSERT_TRUE(waitRoute(QStringLiteral("/common_tab")));
    cloud.setData("/v1/corporation/list", twoMerchants());
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/choose_corp"), ITransition::push, FromWhere::settingSwitchCorporation));
    ASSERT_TRUE(waitRoute(QStringLiteral("/choose_corp")));
    auto *page = qobject_cast<ChooseCorpPage *>(topWidget());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return page->logic()->loaded(); }));
    settle();
    // Signing in has already made merchant logins, so the case remembers how many and compares at
    // the end. An expected count of 0 would be wrong on this road.
    const size_t logins = cloud.requestCount("/v1/corporation/login");
    // A row has one reason to be refused: the first has a shop but a disabled user, the second an
    // active user but no shop. The two reasons have their own messages, so mixing them up would
    // show.
    const struct {
        int64_t shops;
        int64_t userStatus;
        const char *message;
    } rows[] = {
        {1, 2, "您的账号已停用，请联系管理员启用或删除"},
        {0, 1, "所在门店已被停用/删除，请联系管理员"},
    };
    for (const auto &row : rows) {
        // Built by hand with an id that isn't in the list. The notice is decided from the entry's
        // own fields, so the chooser's loaded rows don't matter here.
        ChoiceCorporation corp;
        corp.corp_id = 9001;
        corp.can_use_shop_num = row.shops;
        corp.user_status = row.userStatus;
        page->logic()->clickToChangeCorporation(corp);
        expectNotice(QString::fromUtf8(row.message), QStringLiteral("/choose_corp"));
    }
    EXPECT_EQ(cloud.requestCount("/v1/corporation/login"), logins);
}

TEST_F(LoginRoad, ChoiceOfCountryCodeReachesEveryForm)
{
    // One call has to reach all three forms, as signing in, signing up and the forgotten password
    // each send their own country code.
    logic()->updateCCode(QStringLiteral("852"));
    LoginCenter &c = LoginCenter::instance();
    EXPECT_EQ(c.vCodeLoginSend.userAcct.ccode, QStringLiteral("852"));
    EXPECT_EQ(c.registerSend.userAcct.ccode, QStringLiteral("852"));
    EXPECT_EQ(c.forgetPwdSend.userAcct.ccode, QStringLiteral("852"));
    c.vCodeLoginSend.userAcct.phone = QStringLiteral("61234567");
    c.needSafeAuthAndSendVCode(logic(), {}, c.vCodeLoginSend);
    ASSERT_TRUE(testkit::waitUntil([] { return SafeAuthHelper::current() != nullptr; }));
    // The captcha is bound to country code and phone together, here "852-61234567". An old "86"
    // would bind it to a different number.
    EXPECT_EQ(SafeAuthHelper::current()->bindKey, QStringLiteral("852-61234567"));
}

// A forgotten password set anew on "/hd_forget_pwd": only a registered phone gets a code, a short
// new password is refused before any request, and back on the sign-in view the password way shows
// the same phone and no old dots (typing after them would have sent the old text plus the new).
TEST_F(LoginRoad, ForgottenPasswordSetAnewLeavesTheSignInViewEmpty)
{
    HDLoginView *login = loginView();
    ASSERT_NE(login, nullptr);
    logic()->countDownTickMs = 20;
    Navigator *entry = IRouter::navigatorOf(NestNavID::loginRegister);
    ASSERT_NE(entry, nullptr);
    const auto entryTop = [entry] { return entry->topRoute() ? entry->topRoute()->name() : QString(); };
    logic()->updateUserEnterWay(UserEnterWay::loginOfPhonePassword);
    settle();
    type(login->phoneField(), kDemoPhone);
    // Typed on purpose before leaving, so that there is an old password to get rid of when the
    // case comes back to this view.
    type(login->passwordField(), QStringLiteral("wrong-one1"));
    tap(login->findChild<QPushButton *>(QStringLiteral("forgetPwd")));
    ForgetPwdPage *page = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (page = window->findChild<ForgetPwdPage *>()) != nullptr && page->isVisible(); }));
    EXPECT_EQ(entryTop(), QStringLiteral("/hd_forget_pwd"));
    // The phone from the sign-in view is carried over, so the user doesn't type it twice.
    EXPECT_EQ(page->phoneField()->edit()->text(), kDemoPhone);
    QPushButton *send = page->codeField()->findChild<QPushButton *>(QStringLiteral("sendCode"));
    ASSERT_NE(send, nullptr);

    // A phone without an account is refused before the captcha opens and before any code is sent.
    // Signing up has it the other way round and refuses a phone that is taken.
    type(page->phoneField(), QStringLiteral("13900000099"));
    tap(send);
    ASSERT_TRUE(waitToast(QStringLiteral("账号未注册")));
    EXPECT_FALSE(SafeAuthHelper::isOpen());
    EXPECT_EQ(cloud.requestCount("/v1/user/sms/vcode/send"), 0u);

    type(page->phoneField(), kDemoPhone);
    tap(send);
    passCaptcha();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->countDown() != 60; }));
    tap(send); // the countdown runs: nothing more goes out
    settle();
    EXPECT_EQ(cloud.requestCount("/v1/user/sms/vcode/send"), 1u);
    EXPECT_EQ(cloud.lastRequest("/v1/user/sms/vcode/send")->json()["type"], 2);

    type(page->codeField(), kDemoSms);
    QPushButton *sure = page->findChild<QPushButton *>(QStringLiteral("sure"));
    // Letters and digits, but seven characters where eight are the least, so the length alone is
    // at fault. The count of 0 code checks below shows that the new password is judged before the
    // cloud is asked anything.
    type(page->passwordField(), QStringLiteral("abc1234"));
    tap(sure);
    ASSERT_TRUE(waitToast(QStringLiteral("新密码必须是数字和字母的组合，且长度为8-18位")));
    testkit::spin(30);
    EXPECT_EQ(cloud.requestCount("/v1/user/sms/vcode/check"), 0u);

    // Nine characters of both kinds meet the rule. The code from the earlier step is still in its
    // field and is used now, as the refusal left the form as it was.
    type(page->passwordField(), QStringLiteral("abcd12345"));
    tap(sure);
    ASSERT_TRUE(testkit::waitUntil([&] { return entryTop() == QStringLiteral("/hd_login"); }, 8000)) << entryTop().toStdString();
    EXPECT_EQ(toast(), QStringLiteral("密码重置成功"));
    EXPECT_EQ(cloud.requestCount("/v1/user/account/password/retrieve"), 1u);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->enterWay() == UserEnterWay::loginOfPhonePassword; }));
    settle();
    EXPECT_TRUE(login->passwordField()->isVisibleTo(login));
    EXPECT_EQ(login->passwordField()->edit()->text(), QString());
    // The field and the shared login data are emptied together. Were the data to keep the old
    // password behind an empty field, the form would show one thing and send another.
    EXPECT_EQ(LoginCenter::instance().vCodeLoginSend.userAcct.password, QString());
    EXPECT_EQ(login->phoneField()->edit()->text(), kDemoPhone);
    EXPECT_EQ(LoginCenter::instance().loginVCode, QString());
}

} // namespace
