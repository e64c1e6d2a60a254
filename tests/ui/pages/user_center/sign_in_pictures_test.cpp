// Pictures of the sign-in road at 1366 x 768 for a person to look at:
// <build>/pictures/sign_in_*.png
#include "sign_in_fixture.h"
#include "answers.h"
#include "../page_window.h"

#include "ui/pages/user_center/user/corp/choose_corp_logic.h"
#include "ui/pages/user_center/user/corp/choose_corp_page.h"
#include "ui/pages/user_center/user/corp/hd_choose_industry_view.h"
#include "ui/pages/user_center/user/login_register/common/wx_login_flow.h"
#include "ui/pages/user_center/user/login_register/hd/hd_register_view.h"

#include <QDir>
#include <QPushButton>

#include "ui/component/text/i_common_text_view.h"
#include "pictures.h"

using namespace signintest;

namespace {

// Walks the sign-in pages one after another on the fixture's live window and navigator, grabbing a
// picture at each stop; the second case also measures how the merchant cells flow and what a
// failed list leaves on the page. Within a case the order of steps matters: a page pushed for a
// picture is popped before the next one, and state changed for a picture is put back. shoot()
// takes the window at its fixture size, while pagetest::shootBothSizes is handed the window and
// the navigator. Some stages are reached by setting the shared logic, the store or the cloud
// directly instead of clicking through.
class SignInPictures : public SignInFixture {
protected:
    QString dir;
    void SetUp() override
    {
        // The base comes first: it starts the cloud, makes the window and opens the sign-in page
        // that the cases begin on.
        SignInFixture::SetUp();
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
    }
    void shoot(const QString &name)
    {
        settle();
        // Layout changes wait as posted events; sending them now, then spinning, lets the grab see
        // the final geometry instead of a half-arranged page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(50);
        const QImage shot = window->grab().toImage();
        // grab() gives device pixels, so this holds at a pixel ratio of 1 only; it also catches a
        // window left at another size by an earlier step.
        EXPECT_EQ(shot.size(), kWindow);
        EXPECT_TRUE(testkit::savePicture(shot, dir + QLatin1Char('/') + name));
    }
    LoginRegisterLogic *logic() { return DI::find<LoginRegisterLogic>(); }
};

TEST_F(SignInPictures, EveryStepOfTheRoad)
{
    ASSERT_EQ(topRoute(), QStringLiteral("/login_register"));
    ASSERT_NE(logic(), nullptr);
    // Written into the send state, not typed. The same vCodeLoginSend is handed to the captcha
    // step further down, so the number serves there too.
    LoginCenter::instance().vCodeLoginSend.userAcct.phone = QStringLiteral("13912345678");
    shoot(QStringLiteral("sign_in_password.png"));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("sign_in_password"));
    logic()->updateUserEnterWay(UserEnterWay::loginRegisterOfPhoneVCode);
    // Set by hand, so the picture shows a count under way although no code was sent.
    logic()->countDown = 42;
    shoot(QStringLiteral("sign_in_sms_code.png"));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("sign_in_sms_code"));
    // The logic is shared by the pages that follow, so the count and the way of entering go back
    // before moving on.
    logic()->countDown = 60;
    logic()->updateUserEnterWay(UserEnterWay::loginOfPhonePassword);

    // Pages pushed under NestNavID::loginRegister are not on the main navigator, whose top route
    // is all waitRoute() reads; a timed spin waits for them instead. Their pop must name the same
    // id.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_forget_pwd")), NestNavID::loginRegister);
    testkit::spin(300);
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("sign_in_forget_password"));
    IRouter::pop(std::nullopt, NestNavID::loginRegister);
    testkit::spin(300);

    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_register")), NestNavID::loginRegister);
    testkit::spin(300);
    shoot(QStringLiteral("sign_in_sign_up.png"));
    // The square box ticked, as a tap leaves it.
    if (QWidget *box = window->findChild<HDRegisterView *>()->findChild<QWidget *>(QStringLiteral("agree")))
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("sign_in_sign_up"));
    IRouter::pop(std::nullopt, NestNavID::loginRegister);
    testkit::spin(300);

    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_wx_login_register"), ITransition::push, FromWhere::loginView),
                            NestNavID::loginRegister);
    // The QR code comes from the cloud, so the picture has to wait for its status and not just for
    // the page.
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->qrCodeStatus() == QRCodeStatus::success; }));
    testkit::spin(300);
    shoot(QStringLiteral("sign_in_wechat_qr.png"));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("sign_in_wechat_qr"));
    // The scan moves on at the demo shop, under the key this page was given; the page then has up
    // to 6 s to notice.
    demo.advanceWxScan(logic()->qrCodeKey().toStdString(), 1);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->qrCodeStatus() == QRCodeStatus::didScan; }, 6000));
    shoot(QStringLiteral("sign_in_wechat_qr_scanned.png"));
    IRouter::pop(std::nullopt, NestNavID::loginRegister);
    testkit::spin(300);

    // Without a NestNavID the page goes on the main navigator, so waitRoute() can follow it both
    // ways.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_register")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_register")));
    testkit::spin(300);
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("sign_in_mobile_register"));
    IRouter::pop();
    ASSERT_TRUE(waitRoute(QStringLiteral("/login_register")));
    testkit::spin(300);

    LoginCenter::instance().needSafeAuthAndSendVCode(logic(), {}, LoginCenter::instance().vCodeLoginSend);
    testkit::spin(300);
    shoot(QStringLiteral("sign_in_captcha_box.png"));
    ASSERT_NE(SafeAuthHelper::current(), nullptr);
    // Closed here so that the captcha box does not lie over the pictures still to come.
    SafeAuthHelper::current()->close();
    testkit::spin(300);

    // Stands in for a real login: the fixture's userToken reads access_token from this stored
    // record.
    UserStorage::saveUserInfo(Json{{"uid", 10001}, {"access_token", "demo-user-token"}, {"nickname", "店长小林"}});
    // One owned and one joined merchant, so the picture has both kinds. The answer must be in
    // place before the chooser opens and loads it.
    cloud.setData("/v1/corporation/list",
                  Json{{"list", Json::array({Json{{"uid", 10001}, {"corp_id", 2001}, {"is_owner", 1}, {"name", "VelmoraAI演示店"},
                                                  {"user_status", 1}, {"can_use_shop_num", 1}},
                                             Json{{"uid", 10001}, {"corp_id", 2002}, {"is_owner", 0}, {"name", "城东分店"},
                                                  {"user_status", 1}, {"can_use_shop_num", 1}}})}});
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/choose_corp")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/choose_corp")));
    auto *page = qobject_cast<ChooseCorpPage *>(topWidget());
    // If the top page is of another type the cast gives null; testing it inside the wait makes
    // that a failed assertion, not a crash.
    ASSERT_TRUE(testkit::waitUntil([&] { return page && page->logic()->loaded(); }));
    testkit::spin(300);
    shoot(QStringLiteral("sign_in_merchant_chooser.png"));

    LoginCenter::instance().demoNeedFirstChooseIndustry(logic());
    ASSERT_TRUE(testkit::waitUntil([&] { return window->findChild<HDChooseIndustryView *>() != nullptr; }));
    testkit::spin(300);
    shoot(QStringLiteral("sign_in_industry_chooser.png"));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("sign_in_industry_chooser"));
}

// The chooser's cells flow with the window, long names wrap to three lines at most, and the add
// cell waits for the list.
TEST_F(SignInPictures, MerchantCellsFlowWithTheWindowAndTheAddCellWaitsForTheList)
{
    UserStorage::saveUserInfo(Json{{"uid", 10001}, {"access_token", "demo-user-token"}, {"nickname", "店长小林"}});
    const std::string longName = "城东农贸市场二期一楼东侧第三排生鲜蔬菜水果干货调味品日用百货批发零售综合便民服务连锁分店暨社区团购自提点与配送中心";
    Json joined = Json::array();
    // All six have is_owner 0, so the user owns no merchant and the add cell is offered. Only the
    // first carries the long name; the others are "分店1" to "分店5".
    for (int i = 0; i < 6; ++i)
        joined.push_back(Json{{"uid", 10001}, {"corp_id", 3001 + i}, {"is_owner", 0},
                              {"name", i == 0 ? longName : "分店" + std::to_string(i)}, {"user_status", 1}, {"can_use_shop_num", 1}});
    cloud.setData("/v1/corporation/list", Json{{"list", joined}});
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/choose_corp")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/choose_corp")));
    auto *page = qobject_cast<ChooseCorpPage *>(topWidget());
    ASSERT_TRUE(testkit::waitUntil([&] { return page && page->logic()->loaded(); }));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("sign_in_merchant_chooser_joined"));
    // No own merchant: the add cell, framed like the merchants' cells.
    auto *add = page->findChild<QWidget *>(QStringLiteral("addCorp"));
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isVisible());
    EXPECT_EQ(add->size(), QSize(320, 76));
    auto *square = add->findChild<QWidget *>(QStringLiteral("addCorpSquare"));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->size(), QSize(56, 56));
    // How many cells a row holds follows the window's width.
    const auto firstRow = [&] {
        // Cells level with the first one make up the first row. With no cells the loop never runs,
        // so first() is not called on an empty list.
        const QList<QWidget *> cells = page->findChildren<QWidget *>(QStringLiteral("corpCell"));
        int n = 0;
        for (QWidget *c : cells)
            n += c->y() == cells.first()->y();
        return n;
    };
    struct Row {
        QSize window;
        int perRow;
    };
    // Six cells overflow the row at both widths, 4 + 2 and 5 + 1, so the count shows the row's
    // limit and not the end of the list.
    for (const Row &r : {Row{QSize(1366, 768), 4}, Row{QSize(1920, 1080), 5}}) {
        SCOPED_TRACE(r.window.width());
        window->resize(r.window);
        // The fixture places the navigator by hand, so it has to be resized along with the window.
        main->setGeometry(QRect(QPoint(0, 0), r.window));
        pagetest::settlePages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(firstRow(), r.perRow);
    }
    window->resize(kWindow);
    main->setGeometry(QRect(QPoint(0, 0), kWindow));
    pagetest::settlePages();
    // The long name wraps inside its cell and stops at three lines.
    const QList<ICommonText *> names = page->findChildren<ICommonText *>(QStringLiteral("corpName"));
    ASSERT_GE(names.size(), 2);
    const int oneLine = names.at(1)->heightForWidth(300);
    const int longHeight = names.at(0)->heightForWidth(300);
    EXPECT_GT(longHeight, oneLine);
    EXPECT_LE(longHeight, 3 * oneLine);
    EXPECT_EQ(names.at(0)->parentWidget()->size(), QSize(320, 76));
    // Popped so that the next jump makes a new page; this one's list has already loaded.
    main->pop();
    pagetest::settlePages();

    // A failed first load: neither the add cell nor "暂无加入的商户" is offered, their places stay blank.
    cloud.setHttpStatus("/v1/corporation/list", 500, "down");
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/choose_corp")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/choose_corp")));
    page = qobject_cast<ChooseCorpPage *>(topWidget());
    ASSERT_NE(page, nullptr);
    // The count includes the request of the first opening, so the second is the one answered with
    // 500.
    ASSERT_TRUE(testkit::waitRequests(cloud, "/v1/corporation/list", 2, 4000, 50));
    pagetest::settlePages();
    EXPECT_FALSE(page->logic()->loaded());
    for (const char *name : {"addCorp", "noJoined"}) {
        SCOPED_TRACE(name);
        auto *cell = page->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->isVisible());
        // A Qt layout gives a hidden widget's room away unless this flag is set; it is what keeps
        // the place blank.
        EXPECT_TRUE(cell->sizePolicy().retainSizeWhenHidden());
    }
    EXPECT_TRUE(page->findChildren<QWidget *>(QStringLiteral("corpCell")).isEmpty());
}

} // namespace
