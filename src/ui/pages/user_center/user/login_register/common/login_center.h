#pragma once
// The road of every sign-in: fetch the user's merchants, pick or create one, log into it (asking
// before pushing another device off), load what the frame needs, then replace the stack with
// "/common_tab". The login pages keep what is typed in the records held here.
#include "api_center/api/api_call.h"
#include "api_center/model/corporation/corporation.h"
#include "api_center/model/user/login_helper.h"
#include "api_center/model/user/user.h"
#include "api_center/net/back_code.h"
#include "ui/pages/other/app_popup/app_popup_ports.h"
#include "ui/pages/user_center/user/login_register/common/auth3rd_helper.h"
#include "ui/pages/user_center/user/login_register/common/login_reminder.h"

#include <QObject>
#include <functional>
#include <optional>

class LoginCenter : public QObject {
    Q_OBJECT
public:
    using SentCallBack = std::function<void(BackCode code, const QString &msg, const Json &result)>;
    using ErrorCallBack = std::function<void(BackCode code, const QString &msg)>;

    static LoginCenter &instance();

    bool justLoggedInUser = false;
    bool justLoggedInCorp = false;
    LoginHelper loginHelper;
    Auth3rdHelper auth3rdHelper;
    LoginReminder loginReminder;
    UserLoginSend vCodeLoginSend;
    QString loginVCode;
    UserLoginSend registerSend;
    QString registerVCode;
    UserLoginSend forgetPwdSend;
    QString forgetPwdVCode;
    UserLoginSend keFuSend;
    bool needFirstChooseIndustry = false;
    bool isAgreePrivacyPolicy = false;
    int _loadApiIdxWhenLogin = 0;
    // The pop-ups' openers (the demo login's industry chooser), handed by installLoginPopupViews;
    // none again after each test case.
    AppPopupPorts popupViews;

    void reset();
    std::pair<UserEnterWay, QString> lastLoginInfo() const;

    // Each way of the road takes the context of the page or controller that started it: every
    // request and dialog of the road stops when that owner goes.
    void userNamePasswordLogin(const ApiContext &context, const UserLoginSend &send, std::optional<NCLogin> nc = std::nullopt);
    void phoneOrEmailVCodeLogin(const ApiContext &context, const UserLoginSend &send, const QString &code);
    void weiXinAuthLoginRegister(const ApiContext &context, const QString &key, const WeiXinLogin &weiXinLogin,
                                 ErrorCallBack errorCallBack = {});
    void demoNeedFirstChooseIndustry(const ApiContext &context);
    void demoLogin(const ApiContext &context, const Industry &industry);
    void keFuFetchCorporationList(const ApiContext &context, const UserLoginSend &send);
    void willCreateCorporation(const ApiContext &context, std::optional<Industry> industry = std::nullopt);
    void normalNeedFirstChooseIndustry(const ApiContext &context);
    void loginVerifyCorporation(const ApiContext &context, int64_t corpId, int64_t uid, bool onlyClearCorpInfo = false);
    void loadLoginInfo(const ApiContext &context);
    // Sends the SMS code of send behind the slider captcha; callback when the code was sent.
    void needSafeAuthAndSendVCode(const ApiContext &context, SentCallBack callback, const UserLoginSend &send,
                                  bool halfScreenMode = true);
    void setAgreePrivacyPolicyAfterInit();

    void _loginSuccessAfterFetchCorporationList(const ApiContext &context);
    void _toDoCorporationLogic(const ApiContext &context, const Json &result);
    void _toCreateCorporation(const ApiContext &context, const Industry &industry);
    void _nextToDrawerPage();

private:
    LoginCenter();
    // Back to the state of a new process (between test cases).
    void _startOver();
    void _toLoginCorporation(const ApiContext &context, int64_t corpId, int64_t uid, bool secondPass, bool onlyClearCorpInfo);
    void _kickOutCheck(const ApiContext &context, int64_t corpId, int64_t uid, bool onlyClearCorpInfo);
    void _declineOtherDevice(bool onlyClearCorpInfo);
    ErrorCallBack _switchFailed(bool onlyClearCorpInfo);
    void _loadDone(bool ok, const QString &msg, bool withMessage);

    int _loadRound = 0;
};
