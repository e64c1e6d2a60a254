// The user centre against the sandbox: the account page, password change, phone change, WeChat
// binding completed by the test (the sandbox plays the phone), the return-to-window check and
// account deletion to the exit. No password, SMS code or whole phone number reaches the log
// (checked by the fixture after every test).
#include "user_centre_fixture.h"
#include "answers.h"

#include "common/helper_center/helper.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/user_center/user/login_register/common/view/wei_xin_auth_qr_code.h"
#include "ui/pages/user_center/user/user_info/common/wx_bind_flow.h"
#include "ui/pages/user_center/user/user_info/hd/hd_bind_wx_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_log_off_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_modify_password_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_modify_phone_view.h"
#include "ui/pages/user_center/user/user_info/mobile/mobile_user_info_pages.h"
#include "common/utils/wx_util.h"
#include "common/style/i_colors.h"
#include "router/i_build_page.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/mainstay/hd_mainstay_tab_bar.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QRegularExpression>

using namespace ucentertest;

namespace {

// Plays a signed-in owner on the account page, its dialogs and the phone layout, and checks the
// requests that reach the sandbox cloud, the stored records, the toasts and the routes. The tests
// tap and type as a user would, or call the shared UserInfoLogic directly, which holds the form
// values, the countdown and the WeChat key. Answers arrive later, so results are awaited, while
// refusals made on the spot are read at once. Request counts show whether something was sent, held
// back or sent twice. Tests of the one-second debounce hold the clock before they tap, and
// TearDown restores the settings shared by the process.
const QString kNewPhone = QStringLiteral("13900000001");

// Adds to the shared fixture the clean-up of hooks and timings that live outside the test object,
// and a short way to read an alert's title.
class UserCentre : public UserCentreFixture {
protected:
    void TearDown() override
    {
        // The deletion test's hook refers to a local variable of that test, so it must not outlive
        // the test.
        Helper::setBeforeExit({});
        WxApi::setBridge(nullptr);
        // The poll period and the show delay are process-wide values which the binding tests
        // shorten; left as they were, they would change the pace of later tests.
        HDBindWxSecondView::pollPeriodMs() = 2000;
        HDBindWxSecondView::showDelayMs() = 500;
        UserCentreFixture::TearDown();
    }
    QString alertTitle()
    {
        // With no alert, or one without a title, the result is an empty string, so the caller's
        // comparison fails instead of a null pointer being followed.
        ICommonAlertView *a = waitAlert();
        return a && a->titleView() ? a->titleView()->plainText() : QString();
    }
};

// Checks the page as first loaded, then changes the operator record directly and expects the page
// to follow without another load.
TEST_F(UserCentre, PageShowsTheWholeAccountAndFollowsTheOperator)
{
    HDUserInfoPage *page = openUserInfo();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nicknameText(), QStringLiteral("店长小林"));
    EXPECT_EQ(page->phoneText(), QStringLiteral("+86 ") + kDemoPhone); // whole, not masked
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("password"))->text(), QStringLiteral("******"));
    EXPECT_EQ(page->weiXinText(), QStringLiteral("未绑定"));
    EXPECT_EQ(page->weiXinButton()->text(), QStringLiteral("绑定"));
    // isVisibleTo asks whether the button would show along with the page, so the answer does not
    // hang on the window itself being visible.
    EXPECT_TRUE(page->destroyButton()->isVisibleTo(page));
    // The frame's operator and the page's are one record.
    Operator op = userLogic()->curOperator();
    // The change is made on a local copy and takes effect with set() below. The labels are read
    // straight afterwards with no wait, so the page must update within that call.
    op.operator_name = QStringLiteral("新昵称");
    op.ccode.clear();
    userLogic()->curOperator.set(op);
    EXPECT_EQ(page->nicknameText(), QStringLiteral("新昵称"));
    // With an empty country code the plus and the blank stay in front of the number.
    EXPECT_EQ(page->phoneText(), QStringLiteral("+ ") + kDemoPhone);
}

// The nickname alert: "请输入昵称" in its empty field and, as the alert does with its hint, as the
// refusal of an empty entry; a change the cloud refuses keeps the alert with the cloud's message, one it
// takes is sent and stored trimmed (operator and user) and closes the alert.
TEST_F(UserCentre, NicknameIsSentTrimmedAndStoredOnceTheCloudTookIt)
{
    // Used for the prepared answers and the request counts alike, so both speak of the same call.
    const std::string update = "/v1/corporation/operator/baseinfo/update";
    HDUserInfoPage *page = openUserInfo();
    ASSERT_NE(page, nullptr);
    button(page, "editNickname")->click();
    auto *alert = dialog<ITextFieldAlertView>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->titleView()->plainText(), QStringLiteral("昵称"));
    QWidget *edit = alert->normalField()->editor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(alert->currentText(), QStringLiteral("店长小林"));
    QMetaObject::invokeMethod(edit, "clear");
    // The alert's editor may be a growing text edit or a line edit, and each keeps its hint under
    // another name. If it is neither, the empty string fails the comparison.
    const auto *lines = qobject_cast<IGrowingTextEdit *>(edit);
    const auto *line = qobject_cast<QLineEdit *>(edit);
    EXPECT_EQ(lines ? lines->hint() : line ? line->placeholderText() : QString(), QStringLiteral("请输入昵称"));
    tap(alert->rightButton());
    EXPECT_EQ(toast(), QStringLiteral("请输入昵称"));
    // The empty entry is refused before any request goes out.
    EXPECT_EQ(cloud.requestCount(update), 0u);
    // Clears the toast so that a later check cannot take the old message for a new one.
    LoadingManager::dismiss();

    // The whole envelope is replaced here, because the refusal lies in its code and message, not
    // in the data.
    cloud.setEnvelope(update, Json{{"code", "A0400"}, {"msg", "昵称含有敏感词"}, {"data", nullptr}});
    edit->setFocus();
    QInputMethodEvent typed; // Chinese comes through the input method
    typed.setCommitString(QStringLiteral("  小林掌柜 "));
    QApplication::sendEvent(edit, &typed);
    // The blanks are still in the field at this point; they are taken off for sending, not while
    // typing.
    ASSERT_EQ(alert->currentText(), QStringLiteral("  小林掌柜 "));
    tap(alert->rightButton());
    ASSERT_TRUE(waitToast(QStringLiteral("昵称含有敏感词")));
    // The same pointer means that the first alert stayed open, not that a new one took its place.
    EXPECT_EQ(dialog<ITextFieldAlertView>(), alert);
    EXPECT_EQ(page->nicknameText(), QStringLiteral("店长小林"));
    EXPECT_EQ(UserStorage::getOperator().operator_name, QStringLiteral("店长小林"));
    LoadingManager::dismiss();

    // From here the cloud accepts the change. The field still holds the text, so one more tap
    // sends it again.
    cloud.setData(update, nullptr);
    tap(alert->rightButton());
    // The count of 2 is the refused request plus this one.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(update) == 2; }));
    ASSERT_TRUE(waitRoute(QStringLiteral("/hd_user_info")));
    EXPECT_EQ(cloud.lastRequest(update)->json()["operator_name"], "小林掌柜");
    EXPECT_EQ(page->nicknameText(), QStringLiteral("小林掌柜"));
    EXPECT_EQ(UserStorage::getOperator().operator_name, QStringLiteral("小林掌柜"));
    // The nickname is kept in two stored records, the operator's and the user's, and both must
    // carry the trimmed name.
    EXPECT_EQ(UserStorage::getUserInfo()["nickname"], "小林掌柜");
}

// For a demo sign-in each of the four actions ends in its own toast, and the account page stays on
// top.
TEST_F(UserCentre, DemoAccountIsRefusedEveryChange)
{
    // Replaces the way of entry stored in SetUp, and must come before the page opens, since the
    // check on the deletion button reads the page as built.
    UserStorage::saveCurUserEnterWayName(QStringLiteral("loginOfDemo"));
    HDUserInfoPage *page = openUserInfo();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->destroyButton()->isVisibleTo(page));
    const struct {
        const char *button;
        QString toast;
    } rows[] = {
        {"editPhone", QStringLiteral("体验账号不支持修改手机号")},
        {"editPassword", QStringLiteral("体验账号不支持修改密码")},
        {"weiXinButton", QStringLiteral("体验账号不支持绑定微信")},
        {"destroyAccount", QStringLiteral("体验账号不支持注销")},
    };
    for (const auto &row : rows) {
        QPushButton *b = button(page, row.button);
        ASSERT_NE(b, nullptr) << row.button;
        // click() also works on a button that is not shown, so the refusal of deletion can be
        // checked although the page hides its button.
        b->click();
        EXPECT_EQ(toast(), row.toast) << row.button;
        EXPECT_EQ(topRoute(), QStringLiteral("/hd_user_info")) << row.button << " opened something";
        // Without this the next row could read the toast of the row before.
        LoadingManager::dismiss();
    }
}

// Runs wrong entries through the password form. Mismatched, empty and badly formed passwords stop
// in the program; a well-formed new password with a wrong old one goes out and is refused by the
// cloud.
TEST_F(UserCentre, PasswordChangeChecksBeforeTheCloudJudgesTheOldOne)
{
    HDUserInfoPage *page = openUserInfo();
    ASSERT_NE(page, nullptr);
    // Each row reaches a different check: the first pair differs, the second is equal but empty,
    // the third is equal but has five letters and no digit, and the last passes all three and is
    // sent.
    const struct {
        QString oldPwd, newPwd, surePwd, toast;
        bool sent;
    } rows[] = {
        {kDemoPassword, QStringLiteral("Better-4567"), QStringLiteral("Better-4568"), QStringLiteral("新密码前后设置不一致"), false},
        {kDemoPassword, QString(), QString(), QStringLiteral("密码不能为空"), false},
        {kDemoPassword, QStringLiteral("short"), QStringLiteral("short"), QStringLiteral("新密码必须是数字和字母的组合，且长度为8-18位"), false},
        {QStringLiteral("Wrong-0000"), QStringLiteral("Better-4567"), QStringLiteral("Better-4567"), QStringLiteral("原密码错误"), true},
    };
    // The expected running total of requests: it stays at 0 for the first three rows and becomes 1
    // with the last.
    size_t sent = 0;
    for (const auto &row : rows) {
        button(page, "editPassword")->click();
        auto *view = dialog<HdModifyPasswordView>();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->newField()->edit()->echoMode() == QLineEdit::Password);
        // type() clears the field before it types, so an empty string in a row leaves the field
        // empty.
        type(view->oldField(), row.oldPwd);
        type(view->newField(), row.newPwd);
        type(view->sureField(), row.surePwd);
        tap(view->findChild<ICustomButton *>(QStringLiteral("sure")));
        // A refusal by the cloud has to travel back and is waited for, while a local one is there
        // as soon as the tap returns.
        if (row.sent)
            ASSERT_TRUE(waitToast(row.toast)) << row.toast.toStdString();
        else
            EXPECT_EQ(toast(), row.toast);
        sent += row.sent ? 1 : 0;
        EXPECT_EQ(cloud.requestCount("/v1/user/account/password/change"), sent);
        // Refused or failed: the form stays with what was typed.
        EXPECT_EQ(dialog<HdModifyPasswordView>(), view);
        EXPECT_EQ(view->newField()->edit()->text(), row.newPwd);
        // Closing the form lets the next row open a new one from the account page.
        tap(view->findChild<ICustomButton *>(QStringLiteral("cancel")));
        ASSERT_TRUE(waitRoute(QStringLiteral("/hd_user_info")));
        LoadingManager::dismiss();
    }
    // 19 characters cannot be typed; a trailing blank is not part of the password.
    button(page, "editPassword")->click();
    auto *view = dialog<HdModifyPasswordView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(userLogic()->oldPassword.isEmpty()); // the opener reset the form
    // The text has 19 characters, ten letters and nine digits; the last key press is dropped and
    // 18 remain.
    type(view->newField(), QStringLiteral("abcdefghij123456789"));
    EXPECT_EQ(userLogic()->newPassword.size(), 18);
    type(view->newField(), QStringLiteral("Better-4567 "));
    // The blank may stand in the field, but the value kept by the logic, which is what gets sent,
    // goes without it.
    EXPECT_EQ(userLogic()->newPassword, QStringLiteral("Better-4567"));
    // The eye shows the text in clear and back.
    tap(view->eye(QStringLiteral("new")));
    // The eye switches a flag in the logic and the field's echo mode follows it, so both are
    // checked.
    EXPECT_TRUE(userLogic()->showPwdNew());
    EXPECT_EQ(view->newField()->edit()->echoMode(), QLineEdit::Normal);
    tap(view->eye(QStringLiteral("new")));
    EXPECT_EQ(view->newField()->edit()->echoMode(), QLineEdit::Password);
}

// A successful change closes the form, ends the sign-in and raises an alert that leads to the
// sign-in page.
TEST_F(UserCentre, ChangedPasswordAsksToSignInAgain)
{
    HDUserInfoPage *page = openUserInfo();
    ASSERT_NE(page, nullptr);
    button(page, "editPassword")->click();
    auto *view = dialog<HdModifyPasswordView>();
    ASSERT_NE(view, nullptr);
    type(view->oldField(), kDemoPassword);
    type(view->newField(), QStringLiteral("Better-4567"));
    // The trailing blank differs from the line above on purpose: the two entries must still count
    // as equal.
    type(view->sureField(), QStringLiteral("Better-4567 "));
    MonoClock::holdForTest(); // the taps are as far apart as the case says, whatever the load
    // Enter in a field is no confirmation; a second tap within the second is the button's debounce's.
    QTest::keyClick(view->sureField()->edit(), Qt::Key_Return);
    settle();
    EXPECT_EQ(cloud.requestCount("/v1/user/account/password/change"), 0u);
    // The first tap may close the dialog and destroy its button. QPointer turns null in that case,
    // and the check below then skips the second click.
    QPointer<ICustomButton> sure = view->findChild<ICustomButton *>(QStringLiteral("sure"));
    tap(sure);
    if (sure)
        QTest::mouseClick(sure, Qt::LeftButton, {}, sure->rect().center());
    ASSERT_TRUE(waitRoute(QStringLiteral("/hd_user_info")));
    // One request in all, although the button was tapped once and, if it was still there, clicked
    // again.
    EXPECT_EQ(cloud.requestCount("/v1/user/account/password/change"), 1u);
    const Json body = cloud.lastRequest("/v1/user/account/password/change")->json();
    EXPECT_EQ(body["password"], "Better-4567");
    EXPECT_EQ(alertTitle(), QStringLiteral("退出登录提醒"));
    // The sign-in is already gone while the alert is still open, before its button is tapped.
    EXPECT_FALSE(UserStorage::isLogin());
    ICommonAlertView *a = waitAlert();
    ASSERT_NE(a, nullptr);
    // The alert may have a single button: the right one is taken if it is there, otherwise the
    // left one.
    tap(a->rightButton() ? static_cast<QWidget *>(a->rightButton()) : static_cast<QWidget *>(a->leftButton()));
    EXPECT_TRUE(waitRoute(QStringLiteral("/login_register")));
    EXPECT_FALSE(logs.join(QLatin1Char('\n')).contains(QStringLiteral("Better-4567")));
}

// Follows a phone change from a number that is too short, over a wrong code, to the accepted one,
// and checks that the stored phone changes with the last step and not before.
TEST_F(UserCentre, PhoneChangeSendsTheCodeToTheNewNumberAndStoresIt)
{
    HDUserInfoPage *page = openUserInfo();
    ASSERT_NE(page, nullptr);
    UserInfoLogic *logic = userLogic();
    // An old code is planted here so that the check below can show that opening the dialog clears
    // it.
    logic->vCode = QStringLiteral("111111");
    button(page, "editPhone")->click();
    auto *view = dialog<HDModifyPhoneView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(logic->vCode.isEmpty()); // the opener cleared the code
    // Just the first three characters are compared, so the label may carry more after the country
    // code.
    EXPECT_EQ(view->phoneField()->prefix()->text().left(3), QStringLiteral("+86"));
    // Seven digits instead of eleven: refused on the spot, with no captcha opened.
    type(view->phoneField(), QStringLiteral("1390000"));
    tap(view->sendButton());
    EXPECT_EQ(toast(), QStringLiteral("请输入11位手机号码"));
    EXPECT_FALSE(SafeAuthHelper::isOpen());

    type(view->phoneField(), kNewPhone);
    tap(view->sendButton());
    passCodeRequest(logic);
    EXPECT_TRUE(logic->isCountDownRunning());
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->downTime() == 59; })); // 60 until the first tick
    EXPECT_EQ(view->sendButton()->text(), QStringLiteral("59秒后重新发送"));
    // The kind of code asked for is 3 here, while the deletion test expects 5 from the same path.
    EXPECT_EQ(lastSmsType(), 3);
    EXPECT_EQ(cloud.lastRequest("/v1/user/sms/vcode/send")->json()["phone"], kNewPhone.toStdString());
    tap(view->sendButton()); // the countdown runs: nothing more goes out
    settle();
    // Still 1 after the second tap, so the running countdown blocked the button.
    EXPECT_EQ(cloud.requestCount("/v1/user/sms/vcode/send"), 1u);

    // Wrong on purpose. The dialog must stay and the stored phone must remain the old one.
    type(view->codeField(), QStringLiteral("000000"));
    tap(button(view, "sure"));
    ASSERT_TRUE(waitToast(QStringLiteral("验证码错误")));
    EXPECT_NE(dialog<HDModifyPhoneView>(), nullptr);
    EXPECT_EQ(UserStorage::getUser<BaseUser>().phone, kDemoPhone);

    // Taken before the accepted change, so that the last line of the test can show that the
    // operator was loaded again after it.
    const size_t loads = cloud.requestCount("/v1/corporation/operator/get");
    // The sandbox keeps the code it sent to each number, and the test reads it there as a person
    // would read the message.
    type(view->codeField(), QString::fromStdString(demo.sentSmsCode(kNewPhone.toStdString())));
    tap(button(view, "sure"));
    ASSERT_TRUE(waitRoute(QStringLiteral("/hd_user_info")));
    EXPECT_EQ(toast(), QStringLiteral("手机号更换成功"));
    const BaseUser user = UserStorage::getUser<BaseUser>();
    EXPECT_EQ(user.phone, kNewPhone);
    EXPECT_EQ(user.ccode, QStringLiteral("86"));
    EXPECT_EQ(user.access_token, QStringLiteral("demo-user-token")); // the rest of the record kept
    // The page's phone comes with the reloaded operator, which arrives after the route is back, so
    // it is waited for.
    ASSERT_TRUE(testkit::waitUntil([&] { return page->phoneText() == QStringLiteral("+86 ") + kNewPhone; }));
    EXPECT_GT(cloud.requestCount("/v1/corporation/operator/get"), loads);
}

// Goes through the whole binding on the wide layout: code by SMS, key, QR code, scan,
// confirmation, and then the unbinding from the same button.
TEST_F(UserCentre, WeChatBindingCompletedByTheTestAndUnbound)
{
    // Both values are shortened before the QR step is built, so that it polls every 50 ms rather
    // than every two seconds.
    HDBindWxSecondView::pollPeriodMs() = 50;
    HDBindWxSecondView::showDelayMs() = 20;
    HDUserInfoPage *page = openUserInfo();
    ASSERT_NE(page, nullptr);
    UserInfoLogic *logic = userLogic();
    // A phone change attempt on the same controller leaves its way on the record.
    logic->bindLoginSend.way = UserEnterWay::exModifyPhone;
    tap(page->weiXinButton());
    auto *first = dialog<HDBindWxFirstView>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->phoneText(), QStringLiteral("+86 ") + kDemoPhone);
    // Opening the first step fills in the account the code goes to, taken from the signed-in
    // operator.
    EXPECT_EQ(logic->bindLoginSend.userAcct.phone, kDemoPhone);

    tap(first->nextButton()); // no code yet
    // Some toast must appear; its wording is left open here.
    EXPECT_FALSE(toast().isEmpty());
    EXPECT_EQ(cloud.requestCount("/v1/weixin/create/code/key"), 0u);

    tap(first->sendButton());
    passCodeRequest(logic);
    EXPECT_EQ(lastSmsType(), 3); // the phone change's way, which nothing set back
    type(first->codeField(), QString::fromStdString(demo.sentSmsCode(kDemoPhone.toStdString())));
    MonoClock::holdForTest(); // the taps are as far apart as the case says, whatever the load
    tap(first->nextButton());
    QTest::mouseClick(first->nextButton(), Qt::LeftButton); // within the second: the button's debounce holds it
    auto *host = dialog<HDBindWxView>();
    ASSERT_NE(host, nullptr);
    // The second step opens inside the dialog's own navigator, so the route is read there and not
    // on the main one. It may have no top route yet, hence the null check first.
    ASSERT_TRUE(testkit::waitUntil([&] {
        return host->navigator()->topRoute() && host->navigator()->topRoute()->name() == QStringLiteral("/hd_bind_wx_2");
    }));
    // Gives a second request time to arrive before the count is taken.
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount("/v1/weixin/create/code/key"), 1u);
    const Json keyBody = cloud.lastRequest("/v1/weixin/create/code/key")->json();
    EXPECT_EQ(keyBody["uid"], 10001);
    EXPECT_EQ(keyBody["ccode"], "86");
    // A copy is kept because the logic empties its key once the binding is done, as checked
    // further down.
    const QString key = logic->qrCodeKey;
    ASSERT_FALSE(key.isEmpty());
    auto *second = host->findChild<HDBindWxSecondView *>();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->qrCodeStatus() == QRCodeStatus::success; }));
    EXPECT_TRUE(second->panel()->showsQrImage());
    EXPECT_TRUE(second->panel()->_qrCodeUrl().contains(QStringLiteral("type=bind")));

    // The sandbox plays the phone: state 1 is a scanned code and state 5 a confirmed one. The wait
    // between the two lets the polling see the first before the second replaces it.
    ASSERT_TRUE(demo.advanceWxScan(key.toStdString(), 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->qrCodeStatus() == QRCodeStatus::didScan; }));
    ASSERT_TRUE(demo.advanceWxScan(key.toStdString(), 5));
    // Nothing is tapped here: the polling finds the confirmation and closes the dialog by itself.
    ASSERT_TRUE(waitRoute(QStringLiteral("/hd_user_info")));
    EXPECT_EQ(toast(), QStringLiteral("绑定成功"));
    EXPECT_TRUE(logic->qrCodeKey.isEmpty());
    EXPECT_EQ(page->weiXinText(), QStringLiteral("已绑定"));
    EXPECT_EQ(page->weiXinButton()->text(), QStringLiteral("解除绑定"));

    tap(page->weiXinButton());
    EXPECT_EQ(alertTitle(), QStringLiteral("确认解绑微信吗?"));
    tap(waitAlert()->rightButton());
    // The row goes back to unbound after the cloud's answer, so the text is waited for and the
    // button is read after it.
    ASSERT_TRUE(testkit::waitUntil([&] { return page->weiXinText() == QStringLiteral("未绑定"); }));
    EXPECT_EQ(page->weiXinButton()->text(), QStringLiteral("绑定"));
    EXPECT_EQ(cloud.requestCount("/v1/user/info/unbind/wx"), 1u);
}

// Shows that a refused scan ends the polling, and that a refresh with a new key starts it again.
// The second step is built alone, without its dialog or the account page.
TEST_F(UserCentre, RefusedScanStopsPollingUntilTheRefreshBringsANewKey)
{
    HDBindWxSecondView::pollPeriodMs() = 50;
    HDBindWxSecondView::showDelayMs() = 20;
    // No page is open to bring the logic with it, so the test obtains it itself.
    UserInfoLogic *logic = UserInfoLogic::obtain();
    bool gotKey = false;
    logic->refreshBindKey([&](bool ok) { gotKey = ok; });
    ASSERT_TRUE(testkit::waitUntil([&] { return gotKey; }));
    const QString key = logic->qrCodeKey;
    auto second = std::make_unique<HDBindWxSecondView>();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->qrCodeStatus() == QRCodeStatus::success; }));
    // State 2 is a scan which the person then cancelled on the phone.
    ASSERT_TRUE(demo.advanceWxScan(key.toStdString(), 2));
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->qrCodeStatus() == QRCodeStatus::refuse; }));
    EXPECT_EQ(second->panel()->tip(), QStringLiteral("您已取消此次绑定"));
    const size_t polls = cloud.requestCount("/v1/user/auth/weixin/check/query/key");
    // At 50 ms a poll, 300 ms would hold about six of them, so an unchanged count means that the
    // polling has stopped.
    testkit::spin(300);
    EXPECT_EQ(cloud.requestCount("/v1/user/auth/weixin/check/query/key"), polls);
    second->flow()->refresh();
    // Both parts are needed: a different key shows that the refresh was answered, and the success
    // state that its QR code is drawn.
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->qrCodeKey != key && logic->qrCodeStatus() == QRCodeStatus::success; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/user/auth/weixin/check/query/key") > polls; }));
    // A refresh answered with an empty key ends in error, not in a spinner.
    cloud.setData("/v1/weixin/create/code/key", Json{{"key", ""}});
    second->flow()->refresh();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->qrCodeStatus() == QRCodeStatus::error; }));
}

// Coming back to the window asks the cloud about a pending key once. The table gives, for each
// scan state, the toast, whether the key is kept and whether the account ends up bound.
TEST_F(UserCentre, ReturningToTheWindowAsksAboutAPendingKeyUntilTheCloudAnswers)
{
    UserInfoLogic *logic = UserInfoLogic::obtain();
    logic->onResumed(); // nothing pending: nothing asked
    settle();
    EXPECT_EQ(cloud.requestCount("/v1/user/auth/weixin/check/query/key"), 0u);
    // The bound state comes last on purpose: the operator stays bound afterwards, which would
    // upset the rows that expect an unbound one.
    const struct {
        int status; // -1: a key the cloud no longer knows
        QString toast;
        bool keyKept, bound;
    } rows[] = {
        {0, QString(), false, false},
        {1, QString(), false, false},
        {-1, QStringLiteral("二维码已过期"), true, false}, // a failure keeps the key for the next return
        {2, QStringLiteral("您已取消此次绑定"), false, false},
        {3, QStringLiteral("该微信已绑定其他账号，请登录该账号解绑后重新绑定"), false, false},
        {5, QString(), false, true},
    };
    for (const auto &row : rows) {
        LoadingManager::dismiss();
        // Each row starts with a new key, because an answered question clears the old one.
        bool gotKey = false;
        logic->refreshBindKey([&](bool ok) { gotKey = ok; });
        ASSERT_TRUE(testkit::waitUntil([&] { return gotKey; }));
        // For -1 the real key is replaced by one the sandbox has not issued, so that the query
        // fails.
        const QString key = row.status == -1 ? QStringLiteral("wx-key-gone") : logic->qrCodeKey;
        logic->qrCodeKey = key;
        if (row.status >= 0) {
            ASSERT_TRUE(demo.advanceWxScan(key.toStdString(), row.status));
        }
        const size_t asked = cloud.requestCount("/v1/user/auth/weixin/check/query/key");
        logic->onResumed();
        // Exactly one more query than before: the return asks once and does not begin to poll.
        ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/user/auth/weixin/check/query/key") == asked + 1; }));
        ASSERT_TRUE(testkit::waitAnswered()); // the answer and what it asked in turn have landed
        if (!row.toast.isEmpty()) {
            EXPECT_TRUE(waitToast(row.toast)) << row.status;
        }
        // True when the logic still holds this row's key. In the table that is so for the failed
        // query alone.
        EXPECT_EQ(logic->qrCodeKey == key, row.keyKept) << row.status;
        EXPECT_EQ(logic->curOperator().bind_weixin, row.bound) << row.status;
    }
    // The last answer cleared the key: a second return asks nothing.
    const size_t asked = cloud.requestCount("/v1/user/auth/weixin/check/query/key");
    logic->onResumed();
    settle();
    EXPECT_EQ(cloud.requestCount("/v1/user/auth/weixin/check/query/key"), asked);
}

// Walks through the deletion: warning, code by SMS, two refused attempts, the accepted one, and
// the button that leaves the program.
TEST_F(UserCentre, AccountDeletionToTheExit)
{
    bool exited = false;
    // The hook notes the exit and does not call the function it is handed, so the test can go on
    // and read the flag.
    Helper::setBeforeExit([&](std::function<void()>) { exited = true; });
    HDUserInfoPage *page = openUserInfo();
    ASSERT_NE(page, nullptr);
    UserInfoLogic *logic = userLogic();
    tap(page->destroyButton());
    ICommonAlertView *warning = waitAlert();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->titleView()->plainText(), QStringLiteral("注销账号"));
    QString message;
    // The alert may spread its message over several text widgets, so their texts are joined before
    // searching.
    for (ICommonText *t : warning->findChildren<ICommonText *>())
        message += t->plainText();
    EXPECT_TRUE(UserInfoLogic::getDescription().contains(
        QStringLiteral("包括：\n1、Velmora系列所有产品使用权限\n2、账号相关的所有历史单据、报表、客户、供应商、门店、仓库等数据\n")));
    EXPECT_TRUE(message.contains(QStringLiteral("1、Velmora系列所有产品使用权限"))) << message.toStdString();
    // The list of what is lost has two items, so no third number may appear.
    EXPECT_FALSE(message.contains(QStringLiteral("3、")));
    EXPECT_TRUE(message.contains(UserInfoLogic::getNote()));
    EXPECT_EQ(warning->rightButton()->label().text, QStringLiteral("确定注销"));
    tap(warning->rightButton());
    auto *first = dialog<HDLogOffFirstView>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->phoneText(), QStringLiteral("+86 ") + kDemoPhone);

    tap(first->sendButton());
    passCodeRequest(logic);
    // Before a deletion code goes out, the cloud is asked once whether the phone is registered.
    EXPECT_EQ(cloud.requestCount("/v1/user/account/phone/exist"), 1u);
    EXPECT_EQ(lastSmsType(), 5);

    // A second tap right after a refused code goes through at once: the button runs the deletion
    // straight away, with no one-second hold of its own.
    type(first->codeField(), QStringLiteral("12"));
    tap(first->logOffButton());
    ASSERT_TRUE(waitToast(QStringLiteral("请输入6位验证码")));
    type(first->codeField(), QStringLiteral("000000"));
    QTest::mouseClick(first->logOffButton(), Qt::LeftButton, {}, first->logOffButton()->rect().center());
    ASSERT_TRUE(waitToast(QStringLiteral("验证码错误")));
    // Only the six-digit code was sent; the two-digit one was refused in the program and is not
    // counted.
    EXPECT_EQ(cloud.requestCount("/v1/user/account/deactivation"), 1u);
    EXPECT_TRUE(UserStorage::isLogin());

    // The code sent before still works after the wrong attempt, so no second one is requested.
    type(first->codeField(), QString::fromStdString(demo.sentSmsCode(kDemoPhone.toStdString())));
    tap(first->logOffButton());
    auto *host = dialog<HDLogOffView>();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] {
        return host->navigator()->topRoute() && host->navigator()->topRoute()->name() == QStringLiteral("/hd_log_off_2");
    }));
    EXPECT_EQ(toast(), QStringLiteral("申请注销成功"));
    EXPECT_TRUE(demo.accountDeactivated());
    // The person is signed out as soon as the cloud has agreed, before the exit button is touched.
    EXPECT_FALSE(UserStorage::isLogin());
    const Json body = cloud.lastRequest("/v1/user/account/deactivation")->json();
    EXPECT_EQ(body.size(), 2u);
    EXPECT_EQ(body["account_type"], "phone");
    auto *second = host->findChild<HDLogOffSecondView *>();
    ASSERT_NE(second, nullptr);
    // The last step has no close button, which leaves the exit button as the one to tap.
    EXPECT_EQ(second->findChild<QPushButton *>(QStringLiteral("close")), nullptr);
    tap(second->exitButton());
    EXPECT_TRUE(exited);
}

// An unregistered number gets a toast instead of a captcha and a code. The order of the steps
// after the tap is checked too.
TEST_F(UserCentre, DeletionCodeOnlyForARegisteredPhone)
{
    UserInfoLogic *logic = UserInfoLogic::obtain();
    // The page sends its code to the account held here, so it must be set before the page is
    // tapped; this number has no account in the sandbox.
    logic->logOffLoginSend.userAcct = UserAcct{kNewPhone, QString(), QString(), QStringLiteral("86")};
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_logOff")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_logOff")));
    auto *page = qobject_cast<MobileLogOffPage *>(topWidget());
    ASSERT_NE(page, nullptr);
    QPushButton *send = page->codeField()->findChild<QPushButton *>(QStringLiteral("sendCode"));
    ASSERT_NE(send, nullptr);
    // Emptied so that the positions found below belong to this tap.
    logs.clear();
    tap(send);
    // The tap is logged and the keyboard hidden before the registration check goes out.
    const qsizetype tapped = logs.indexOf(QRegularExpression(QStringLiteral(".*点击获取验证码.*")));
    const qsizetype hidden = logs.indexOf(QRegularExpression(QStringLiteral(".*hideWindowsKeyboard.*")));
    ASSERT_GE(tapped, 0);
    // indexOf gives -1 for a missing line, so this comparison fails both when the keyboard was not
    // hidden and when it was hidden too early.
    EXPECT_GT(hidden, tapped);
    // Read before any further wait, while the request has not yet reached the sandbox.
    EXPECT_EQ(cloud.requestCount("/v1/user/account/phone/exist"), 0u);
    ASSERT_TRUE(waitToast(QStringLiteral("账号未注册")));
    EXPECT_FALSE(SafeAuthHelper::isOpen());
    EXPECT_EQ(cloud.requestCount("/v1/user/sms/vcode/send"), 0u);
    // While the countdown runs no registration check is made either.
    logic->downTime = 30;
    tap(send);
    settle();
    EXPECT_EQ(cloud.requestCount("/v1/user/account/phone/exist"), 1u);
}

// The phone layout's confirmations: a second tap within the second is held back, so each of them
// reaches the cloud once (the cloud refuses the code or the old password; the page stays).
TEST_F(UserCentre, PhoneLayoutConfirmationsHoldASecondTap)
{
    UserInfoLogic *logic = UserInfoLogic::obtain();
    // The deletion page has no phone field to fill, so the number comes from here.
    logic->logOffLoginSend.userAcct = UserAcct{kDemoPhone, QString(), QString(), QStringLiteral("86")};
    struct Case {
        const char *route, *path, *toast;
        std::function<QWidget *(QWidget *page)> fill; // types the form, gives the button
    };
    // Each path occurs in one row, so the count of 1 below is that row's own request.
    const Case cases[] = {
        {"/mobile_modify_phone", "/v1/user/account/phone/change", "验证码错误",
         [this](QWidget *w) -> QWidget * {
             auto *page = qobject_cast<MobileModifyPhonePage *>(w);
             type(page->phoneField(), kNewPhone);
             type(page->codeField(), QStringLiteral("000000"));
             return page->sureButton();
         }},
        {"/mobile_logOff", "/v1/user/account/deactivation", "验证码错误",
         [this](QWidget *w) -> QWidget * {
             auto *page = qobject_cast<MobileLogOffPage *>(w);
             type(page->codeField(), QStringLiteral("000000"));
             return page->logOffButton();
         }},
        {"/mobile_modify_password", "/v1/user/account/password/change", "原密码错误",
         [this](QWidget *w) -> QWidget * {
             auto *page = qobject_cast<MobileModifyPasswordPage *>(w);
             type(page->field(QStringLiteral("old")), QStringLiteral("Wrong-0000"));
             type(page->field(QStringLiteral("new")), QStringLiteral("Better-4567"));
             type(page->field(QStringLiteral("sure")), QStringLiteral("Better-4567"));
             return page->findChild<QPushButton *>(QStringLiteral("sure"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.route);
        IRouter::jumpToNextPage(SendArguments(QString::fromUtf8(c.route)));
        ASSERT_TRUE(waitRoute(QString::fromUtf8(c.route)));
        QWidget *page = topWidget();
        ASSERT_NE(page, nullptr);
        QWidget *confirm = c.fill(page);
        ASSERT_NE(confirm, nullptr);
        MonoClock::holdForTest(); // the taps are as far apart as the case says, whatever the load
        tap(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
        ASSERT_TRUE(waitToast(QString::fromUtf8(c.toast)));
        // Leaves time for a wrongly sent second request to show up in the count.
        testkit::spin(50);
        EXPECT_EQ(cloud.requestCount(c.path), 1u);
        EXPECT_EQ(topRoute(), QString::fromUtf8(c.route));
        EXPECT_TRUE(UserStorage::isLogin());
        IRouter::pop();
        // The pages were opened straight from the sign-in route, so popping one leads back there
        // and the next case starts from the same place.
        ASSERT_TRUE(waitRoute(QStringLiteral("/login_register")));
        settle();
        LoadingManager::dismiss();
    }
}

// Binding keys and phone changes move no stock or money: nothing holds a second one back but the
// buttons' one-second debounce, and each call reaches the cloud once.
TEST_F(UserCentre, OnlyTheButtonsDebounceHoldsASecondKeyOrPhoneChangeBack)
{
    HDUserInfoPage *page = openUserInfo();
    ASSERT_NE(page, nullptr);
    UserInfoLogic *logic = userLogic();
    // No form is open, so the test puts the phone and the code where the forms would have left
    // them.
    logic->bindLoginSend.userAcct = UserAcct{kNewPhone, QString(), QString(), QStringLiteral("86")};
    logic->vCode = QStringLiteral("000000");
    struct Call {
        const char *path;
        std::function<void()> call;
    };
    const Call calls[] = {
        {"/v1/weixin/create/code/key", [logic] { logic->toNextBind({}); }},
        {"/v1/user/account/phone/change", [logic] { logic->toModifyPhone({}); }},
    };
    for (const Call &k : calls) {
        SCOPED_TRACE(k.path);
        k.call();
        k.call(); // while the first is under way
        EXPECT_TRUE(testkit::waitRequests(cloud, k.path, 2, 5000, 0));
        testkit::spin(50);
        // Two calls give two requests, even with the second made before the first was answered.
        EXPECT_EQ(cloud.requestCount(k.path), 2u);
    }
    // Two taps on "确定" within a second send one change.
    button(page, "editPhone")->click();
    auto *view = dialog<HDModifyPhoneView>();
    ASSERT_NE(view, nullptr);
    type(view->phoneField(), kNewPhone);
    type(view->codeField(), QStringLiteral("000000"));
    advance(5);
    MonoClock::holdForTest(); // the taps are as far apart as the case says, whatever the load
    QTest::mouseClick(button(view, "sure"), Qt::LeftButton);
    QTest::mouseClick(button(view, "sure"), Qt::LeftButton);
    ASSERT_TRUE(testkit::waitRequests(cloud, "/v1/user/account/phone/change", 3, 5000, 0));
    testkit::spin(100);
    // Two requests from the direct calls above plus one from the two clicks make 3; without the
    // debounce it would be 4.
    EXPECT_EQ(cloud.requestCount("/v1/user/account/phone/change"), 3u);
}

// Follows the countdown through a whole run: a second start changes nothing, the end brings back
// 60, and after that it can be started again.
TEST_F(UserCentre, CountdownStaysAtSixtyUntilItsFirstTickAndRunsOnce)
{
    UserInfoLogic *logic = UserInfoLogic::obtain();
    // A tick every 10 ms instead of the normal pace takes the 60 steps through in well under the
    // five seconds allowed below.
    logic->countDownTickMs = 10;
    logic->startCountDownTimer();
    EXPECT_EQ(logic->downTime(), 60);
    EXPECT_TRUE(logic->isCountDownRunning());
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->downTime() < 55; }));
    const int at = logic->downTime();
    logic->startCountDownTimer(); // running: not restarted or doubled
    // A restart would have put the value back to 60, which is above the one just read.
    EXPECT_LE(logic->downTime(), at);
    EXPECT_TRUE(logic->isCountDownRunning());
    // The value 60 alone could also mean a countdown that has just started, so the running flag is
    // checked with it.
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->downTime() == 60 && !logic->isCountDownRunning(); }, 5000));
    logic->startCountDownTimer();
    EXPECT_TRUE(logic->isCountDownRunning());
}

// The phone layout's WeChat: installed or not, as the test says; opened programs are kept.
class UcWxBridge : public WxBridge {
public:
    // Starts as not installed; the test switches it on between its two attempts.
    bool installed = false;
    QStringList opened;
    // Answers at once, inside the call, with whatever the flag holds at that time.
    void isWeChatInstalled(WxDone done) override { done(WxAnswer::of(installed)); }
    void shareText(const QString &, const QString &, const QString &, WxScene, WxDone done) override { done(WxAnswer::of(false)); }
    void shareImage(const QByteArray &, const QString &, WxScene, WxDone done) override { done(WxAnswer::of(false)); }
    void openMiniProgram(const QString &userName, const QString &path, WxMiniProgramType, WxDone done) override
    {
        // Program id and path are stored as one string, "id|path", so the test can check the start
        // for the id and the rest for the key.
        opened << userName + QLatin1Char('|') + path;
        done(WxAnswer::of(true));
    }
};

// Each route must have a builder, and what it builds must not be the placeholder page.
TEST_F(UserCentre, RoutesBuildTheirRealPages)
{
    for (const char *key : {"/hd_user_info", "/hd_bind_wx_1", "/hd_bind_wx_2", "/hd_log_off_1", "/hd_log_off_2", "/mobile_user_info",
                            "/mobile_modify_password", "/mobile_modify_phone", "/mobile_bind_wx", "/mobile_logOff"}) {
        const auto pb = IBuildPage::createFullPageBindings(SendArguments(QString::fromUtf8(key)));
        ASSERT_TRUE(pb.has_value()) << key;
        // Takes ownership, so each page is destroyed before the next route is built.
        std::unique_ptr<QWidget> page(pb->page());
        EXPECT_EQ(qobject_cast<RoutePlaceholderPage *>(page.get()), nullptr) << key << " still shows its placeholder";
    }
}

// The phone account page: arrow rows with their contents or hints and the 40-unit avatar; the
// phone-change and binding pages: boxes 20 in from each side, and a drag on the phone-change and
// password lists hides the keyboard.
TEST_F(UserCentre, PhoneLayoutRowsBoxesAndTheListDrag)
{
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_user_info")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_user_info")));
    auto *page = qobject_cast<MobileUserInfoPage *>(topWidget());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/corporation/operator/get") >= 1; }));
    settle();
    struct Row {
        const char *caption;
        QString shown;
        bool hint;
    };
    // The hint flag says whether the text is drawn in the hint colour: a real value such as the
    // nickname is not, while a prompt or "未绑定" is.
    const Row rows[] = {
        {"昵称", QStringLiteral("店长小林"), false},     {"头像", QString(), true},
        {"手机号", QStringLiteral("+86 ") + kDemoPhone, false}, {"密码", QStringLiteral("去设置"), true},
        {"微信", QStringLiteral("未绑定"), true},         {"账号注销", QString(), true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.caption);
        IArrowChooseCell *cell = page->row(QString::fromUtf8(r.caption));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->titleView()->plainText(), QString::fromUtf8(r.caption));
        EXPECT_NE(cell->arrow(), nullptr);
        EXPECT_EQ(page->rowText(QString::fromUtf8(r.caption)), r.shown);
        // A row with no text may have no spans, and first() must not be called on an empty list.
        if (!r.shown.isEmpty()) {
            EXPECT_EQ(cell->valueView()->spans().first().style.color == IColors::c_text_hint(), r.hint);
        }
    }
    ASSERT_NE(page->avatar(), nullptr);
    EXPECT_EQ(page->avatar()->size(), QSize(40, 40));
    EXPECT_TRUE(page->avatar()->args().circle);
    {
        // "退出登录" is fixed under the list, 20 from the sides and the bottom, also when the rows
        // are more than the window holds and the list scrolls.
        auto *logout = page->findChild<QPushButton *>(QStringLiteral("logout"));
        auto *list = page->findChild<QScrollArea *>(QStringLiteral("mobileUcList"));
        ASSERT_NE(logout, nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->isAncestorOf(logout));
        const QSize full = main->size();
        // Tried at full height and then at 320, where the rows no longer fit and the list has to
        // scroll.
        for (int height : {full.height(), 320}) {
            SCOPED_TRACE(height);
            main->resize(full.width(), height);
            settle();
            const QRect box(logout->mapTo(page, QPoint(0, 0)), logout->size());
            EXPECT_EQ(box.left(), 20);
            // QRect::right() is the last pixel inside, left + width - 1, hence the extra 1. A
            // button 360 wide at 20 in a page of 400 has right() 379, and 400 - 1 - 379 gives 20.
            EXPECT_EQ(page->width() - 1 - box.right(), 20);
            EXPECT_EQ(page->height() - 1 - box.bottom(), 20);
            // The list's lower edge may touch the button but not run under it.
            EXPECT_LE(list->mapTo(page, QPoint(0, list->height())).y(), box.top());
            EXPECT_TRUE(logout->isVisible());
        }
        // Must be read while the window is still short, before the size is restored.
        EXPECT_GT(list->verticalScrollBar()->maximum(), 0) << "the short window's list scrolls";
        main->resize(full);
        settle();
    }
    {
        // The phone row always shows the plus, the code and the number, even with no number.
        // The page's own operator load must have landed first, or its answer puts the number back.
        ASSERT_TRUE(testkit::waitAnswered());
        // Kept to be put back below, since the pages opened later show the same operator.
        const Operator kept = page->logic()->curOperator();
        Operator none = kept;
        none.phone.clear();
        page->logic()->curOperator.set(none);
        settle();
        IArrowChooseCell *cell = page->row(QStringLiteral("手机号"));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(page->rowText(QStringLiteral("手机号")), QStringLiteral("+86 "));
        // Even without a number this counts as a value and not as a prompt.
        EXPECT_NE(cell->valueView()->spans().first().style.color, IColors::c_text_hint());
        page->logic()->curOperator.set(kept);
        settle();
    }

    // Measures the drawn box inside the field, not the field widget, and gives its distance from
    // the left and right edge of the page.
    const auto inset = [](LoginTextField *f, QWidget *in) {
        const QRect box(f->mapTo(in, f->boxRect().topLeft()), f->boxRect().size());
        return std::pair{box.left(), in->width() - 1 - box.right()};
    };
    tap(page->row(QStringLiteral("手机号"))->box());
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_modify_phone")));
    auto *phone = qobject_cast<MobileModifyPhonePage *>(topWidget());
    ASSERT_NE(phone, nullptr);
    // Waits until the page has finished its transition, with 50 ms to spare.
    testkit::spin(IBuildPage::kTransitionMs + 50);
    EXPECT_EQ(inset(phone->phoneField(), phone), std::pair(20, 20));
    EXPECT_EQ(inset(phone->codeField(), phone), std::pair(20, 20));
    // A drag on the list hides the keyboard; a press alone does not.
    const auto dragHidesKeyboard = [&](QWidget *form) {
        auto *list = form->findChild<QScrollArea *>(QStringLiteral("mobileUcList"));
        // A failed ASSERT leaves this lambda and not the test, but it still marks the test as
        // failed.
        ASSERT_NE(list, nullptr);
        // Lines from earlier steps could already mention the keyboard, so the log starts empty for
        // this list.
        logs.clear();
        QWidget *body = list->widget();
        const QPoint from(body->width() / 2, body->height() - 20);
        QTest::mousePress(body, Qt::LeftButton, {}, from);
        EXPECT_FALSE(logs.join(QLatin1Char('\n')).contains(QStringLiteral("hideWindowsKeyboard"))) << "a press is no drag";
        // The move is built by hand so that it carries the left button as held down, 40 pixels
        // above the press; that makes it a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(0, 40)), body->mapToGlobal(QPointF(from - QPoint(0, 40))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(body, &move);
        QTest::mouseRelease(body, Qt::LeftButton, {}, from - QPoint(0, 40));
        EXPECT_TRUE(logs.join(QLatin1Char('\n')).contains(QStringLiteral("hideWindowsKeyboard")));
    };
    dragHidesKeyboard(phone);
    IRouter::pop();
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_user_info")));

    tap(page->row(QStringLiteral("密码"))->box());
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_modify_password")));
    auto *password = qobject_cast<MobileModifyPasswordPage *>(topWidget());
    ASSERT_NE(password, nullptr);
    testkit::spin(IBuildPage::kTransitionMs + 50);
    {
        SCOPED_TRACE("password");
        dragHidesKeyboard(password);
    }
    IRouter::pop();
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_user_info")));

    tap(page->row(QStringLiteral("微信"))->box());
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_bind_wx")));
    auto *bind = qobject_cast<MobileBindWxPage *>(topWidget());
    ASSERT_NE(bind, nullptr);
    testkit::spin(IBuildPage::kTransitionMs + 50);
    EXPECT_EQ(inset(bind->codeField(), bind), std::pair(20, 20));
}

// Binds from the phone layout twice, first without WeChat and then with it, and checks that the
// key is handed over just in the second case.
TEST_F(UserCentre, PhoneLayoutHandsTheBindingKeyToWeChatOnlyWhenItIsThere)
{
    // The test keeps its own share of the bridge, to switch it later and to read what was opened.
    auto bridge = std::make_shared<UcWxBridge>();
    WxApi::setBridge(bridge);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_user_info")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_user_info")));
    auto *page = qobject_cast<MobileUserInfoPage *>(topWidget());
    ASSERT_NE(page, nullptr);
    UserInfoLogic *logic = userLogic();
    EXPECT_EQ(page->rowText(QStringLiteral("微信")), QStringLiteral("未绑定"));
    tap(page->row(QStringLiteral("微信"))->box());
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_bind_wx")));
    auto *bind = qobject_cast<MobileBindWxPage *>(topWidget());
    ASSERT_NE(bind, nullptr);
    // The phone shown follows the operator.
    auto *phone = bind->findChild<QLabel *>(QStringLiteral("phone"));
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->text(), QStringLiteral("手机号：+86 ") + kDemoPhone);
    // Another country code and number are set on the operator, and the label must show them
    // without the page being reopened.
    Operator moved = logic->curOperator();
    moved.ccode = QStringLiteral("852");
    moved.phone = QStringLiteral("61234567");
    logic->curOperator.set(moved);
    EXPECT_EQ(phone->text(), QStringLiteral("手机号：+852 61234567"));
    tap(bind->codeField()->findChild<QPushButton *>(QStringLiteral("sendCode")));
    passCodeRequest(logic);
    // The code is read under the demo phone, not under the number just put on the label.
    type(bind->codeField(), QString::fromStdString(demo.sentSmsCode(kDemoPhone.toStdString())));

    // No WeChat: the page stays and keeps the key.
    tap(bind->bindButton());
    // The key is requested before WeChat is looked for, so there is one even though nothing is
    // opened.
    ASSERT_TRUE(testkit::waitUntil([&] { return !logic->qrCodeKey.isEmpty(); }));
    settle();
    EXPECT_EQ(topRoute(), QStringLiteral("/mobile_bind_wx"));
    EXPECT_TRUE(bridge->opened.isEmpty());

    bridge->installed = true;
    MonoClock::holdForTest(); // the taps are as far apart as the case says, whatever the load
    tap(bind->bindButton());
    QTest::mouseClick(bind->bindButton(), Qt::LeftButton); // within the second: one key, one hand-off
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_user_info")));
    // Read after the second attempt, which brought a new key in place of the first.
    const QString key = logic->qrCodeKey;
    ASSERT_TRUE(testkit::waitUntil([&] { return !bridge->opened.isEmpty(); }));
    testkit::spin(100);
    // One key from the attempt without WeChat and one from the two clicks with it.
    EXPECT_EQ(cloud.requestCount("/v1/weixin/create/code/key"), 2u);
    EXPECT_EQ(bridge->opened.size(), 1);
    EXPECT_TRUE(bridge->opened.first().contains(QStringLiteral("code=") + key)) << bridge->opened.first().toStdString();
    EXPECT_TRUE(bridge->opened.first().startsWith(UserInfoLogic::bindMiniProgramId() + QLatin1Char('|')));
    // Back in the program: the confirmed binding shows at once.
    ASSERT_TRUE(demo.advanceWxScan(key.toStdString(), 5));
    // Stands for the person coming back from WeChat: the pending key is asked about, and its
    // confirmed state marks the row as bound.
    logic->onResumed();
    ASSERT_TRUE(testkit::waitUntil([&] { return page->rowText(QStringLiteral("微信")) == QStringLiteral("已绑定"); }));
    EXPECT_TRUE(logic->qrCodeKey.isEmpty());
}

} // namespace
