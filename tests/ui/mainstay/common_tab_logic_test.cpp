// The frame's menu from the stored rights, following rights changed at the cloud, the switches,
// and the load sequence of an opening and of tab switches.
#include "frame_fixture.h"
#include "frame_ports.h"

#include "common/helper_center/process_state.h"
#include "storage/bill_storage.h"
#include "storage/setting_storage.h"
#include "animations.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/mainstay/hd_mainstay_tab_bar.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/other/ad/i_ad_center.h"
#include <QEasingCurve>
#include <QImage>
#include <QPainter>

namespace {

using frametest::FrameFixture;
using frametest::kPermissionPath;

// A tab's controller that counts what the frame tells it.
class FrameTabProbe : public BaseController {
    Q_OBJECT
public:
    int appeared = 0;
    void viewDidAppear() override { ++appeared; }
};

class FrameMenu : public FrameFixture {
protected:
    std::map<MenuMark, FrameTabProbe *> tabs;
    QStringList hookCalls;
    // The frame's ports: the pop-up chain and the key scopes are recorded; the cashier's leave
    // question goes to leave when a case sets it (else the frame may leave at once).
    CommonTabPorts ports = frametest::framePortsStandIn();
    std::function<void(std::function<void()> proceed)> leave;

    void SetUp() override
    {
        FrameFixture::SetUp();
        // Every tab's area is a probe here: the frame's own choices are the point.
        for (MenuMark m : {MenuMark::ai, MenuMark::cashier, MenuMark::sale, MenuMark::product, MenuMark::member,
                           MenuMark::marketing, MenuMark::report, MenuMark::setting, MenuMark::debug})
            TabControllers::add(m, {[this, m]() -> BaseController * {
                FrameTabProbe *&t = tabs[m];
                if (!t)
                    t = new FrameTabProbe();
                return t;
            }});
        CommonTabPorts &h = ports;
        h.cashierLeavePage = [this](std::function<void()> proceed) {
            if (leave)
                leave(std::move(proceed));
            else
                proceed();
        };
        h.startPopupChain = [this] { hookCalls << "popups"; };
        h.setKeyScope = [this](MenuMark m) { hookCalls << "scope:" + enumName(m); };
    }
    void TearDown() override
    {
        for (auto &[m, t] : tabs)
            delete t;
        FrameFixture::TearDown();
    }
    static QStringList titles(const CommonTabLogic &l)
    {
        QStringList out;
        for (const IMenu &m : l.menus())
            out << m.title;
        return out;
    }
    int appeared(MenuMark m) { return tabs[m] ? tabs[m]->appeared : 0; }
    // The ids of the rights of each tab's see check.
    static Json rights(std::initializer_list<int64_t> ids)
    {
        Json map = Json::object();
        for (int64_t id : ids)
            map[std::to_string(id)] = id;
        return map;
    }
};

TEST_F(FrameMenu, OwnerSeesEveryTab)
{
    signIn(true);
    AIStorage::saveAIDisablePackOrigin(QStringLiteral("ACCPET_ALL"));
    CommonTabLogic logic(ports);
    logic.initConstant();
    EXPECT_EQ(titles(logic), (QStringList{"AI", "收银", "订单", "商品", "会员", "营销", "报表", "设置"}));
    EXPECT_EQ(logic.menu().mark, MenuMark::ai);
    EXPECT_EQ(logic.menus().first().remark, QStringLiteral("VelmoraAI零售"));
    // AI only where the channel allows it.
    AIStorage::saveAIDisablePackOrigin(QStringLiteral("BLOCK_ALL"));
    logic._reloadTabMenus();
    EXPECT_EQ(titles(logic).first(), QStringLiteral("收银"));
    EXPECT_EQ(logic.menu().mark, MenuMark::cashier); // the AI tab went: the first remaining one
}

TEST_F(FrameMenu, ClerkSeesOnlyPermittedTabsInOrderFromTheSandbox)
{
    signIn(false);
    servePermissions({437, 412, 3, 160}); // account report, members, orders, stocktake
    LoginCenter::instance().justLoggedInUser = false;
    CommonTabLogic logic(ports);
    logic.initConstant();
    EXPECT_EQ(titles(logic), (QStringList{"设置"})); // nothing stored yet
    EXPECT_EQ(logic.menu().mark, MenuMark::setting);
    logic.loadDataFromNetwork(true);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic.menus().size() == 5; }));
    EXPECT_EQ(titles(logic), (QStringList{"订单", "商品", "会员", "报表", "设置"}));
    EXPECT_EQ(logic.menu().mark, MenuMark::setting); // kept: still there
    EXPECT_EQ(count(kPermissionPath), 1u);
}

TEST_F(FrameMenu, RightsLostAtTheCloudRemoveTheTabAfterTheInterval)
{
    signIn(false);
    AuthStorage::savePermissionInfo(rights({4, 3, 38}));
    CommonTabLogic logic(ports);
    logic.initConstant();
    ASSERT_EQ(titles(logic), (QStringList{"收银", "订单", "商品", "设置"}));
    servePermissions({4, 3, 38});
    logic.loadDataFromNetwork(false); // an unforced load records its time
    ASSERT_TRUE(waitCount(kPermissionPath, 1));
    logic.menu.set(logic.menus().at(2)); // the goods tab is current
    logic.slideToTabMenuAndJumpToPage();
    const int before = appeared(MenuMark::product);

    servePermissions({4, 3}); // the role loses the goods rights
    advanceMinutes(2);
    logic._onTapCommonTab(logic.menus().at(2)); // within 4 minutes: re-checked from the store only
    testkit::spin(100);
    EXPECT_EQ(count(kPermissionPath), 1u);
    EXPECT_EQ(titles(logic).size(), 4);
    EXPECT_EQ(appeared(MenuMark::product), before + 1); // the switch itself, no second one

    advanceMinutes(3);
    int selected = -1;
    logic.tabBarController.onSelectIndex = [&selected](int i) { selected = i; };
    logic._onTapCommonTab(logic.menus().at(2));
    ASSERT_TRUE(testkit::waitUntil([&] { return logic.menus().size() == 3; }));
    EXPECT_EQ(titles(logic), (QStringList{"收银", "订单", "设置"}));
    EXPECT_EQ(logic.menu().mark, MenuMark::cashier); // the first tab of the new menu
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(logic.pageIndex(), 0);
    EXPECT_GE(appeared(MenuMark::cashier), 1);
}

TEST_F(FrameMenu, AFailedLoadKeepsTheLastStoredRights)
{
    signIn(false);
    AuthStorage::savePermissionInfo(rights({4, 422}));
    cloud.setEnvelope(kPermissionPath, Json{{"code", "B0001"}, {"msg", "系统繁忙"}, {"data", nullptr}});
    CommonTabLogic logic(ports);
    logic.initConstant();
    logic.loadDataFromNetwork(true);
    ASSERT_TRUE(waitCount(kPermissionPath, 1));
    testkit::spin(100);
    EXPECT_EQ(titles(logic), (QStringList{"收银", "营销", "设置"}));
    EXPECT_TRUE(AuthStorage::common(422));
}

TEST_F(FrameMenu, SwitchesOutsideRequestsAndTheCashierQuestion)
{
    signIn(true);
    AIStorage::saveAIDisablePackOrigin(QStringLiteral("BLOCK_ALL"));
    CommonTabLogic logic(ports);
    logic.initConstant();
    logic.slideToTabMenuAndJumpToPage();
    ASSERT_EQ(logic.menu().mark, MenuMark::cashier);
    EXPECT_TRUE(hookCalls.contains("scope:cashier"));

    std::function<void()> pendingLeave;
    leave = [&pendingLeave](std::function<void()> proceed) { pendingLeave = proceed; };
    const IMenu sale = logic.menus().at(1);
    logic.onTabBarTap(sale);
    EXPECT_EQ(logic.menu().mark, MenuMark::cashier); // asked first
    ASSERT_TRUE(pendingLeave);
    pendingLeave();
    EXPECT_EQ(logic.menu().mark, MenuMark::sale);
    EXPECT_EQ(logic.pageIndex(), 1);
    EXPECT_EQ(appeared(MenuMark::sale), 1);
    EXPECT_TRUE(hookCalls.contains("scope:sale"));

    IMenu outside;
    outside.mark = MenuMark::sale;
    logic.tabBarOutsideOnTap = [&logic](const IMenu &m) { logic._onOutsideTap(m); };
    logic.sendTabBarOutsideOnTap(outside); // the current tab: nothing
    EXPECT_EQ(appeared(MenuMark::sale), 1);
    outside.mark = MenuMark::setting;
    logic.sendTabBarOutsideOnTap(outside);
    EXPECT_EQ(logic.menu().mark, MenuMark::setting);
    EXPECT_EQ(logic.pageIndex(), logic.menus().size() - 1);
}

TEST_F(FrameMenu, CashierHidesTheMenuWhenTheSettingSaysSo)
{
    signIn(true);
    AIStorage::saveAIDisablePackOrigin(QStringLiteral("BLOCK_ALL"));
    SettingStorage::saveCommonSetting(Json{{"cashier_hide_sidebar", 1}});
    CommonTabLogic logic(ports);
    logic.initConstant();
    logic.slideToTabMenuAndJumpToPage();
    EXPECT_TRUE(logic.isTabMenuHidden());
    logic._onTapCommonTab(logic.menus().at(1));
    EXPECT_TRUE(logic.isTabMenuHidden()); // stays hidden until the show button
}

// Each time the cashier tab is shown the AI scale reads its tip and unit again (a tip hidden for
// a day comes back the next), and the cashier draws itself anew.
TEST_F(FrameMenu, ShowingTheCashierRereadsTheAiScaleAndRebuildsTheCashier)
{
    signIn(true);
    AIStorage::saveAIDisablePackOrigin(QStringLiteral("BLOCK_ALL"));
    CommonTabLogic logic(ports);
    logic.initConstant();
    ASSERT_NE(ChooseProductHelper::putChooseProductLogic(BillType::sale), nullptr);
    ChooseAiBalanceProductLogic *ai = ChooseAiBalanceProductLogic::of(BillType::sale);
    BaseController *cashier = TabControllers::controller(MenuMark::cashier);
    int rebuilds = 0;
    QObject::connect(cashier, &BaseController::rebuild, cashier, [&rebuilds] { ++rebuilds; });

    BillStorage::saveCashierAIBalanceTip(QStringLiteral("never"));
    SettingStorage::saveAiFreshUnitKG(false);
    logic.slideToTabMenuAndJumpToPage();
    ASSERT_EQ(logic.menu().mark, MenuMark::cashier);
    EXPECT_FALSE(ai->isShowTip());
    EXPECT_EQ(ai->unitLabel(), QStringLiteral("斤"));
    EXPECT_EQ(rebuilds, 1);

    BillStorage::saveCashierAIBalanceTip(QStringLiteral("2000-01-01"));
    SettingStorage::saveAiFreshUnitKG(true);
    logic._onTapCommonTab(logic.menus().at(1));
    ASSERT_NE(logic.menu().mark, MenuMark::cashier);
    EXPECT_EQ(rebuilds, 1); // another tab leaves the cashier alone
    logic._onTapCommonTab(logic.menus().at(0));
    ASSERT_EQ(logic.menu().mark, MenuMark::cashier);
    EXPECT_TRUE(ai->isShowTip());
    EXPECT_EQ(ai->unitLabel(), QStringLiteral("kg"));
    EXPECT_EQ(rebuilds, 2);
}

TEST_F(FrameMenu, FreshLoginSkipsItsOwnPermissionAndSettingsLoads)
{
    signIn(false);
    servePermissions({4});
    LoginCenter &center = LoginCenter::instance();
    center.justLoggedInUser = true;
    center.justLoggedInCorp = true;
    CommonTabLogic logic(ports);
    logic.initConstant();
    logic.loadDataFromNetwork(true);
    ASSERT_TRUE(waitCount("/v1/corporation/get", 1));
    testkit::spin(100);
    EXPECT_EQ(count(kPermissionPath), 0u);
    EXPECT_EQ(count("/v1/system/setting/batch/query"), 0u);
    EXPECT_EQ(hookCalls.count("popups"), 1);
    EXPECT_FALSE(center.justLoggedInUser);

    // A tab switch takes the second path: no pop-ups, the throttled loads.
    logic._onTapCommonTab(logic.menus().last());
    ASSERT_TRUE(waitCount(kPermissionPath, 1));
    EXPECT_EQ(hookCalls.count("popups"), 1);
    EXPECT_EQ(count("/v1/system/setting/batch/query"), 1u);
}

TEST_F(FrameMenu, RememberedLoginForcesTheLoadsOnOpening)
{
    signIn(false);
    servePermissions({4});
    CommonTabLogic logic(ports);
    logic.initConstant();
    logic.loadDataFromNetwork(true);
    ASSERT_TRUE(waitCount(kPermissionPath, 1));
    ASSERT_TRUE(waitCount("/v1/system/setting/batch/query", 1));
    ASSERT_TRUE(waitCount("/v1/system/config/corp/query/detail", 2));
    EXPECT_EQ(hookCalls.count("popups"), 1);
    EXPECT_EQ(titles(logic), (QStringList{"收银", "设置"}));
    // The help configuration and the merchant came with the sequence.
    EXPECT_TRUE(waitCount("/v1/system/config/global/query/bykey", 1));
    EXPECT_TRUE(waitCount("/v1/corporation/get", 1));
}

// A tab's mark is filled by one area: a second fill is a fault that names the mark, and the first
// area's controller stays the tab's.
// The frame made without what another area hands it says which port at once, in place of a frame
// that silently skips the cashier's question or the start pop-ups.
TEST_F(FrameMenu, MadeWithoutAnotherAreasPortItSaysWhichAtOnce)
{
    const struct {
        const char *port;
        void (*drop)(CommonTabPorts &);
    } rows[] = {
        {"cashierLeavePage", [](CommonTabPorts &h) { h.cashierLeavePage = {}; }},
        {"startPopupChain", [](CommonTabPorts &h) { h.startPopupChain = {}; }},
        {"usageLogin", [](CommonTabPorts &h) { h.usageLogin = {}; }},
        {"loadUpgradeInfo", [](CommonTabPorts &h) { h.loadUpgradeInfo = {}; }},
        {"loadHomeSaleValue", [](CommonTabPorts &h) { h.loadHomeSaleValue = {}; }},
    };
    for (const auto &r : rows) {
        CommonTabPorts without = ports;
        r.drop(without);
        QStringList faults;
        ProcessState::setFaultHandler([&](const QString &what) { faults << what; });
        { CommonTabLogic logic(without); }
        ProcessState::setFaultHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        EXPECT_EQ(faults, QStringList{QStringLiteral("CommonTabLogic made without its port ") + QString::fromLatin1(r.port)}) << r.port;
    }
}

TEST(TabControllers, ASecondFillOfAMarkIsAFaultAndKeepsTheFirst)
{
    FrameTabProbe first, second;
    QStringList faults;
    ProcessState::setFaultHandler([&](const QString &what) { faults << what; });
    TabControllers::add(MenuMark::report, {[&]() -> BaseController * { return &first; }});
    TabControllers::add(MenuMark::report, {[&]() -> BaseController * { return &second; }});
    ProcessState::setFaultHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.first().contains(QStringLiteral("report"))) << faults.first().toStdString();
    EXPECT_EQ(TabControllers::controller(MenuMark::report), &first);
    EXPECT_EQ(TabControllers::controller(MenuMark::member), nullptr); // no area filled it
    EXPECT_EQ(TabControllers::titleCenter(MenuMark::report, nullptr), nullptr); // no sub-tabs given
}

// The selected row's indicator (4 by the row's height) grows about its centre along the elastic
// curve: half-way up it is narrower and shorter than the bar, settled it is the whole bar.
TEST(FrameMenuIndicator, ScaledAboutItsCentreAlongTheElasticCurve)
{
    testkit::AnimationClock clock;
    MainstayTabColumn column({IMenu{.title = QStringLiteral("收银"), .mark = MenuMark::cashier},
                              IMenu{.title = QStringLiteral("设置"), .mark = MenuMark::setting}},
                             nullptr, 100, 60, 4, nullptr);
    const QColor highlight(0x31, 0xBF, 0xCF);
    auto paint = [&column] {
        QImage img(100, 60, QImage::Format_RGB32);
        QPainter p(&img);
        column.paintTab(p, 0, QRectF(0, 0, 100, 60), true);
        return img;
    };
    column.animateSelected();
    int ms = 0;
    while (column.indicatorScale() < 0.4 && ms < 250) { // the curve rises fast: a few ms suffice
        clock.step(1);
        ++ms;
    }
    const double scale = column.indicatorScale();
    ASSERT_GT(scale, 0.3);
    ASSERT_LT(scale, 0.75);
    EXPECT_NEAR(scale, QEasingCurve(QEasingCurve::OutElastic).valueForProgress(ms / 250.0), 1e-6);
    QImage mid = paint();
    EXPECT_EQ(mid.pixelColor(2, 30), highlight);
    EXPECT_NE(mid.pixelColor(0, 30), highlight); // narrower than 4
    const int half = int(30 * scale); // the row's centre ± half its scaled height
    EXPECT_NE(mid.pixelColor(2, 30 - half - 2), highlight);
    EXPECT_NE(mid.pixelColor(2, 30 + half + 2), highlight);

    clock.step(300);
    QImage settled = paint();
    EXPECT_EQ(column.indicatorScale(), 1.0);
    for (QPoint at : {QPoint(0, 30), QPoint(3, 30), QPoint(1, 8), QPoint(1, 52)})
        EXPECT_EQ(settled.pixelColor(at), highlight) << at.x() << "," << at.y();
}

} // namespace

#include "common_tab_logic_test.moc"
