#include "ui/pages/user_center/user/login_register/common/page/login_register_page.h"

#include "api_center/net/http_context.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "ui/base/di.h"
#include "ui/view/base/first_frame.h"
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
#include "ui/component/i_widgets/i_widget_util.h"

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
        p.fillRect(rect(), QColor(0xE8, 0xF2, 0xFF));
        // A till on a counter, drawn to scale with the pane.
        const qreal u = qMin(width(), height()) / 520.0;
        const QPointF c(width() / 2.0, height() * 0.42);
        const QColor main = IColors::c_main_default();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(c, 170 * u, 170 * u);
        p.setBrush(main);
        p.drawRoundedRect(QRectF(c.x() - 110 * u, c.y() + 40 * u, 220 * u, 70 * u), 14 * u, 14 * u);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(c.x() - 80 * u, c.y() - 90 * u, 160 * u, 110 * u), 12 * u, 12 * u);
        p.setBrush(main.lighter(150));
        p.drawRoundedRect(QRectF(c.x() - 66 * u, c.y() - 76 * u, 132 * u, 70 * u), 8 * u, 8 * u);
        p.setBrush(QColor(0x1E, 0x6F, 0xD9));
        p.drawRect(QRectF(c.x() - 10 * u, c.y() + 20 * u, 20 * u, 20 * u));
        p.setBrush(Qt::white);
        for (int i = 0; i < 3; ++i)
            p.drawRoundedRect(QRectF(c.x() - 80 * u + i * 60 * u, c.y() + 60 * u, 40 * u, 14 * u), 4 * u, 4 * u);
        p.setPen(QColor(0x1F, 0x2D, 0x3D));
        QFont f = font();
        f.setPixelSize(qMax(20, int(32 * u)));
        f.setWeight(QFont::Medium);
        p.setFont(f);
        p.drawText(QRectF(0, c.y() + 185 * u, width(), 50 * u), Qt::AlignCenter, QStringLiteral("VelmoraAI零售"));
        f.setPixelSize(qMax(13, int(17 * u)));
        f.setWeight(QFont::Normal);
        p.setFont(f);
        p.setPen(QColor(0x5A, 0x6B, 0x7D));
        p.drawText(QRectF(0, c.y() + 240 * u, width(), 30 * u), Qt::AlignCenter, QStringLiteral("收银 · 商品 · 会员 · 报表"));
    }
};

} // namespace

LoginRegisterPage::LoginRegisterPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginRegisterPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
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
        auto *logic = DI::put<LoginRegisterLogic>();
        auto *page = new LoginRegisterPage();
        FirstFrame::after(page, logic, [logic] { logic->firstFramePainted(); });
        return page;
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
    IBuildPage::registerPage(QStringLiteral("/mobile_register"), [](const SendArguments &) { return new MobileRegisterPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_choose_industry"),
                             [](const SendArguments &a) { return new MobileChooseIndustryPage(a); });
    IBuildPage::registerPage(QStringLiteral("/hd_change_shifts_record"),
                             [](const SendArguments &) { return new HDChangeShiftsRecordPage(); });
}
