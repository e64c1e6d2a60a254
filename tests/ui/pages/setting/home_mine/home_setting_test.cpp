// The settings hub and the phone mine page: menus for the owner and for permission sets, the
// rebuild when the combined see status changes, taps, and pictures of every pane and phone page
// (<build>/pictures/hub_*.png, mobile_mine.png, phone_*.png).
#include "../setting_fixture.h"

#include "common/utils/mine_log_util.h"
#include "storage/other_storage.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/cell/i_cell_common.h"
#include "ui/pages/setting/func_setting/cashier_setting_logic.h"
#include "ui/pages/setting/func_setting/general_setting_logic.h"
#include "ui/pages/setting/func_setting/member_setting_logic.h"
#include "ui/pages/setting/func_setting/mobile_setting_pages.h"
#include "ui/pages/setting/home_mine/home_setting_logic.h"
#include "ui/pages/setting/about/about_page.h"
#include "ui/pages/setting/func_setting/hd_vice_screen_setting_view.h"
#include "ui/pages/setting/other/hd_screen_data_view.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "common/style/i_colors.h"
#include "ui/pages/setting/online_acct/online_acct_views.h"
#include "ui/pages/setting/staff/staff_views.h"
#include "ui/pages/setting/home_mine/mobile_mine_page.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/setting/corp/corp_info_logic.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/func_module/web/common_web_send.h"
#include "ui/pages/other/ad/i_ad_center.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <functional>


namespace {

using namespace settingtest;

// Titles come out in menu order, so one comparison with an expected list checks both which entries
// are offered and where they stand.
QStringList hubTitles(const QList<IMenu> &menus)
{
    QStringList out;
    for (const IMenu &m : menus)
        out << m.title;
    return out;
}

// The order matters: other tests address entries by position (2 is "员工管理", 5 is "收银设置") and pair
// the list with picture names. "屏幕数据" is left out because a stored switch adds it, not a right;
// tests that turn the switch on append it.
const QStringList kHubAll = {"商户信息", "在线账户", "员工管理", "角色权限", "打印设置",
                             "收银设置", "副屏设置", "会员设置", "通用设置", "关于"};

class HomeSetting : public SettingFixture {};

TEST_F(HomeSetting, MenuForTheOwnerAndPermissionSets)
{
    // The expected titles are complete and in order, and the first of them is also the entry
    // expected to be current before any tap.
    struct Row {
        const char *name;
        bool owner;
        std::vector<AuthNumber> rights;
        bool screenData;
        QStringList titles;
    };
    // "关于" is expected in every row, since it needs no right, and "屏幕数据" comes last whenever the
    // switch is on, whatever the rights. A modify right alone offers nothing: the last row holds
    // settingCashierSetModify and still gets only "关于".
    const Row rows[] = {
        {"owner", true, {}, false, kHubAll},
        {"owner with screen data", true, {}, true, kHubAll + QStringList{"屏幕数据"}},
        {"no see right", false, {}, false, {"关于"}},
        {"no see right, screen data", false, {}, true, {"关于", "屏幕数据"}},
        {"cashier and general", false, {AuthNumber::settingCashierSetSee, AuthNumber::settingGeneralSetSee}, false,
         {"收银设置", "通用设置", "关于"}},
        {"modify without see", false, {AuthNumber::settingCashierSetModify}, false, {"关于"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The controller of the previous row must be gone before the rights change, or obtain
        // below could hand back one whose menus were made for other rights.
        DI::reset();
        if (r.owner) {
            signIn(true);
        } else {
            signIn(false);
            // Permissions are stored as an object whose key is the right's number as text and
            // whose value is the same number. A row without rights stores an empty object.
            Json map = Json::object();
            for (AuthNumber a : r.rights)
                map[std::to_string(authNumberValue(a))] = authNumberValue(a);
            AuthStorage::savePermissionInfo(map);
        }
        // Stored before the controller is obtained, because the menus are made with it; a switch
        // saved later does not reach a menu that already exists.
        OtherStorage::saveSeeScreenData(r.screenData);
        auto *logic = HomeSettingLogic::obtain({});
        EXPECT_EQ(hubTitles(logic->menus), r.titles);
        EXPECT_EQ(logic->curMenu().title, r.titles.first());
        // Returning to the tab changes nothing while the rights stay.
        EXPECT_FALSE(logic->_checkNeedReloadTabMenus());
    }
}

// A return to the hub compares one combined status, not the single rights, with the one the menu
// was made for. The three blocks cover a status that turns both ways, one that stays false
// although a right was added, and the owner.
TEST_F(HomeSetting, ReturningRebuildsOnlyWhenTheCombinedStatusChanges)
{
    using A = AuthNumber;
    // Nine see rights for the ten entries of kHubAll; the tenth, "关于", needs none. Holding all
    // nine makes the combined status true, and losing a single one makes it false.
    const std::initializer_list<A> all = {A::settingCorpInfoSee,   A::settingOnlineAcctSee, A::settingStaffSee,
                                          A::settingRoleAuthSee,   A::settingPrintSetSee,   A::settingCashierSetSee,
                                          A::settingViceSetSee,    A::settingMemberSetSee,  A::settingGeneralSetSee};
    const std::initializer_list<A> allButStaff = {A::settingCorpInfoSee,   A::settingOnlineAcctSee, A::settingRoleAuthSee,
                                                  A::settingPrintSetSee,   A::settingCashierSetSee, A::settingViceSetSee,
                                                  A::settingMemberSetSee,  A::settingGeneralSetSee};
    // Every right at creation, staff lost later: rebuilt without "员工管理"; the chosen area went,
    // so the first entry is current.
    {
        // There is no reset between the clerk calls of this block: the same controller has to live
        // through them, as it compares the status from its last build with the present one.
        clerk(all);
        auto *logic = HomeSettingLogic::obtain({});
        EXPECT_EQ(hubTitles(logic->menus), kHubAll);
        logic->onTapMenu(logic->menus.at(2)); // "员工管理"
        clerk(allButStaff);
        logic->viewDidAppear();
        QStringList left = kHubAll;
        left.removeAll(QStringLiteral("员工管理"));
        EXPECT_EQ(hubTitles(logic->menus), left);
        EXPECT_EQ(logic->curMenu().mark, MenuMark::setCorp);
        // Given back, it returns and the chosen area stays chosen.
        logic->onTapMenu(logic->menus.at(4)); // "收银设置"
        clerk(all);
        logic->viewDidAppear();
        EXPECT_EQ(hubTitles(logic->menus), kHubAll);
        EXPECT_EQ(logic->curMenu().mark, MenuMark::setCashier);
        // The choice is kept by mark, not by position. Without the staff entry "收银设置" stood at
        // index 4, where it was tapped above; with "员工管理" back at index 2 it moves to 5, and index
        // 4 is "打印设置" again.
        EXPECT_EQ(logic->findIndexMenu(), 5);
    }
    // Lacking two and granted one of them: the combined status stays false, the old menu stays.
    {
        DI::reset();
        clerk({A::settingPrintSetSee});
        auto *logic = HomeSettingLogic::obtain({});
        // The spy is attached after the controller exists, so a signal it records can only come
        // from the change of rights or the return that follows.
        QSignalSpy rebuilt(logic, &HomeSettingLogic::menusChanged);
        clerk({A::settingPrintSetSee, A::settingCashierSetSee});
        logic->viewDidAppear();
        EXPECT_TRUE(rebuilt.isEmpty());
        EXPECT_EQ(hubTitles(logic->menus), (QStringList{"打印设置", "关于"}));
    }
    // The owner's menu is never rebuilt by a return, not even for the screen-data switch.
    {
        DI::reset();
        signIn(true);
        auto *logic = HomeSettingLogic::obtain({});
        QSignalSpy rebuilt(logic, &HomeSettingLogic::menusChanged);
        // The switch is turned on after the menu was made, and the expected list is kHubAll
        // without "屏幕数据": a return alone does not bring the entry in.
        OtherStorage::saveSeeScreenData(true);
        logic->viewDidAppear();
        EXPECT_TRUE(rebuilt.isEmpty());
        EXPECT_EQ(hubTitles(logic->menus), kHubAll);
    }
}

// Covers the lifetime of a controller that did not exist when the route opened. One made later,
// during a rebuild, must still be tied to the hub's route, or it would stay registered after the
// route is gone.
TEST_F(HomeSetting, PanesMadeWhenTheRightsComeInGoWithTheHubsRoute)
{
    using A = AuthNumber;
    // Every see right but the member rules': the menu is rebuilt when the combined status turns.
    const std::initializer_list<A> allButMember = {A::settingCorpInfoSee,  A::settingOnlineAcctSee, A::settingStaffSee,
                                                   A::settingRoleAuthSee,  A::settingPrintSetSee,   A::settingCashierSetSee,
                                                   A::settingViceSetSee,   A::settingGeneralSetSee};
    clerk(allButMember);
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_home_setting"))));
    settle(400);
    auto *page = window->findChild<HDHomeSettingPage *>();
    ASSERT_NE(page, nullptr);
    // Checked before the right is added, so that the registration seen further down can only come
    // from the rebuild.
    EXPECT_FALSE(DI::isRegistered<MemberSettingLogic>());
    // The member right comes in while the hub is open: its pane and controller are made then.
    clerk({A::settingCorpInfoSee, A::settingOnlineAcctSee, A::settingStaffSee, A::settingRoleAuthSee, A::settingPrintSetSee,
           A::settingCashierSetSee, A::settingViceSetSee, A::settingGeneralSetSee, A::settingMemberSetSee});
    // Stands for a return to the hub: this call is where the rights are compared and the menu is
    // rebuilt, so without it the new pane would not be expected.
    page->logic()->viewDidAppear();
    settle(60);
    ASSERT_NE(page->pane(MenuMark::setMember), nullptr);
    EXPECT_TRUE(DI::isRegistered<MemberSettingLogic>());
    IRouter::pop();
    // Polled instead of checked at once, as the route and its controllers may be torn down only
    // after pop has returned.
    EXPECT_TRUE(testkit::waitUntil([] { return !DI::isRegistered<MemberSettingLogic>(); }))
        << "the rules' controller went with the hub's route";
}

TEST_F(HomeSetting, TheFrameGetsTheHubForItsSettingsTab)
{
    auto *tab = TabControllers::controller(MenuMark::setting);
    ASSERT_NE(tab, nullptr);
    // Compared as pointers: the frame and the pages have to share one controller. With two, a
    // return reported to the frame's one would leave the menus and the choice shown by the page
    // untouched.
    EXPECT_EQ(tab, DI::find<HomeSettingLogic>());
}

TEST_F(HomeSetting, HubPageShowsEveryPaneAndSwitches)
{
    // Saved before the page is made, so that its menu has eleven entries, the ten of kHubAll and
    // "屏幕数据".
    OtherStorage::saveSeeScreenData(true);
    QElapsedTimer made;
    made.start();
    auto *page = new HDHomeSettingPage({staffScreenPorts(), onlineAcctScreenPorts(), {}}, window.get());
    page->setGeometry(0, 0, kWindow.width(), kWindow.height());
    page->show();
    // Only recorded in the test report; no limit is set on it, so a slow machine does not fail the
    // test.
    RecordProperty("hubFirstOpenMs", int(made.elapsed()));
    settle(100);
    HomeSettingLogic *logic = page->logic();
    ASSERT_EQ(page->tabBar()->titles(), kHubAll + QStringList{"屏幕数据"});
    // Every menu entry has its view, and so its controller, from the hub's creation.
    EXPECT_TRUE(DI::isRegistered<CashierSettingLogic>());
    EXPECT_TRUE(DI::isRegistered<GeneralSettingLogic>());
    // Checked before the first click on a tab, which shows that the panes are made with the page
    // and not when their tab is first chosen.
    for (const MenuMark mark : {MenuMark::setCorp, MenuMark::setStaff, MenuMark::setCashier, MenuMark::setAbout, MenuMark::setScreenData})
        EXPECT_NE(page->pane(mark), nullptr);
    // Runs parallel to the tabs: name i labels the picture of tab i, and the loop's length comes
    // from here. A new menu entry needs its name at the same position, or the later pictures get
    // the wrong names.
    const QStringList names = {"corp", "online_acct", "staff", "role_auth", "print", "cashier",
                               "vice_screen", "member", "general", "about", "screen_data"};
    for (int i = 0; i < names.size(); ++i) {
        // The rectangle is read again for each click because the page is resized between some of
        // them. The click goes to the tab column, the widget whose coordinates the rectangle is
        // in.
        click(page->tabBar()->tabColumn(), page->tabBar()->tabRect(i).center().toPoint());
        EXPECT_EQ(page->tabBar()->selectedIndex(), i);
        EXPECT_EQ(logic->curMenu().title, page->tabBar()->titles().at(i));
        settle(60);
        shoot(page, QStringLiteral("hub_") + names.at(i) + QStringLiteral(".png"));
        if (QStringList{"vice_screen", "about", "general", "member", "cashier"}.contains(names.at(i))) {
            shoot(page, QStringLiteral("hub_") + names.at(i) + QStringLiteral("_1920x1080.png"), QSize(1920, 1080));
            // Goes back to the usual size after the large picture, so that the next tabs are
            // clicked and taken at kWindow.
            page->resize(kWindow);
            settle(60);
        }
    }
    // The last pane, the screen data, in the larger window too.
    shoot(page, QStringLiteral("hub_screen_data_1920x1080.png"), QSize(1920, 1080));
    page->resize(kWindow);
    settle(60);
    EXPECT_TRUE(DI::isRegistered<CashierSettingLogic>());
    EXPECT_TRUE(DI::isRegistered<GeneralSettingLogic>());
    EXPECT_TRUE(DI::isRegistered<MemberSettingLogic>());
    // The rights shrink while the hub is away: shown again, it offers only what is left.
    clerk({AuthNumber::settingGeneralSetSee});
    logic->viewDidAppear();
    settle(60);
    // The one right left gives "通用设置"; "关于" needs no right, and "屏幕数据" stays because its switch is
    // still on. An area that is no longer offered has no pane either, so pane gives null for the
    // cashier settings.
    EXPECT_EQ(page->tabBar()->titles(), (QStringList{"通用设置", "关于", "屏幕数据"}));
    EXPECT_EQ(page->pane(MenuMark::setCashier), nullptr);
    EXPECT_NE(page->pane(MenuMark::setGeneral), nullptr);
}

// The areas' white and grey panels are painted, not style sheets: a sheet on a panel puts it and
// every control inside it under the style-sheet style, which keeps rules and caches for each of
// them (about 7 KiB a control, hundreds of controls in the hub, all made when it opens).
TEST_F(HomeSetting, TheAreasPanelsKeepTheirControlsOutOfTheStyleSheetStyle)
{
    auto *page = new HDHomeSettingPage({staffScreenPorts(), onlineAcctScreenPorts(), {}}, window.get());
    page->setGeometry(0, 0, kWindow.width(), kWindow.height());
    page->show();
    settle(100);
    // Each tab is opened once before anything is counted, so that controls or styles that come
    // only with the first showing are included.
    for (int i = 0; i < page->tabBar()->titles().size(); ++i) {
        click(page->tabBar()->tabColumn(), page->tabBar()->tabRect(i).center().toPoint());
        settle(60);
    }
    // QStyleSheetStyle is private to Qt, so it can be recognised only by its class name. A widget
    // reports it when the sheet is its own or comes from an ancestor, which is why one sheet on a
    // panel affects everything inside.
    const auto bySheet = [](const QWidget *w) { return w->style()->inherits("QStyleSheetStyle"); };
    for (const MenuMark mark : {MenuMark::setPrint, MenuMark::setCashier, MenuMark::setMember, MenuMark::setGeneral}) {
        QWidget *view = page->pane(mark);
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(bySheet(view)) << view->objectName().toStdString();
        // The fill is checked together with the style: a panel that merely lost its sheet would
        // pass the line above while having no background at all.
        EXPECT_TRUE(IWidgetUtil::hasBackgroundFill(view)) << view->objectName().toStdString();
    }
    for (const char *name : {"corpInfoPanel", "staffPanel", "roleAuthPanel", "ticketPreviewPanel", "ticketPaper"}) {
        auto *panel = page->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_FALSE(bySheet(panel)) << name;
        EXPECT_TRUE(IWidgetUtil::hasBackgroundFill(panel)) << name;
    }
    // What is left under it: the few controls that take a sheet of their own.
    const QList<QWidget *> all = page->findChildren<QWidget *>();
    const auto styled = std::count_if(all.begin(), all.end(), bySheet);
    // Fewer than a quarter may be styled, written as a product to avoid rounding: of 400 controls
    // 99 pass (396 < 400) and 100 fail (400 < 400).
    EXPECT_LT(styled * 4, all.size()) << styled << " of " << all.size() << " controls under the style-sheet style";
}

// The controller makes one view per entry in menu order; the page logs each build and takes new
// views when the rights change the menu.
TEST_F(HomeSetting, EachBuildLogsAndTakesTheControllersPages)
{
    auto logged = std::make_shared<QStringList>(); // outlives the test should an assertion end it early
    // Console output and its sink are shared by the whole process, so the end of the test puts
    // both back; otherwise later tests would go on writing into this list.
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([logged](const QString &line) { *logged << line; });
    const auto builds = [logged] {
        return std::count_if(logged->begin(), logged->end(),
                             [](const QString &l) { return l.contains(QStringLiteral("HDHomeSettingPage HDHomeSettingPage")); });
    };
    using A = AuthNumber;
    // Signs in a clerk with every see right, not the owner, because the owner's menu is not
    // rebuilt on a return and the second half of the test needs a rebuild.
    OtherStorage::saveSeeScreenData(true);
    clerk({A::settingCorpInfoSee, A::settingOnlineAcctSee, A::settingStaffSee, A::settingRoleAuthSee, A::settingPrintSetSee,
           A::settingCashierSetSee, A::settingViceSetSee, A::settingMemberSetSee, A::settingGeneralSetSee});
    const SettingHubPorts ports{staffScreenPorts(), onlineAcctScreenPorts(), {}};
    auto *page = new HDHomeSettingPage(ports, window.get());
    page->setGeometry(0, 0, kWindow.width(), kWindow.height());
    page->show();
    settle(60);
    EXPECT_EQ(builds(), 1);
    HomeSettingLogic *logic = page->logic();

    // A null view marks the entry whose page is only a holder; there the expected view is looked
    // for among the children instead of comparing the class of the page itself.
    struct Row {
        MenuMark mark;
        const char *view;
    };
    const Row rows[] = {{MenuMark::setCorp, "HDCorpInfoView"},
                        {MenuMark::setOnlineAcct, "HDOnlineAcctView"},
                        {MenuMark::setStaff, "HDStaffManageView"},
                        {MenuMark::setRoleAuth, "HDRoleAuthView"},
                        {MenuMark::setPrint, "HDPrintSettingView"},
                        {MenuMark::setCashier, "HDCashierSettingView"},
                        {MenuMark::setViceScreen, nullptr}, // the view inside a holder of its photo controller
                        {MenuMark::setMember, "HDMemberSettingView"},
                        {MenuMark::setGeneral, "HDGeneralSettingView"},
                        {MenuMark::setAbout, "AboutPage"},
                        {MenuMark::setScreenData, "HdScreenDataView"}};
    // Asks the controller for a second set of views, apart from the one the page shows. The test
    // owns this set and deletes it after the checks. The call is not a build of the page, so the
    // count goes from 1 to 2 later on, not to 3.
    const QList<QWidget *> made = logic->pages(ports);
    // Has to stop the test on a mismatch, since the loop below uses the same index for the views,
    // the menus and the expected rows.
    ASSERT_EQ(made.size(), int(std::size(rows)));
    for (int i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(logic->menus.at(i).mark, rows[i].mark);
        if (rows[i].view) {
            // Takes the class name from the object's own meta object, so the real type is compared
            // although the list holds plain widgets.
            EXPECT_STREQ(made.at(i)->metaObject()->className(), rows[i].view);
        } else {
            EXPECT_NE(made.at(i)->findChild<HDViceScreenSettingView *>(), nullptr);
        }
        EXPECT_EQ(page->tabBar()->titles().at(i), logic->menus.at(i).title);
    }
    qDeleteAll(made);

    // The cashier right goes: the page is built again from the new menu, with a new view for every
    // entry; an area still offered finds its controller again.
    QPointer<QWidget> general = page->pane(MenuMark::setGeneral);
    QPointer<QWidget> vice = page->pane(MenuMark::setViceScreen);
    auto *generalLogic = DI::find<GeneralSettingLogic>();
    ASSERT_NE(generalLogic, nullptr);
    clerk({A::settingCorpInfoSee, A::settingOnlineAcctSee, A::settingStaffSee, A::settingRoleAuthSee, A::settingPrintSetSee,
           A::settingViceSetSee, A::settingMemberSetSee, A::settingGeneralSetSee});
    logic->viewDidAppear();
    settle(60);
    EXPECT_EQ(builds(), 2);
    EXPECT_EQ(page->tabBar()->titles().size(), int(std::size(rows)) - 1);
    EXPECT_FALSE(page->tabBar()->titles().contains(QStringLiteral("收银设置")));
    EXPECT_TRUE(general.isNull());
    EXPECT_TRUE(vice.isNull());
    ASSERT_NE(page->pane(MenuMark::setGeneral), nullptr);
    // The same pointer as before the rebuild: the view was replaced but its controller was kept,
    // so the state it holds is not lost when some other area's right changes.
    EXPECT_EQ(DI::find<GeneralSettingLogic>(), generalLogic);
    EXPECT_NE(page->pane(MenuMark::setViceScreen)->findChild<HDViceScreenSettingView *>(), nullptr);
    EXPECT_EQ(page->pane(MenuMark::setCashier), nullptr);
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(false);
}

// The white body of the about and screen-data panes stays inside their rounded corners.
TEST_F(HomeSetting, AboutAndScreenDataPanesAreRoundAtAllFourCorners)
{
    // The panel is the object name of the rounded box to be found inside what make returns, which
    // need not be the box itself.
    struct Row {
        const char *panel;
        std::function<QWidget *(QWidget *)> make;
    };
    const Row rows[] = {
        {"AboutBox", [](QWidget *parent) -> QWidget * { return new AboutPage(parent); }},
        {"ScreenDataPanel", [](QWidget *parent) -> QWidget * { return new HdScreenDataView(parent); }},
    };
    for (const Row &r : rows) {
        for (const QSize size : {QSize(1246, 700), QSize(1800, 1000)}) {
            SCOPED_TRACE(std::string(r.panel) + " " + std::to_string(size.width()));
            auto *pane = new QWidget(window.get());
            // The pane behind the panel gets the page's background colour, so a pixel outside the
            // rounding can be told from the panel's white.
            IWidgetUtil::fillBackground(pane, IColors::c_background());
            auto *l = new QVBoxLayout(pane);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(r.make(pane));
            pane->setGeometry(QRect(QPoint(0, 0), size));
            pane->show();
            settle(60);
            auto *panel = pane->findChild<QWidget *>(QString::fromLatin1(r.panel));
            ASSERT_NE(panel, nullptr);
            // The panel's rectangle is moved into the pane's coordinates, because the picture is
            // taken of the pane. Reading its pixels at widget positions relies on a device pixel
            // ratio of 1.
            const QRect box(panel->mapTo(pane, QPoint(0, 0)), panel->size());
            const QImage shot = pane->grab().toImage();
            const QRgb white = QColor(Qt::white).rgb();
            // The corners of a QRect lie inside it: a box at 0,0 of 1246 by 700 has its bottom
            // right at 1245,699. These are therefore the panel's own outermost pixels, which
            // square corners would paint white.
            for (const QPoint corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
                EXPECT_NE(shot.pixel(corner), white) << corner.x() << "," << corner.y();
            // Just inside each rounded corner the panel shows (white, or its scroll bar on the right).
            const QRgb background = IColors::c_background().rgb();
            // An arc of radius r crosses the corner's diagonal about 0.29 r in from each side, so
            // a point 6 pixels in both ways is within the panel for a radius up to about 20. This
            // catches a panel that is cut too far or not painted.
            for (const QPoint inside : {box.topLeft() + QPoint(6, 6), box.topRight() + QPoint(-6, 6),
                                        box.bottomLeft() + QPoint(6, -6), box.bottomRight() + QPoint(-6, -6)})
                EXPECT_NE(shot.pixel(inside), background) << inside.x() << "," << inside.y();
            EXPECT_EQ(shot.pixel(box.bottomLeft() + QPoint(6, -6)), white);
            // Takes the panel with it, so the next size or panel is not drawn over or under a
            // leftover in the same window.
            delete pane;
        }
    }
}

TEST_F(HomeSetting, MineSectionsFollowTheSeeRights)
{
    struct Row {
        const char *name;
        bool owner;
        std::vector<AuthNumber> rights;
        QStringList titles;
        QList<QStringList> blocks;
    };
    // A section without rows loses its title, but titles and blocks cannot be paired by index:
    // with no see right there is one title and three blocks, two of them empty. In the last row
    // the missing "账户" leaves no empty block behind.
    const Row rows[] = {
        {"owner", true, {}, {"商户管理", "账户", "设置", "帮助与支持"},
         {{"员工管理", "角色权限"}, {"在线账户"}, {"打印设置", "收银设置", "积分储值设置", "通用设置"}, {"帮助中心", "关于我们"}}},
        {"no see right", false, {}, {"帮助与支持"}, {{}, {}, {"帮助中心", "关于我们"}}},
        {"roles and member", false, {AuthNumber::settingRoleAuthSee, AuthNumber::settingMemberSetSee},
         {"商户管理", "设置", "帮助与支持"}, {{"角色权限"}, {"积分储值设置"}, {"帮助中心", "关于我们"}}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        DI::reset();
        if (r.owner) {
            signIn(true);
        } else {
            signIn(false);
            Json map = Json::object();
            for (AuthNumber a : r.rights)
                map[std::to_string(authNumberValue(a))] = authNumberValue(a);
            AuthStorage::savePermissionInfo(map);
        }
        // Lives on the stack without a parent, so it is destroyed at the end of the row, before
        // the next row resets the controllers it uses.
        MobileMinePage page({}); // nothing above the settings is made here
        EXPECT_TRUE(DI::isRegistered<HomeSettingLogic>());
        EXPECT_EQ(page.sectionTitles(), r.titles);
        EXPECT_EQ(page.blocks(), r.blocks);
        // Expected in every row: the entry for switching does not depend on a right.
        EXPECT_NE(page.item(QStringLiteral("切换")), nullptr);
    }
}

TEST_F(HomeSetting, MineRowsOpenTheirRoutes)
{
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_mine"))));
    settle(400);
    auto *page = window->findChild<MobileMinePage *>();
    ASSERT_NE(page, nullptr);
    shoot(page, QStringLiteral("mobile_mine.png"), QSize(390, 844));
    struct Row {
        const char *row;
        const char *route;
    };
    for (const Row &r : {Row{"收银设置", "/mobile_cashier_setting"}, Row{"通用设置", "/mobile_general_setting"},
                         Row{"积分储值设置", "/mobile_member_setting"}, Row{"关于我们", "/about"}}) {
        SCOPED_TRACE(r.row);
        // The page hands out plain widgets; the cast confirms the row's type and gives access to
        // its box, the part that takes the click.
        auto *cell = qobject_cast<IArrowChooseCell *>(page->item(QString::fromUtf8(r.row)));
        ASSERT_NE(cell, nullptr);
        click(cell->box());
        settle(400);
        ASSERT_NE(main->topRoute(), nullptr);
        EXPECT_EQ(main->topRoute()->name(), QString::fromLatin1(r.route));
        QWidget *top = main->topRoute()->widget();
        // Skips the leading slash of the route, so "/about" is saved as phone_about.png.
        shoot(top, QStringLiteral("phone_") + QString::fromLatin1(r.route + 1) + QStringLiteral(".png"), QSize(390, 844));
        top->resize(kWindow);
        // Leads back to the mine page, whose next row is clicked in the following round; the cells
        // are looked up on that same page each time.
        main->pop();
        settle(400);
    }
}

// With no help entry configured the help centre still opens the default help page, not a blank one.
TEST_F(HomeSetting, MineHelpCentreOpensTheHelpPage)
{
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_mine"))));
    settle(400);
    auto *page = window->findChild<MobileMinePage *>();
    ASSERT_NE(page, nullptr);
    auto *cell = qobject_cast<IArrowChooseCell *>(page->item(QStringLiteral("帮助中心")));
    ASSERT_NE(cell, nullptr);
    click(cell->box());
    settle(400);
    ASSERT_NE(main->topRoute(), nullptr);
    ASSERT_EQ(main->topRoute()->name(), QStringLiteral("/common_web"));
    // The pointer form of any_cast gives null on another type instead of throwing, so a wrong
    // argument fails as an assertion. The result points into the route's settings and must be read
    // before the pop below.
    const auto *args = std::any_cast<SendArguments>(&main->topRoute()->settings().arguments);
    ASSERT_NE(args, nullptr);
    const auto *send = args->paramsAs<CommonWebSend>();
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->entrance, WebEntrance::helperCenter);
    // Only the end of the address is compared, so the test does not depend on the host that serves
    // the help pages.
    EXPECT_TRUE(send->url.endsWith(QStringLiteral("/help/doc/3079"))) << send->url.toStdString();
    main->pop();
    settle(400);
}

// "客服" opens the WeChat entry's consultation link in the in-app page titled with the entry.
TEST_F(HomeSetting, MineKeFuOpensTheConsultationInTheWebPage)
{
    // The value is JSON text inside JSON, hence the dump. The entry's two links differ on purpose:
    // the test expects after_vip_pc_url to be opened, and using url would show up in the
    // comparison below.
    cloud.setData("/v1/system/config/global/query/bykey",
                  Json{{"config_value", Json::array({Json{{"type", 3},
                                                          {"title", "微信客服"},
                                                          {"url", "https://kf.example.com/other"},
                                                          {"after_vip_pc_url", "https://kf.example.com/chat?id=1"}}})
                                            .dump()}});
    // The entry is loaded before the mine page opens, so the page can offer it from its first
    // build. The flag is captured by reference and has to outlive the callback, which the wait
    // ensures when it succeeds.
    bool loaded = false;
    IAdCenter::instance().loadCustomerServiceInfo(ApiContext::none(), [&loaded] { loaded = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return loaded; }));
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_mine"))));
    settle(400);
    auto *page = window->findChild<MobileMinePage *>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->findChild<QWidget *>(QStringLiteral("客服")), nullptr);
    auto *kefu = page->findChild<QWidget *>(QStringLiteral("navTail_客服")); // its bar button
    ASSERT_NE(kefu, nullptr);
    const int depth = main->depth();
    click(kefu);
    settle(400);
    ASSERT_NE(main->topRoute(), nullptr);
    ASSERT_EQ(main->topRoute()->name(), QStringLiteral("/common_web"));
    EXPECT_EQ(main->depth(), depth + 1); // one page for one click
    const auto *args = std::any_cast<SendArguments>(&main->topRoute()->settings().arguments);
    ASSERT_NE(args, nullptr);
    const auto *send = args->paramsAs<CommonWebSend>();
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->title, QStringLiteral("微信客服"));
    EXPECT_EQ(send->url, QStringLiteral("https://kf.example.com/chat?id=1"));
    EXPECT_EQ(send->entrance, WebEntrance::none);
    EXPECT_TRUE(send->needApiLoadAuthCode);
    main->pop();
    settle(400);
}

TEST_F(HomeSetting, MineShowsTheMerchantNameOfTheMerchantInformation)
{
    // A name stored by an earlier start is not what the page shows: the loaded record is.
    UserStorage::saveFullCorpInfo(Json{{"corp_id", 2001}, {"name", "旧店名"}});
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_mine"))));
    settle(100);
    auto *page = window->findChild<MobileMinePage *>();
    ASSERT_NE(page, nullptr);
    auto corpName = [page] {
        auto *t = page->findChild<ICommonText *>(QStringLiteral("MineCorpName"));
        return t ? t->plainText() : QStringLiteral("<none>");
    };
    auto *corp = DI::find<CorpInfoLogic>();
    ASSERT_NE(corp, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return corp->isLoaded(); }));
    // Being loaded is a state of the controller; this gives the page time to show the record
    // before its label is read.
    settle();
    EXPECT_EQ(corpName(), QStringLiteral("VelmoraAI演示店"));
    EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("MineCorpArrow")), nullptr);
    // A rename in the merchant information shows here without a reload; only the card is built
    // again, the sections stay as they were.
    QPointer<QWidget> card = page->findChild<QWidget *>(QStringLiteral("MineCard"));
    // The two pointers prove opposite things: the card's must turn null, as it is built again,
    // while the row found after the rename must be this very widget.
    QPointer<QWidget> staffRow = page->item(QStringLiteral("员工管理"));
    ASSERT_NE(staffRow, nullptr);
    bool renamed = false;
    corp->changeName(QStringLiteral("小林便利店"), [&renamed] { renamed = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return renamed; }));
    settle();
    EXPECT_EQ(corpName(), QStringLiteral("小林便利店"));
    EXPECT_TRUE(card.isNull());
    EXPECT_EQ(page->item(QStringLiteral("员工管理")), staffRow.data());
    shoot(page, QStringLiteral("mobile_mine_renamed.png"), QSize(390, 760));
}

} // namespace
