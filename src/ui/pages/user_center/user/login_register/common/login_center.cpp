/*
 * Drives a sign-in as a chain of callbacks on one process-wide object. A login by password, code,
 * WeChat or demo account leads to the merchant list; the list leads to a merchant login, a new
 * merchant or the chooser page. The merchant login is followed by a check for other devices and a
 * second merchant login, then by four loads that must all report success before the frame opens.
 * The typed records, the flags and the load counter are shared by all these roads, and a round
 * number keeps late answers of an earlier login out of the count.
 */
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/app_popup/app_popup_ports.h"

#include "api_center/api/login_api.h"
#include "api_center/api/user_corp_api.h"
#include "api_center/api/v_code_api.h"
#include "common/config_center/i_environment.h"
#include "common/helper_center/global.h"
#include "common/helper_center/process_state.h"
#include "common/helper_center/saffel_initial.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/component/dialog/i_common_alert.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/user_center/user/login_register/common/login_loads.h"
#include "ui/pages/user_center/user/login_register/common/safe_auth_helper.h"

namespace {

// The overlays of the road take every tap while they show.
void blockingLoading(const QString &text)
{
    IToastLoadingArgs a;
    a.enable = false;
    a.message = text;
    IToast::showLoading(a);
}

LoginCenter::ErrorCallBack toastError()
{
    return [](BackCode, const QString &msg) { IToast::showToast(msg); };
}

} // namespace

// Created on first use and not deleted afterwards. The reset hook is registered inside the same
// initialiser, so it is registered exactly once.
LoginCenter &LoginCenter::instance()
{
    static LoginCenter *center = [] {
        auto *c = new LoginCenter();
        ProcessState::addReset("LoginCenter", [c] { c->_startOver(); });
        return c;
    }();
    return *center;
}

// Rebuilds the four records whole, which drops what was typed into them, whereas reset() keeps the
// records and empties only the password of vCodeLoginSend. The object itself stays, so references
// from instance() remain valid.
void LoginCenter::_startOver()
{
    const QString ccode = UserStorage::getCCode();
    vCodeLoginSend = UserLoginSend::make(UserEnterWay::loginRegisterOfPhoneVCode, ccode);
    registerSend = UserLoginSend::make(UserEnterWay::registerOfPhone, ccode);
    forgetPwdSend = UserLoginSend::make(UserEnterWay::exForgetPassword, ccode);
    keFuSend = UserLoginSend::make(UserEnterWay::none, ccode);
    isAgreePrivacyPolicy = false;
    popupViews = AppPopupPorts();
    reset();
}

LoginCenter::LoginCenter()
{
    MineLogUtil::log("LoginCenter _internal");
    loginReminder.resetLogin = [this] { reset(); };
    vCodeLoginSend = UserLoginSend::make(UserEnterWay::loginRegisterOfPhoneVCode, UserStorage::getCCode());
    registerSend = UserLoginSend::make(UserEnterWay::registerOfPhone, UserStorage::getCCode());
    forgetPwdSend = UserLoginSend::make(UserEnterWay::exForgetPassword, UserStorage::getCCode());
    keFuSend = UserLoginSend::make(UserEnterWay::none, UserStorage::getCCode());
    reset();
}

// Also ends the current load round: with _loadRound raised, answers still on their way fail the
// comparison in loadLoginInfo and cannot move the counter of the next login. Typed phones and the
// whole of keFuSend are left as they are.
void LoginCenter::reset()
{
    _loadApiIdxWhenLogin = 0;
    ++_loadRound;
    needFirstChooseIndustry = false;
    justLoggedInUser = false;
    justLoggedInCorp = false;
    loginReminder._reminding = false;
    const QString ccode = UserStorage::getCCode();
    vCodeLoginSend.userAcct.ccode = ccode;
    registerSend.userAcct.ccode = ccode;
    forgetPwdSend.userAcct.ccode = ccode;
    vCodeLoginSend.userAcct.password.clear();
    loginVCode.clear();
    registerVCode.clear();
    forgetPwdVCode.clear();
}

// Any stored way other than "loginRegisterOfPhoneVCode" gives the password login. contains() is
// asked first, so a key that is not there is not read.
std::pair<UserEnterWay, QString> LoginCenter::lastLoginInfo() const
{
    const Json info = UserStorage::getLastLoginInfo();
    const QString way = Check::checkStringValue(info.contains("way") ? info["way"] : Json());
    const QString acct = Check::checkStringValue(info.contains("acct") ? info["acct"] : Json());
    return {way == QLatin1String("loginRegisterOfPhoneVCode") ? UserEnterWay::loginRegisterOfPhoneVCode
                                                               : UserEnterWay::loginOfPhonePassword,
            acct};
}

// ---- user logins ---------------------------------------------------------------------------

void LoginCenter::userNamePasswordLogin(const ApiContext &context, const UserLoginSend &send, std::optional<NCLogin> nc)
{
    blockingLoading(iTr(QStringLiteral("正在登录")));
    // The first attempt carries an empty captcha result; a filled one comes from the retry below.
    NCLogin pass = nc.value_or(NCLogin{});
    LoginApi::usernamePasswordLogin(
        context,
        [this, context, send](BackCode code, const QString &msg) {
            // a0130 is the one refusal answered with the captcha, whose result calls this method
            // again; other codes end here with their message. send is captured by value, so the
            // retry repeats the account of the first attempt even if the shared record has been
            // edited since.
            if (code != BackCode::a0130) {
                IToast::showToast(msg);
                return;
            }
            // The overlay must go before the captcha shows, because it takes every tap.
            LoadingManager::dismiss();
            SafeAuthHelper::show(CallContext::guard(context.call(), [this, context, send](const NCLogin &captcha) {
                                     userNamePasswordLogin(context, send, captcha);
                                 }),
                                 send);
        },
        pass,
        [this, context](BackCode, const QString &, const Json &) {
            justLoggedInUser = true;
            _loginSuccessAfterFetchCorporationList(context);
        },
        send.userAcct);
}

void LoginCenter::phoneOrEmailVCodeLogin(const ApiContext &context, const UserLoginSend &send, const QString &code)
{
    blockingLoading(iTr(QStringLiteral("正在登录")));
    LoginApi::vCodeLogin(context, send.userAcct, code, toastError(), [this, context](BackCode, const QString &, const Json &) {
        justLoggedInUser = true;
        _loginSuccessAfterFetchCorporationList(context);
    });
}

void LoginCenter::weiXinAuthLoginRegister(const ApiContext &context, const QString &key, const WeiXinLogin &wx,
                                          ErrorCallBack errorCallBack)
{
    // Callers may leave errorCallBack empty, and calling an empty std::function throws, hence the
    // test.
    const auto onError = [errorCallBack](BackCode code, const QString &msg) {
        IToast::showToast(msg);
        if (errorCallBack)
            errorCallBack(code, msg);
    };
    const auto onSuccess = [this, context](BackCode, const QString &, const Json &) {
        justLoggedInUser = true;
        _loginSuccessAfterFetchCorporationList(context);
    };
    // Type 1 logs in and is the one that sends the email, type 2 registers. With another type no
    // request is sent and neither callback runs.
    if (wx.type == 1) {
        blockingLoading(iTr(QStringLiteral("正在登录")));
        LoginApi::weiXinLogin(context, wx.email, key, wx.phone, wx.union_id, onError, onSuccess);
    } else if (wx.type == 2) {
        LoginApi::weiXinRegister(context, key, wx.phone, wx.union_id, onError, onSuccess);
    }
}

void LoginCenter::demoNeedFirstChooseIndustry(const ApiContext &context)
{
    LoginLoads::loadIndustryInfo(
        context,
        [this, context](bool ok, const QList<Industry> &list) {
            // list.first() below needs a non-empty list, so this check has to stay in front of it.
            // The user learns of a failed fetch from the loader, which toasts it because
            // showLoading is true.
            if (!ok || list.isEmpty())
                return;
            popupViews.showChooseIndustry(CallContext::guard(context.call(),
                                                                [this, context](const Industry &industry, const Corporation &) {
                                                                    demoLogin(context, industry);
                                                                }),
                                             list.first(), FromWhere::demoLogin);
        },
        true);
}

void LoginCenter::demoLogin(const ApiContext &context, const Industry &industry)
{
    IToastLoadingArgs a;
    a.message = iTr(QStringLiteral("演示账号登录中"));
    IToast::showLoading(a);
    LoginApi::demoLogin(context, toastError(), industry.name, [this, context](BackCode, const QString &, const Json &) {
        justLoggedInUser = true;
        _loginSuccessAfterFetchCorporationList(context);
    });
}

// Joins the road at the merchant list: no user login is sent for the customer, and
// justLoggedInUser is not touched. From there on the customer's merchants follow the same rules as
// those of an ordinary login.
void LoginCenter::keFuFetchCorporationList(const ApiContext &context, const UserLoginSend &send)
{
    UserCorpApi::fetchKeFuCorporationList(context, send.userAcct, toastError(),
                                          [this, context](BackCode, const QString &, const Json &r) {
                                              _toDoCorporationLogic(context, r);
                                          });
}

// ---- merchant road -------------------------------------------------------------------------

void LoginCenter::_loginSuccessAfterFetchCorporationList(const ApiContext &context)
{
    // For customer service the road pauses after the user login and opens a page instead of
    // fetching merchants. keFuFetchCorporationList takes it up again with the customer's account.
    if (IEnvironment::isKeFuLogin()) {
        LoadingManager::dismiss();
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_kf_login")), NestNavID::loginRegister);
        return;
    }
    UserCorpApi::fetchCorporationList(context, toastError(), [this, context](BackCode, const QString &, const Json &r) {
        _toDoCorporationLogic(context, r);
    });
}

// Decides by the number of merchants kept. None creates a merchant, or only toasts for customer
// service; one is entered at once; several open the chooser page. Take two visible rows, an owner
// with user_status 0 and a non-owner with user_status 0: only the owner's row is kept, and as its
// status is not 1 it ends in the notice, not in a login.
void LoginCenter::_toDoCorporationLogic(const ApiContext &context, const Json &result)
{
    QList<ChoiceCorporation> kept;
    const Json list = Check::checkListValue(result.is_object() && result.contains("list") ? result["list"] : Json());
    for (const Json &row : list) {
        if (!row.is_object())
            continue;
        const ChoiceCorporation c = ChoiceCorporation::fromJson(row);
        // An owner's merchant is kept whatever its user_status, so that a disabled owner gets the
        // notice below and not a newly created merchant. Others need status 1, and hidden rows are
        // dropped in both cases.
        if (!c.is_hidden && (c.is_owner != 0 || c.user_status == 1))
            kept << c;
    }
    needFirstChooseIndustry = false;
    if (kept.isEmpty()) {
        if (IEnvironment::isKeFuLogin())
            IToast::showToast(iTr(QStringLiteral("当前账号无商户")));
        else
            normalNeedFirstChooseIndustry(context);
        return;
    }
    if (kept.size() == 1) {
        const ChoiceCorporation &only = kept.first();
        if (only.user_status == 1) {
            loginVerifyCorporation(context, only.corp_id, only.uid);
        } else {
            LoadingManager::dismiss();
            ICommonAlert::showNotice(QStringLiteral("您的账号已停用，请联系管理员启用或删除"));
        }
        return;
    }
    // The kept rows are not passed on; the page is opened with its route alone.
    LoadingManager::dismiss();
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/choose_corp")));
}

// Marks this login as one without a merchant, then creates one. The order matters for
// _toDoCorporationLogic, which clears the flag just before it calls this. Registration calls this
// method directly.
void LoginCenter::normalNeedFirstChooseIndustry(const ApiContext &context)
{
    needFirstChooseIndustry = true;
    willCreateCorporation(context);
}

// A given industry is used at once; otherwise the first of the loaded list is taken. If the load
// fails or the list is empty, a default Industry goes on, so the creation still takes place.
void LoginCenter::willCreateCorporation(const ApiContext &context, std::optional<Industry> industry)
{
    if (industry) {
        _toCreateCorporation(context, *industry);
        return;
    }
    LoginLoads::loadIndustryInfo(context, [this, context](bool ok, const QList<Industry> &list) {
        _toCreateCorporation(context, ok && !list.isEmpty() ? list.first() : Industry{});
    });
}

void LoginCenter::_toCreateCorporation(const ApiContext &context, const Industry &industry)
{
    Corporation c;
    c.name = QStringLiteral("我的店铺");
    c.mode = QStringLiteral("零售");
    c.industry = industry.name;
    c.industry_id = industry.id;
    // Taken from the stored user and not from a typed record, so it does not matter which login
    // road led here. The user has to be in storage by this point.
    c.phone = UserStorage::getUser<BaseUser>().phone;
    c.type = 2;
    UserCorpApi::createCorporation(context, c, toastError(), [this, context](BackCode, const QString &, const Json &r) {
        // The answer names the new merchant and the user's uid in it, and both are needed to log
        // into it as if it had been picked from the list.
        loginVerifyCorporation(context, Check::checkIntValue(r.contains("id") ? r["id"] : Json()),
                               Check::checkIntValue(r.contains("uid") ? r["uid"] : Json()));
    });
}

// The start of each merchant login, for a single, chosen or new merchant. The uid goes to storage
// before the request is sent, and the false marks the first of the two passes.
void LoginCenter::loginVerifyCorporation(const ApiContext &context, int64_t corpId, int64_t uid, bool onlyClearCorpInfo)
{
    UserStorage::updateUserInfoOfUidWhenKeFuLogin(uid);
    _toLoginCorporation(context, corpId, uid, false, onlyClearCorpInfo);
}

// Runs twice in a complete sign-in. The first pass leads to _kickOutCheck, the second to
// loadLoginInfo. Calls made from _kickOutCheck must pass secondPass as true, or login and check
// would start each other without end. onlyClearCorpInfo is carried through both for the case that
// the user declines to push the other device off.
void LoginCenter::_toLoginCorporation(const ApiContext &context, int64_t corpId, int64_t uid, bool secondPass,
                                      bool onlyClearCorpInfo)
{
    blockingLoading(iTr(QStringLiteral("正在登录商户")));
    UserCorpApi::loginCorporation(
        context, corpId, uid,
        _switchFailed(onlyClearCorpInfo),
        [this, context, corpId, uid, secondPass, onlyClearCorpInfo](BackCode, const QString &, const Json &) {
            justLoggedInCorp = true;
            if (secondPass)
                loadLoginInfo(context);
            else
                _kickOutCheck(context, corpId, uid, onlyClearCorpInfo);
        });
}

// Asks first, with false, whether the account is in use elsewhere. If not, the second pass starts
// at once. If so, the user decides, and consent sends the same request with true; the second pass
// waits for that answer, so the other device is dealt with before this one logs in again.
void LoginCenter::_kickOutCheck(const ApiContext &context, int64_t corpId, int64_t uid, bool onlyClearCorpInfo)
{
    UserCorpApi::verifyLoginStatus(
        context, corpId, false, _switchFailed(onlyClearCorpInfo),
        [this, context, corpId, uid, onlyClearCorpInfo](BackCode, const QString &, const Json &r) {
            if (!Check::checkBoolValue(r.contains("has_login_account") ? r["has_login_account"] : Json())) {
                _toLoginCorporation(context, corpId, uid, true, onlyClearCorpInfo);
                return;
            }
            // The blocking overlay would keep the user from the two buttons of the question.
            LoadingManager::dismiss();
            ICommonAlertViewArgs a;
            a.title = iTr(QStringLiteral("登录提醒"));
            a.message = iTr(QStringLiteral("当前账号正在其他设备上使用，登录将会让对方强制下线，是否继续登录？"));
            a.rightButtonText = iTr(QStringLiteral("登录"));
            a.rightOnTap = CallContext::guard(context.call(), [this, context, corpId, uid, onlyClearCorpInfo] {
                UserCorpApi::verifyLoginStatus(context, corpId, true, _switchFailed(onlyClearCorpInfo),
                                               [this, context, corpId, uid, onlyClearCorpInfo](BackCode, const QString &,
                                                                                              const Json &) {
                                                   _toLoginCorporation(context, corpId, uid, true, onlyClearCorpInfo);
                                               });
            });
            // Not bound to the context as the right button is: it uses only this object, which
            // lives as long as the process, so a decline clears the stored data even when the page
            // is gone.
            a.leftOnTap = [this, onlyClearCorpInfo] { _declineOtherDevice(onlyClearCorpInfo); };
            ICommonAlert::show(a);
        });
}

// A failure is only toasted. Unlike a declined question, it leaves the stored login data
// untouched.
LoginCenter::ErrorCallBack LoginCenter::_switchFailed(bool)
{
    return [](BackCode, const QString &msg) { IToast::showToast(msg); };
}

void LoginCenter::_declineOtherDevice(bool onlyClearCorpInfo)
{
    // A half-finished login is not kept: the merchant from the merchant list, else the whole login.
    if (onlyClearCorpInfo)
        UserStorage::clearBaseCorpInfo();
    else
        UserStorage::clearLoginInfo();
}

void LoginCenter::loadLoginInfo(const ApiContext &context)
{
    // Counter and round are set before the first load starts, because a load can answer before it
    // returns: loadAllSettings does so when there is no CommonTabHelper.
    _loadApiIdxWhenLogin = 0;
    // Answers of an earlier round (a login before the last reset) count no more.
    const int round = ++_loadRound;
    const ApiContext loads(context.call());
    // Makes the callback of one load, with the round fixed at its start. If a login runs as round
    // 3, reset() makes it 4 and the next login 5, so a late answer of round 3 is dropped whether
    // it succeeded or failed. withMessage decides whether a failure shows the message it came
    // with.
    const auto counted = [this, round](bool withMessage) {
        return [this, round, withMessage](bool ok, const QString &msg) {
            if (round == _loadRound)
                _loadDone(ok, msg, withMessage);
        };
    };
    // The number of loads here and the 4 in _nextToDrawerPage must change together. With fewer
    // loads the frame would not open; with more it would open before the last one is in.
    LoginLoads::loadOneUserPermission(loads, counted(true));
    LoginLoads::loadAllSettings(loads, counted(true));
    LoginLoads::loadAiPackOrigin(loads, counted(true));
    LoginLoads::loadBeginnerTask(loads, counted(false));
}

// Only successes are counted. One failure leaves the counter short of 4, so the frame stays closed
// for this round and a new login has to start the loads again. loadAllSettings reports success
// even after a failure, so missing settings do not hold the login up.
void LoginCenter::_loadDone(bool ok, const QString &msg, bool withMessage)
{
    if (!ok) {
        const QString failed = iTr(QStringLiteral("登录失败"));
        IToast::showToast(withMessage ? failed + QStringLiteral("：") + msg : failed);
        return;
    }
    ++_loadApiIdxWhenLogin;
    _nextToDrawerPage();
}

// Reached after each successful load. The loads may finish in any order: the first three calls
// return at the test, and the fourth opens the frame.
void LoginCenter::_nextToDrawerPage()
{
    MineLogUtil::log(QStringLiteral("_loadApiIdxWhenLogin: ") + QString::number(_loadApiIdxWhenLogin));
    if (_loadApiIdxWhenLogin < 4) {
        MineLogUtil::log("登录前必须要调的接口未全部完成");
        return;
    }
    _loadApiIdxWhenLogin = 0;
    // The terms were accepted at this login: the pop-up chain records that instead of asking.
    IAgreementHelper().needCheck = false;
    // The key list is cut down to the one route that remains once the stack is replaced below.
    Global::instance().routeKeys.clear();
    Global::instance().routeKeys << QStringLiteral("/common_tab");
    LoadingManager::dismiss();
    IRouter::pushNamedAndRemoveUntil(SendArguments(QStringLiteral("/common_tab")));
    const QString nickname = UserStorage::getUser<BaseUser>().nickname;
    IToast::showToast(nickname.isEmpty() ? QStringLiteral("Hi，欢迎回来！")
                                         : QStringLiteral("Hi，") + nickname + QStringLiteral("，欢迎回来！"));
}

// ---- codes ---------------------------------------------------------------------------------

void LoginCenter::needSafeAuthAndSendVCode(const ApiContext &context, SentCallBack callback, const UserLoginSend &send, bool)
{
    // An overlay left over from the caller's own request would lie over the captcha.
    LoadingManager::dismiss();
    const CheckResult phone = LoginHelper::isValidPhone(send.userAcct.phone, send.userAcct.ccode);
    if (!phone.first) {
        IToast::showToast(phone.second);
        return;
    }
    // The code is requested only from the captcha's answer. send is copied into the callback, so
    // the code goes to the number checked above even if the field is edited while the slider
    // shows.
    SafeAuthHelper::show(CallContext::guard(context.call(),
                                            [context, callback, send](const NCLogin &pass) {
                                                blockingLoading(iTr(QStringLiteral("处理中")));
                                                NCLogin nc = pass;
                                                VCodeApi::sendVerificationCode(
                                                    context, toastError(), nc,
                                                    [callback](BackCode code, const QString &msg, const Json &result) {
                                                        // Reached only when the code was sent, which is why
                                                        // LoginRegisterLogic can start its countdown here. A
                                                        // failed request goes to toastError instead.
                                                        if (callback)
                                                            callback(code, msg, result);
                                                        IToast::showToast(iTr(QStringLiteral("验证码已发送请注意查收")));
                                                    },
                                                    send.userAcct, send.way);
                                            }),
                         send);
}

// Starts the work that waits for consent, once for as long as the flag stays set. The flag is set
// before the work begins, so a call made from within that work returns at once. _startOver clears
// it again.
void LoginCenter::setAgreePrivacyPolicyAfterInit()
{
    if (isAgreePrivacyPolicy) {
        MineLogUtil::log("setAgreePrivacyPolicyAfterInit: 已同意，无需再初始化");
        return;
    }
    isAgreePrivacyPolicy = true;
    Global::instance().laterInitWhenAgreePrivacyPolicyAfter();
    SaffelInitial::init(true);
}
