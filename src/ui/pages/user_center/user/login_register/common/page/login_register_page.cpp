/*
 * Lays out the sign-in screen and fills the route table it runs on. LoginRegisterPage starts a
 * nested navigator on /hd_login, so moving between the sign-in forms changes the right pane while
 * the bar and the picture stay. That navigator finds its pages through IBuildPage, so
 * registerLoginRegisterPages() has to run before a LoginRegisterPage is built. The page uses no
 * layout: resizeEvent() places its three children by hand.
 */
#include "ui/pages/user_center/user/login_register/common/page/login_register_page.h"

#include "api_center/net/http_context.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "ui/base/di.h"
#include "ui/pages/user_center/user/corp/choose_corp_page.h"
#include "ui/pages/user_center/user/corp/mobile_choose_industry_page.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"
#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_record_page.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/login_register/common/login_register_logic.h"
#include "ui/pages/user_center/user/login_register/common/page/forget_pwd_page.h"
#include "ui/pages/user_center/user/login_register/hd/hd_login_view.h"
#include "ui/pages/user_center/user/login_register/hd/hd_register_view.h"
#include "ui/pages/user_center/user/login_register/hd/hd_wei_xin_login_register_view.h"
#include "ui/pages/user_center/user/login_register/mobile/mobile_register_page.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QResizeEvent>

LoginRegisterPage::LoginRegisterPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginRegisterPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    // The window has no system title bar: before sign-in this strip moves it and holds its buttons.
    _bar = IAppBar::navigationBar({}, {.appBarStyle = AppBarStyle::onlyWinSysToolBar}, this);
    _intro = IImage::asset(QStringLiteral("img_login_intro"), {.fit = BoxFit::cover, .isSetAlignment = false}, this);
    _intro->setObjectName(QStringLiteral("img_login_intro"));
    // The pane gives the size: the picture covers it, not its own pixel size.
    _intro->setMinimumSize(0, 0);
    // setGeometry() is clamped to a widget's minimum and maximum size, so limits left on the
    // picture would upset the split made in resizeEvent().
    _intro->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    _nav = new Navigator(NestNavigator::setNestNavigator(NestNavID::loginRegister), &IBuildPage::getOnGenerateRoute, this);
    _nav->setObjectName(QStringLiteral("loginNavigator"));
    QString error;
    // A start that fails is only logged; the page still comes up, with its bar and picture.
    if (!_nav->start(QStringLiteral("/hd_login"), &error))
        MineLogUtil::log(QStringLiteral("LoginRegisterPage: ") + error);
}

void LoginRegisterPage::resizeEvent(QResizeEvent *e)
{
    // Uses all three children unchecked, which holds because the constructor creates them before
    // the page can be resized.
    const int w = e->size().width();
    const int top = _bar->height();
    _bar->setGeometry(0, 0, w, top);
    // The fraction is cut off and the navigator takes the rest, so no gap opens between the panes:
    // a width of 1366 gives 521 for the picture and 1366 - 521 = 845 for the navigator.
    const int left = int(w * 0.382);
    _intro->setGeometry(0, top, left, e->size().height() - top);
    _nav->setGeometry(left, top, w - left, e->size().height() - top);
}

void registerLoginRegisterPages()
{
    // A function and not a pointer is stored, so LoginCenter is first asked for when a reminder is
    // needed. The reminder stays a member of LoginCenter; the receiver must not delete it.
    HttpContext::current().loginReminder = [] { return static_cast<ILoginReminder *>(&LoginCenter::instance().loginReminder); };
    IBuildPage::registerPage(QStringLiteral("/login_register"), [](const SendArguments &) {
        // The logic is registered before the page is built, because the page's constructor already
        // opens /hd_login and the views of the login area share this one instance.
        DI::put<LoginRegisterLogic>();
        return new LoginRegisterPage();
    });
    IBuildPage::registerPage(QStringLiteral("/hd_login"), [](const SendArguments &) { return new HDLoginView(); });
    IBuildPage::registerPage(QStringLiteral("/hd_register"), [](const SendArguments &) { return new HDRegisterView(); });
    IBuildPage::registerPage(QStringLiteral("/hd_wx_login_register"),
                             [](const SendArguments &a) { return new HDWeiXinLoginRegisterView(a); });
    IBuildPage::registerPage(QStringLiteral("/hd_forget_pwd"), [](const SendArguments &) { return new ForgetPwdPage(); });
    IBuildPage::registerPage(QStringLiteral("/hd_kf_login"), [](const SendArguments &) { return new KFEnterUserAcctPage(); });
    // The mobile names of the customer-service and password forms build the same classes as the hd
    // names, so a change to either form shows under both routes.
    IBuildPage::registerPage(QStringLiteral("/mobile_kf_login"), [](const SendArguments &) { return new KFEnterUserAcctPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_forget_pwd"), [](const SendArguments &) { return new ForgetPwdPage(); });
    IBuildPage::registerPage(QStringLiteral("/choose_ccode"), [](const SendArguments &a) { return new ChooseCCodePage(a); });
    IBuildPage::registerPage(QStringLiteral("/choose_corp"), [](const SendArguments &a) { return new ChooseCorpPage(a); });
    IBuildPage::registerPage(QStringLiteral("/mobile_register"), [](const SendArguments &) { return new MobileRegisterPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_choose_industry"),
                             [](const SendArguments &a) { return new MobileChooseIndustryPage(a); });
    IBuildPage::registerPage(QStringLiteral("/hd_change_shifts_record"),
                             [](const SendArguments &) { return new HDChangeShiftsRecordPage(); });
}
