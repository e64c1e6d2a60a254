// Online accounts offscreen on the real controller: the hub's empty panel, add button, grid and
// detail (pay table, verification link, 修改 by right and state), the application pop-up whose QR
// holds exactly the address, and the phone list and detail pages.
#include "../role_auth/role_tree_fixture.h"

#include "common/style/i_colors.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/func_module/scan/scan_code_decoder.h"
#include "ui/pages/setting/online_acct/online_acct_views.h"

#include <future>

namespace {

using namespace roletest;

const std::string kAcctViewList = "/v1/baseinfo/accountonline/list";
const std::string kAcctViewDetail = "/v1/baseinfo/accountonline/detail";

Json acctViewJson(int64_t id, int64_t status, int64_t channel, int64_t applyStatus)
{
    return Json{{"id", id},
                {"merchant_id", 88010000 + id},
                {"business_lisence_name", "演示便利店"},
                {"income_type", id == 1 ? 4 : 0},
                {"business_name", "演示店"},
                {"industry_name", "便利店"},
                {"bank_name", "招商银行杭州分行"},
                {"bank_card_code", "6222021234567890427"},
                {"open_account_name", "王建国"},
                {"apply_status", applyStatus},
                {"status", status},
                {"apply_channel", channel},
                {"check_msg", "执照模糊"},
                {"pay_list", Json::array({"微信", "支付宝"})},
                {"scan_rate_list", Json::array({"0.25%", "0.30%"})}};
}

class AcctViews : public RoleFixture {
protected:
    std::unique_ptr<HDOnlineAcctView> view;
    void TearDown() override
    {
        view.reset();
        RoleFixture::TearDown();
    }
    HDOnlineAcctView *openPane()
    {
        view = std::make_unique<HDOnlineAcctView>(obtainOnlineAcctLogic(onlineAcctScreenPorts()), window.get());
        view->setGeometry(140, 0, 1226, 768);
        view->show();
        EXPECT_TRUE(waitCount(kAcctViewList, 1));
        settle(80);
        return view.get();
    }
};

TEST_F(AcctViews, EmptyListOffersTheAddButtonAndThePopUpQrIsTheAddress)
{
    cloud.setDelay(kAcctViewList, 100);
    view = std::make_unique<HDOnlineAcctView>(obtainOnlineAcctLogic(onlineAcctScreenPorts()), window.get());
    view->setGeometry(140, 0, 1226, 768);
    view->show();
    settle(20);
    EXPECT_EQ(view->addButton(), nullptr); // an empty panel until the first reply
    ASSERT_TRUE(waitCount(kAcctViewList, 1));
    // The answer is held back on purpose: the pane is built once it has landed.
    ASSERT_TRUE(testkit::waitAnswered(5000, kAcctViewList));
    ASSERT_TRUE(testkit::waitUntil([&] { return view->addButton() != nullptr; }));
    // Without accounts the pane holds the add button and nothing else: no title, no text.
    for (auto *label : view->findChildren<QLabel *>())
        EXPECT_FALSE(label->isVisible() && !label->text().isEmpty() && !view->addButton()->isAncestorOf(label))
            << label->text().toStdString();
    shoot(view.get(), QStringLiteral("online_acct_empty.png"));
    settingkit::tap(view->addButton());
    ASSERT_TRUE(testkit::waitUntil([this] { return top<OnlineAcctApplyView>() != nullptr; }));
    auto *apply = top<OnlineAcctApplyView>();
    EXPECT_TRUE(apply->isDialog());
    EXPECT_EQ(apply->url(), QStringLiteral("https://pay.retail.example/merchant/apply?corp=88010023"));
    EXPECT_EQ(apply->card()->width(), 600);
    QImage framed(240, 240, QImage::Format_RGB32);
    framed.fill(Qt::white);
    {
        QPainter p(&framed);
        p.drawImage(32, 32, apply->qrImage());
    }
    const QList<ScanDetectedCode> codes = ScanCodeDecoder::decode(framed);
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes.first().text.value_or(QString()), apply->url());
    shoot(topWidget(), QStringLiteral("online_acct_apply.png"));
    for (const QSize size : {QSize(1920, 1080), QSize(1366, 768)})
        shoot(topWidget(), QStringLiteral("online_acct_apply_%1x%2.png").arg(size.width()).arg(size.height()), size);
    EXPECT_EQ(apply->card()->width(), 600); // whatever the window
    // The QR stands 10 inside its framed 196 x 171 box, with the 182 x 78 picture under the box.
    auto *box = apply->findChild<QWidget *>(QStringLiteral("onlineAcctApplyQrBox"));
    auto *frame = apply->findChild<IImageView *>(QStringLiteral("onlineAcctApplyQrFrame"));
    auto *qrLabel = apply->findChild<QWidget *>(QStringLiteral("onlineAcctApplyQr"));
    auto *under = apply->findChild<IImageView *>(QStringLiteral("onlineAcctApplyUnder"));
    ASSERT_TRUE(box && frame && qrLabel && under);
    EXPECT_EQ(box->size(), QSize(196, 171));
    EXPECT_EQ(frame->geometry(), box->rect());
    EXPECT_EQ(frame->source().path.section(QLatin1Char('/'), -1), QStringLiteral("icon_online_acct_c1.svg"));
    EXPECT_EQ(qrLabel->geometry(), box->rect().marginsRemoved(QMargins(10, 10, 10, 10)));
    EXPECT_EQ(under->size(), QSize(182, 78));
    EXPECT_EQ(under->source().path.section(QLatin1Char('/'), -1), QStringLiteral("icon_online_acct_c2.svg"));
    EXPECT_GE(under->y(), box->geometry().bottom());
    tapNamed(apply, "onlineAcctApplyClose");
    EXPECT_EQ(top<OnlineAcctApplyView>(), nullptr);
    EXPECT_EQ(count(kAcctViewList), 1u); // closing reloads nothing
}

// The pop-up shown alone: its route comes back, a tap beside the panel and a back request leave it
// open (the request is heard as refused), and only the close icon ends it.
TEST_F(AcctViews, ThePopUpGivesItsRouteAndEndsOnlyByItsClose)
{
    QList<bool> pops;
    const QString address = QStringLiteral("https://pay.retail.example/merchant/apply?corp=88010023&from=pc");
    Route *route = OnlineAcctApplyView::show(address, [&pops](bool didPop, const std::any &) { pops << didPop; });
    ASSERT_NE(route, nullptr);
    bool left = false;
    QObject::connect(route, &Route::leftNavigator, [&left] { left = true; });
    settle(80);
    auto *apply = top<OnlineAcctApplyView>();
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(Route::of(apply), route);
    EXPECT_EQ(apply->url(), address);
    QTest::mouseClick(apply, Qt::LeftButton, {}, QPoint(5, 5));
    settle(80);
    EXPECT_EQ(top<OnlineAcctApplyView>(), apply);
    EXPECT_FALSE(main->maybePop());
    settle(80);
    EXPECT_EQ(top<OnlineAcctApplyView>(), apply);
    EXPECT_EQ(pops, QList<bool>{false});
    EXPECT_FALSE(left);
    tapNamed(apply, "onlineAcctApplyClose");
    EXPECT_EQ(top<OnlineAcctApplyView>(), nullptr);
    EXPECT_TRUE(left);
    EXPECT_EQ(pops, (QList<bool>{false, true}));
}

TEST_F(AcctViews, GridDetailAndVerification)
{
    cloud.setData(kAcctViewList, Json{{"list", Json::array({acctViewJson(1, 8, 2, 8), acctViewJson(2, 6, 0, 6)})}});
    auto *v = openPane();
    ASSERT_EQ(v->tiles().size(), 2);
    EXPECT_EQ(v->addButton(), nullptr);
    shoot(v, QStringLiteral("online_acct_grid.png"), QSize(1226, 768));
    shoot(v, QStringLiteral("online_acct_grid_1920x1080.png"), QSize(1780, 1080)); // the hub's pane in the larger window
    shoot(v, QStringLiteral("online_acct_grid.png"), QSize(1226, 768));
    cloud.setData(kAcctViewDetail, acctViewJson(1, 8, 2, 8));
    settingkit::tap(v->tiles().first());
    ASSERT_TRUE(waitCount(kAcctViewDetail, 1));
    settle(80);
    ASSERT_NE(v->detail(), nullptr);
    EXPECT_EQ(v->detail()->payStates(),
              (QStringList{QStringLiteral("未开通\n请完成实名认证，立即认证"), QStringLiteral("已开通")}));
    EXPECT_NE(v->detail()->modifyButton(), nullptr);
    const QStringList lines = [&] {
        QStringList out;
        for (auto *l : v->detail()->findChildren<QLabel *>(QStringLiteral("onlineAcctLine")))
            out << l->text();
        return out;
    }();
    EXPECT_TRUE(lines.contains(QStringLiteral("银行账户 : 622202********0427")));
    EXPECT_TRUE(lines.contains(QStringLiteral("收款商户号 : 88010001")));
    shoot(v, QStringLiteral("online_acct_detail.png"), QSize(1226, 768));
    // "立即认证" opens the verification pop-up; a tap beside its panel leaves it open.
    auto *link = v->detail()->findChild<QLabel *>(QStringLiteral("onlineAcctVerify"));
    ASSERT_NE(link, nullptr);
    emit link->linkActivated(QStringLiteral("verify"));
    settle(80);
    auto *auth = top<HDOnlineAcctWechatAuthView>();
    ASSERT_NE(auth, nullptr);
    EXPECT_EQ(auth->imageUrl(), HDOnlineAcctWechatAuthView::defaultImageUrl());
    QTest::mouseClick(auth, Qt::LeftButton, {}, QPoint(5, 5));
    settle(80);
    EXPECT_NE(top<HDOnlineAcctWechatAuthView>(), nullptr);
    shoot(topWidget(), QStringLiteral("online_acct_wechat_auth.png"));
    tapNamed(auth, "wechatAuthClose");
    EXPECT_EQ(top<HDOnlineAcctWechatAuthView>(), nullptr);
    tapNamed(v->detail(), "onlineAcctCancel");
    EXPECT_EQ(v->detail(), nullptr);
    EXPECT_EQ(v->tiles().size(), 2);
    // Status 6: both open, no 修改 even for the owner.
    cloud.setData(kAcctViewDetail, acctViewJson(2, 6, 0, 6));
    settingkit::tap(v->tiles().at(1));
    ASSERT_TRUE(waitCount(kAcctViewDetail, 2));
    settle(80);
    ASSERT_NE(v->detail(), nullptr);
    EXPECT_EQ(v->detail()->payStates(), (QStringList{QStringLiteral("已开通"), QStringLiteral("已开通")}));
    EXPECT_EQ(v->detail()->modifyButton(), nullptr);
}

TEST_F(AcctViews, WithoutTheModifyRightNoModifyButton)
{
    clerk({AuthNumber::settingOnlineAcctSee});
    cloud.setData(kAcctViewList, Json{{"list", Json::array({acctViewJson(1, 4, 0, 4)})}});
    auto *v = openPane();
    cloud.setData(kAcctViewDetail, acctViewJson(1, 4, 0, 4));
    settingkit::tap(v->tiles().first());
    ASSERT_TRUE(waitCount(kAcctViewDetail, 1));
    settle(80);
    ASSERT_NE(v->detail(), nullptr);
    EXPECT_EQ(v->detail()->modifyButton(), nullptr);
    auto *line = v->detail()->findChild<QLabel *>(QStringLiteral("onlineAcctBannerLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("失败原因执照模糊请修改后重新提交审核"));
}

TEST_F(AcctViews, PhoneListAndDetail)
{
    cloud.setData(kAcctViewList, Json{{"list", Json::array({acctViewJson(1, 8, 2, 8), acctViewJson(2, 5, 0, 5)})}});
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_online_acct")));
    ASSERT_TRUE(waitCount(kAcctViewList, 1));
    settle(80);
    auto *page = top<MobileOnlineAcctPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->logic()->onlineAccts().size(), 2);
    EXPECT_EQ(OnlineAcctCell::nameLine(page->logic()->onlineAccts()[0]), QStringLiteral("演示便利店 (个体工商户)"));
    EXPECT_EQ(OnlineAcctCell::nameLine(page->logic()->onlineAccts()[1]), QStringLiteral("演示便利店"));
    shoot(page, QStringLiteral("phone_online_accts.png"), QSize(390, 760));
    cloud.setData(kAcctViewDetail, acctViewJson(1, 8, 2, 8));
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_online_acct_detail"), ITransition::push, FromWhere::none, QString(),
                                          QString(), std::make_shared<OnlineAcctDetailSend>(1)));
    ASSERT_TRUE(waitCount(kAcctViewDetail, 1));
    settle(80);
    auto *detail = top<MobileOnlineAcctDetailPage>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->valueOf(QStringLiteral("银行账户")), QStringLiteral("622202********0427"));
    EXPECT_EQ(detail->valueOf(QStringLiteral("收款商户号")), QStringLiteral("88010001"));
    shoot(detail, QStringLiteral("phone_online_acct_detail.png"), QSize(390, 760));
}

TEST_F(AcctViews, PhoneEmptyStateApplyNeedsTheRight)
{
    clerk({AuthNumber::settingOnlineAcctSee});
    // The list's answer is held on the server's thread until the page has been looked at.
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    struct Release {
        std::promise<void> &gate;
        bool done = false;
        void now()
        {
            if (!std::exchange(done, true))
                gate.set_value();
        }
        ~Release() { now(); }
    } release{gate};
    cloud.setHandler(kAcctViewList, [open](const sandbox::RecordedRequest &) {
        open.wait_for(std::chrono::seconds(20));
        return Json{{"code", "00000"}, {"msg", "成功"}, {"data", Json::array()}};
    });
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_online_acct")));
    ASSERT_TRUE(waitCount(kAcctViewList, 1));
    settle(80);
    auto *page = top<MobileOnlineAcctPage>();
    ASSERT_NE(page, nullptr);
    // Before the first reply the list already shows its empty state, no loading item.
    EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("onlineAcctApply")), nullptr);
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("refresherLoading")), nullptr);
    shoot(page, QStringLiteral("phone_online_acct_before_reply.png"), QSize(390, 760));
    release.now();
    ASSERT_TRUE(testkit::waitAnswered(5000, kAcctViewList));
    settle(80);
    ASSERT_TRUE(testkit::waitUntil([page] { return page->findChild<QWidget *>(QStringLiteral("onlineAcctApply")) != nullptr; }));
    auto *apply = qobject_cast<ICustomButton *>(page->findChild<QWidget *>(QStringLiteral("onlineAcctApply")));
    ASSERT_NE(apply, nullptr);
    // Outlined in the main colour.
    EXPECT_EQ(apply->resolvedBorderColor(), IColors::c_main_default());
    EXPECT_EQ(apply->label().color, std::optional<QColor>(IColors::c_main_default()));
    shoot(page, QStringLiteral("phone_online_acct_empty.png"), QSize(390, 760));
    settingkit::tap(apply);
    EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
}

} // namespace
