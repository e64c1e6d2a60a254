#include "ui/pages/user_center/user/login_register/common/page/login_register_page.h"

#include "api_center/net/http_context.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/navigator.h"
#include "router/nest_navigator.h"
#include "ui/base/di.h"
#include "ui/pages/setting/corp/choose_corp_page.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/login_register/common/login_register_logic.h"
#include "ui/pages/user_center/user/login_register/common/page/forget_pwd_page.h"
#include "ui/pages/user_center/user/login_register/hd/hd_login_view.h"
#include "ui/pages/user_center/user/login_register/hd/hd_register_view.h"
#include "ui/pages/user_center/user/login_register/hd/hd_wei_xin_login_register_view.h"

#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>

namespace {

// The intro picture: drawn here, so no shipped image is needed.
class LoginIntro : public QWidget {
public:
    LoginIntro() { setObjectName(QStringLiteral("img_login_intro")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(0x31, 0xBF, 0xCF));
        g.setColorAt(1, QColor(0x1E, 0x6F, 0xD9));
        p.fillRect(rect(), g);
        p.setPen(Qt::white);
        QFont f = font();
        f.setPixelSize(34);
        f.setWeight(QFont::Medium);
        p.setFont(f);
        p.drawText(QRect(0, height() / 2 - 80, width(), 50), Qt::AlignCenter, QStringLiteral("VelmoraAI零售"));
        f.setPixelSize(18);
        f.setWeight(QFont::Normal);
        p.setFont(f);
        p.drawText(QRect(0, height() / 2 - 10, width(), 30), Qt::AlignCenter, QStringLiteral("收银 · 商品 · 会员 · 报表"));
    }
};

} // namespace

LoginRegisterPage::LoginRegisterPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginRegisterPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#LoginRegisterPage { background: white; }"));
    _intro = new LoginIntro;
    _intro->setParent(this);
    _nav = new Navigator(NestNavigator::setNestNavigator(NestNavID::loginRegister), &IBuildPage::getOnGenerateRoute, this);
    _nav->setObjectName(QStringLiteral("loginNavigator"));
    QString error;
    if (!_nav->start(QStringLiteral("/hd_login"), &error))
        MineLogUtil::log(QStringLiteral("LoginRegisterPage: ") + error);
}

void LoginRegisterPage::resizeEvent(QResizeEvent *e)
{
    const int left = int(e->size().width() * 0.382);
    _intro->setGeometry(0, 0, left, e->size().height());
    _nav->setGeometry(left, 0, e->size().width() - left, e->size().height());
}

void registerLoginRegisterPages()
{
    HttpContext::current().loginReminder = [] { return static_cast<ILoginReminder *>(&LoginCenter::instance().loginReminder); };
    IBuildPage::registerPage(QStringLiteral("/login_register"), [](const SendArguments &) {
        DI::put<LoginRegisterLogic>();
        return new LoginRegisterPage();
    });
    IBuildPage::registerPage(QStringLiteral("/hd_login"), [](const SendArguments &) { return new HDLoginView(); });
    IBuildPage::registerPage(QStringLiteral("/hd_register"), [](const SendArguments &) { return new HDRegisterView(); });
    IBuildPage::registerPage(QStringLiteral("/hd_wx_login_register"),
                             [](const SendArguments &a) { return new HDWeiXinLoginRegisterView(a); });
    IBuildPage::registerPage(QStringLiteral("/hd_forget_pwd"), [](const SendArguments &) { return new ForgetPwdPage(); });
    IBuildPage::registerPage(QStringLiteral("/hd_kf_login"), [](const SendArguments &) { return new KFEnterUserAcctPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_kf_login"), [](const SendArguments &) { return new KFEnterUserAcctPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_forget_pwd"), [](const SendArguments &) { return new ForgetPwdPage(); });
    IBuildPage::registerPage(QStringLiteral("/choose_ccode"), [](const SendArguments &a) { return new ChooseCCodePage(a); });
    IBuildPage::registerPage(QStringLiteral("/choose_corp"), [](const SendArguments &a) { return new ChooseCorpPage(a); });
}
