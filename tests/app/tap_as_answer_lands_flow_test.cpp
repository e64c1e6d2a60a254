// A tap whose press and lift have an answer of the cloud land between them, on the views a shop
// uses most: the view is built again from the answer, and the tap still counts, once. The press
// and the lift come through the window, as a screen's do.
#include "frame_flow_fixture.h"
#include "common/utils/mono_clock.h"

#include "answers.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/pages/cashier/hd/hd_cashier_main_view.h"
#include "ui/pages/marketing/common/tab_marketing_logic.h"
#include "ui/pages/marketing/hd/hd_marketing_pages.h"
#include "ui/pages/member/common/member_home_logic.h"
#include "ui/pages/member/common/member_other_edit_logic.h"
#include "ui/pages/member/hd/hd_member_other_edit_page.h"
#include "ui/pages/member/hd/hd_member_pages.h"
#include "ui/pages/setting/online_acct/online_acct_logic.h"
#include "ui/pages/setting/online_acct/online_acct_views.h"
#include "ui/pages/shared/common_list_view.h"

#include <QLineEdit>
#include <QListView>

namespace {

using frametest::FrameFlowFixture;

const std::string kLandsMemberDetail = "/v1/baseinfo/customer/query/detail";
const std::string kLandsRecharge = "/v1/bill/prepaid/recharge";
const std::string kLandsAcctList = "/v1/baseinfo/accountonline/list";
const std::string kLandsAcctDetail = "/v1/baseinfo/accountonline/detail";
const std::string kLandsActivityDetail = "/v1/baseinfo/activity/query/detail";
const std::string kLandsActivityFinish = "/v1/baseinfo/activity/finish";

class TapAsAnswerLands;

// One view: how it is opened, which of its loads is asked again and answers late, the control
// the finger is on meanwhile, what finishes the road the tap opened, and the request it sends.
struct LandsCase {
    const char *name;
    void (TapAsAnswerLands::*open)();
    std::string held;
    void (TapAsAnswerLands::*reload)();
    QWidget *(TapAsAnswerLands::*control)() const;
    void (TapAsAnswerLands::*finish)();
    std::string sent;
};

class TapAsAnswerLands : public FrameFlowFixture, public testing::WithParamInterface<LandsCase> {
public:
    // ---- a member's detail: 充值 as the detail comes back (after a recharge, say) ----
    void openMember()
    {
        openFrame();
        openMenu(QStringLiteral("会员"), MenuMark::member);
        HDMemberListPage *list = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] { return (list = shown<HDMemberListPage>()) && list->logic()->items().size() > 1; }));
        _home = list->logic();
        const int row = _home->indexOfId(101);
        ASSERT_GE(row, 0);
        ICommonRefresher *rows = list->table()->currentList();
        const QRect r = rows->listView()->visualRect(rows->model()->index(row, 0));
        tap(rows->listView()->viewport(), QPoint(60, r.center().y()));
        ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDMemberDetailPage>() && _home->detailId == 101 && !_home->detailLoading(); }, 8000));
    }
    void reloadMember() { _home->loadDetailApi(101, {}); }
    QWidget *recharge() const
    {
        HDMemberDetailPage *detail = shown<HDMemberDetailPage>();
        return detail ? detail->findButton(QStringLiteral("充值")) : nullptr;
    }
    void rechargeInCash()
    {
        HDMemberOtherEditPage *sheet = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] { return (sheet = shown<HDMemberOtherEditPage>()) != nullptr; })) << "the tap on 充值 was lost";
        MemberOtherEditLogic *logic = DI::find<MemberOtherEditLogic>();
        ASSERT_TRUE(testkit::waitUntil([&] { return !logic->payeeAccts().isEmpty(); }));
        testkit::spin(100);
        QWidget *amount = sheet->rechargeField()->field()->editor();
        amount->setFocus();
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(amount, QStringLiteral("50"));
        tap(sheet->wayButton(int(RechargeWay::cash)));
        tap(sheet->confirmButton());
    }

    // ---- the cashier's member card: 充值 as the member's detail comes back ----
    void openCashierMember()
    {
        // The member chooser has its own tests: here it hands over 张伟 at once.
        memberChosen = Company::fromJson(Json{{"id", 102}, {"name", "张伟"}, {"phone", "13700000002"}, {"is_sys", 0},
                                              {"status", 1}, {"prepaid_amt", 120.0}});
        openFrame();
        ASSERT_NE(_cashier = openCashierTab(), nullptr);
        CashierLogic *logic = DI::find<CashierLogic>();
        logic->gotoChooseCompany();
        ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().base.company_id == 102 && cashierRecharge(); }));
    }
    void reloadCashierMember() { DI::find<CashierLogic>()->refreshCompany(102); }
    QWidget *cashierRecharge() const { return _cashier && _cashier->mainView() ? _cashier->mainView()->rechargeLink() : nullptr; }

    // ---- the online accounts: a tile as the list comes back ----
    void openOnlineAccts()
    {
        const Json acct{{"id", 1}, {"merchant_id", 88010001}, {"business_name", "演示店"}, {"bank_name", "招商银行杭州分行"},
                        {"apply_status", 8}, {"status", 8}, {"apply_channel", 2}};
        cloud.setData(kLandsAcctList, Json{{"list", Json::array({acct})}});
        cloud.setData(kLandsAcctDetail, acct);
        HDHomeSettingPage *hub = openSettingsHub();
        ASSERT_NE(hub, nullptr);
        chooseSettingsArea(hub, QStringLiteral("在线账户"));
        ASSERT_TRUE(testkit::waitUntil([&] { return acctView() && !acctView()->tiles().isEmpty(); }));
    }
    HDOnlineAcctView *acctView() const { return shown<HDOnlineAcctView>(); }
    void reloadAccts() { DI::find<OnlineAcctLogic>()->onRefresh(); }
    QWidget *firstTile() const { return acctView() ? acctView()->tiles().value(0) : nullptr; }

    // ---- a running activity: 结束 as its detail comes back ----
    void openActivity()
    {
        openFrame();
        openMenu(QStringLiteral("营销"), MenuMark::marketing);
        TabMarketingLogic *tab = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] {
            return (tab = DI::isRegistered<TabMarketingLogic>() ? DI::find<TabMarketingLogic>() : nullptr) && !tab->items().isEmpty()
                   && shown<HDMarketingListPage>();
        }));
        testkit::spin(IBuildPage::kTransitionMs + 80);
        QListView *rows = shown<HDMarketingListPage>()->list()->currentList()->listView();
        const QRect r = rows->visualRect(rows->model()->index(0, 0));
        const int64_t id = tab->items()[0].activity_base.id;
        tap(rows->viewport(), QPoint(r.left() + 40, r.center().y()));
        ASSERT_TRUE(testkit::waitUntil([&] {
            return shown<HDMarketingDetailPage>() && tab->marketing().activity_base.id == id && !tab->detailLoading() && finishButton();
        }, 8000));
    }
    void reloadActivity()
    {
        TabMarketingLogic *tab = DI::find<TabMarketingLogic>();
        tab->loadDetailApi(tab->marketing().activity_base.id, {});
    }
    QWidget *finishButton() const
    {
        HDMarketingDetailPage *detail = shown<HDMarketingDetailPage>();
        return detail ? detail->findButton(QStringLiteral("结束")) : nullptr;
    }
    void confirmFinish()
    {
        ICustomButton *ok = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] { return (ok = alertButton(QStringLiteral("确定"))) != nullptr; })) << "the tap on 结束 was lost";
        testkit::spin(300);
        tap(ok);
    }

    void nothingMore() {}

private:
    QPointer<MemberHomeLogic> _home;
    QPointer<HDTabCashierPage> _cashier;
};

TEST_P(TapAsAnswerLands, TheTapCountsOnce)
{
    const LandsCase &c = GetParam();
    (this->*c.open)();
    ASSERT_FALSE(HasFatalFailure());
    testkit::spin(IBuildPage::kTransitionMs + 80);

    // The load asked again, its answer held back by the cloud.
    cloud.setDelay(c.held, 600);
    const size_t asked = count(c.held);
    (this->*c.reload)();
    ASSERT_TRUE(waitCount(c.held, asked + 1));
    QWidget *control = (this->*c.control)();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible());
    const size_t before = count(c.sent);
    QWindow *screen = window->windowHandle();
    ASSERT_NE(screen, nullptr);
    const QPoint at = control->mapTo(window.get(), control->rect().center());
    now = now.addSecs(5); // well after the last tap, so no debounce swallows this one
    MonoClock::advanceForTest(5000); // taps are debounced on the monotonic clock
    QTest::mousePress(screen, Qt::LeftButton, {}, at);
    // The answer lands, and the view takes it, with the finger still down.
    ASSERT_TRUE(testkit::waitAnswered(5000, c.held));
    testkit::spin(50);
    QTest::mouseRelease(screen, Qt::LeftButton, {}, at);
    cloud.setDelay(c.held, 0);

    (this->*c.finish)();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitCount(c.sent, before + 1)) << "the tap was lost";
    testkit::spin(300);
    EXPECT_EQ(count(c.sent), before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Views, TapAsAnswerLands,
    testing::Values(LandsCase{"member_recharge", &TapAsAnswerLands::openMember, kLandsMemberDetail, &TapAsAnswerLands::reloadMember,
                              &TapAsAnswerLands::recharge, &TapAsAnswerLands::rechargeInCash, kLandsRecharge},
                    LandsCase{"cashier_member_recharge", &TapAsAnswerLands::openCashierMember, kLandsMemberDetail,
                              &TapAsAnswerLands::reloadCashierMember, &TapAsAnswerLands::cashierRecharge,
                              &TapAsAnswerLands::rechargeInCash, kLandsRecharge},
                    LandsCase{"online_acct_tile", &TapAsAnswerLands::openOnlineAccts, kLandsAcctList, &TapAsAnswerLands::reloadAccts,
                              &TapAsAnswerLands::firstTile, &TapAsAnswerLands::nothingMore, kLandsAcctDetail},
                    LandsCase{"activity_finish", &TapAsAnswerLands::openActivity, kLandsActivityDetail,
                              &TapAsAnswerLands::reloadActivity, &TapAsAnswerLands::finishButton, &TapAsAnswerLands::confirmFinish,
                              kLandsActivityFinish}),
    [](const testing::TestParamInfo<LandsCase> &info) { return std::string(info.param.name); });

} // namespace
