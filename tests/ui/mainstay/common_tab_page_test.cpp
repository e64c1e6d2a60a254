// The frame page offscreen on the real route table: tabs switch, the account pop-up opens, the
// help entries, and a picture of the frame at 1366 x 768 (<build>/pictures/frame_*.png).
#include "frame_fixture.h"
#include "frame_ports.h"

#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/pages/func_module/web/common_web_send.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "storage/bill_storage.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/mainstay/common_tab_page.h"
#include "ui/mainstay/hd_mainstay_tab_bar.h"
#include "ui/pages/other/ad/i_ad_center.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/setting/other/hd_customer_interact_pop_view.h"
#include "ui/pages/other/customer_service/hd_customer_service_pop_view.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/pages/user_center/user/login_register/common/page/login_register_page.h"
#include "common/helper_center/win_screen_helper.h"
#include "platform/second_window/second_window_launcher.h"
#include "pictures.h"

#include <QDir>
#include <QPainter>
#include <QVariantAnimation>
#include <QStackedWidget>
#include <QTest>

namespace {

using frametest::FrameFixture;

// The request behind the help entries. Tests give its answer as a config_value that is itself a
// JSON array held in text, and count the requests to tell a fresh load from a repeated one.
const std::string kHelpPath = "/v1/system/config/global/query/bykey";

// Runs the frame in a real window over the sandbox. A test first signs in and stores or serves
// whatever the frame should find, then calls open(), then waits for the menus or entries it needs,
// as those can arrive after open() has returned.
class FramePage : public FrameFixture {
protected:
    // Fixed, since tap positions are worked out from it and shoot() compares the picture's size
    // with it.
    static constexpr QSize kFrameWindow{1366, 768};
    std::unique_ptr<QWidget> window;
    // Set by open() and left as it is by TearDown, which resets the window alone, so it is of use
    // just between the two.
    Navigator *main = nullptr;

    // Registers the pages, then starts a navigator on "/common_tab" inside a new window. The
    // ASSERT leaves this helper and not the calling test, which is why several tests check page()
    // for null before they go on.
    void open(CommonTabPorts ports = frametest::otherAreasStandIn())
    {
        // Both registrations come before start(), so that the route table is filled when
        // "/common_tab" is looked up.
        registerLoginRegisterPages();
        CommonTabPage::registerPages(std::move(ports));
        window = std::make_unique<QWidget>();
        window->resize(kFrameWindow);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), kFrameWindow));
        QString error;
        ASSERT_TRUE(main->start(QStringLiteral("/common_tab"), &error)) << error.toStdString();
        window->show();
        testkit::spin(60);
    }
    // The window goes first, while the sandbox, the storage and the DI container still stand. The
    // pending deleteLater calls are then carried out at once, so that no page is left over when
    // the base class takes those away.
    void TearDown() override
    {
        window.reset();
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrameFixture::TearDown();
    }
    // Searches afresh on each call: null before open(), and after a reopening the page found then,
    // so a pointer kept from before may be stale.
    CommonTabPage *page() const { return window->findChild<CommonTabPage *>(); }
    QString topRoute() const { return main->topRoute() ? main->topRoute()->name() : QString(); }
    // Hands the click straight to w, even where something covers it; use tapWindowAt() when the
    // hit itself is in question. A default point means the centre, so the exact corner (0, 0)
    // cannot be asked for.
    void click(QWidget *w, QPoint at = {})
    {
        ASSERT_NE(w, nullptr);
        // 0.05 minutes is 3000 ms on both test clocks, enough for a tap right after another one
        // not to be dropped by the debounce.
        advanceMinutes(0.05);
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
        testkit::spin(30);
    }
    // A tap as the window receives it: the widget under the point takes it.
    void tapWindowAt(QPoint at)
    {
        advanceMinutes(0.05);
        // Goes to the native window, so Qt picks the receiving widget by position. The point is in
        // window coordinates; map a widget's own point before passing it.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        testkit::spin(30);
    }
    // Taps the tab of the middle list at index.
    void tapTab(int index)
    {
        // The settings item has its own button and is no row here, so index counts the middle rows
        // alone. tabRect() is in the column's coordinates, which is what click() expects.
        MainstayTabColumn *col = page()->tabBar()->column();
        click(col->tabColumn(), col->tabRect(index).center().toPoint());
    }
    QString centerTitle() const
    {
        ICommonText *t = page()->centerTitle()->title();
        return t ? t->plainText() : QString();
    }
    // Saves the window's picture in a "pictures" folder beside the application's directory, made
    // when absent. The size check holds at a device pixel ratio of 1, since grab() gives device
    // pixels: at a ratio of 2 the image would be 2732 x 1536.
    void shoot(const QString &name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        testkit::spin(300); // the elastic highlight settles
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), kFrameWindow);
        EXPECT_TRUE(testkit::savePicture(shot, dir + QLatin1Char('/') + name));
    }
};

// Walks the owner's frame from the cashier to a middle row, to the settings and to the account
// pop-up, checking after a switch that the logic, the page stack, the title and the bar agree.
TEST_F(FramePage, OwnerFrameSwitchesTabsAndOpensTheAccountPopup)
{
    signIn(true);
    // Stored before open(), so that it is there when the menu is made. Each test that counts on
    // seven entries sets it first.
    AIStorage::saveAIDisablePackOrigin(QStringLiteral("BLOCK_ALL"));
    UserStorage::saveOperatorInfo(Json{{"operator_id", 10001}, {"operator_name", "店长小林"}});
    open();
    ASSERT_NE(page(), nullptr);
    CommonTabLogic *logic = page()->logic();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->menus().size() == 7; }));
    EXPECT_EQ(logic->menu().mark, MenuMark::cashier);
    EXPECT_EQ(centerTitle(), QStringLiteral("收银台"));
    EXPECT_EQ(page()->pageView()->count(), 7);
    auto *placeholder = qobject_cast<RoutePlaceholderPage *>(page()->pageView()->currentWidget());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->routerKey(), QStringLiteral("/hd_tab_cashier"));
    shoot(QStringLiteral("frame_cashier.png"));

    tapTab(3); // 会员
    EXPECT_EQ(logic->menu().mark, MenuMark::member);
    EXPECT_EQ(page()->pageView()->currentIndex(), 3);
    EXPECT_EQ(centerTitle(), QStringLiteral("会员"));
    EXPECT_EQ(page()->tabBar()->selectedIndex(), 3);

    click(page()->tabBar()->settingButton());
    EXPECT_EQ(logic->menu().mark, MenuMark::setting);
    EXPECT_EQ(page()->tabBar()->column()->selectedIndex(), -1); // no middle row highlighted

    // The account pop-up: the demo shop keeps shifts, and the owner holds every right.
    click(page()->tailing()->userArea()->findChild<ICustomButton *>());
    ASSERT_TRUE(testkit::waitUntil([&] { return window->findChild<HDMainstayPopupView *>() != nullptr; }));
    auto *popup = window->findChild<HDMainstayPopupView *>();
    auto *last = qobject_cast<ICustomButton *>(popup->lastButton());
    ASSERT_NE(last, nullptr);
    // A precondition of the label checked next: without the shift setting a wrong last button
    // would say nothing about the owner's rights.
    ASSERT_TRUE(FuncSettingCenter::isEnableOperatorShift());
    EXPECT_EQ(last->label().text, QStringLiteral("交接班"));
    testkit::spin(350);
    shoot(QStringLiteral("frame_account_popup.png"));
    // Esc is a back request, which every dialog refuses: the pop-up stays; a tap beside it closes it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
    // As long as the wait after opening, so that a pop-up wrongly closed by the key has had time
    // to go before it is looked for.
    testkit::spin(350);
    EXPECT_NE(window->findChild<HDMainstayPopupView *>(), nullptr);
}

// A tab's controller as the container makes it, noting what it is told.
class ReadyOrderProbe : public BaseController {
    Q_OBJECT
public:
    // Kept in call order with repeats, so comparing the whole list catches a wrong order as well
    // as a second call.
    QStringList told;
    void viewWillAppear() override { told << QStringLiteral("viewWillAppear"); }
    void viewDidAppear() override { told << QStringLiteral("viewDidAppear"); }
};

// The frame tells the tab it opens on that it appeared only after the tab's own ready event: its
// viewWillAppear comes first, as for every controller.
TEST_F(FramePage, TheFirstTabIsToldItAppearedAfterItsReadyEvent)
{
    // Registered under each of these marks and before open(), so the test need not know which tab
    // the frame opens on.
    for (MenuMark m : {MenuMark::ai, MenuMark::cashier, MenuMark::sale, MenuMark::product, MenuMark::member, MenuMark::report,
                       MenuMark::setting, MenuMark::debug})
        TabControllers::add(m, {[m]() -> BaseController * {
                                // The mark's name is the container tag, by which the test finds
                                // the probe again. Looking before putting makes a repeated request
                                // return the same probe, so its record is not split over two
                                // objects.
                                const QString tag = enumName(m);
                                ReadyOrderProbe *probe = DI::find<ReadyOrderProbe>(tag);
                                return probe ? probe : DI::put(new ReadyOrderProbe, tag);
                            }});
    signIn(true);
    open();
    ASSERT_NE(page(), nullptr);
    const QString shown = enumName(page()->logic()->menu().mark);
    ReadyOrderProbe *probe = nullptr;
    // The probe is looked up on each round because it may not exist until the frame has made its
    // tab's controller.
    ASSERT_TRUE(testkit::waitUntil([&] {
        probe = DI::find<ReadyOrderProbe>(shown);
        return probe && probe->told.contains(QStringLiteral("viewDidAppear"));
    }));
    EXPECT_EQ(probe->told, QStringList({"viewWillAppear", "viewDidAppear"}));
}

// The user areas open on a tap anywhere over them, also on the right end of a long name that the
// layout sizes only after the areas were made.
TEST_F(FramePage, ATapOnTheRightEndOfALongNameOpensTheAccount)
{
    signIn(true);
    AIStorage::saveAIDisablePackOrigin(QStringLiteral("BLOCK_ALL"));
    UserStorage::saveOperatorInfo(Json{{"operator_id", 10001}, {"operator_name", "店长小林的名字长得一行放不下也不肯停的那一位"}});
    open();
    ASSERT_TRUE(testkit::waitUntil([&] { return page()->logic()->menus().size() == 7; }));
    // Lets the layout give the areas their final widths; the right end is worked out from the
    // width at the time of the tap.
    testkit::spin(100);
    // Three pixels inside the right edge at half height, in window coordinates: a widget 200 x 40
    // placed at (1000, 10) gives (1197, 30).
    const auto rightEnd = [this](QWidget *w) { return w->mapTo(window.get(), QPoint(w->width() - 3, w->height() / 2)); };

    QWidget *user = page()->tailing()->userArea();
    // Sent through the window on purpose: click() would reach the area even if its right end did
    // not take taps.
    tapWindowAt(rightEnd(user));
    HDMainstayPopupView *popup = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (popup = window->findChild<HDMainstayPopupView *>()) != nullptr; }));
    // The pop-up has to come to rest first, as the next tap's position is read from where its name
    // stands.
    testkit::spin(350);
    ICommonText *name = popup->userRow()->findChild<ICommonText *>();
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->plainText().endsWith(QStringLiteral(" >")));
    tapWindowAt(rightEnd(name));
    ASSERT_TRUE(testkit::waitUntil([&] { return topRoute() == QStringLiteral("/hd_user_info"); })) << topRoute().toStdString();
    EXPECT_EQ(main->depth(), 2); // the pop-up closed first
}

// The account pop-up takes its operator from the frame's controller and completes once it is
// closed, whichever way.
TEST_F(FramePage, TheAccountPopupCompletesWhenClosed)
{
    signIn(true);
    AIStorage::saveAIDisablePackOrigin(QStringLiteral("BLOCK_ALL"));
    UserStorage::saveOperatorInfo(Json{{"operator_id", 10001}, {"operator_name", "店长小林"}});
    open();
    ASSERT_TRUE(testkit::waitUntil([&] { return page()->logic()->menus().size() == 7; }));
    // How each row closes the pop-up and which route is on top afterwards. The merchant switch
    // stays last because it leaves "/choose_corp" on top, while the first row ends on the frame,
    // ready for the next showing. The tap beside the card lands at (20, 748).
    const struct {
        const char *how;
        std::function<void(HDMainstayPopupView *)> close;
        const char *route;
    } rows[] = {
        {"a tap beside the card", [this](HDMainstayPopupView *) { tapWindowAt(QPoint(20, kFrameWindow.height() - 20)); }, "/common_tab"},
        {"切换商户", [this](HDMainstayPopupView *p) { tapWindowAt(p->switchButton()->mapTo(window.get(), p->switchButton()->rect().center())); },
         "/choose_corp"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.how);
        int closed = 0;
        // Fresh for each row and captured by reference, so the callback has to have run before the
        // round ends; the waits below see to that.
        HDMainstayPopupView::show([&closed] { ++closed; });
        HDMainstayPopupView *popup = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] { return (popup = window->findChild<HDMainstayPopupView *>()) != nullptr; }));
        testkit::spin(350);
        EXPECT_TRUE(popup->userRow()->findChild<ICommonText *>()->plainText().startsWith(QStringLiteral("店长小林")));
        EXPECT_EQ(closed, 0);
        r.close(popup);
        EXPECT_TRUE(testkit::waitUntil([&] { return closed == 1; }));
        EXPECT_TRUE(testkit::waitUntil([&] { return topRoute() == QString::fromUtf8(r.route); })) << topRoute().toStdString();
        // Time for a second completion to show itself, which the repeated count would catch, and
        // for this pop-up to go before the next round searches for one.
        testkit::spin(350);
        EXPECT_EQ(closed, 1);
    }
}

// A hidden tab menu leaves the button that brings it back at the bar's left end; a shown one, nothing.
TEST_F(FramePage, TheMenuButtonBringsBackAHiddenTabMenu)
{
    signIn(true);
    AIStorage::saveAIDisablePackOrigin(QStringLiteral("BLOCK_ALL"));
    open();
    CommonTabLogic *logic = page()->logic();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->menus().size() == 7; }));
    EXPECT_EQ(page()->showHideButton()->button(), nullptr);
    // Without its button the holder takes no room, so the title bar starts where it would if there
    // were no such holder.
    EXPECT_EQ(page()->showHideButton()->width(), 0);
    // Set directly on the logic, so the test covers how the frame follows the value, whoever
    // changes it.
    logic->isTabMenuHidden.set(true);
    testkit::spin(30);
    EXPECT_FALSE(page()->tabBar()->isVisible());
    QWidget *button = page()->showHideButton()->button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->width(), 50);
    // Hiding the menu leaves the selected tab as it was.
    EXPECT_EQ(centerTitle(), QStringLiteral("收银台"));
    shoot(QStringLiteral("frame_menu_hidden.png"));
    tapWindowAt(button->mapTo(window.get(), button->rect().center()));
    EXPECT_FALSE(logic->isTabMenuHidden());
    EXPECT_TRUE(page()->tabBar()->isVisible());
    EXPECT_EQ(page()->showHideButton()->button(), nullptr);
}

// A tap on a row only asks the frame: while the cashier waits for its leave answer the side menu
// stays on the cashier, its indicator still; the frame's switch then moves the highlight.
TEST_F(FramePage, ATapOnARowLeavesTheHighlightToTheFrame)
{
    // Collects the log lines, which serve as the count of taps the bar passed on and, at the end,
    // of how often the bar was set up.
    QStringList logged;
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&logged](const QString &line) { logged << line; });
    // Also runs when an ASSERT leaves the test early. It is declared after the list, so it is
    // destroyed first and the sink is gone before the list it writes to.
    struct Restore {
        ~Restore()
        {
            MineLogUtil::setConsoleSink({});
            MineLogUtil::setConsoleEnabled(false);
        }
    } restore;
    signIn(true);
    AIStorage::saveAIDisablePackOrigin(QStringLiteral("BLOCK_ALL"));
    std::function<void()> pendingLeave;
    CommonTabPorts ports = frametest::otherAreasStandIn();
    // Keeps the continuation instead of calling it, which holds the frame in the state between the
    // question and the answer until the test runs pendingLeave().
    ports.cashierLeavePage = [&pendingLeave](std::function<void()> proceed) { pendingLeave = std::move(proceed); };
    open(ports);
    CommonTabLogic *logic = page()->logic();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->menus().size() == 7; }));
    ASSERT_EQ(logic->menu().mark, MenuMark::cashier);
    HDMainstayTabBar *bar = page()->tabBar();
    MainstayTabColumn *col = bar->column();
    // The opening animation has to end first, or its start could be counted among the springs
    // below.
    ASSERT_TRUE(testkit::waitUntil([&] { return col->indicatorScale() == 1.0; }));
    int springs = 0;
    // Counts changes into Running; a stop or a pause adds nothing.
    QObject::connect(col->indicatorSpring(), &QAbstractAnimation::stateChanged, col,
                     [&springs](QAbstractAnimation::State s) { springs += s == QAbstractAnimation::Running; });
    auto taps = [&logged] { return int(logged.filter(QStringLiteral("tab tap new: ")).size()); };

    tapTab(3); // 会员, with the cashier's question pending
    // A filled function proves that the frame asked the cashier. The checks after it show that
    // asking alone moved neither the menu nor the highlight.
    ASSERT_TRUE(pendingLeave);
    EXPECT_EQ(taps(), 1);
    EXPECT_EQ(logic->menu().mark, MenuMark::cashier);
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_EQ(col->selectedIndex(), 0);
    EXPECT_EQ(springs, 0);
    EXPECT_EQ(col->indicatorScale(), 1.0);

    // Takes effect within the call, so the checks follow without a wait.
    pendingLeave(); // leaving confirmed: the frame switches and the bar follows
    EXPECT_EQ(logic->menu().mark, MenuMark::member);
    EXPECT_EQ(bar->selectedIndex(), 3);
    EXPECT_EQ(col->selectedIndex(), 3);
    EXPECT_GE(springs, 1);

    // One tap with the mark expected after it and the number of "tab tap new" lines it adds: 0
    // where the item is already selected, as the bar then passes nothing on.
    struct Row {
        const char *what;
        std::function<void()> tap;
        MenuMark after;
        int tapsAdded;
    };
    // The order matters, since each row starts where the one before ended: member, member,
    // setting, setting, sale. The tap count goes from 1 to 1, 2, 2 and 3. None of them leaves the
    // cashier, so no answer is pending and each switch is immediate.
    const Row rows[] = {
        {"the selected row", [&] { tapTab(3); }, MenuMark::member, 0},
        {"设置", [&] { click(bar->settingButton()); }, MenuMark::setting, 1},
        {"设置 while selected", [&] { click(bar->settingButton()); }, MenuMark::setting, 0},
        {"a row from the settings", [&] { tapTab(1); }, MenuMark::sale, 1},
    };
    for (const Row &r : rows) {
        const int before = taps();
        r.tap();
        EXPECT_EQ(logic->menu().mark, r.after) << r.what;
        EXPECT_EQ(taps() - before, r.tapsAdded) << r.what;
        // The index counts the whole menu, settings included. The bar reports that index, while
        // its column reports -1 for the settings because it has no such row.
        const int index = logic->findIndexMenu();
        EXPECT_EQ(bar->selectedIndex(), index) << r.what;
        EXPECT_EQ(col->selectedIndex(), r.after == MenuMark::setting ? -1 : index) << r.what;
    }
    EXPECT_EQ(page()->tabBar(), bar) << "the bar keeps its state across the frame's rebuilds";
    // A single set-up line over all the switches shows that the bar was updated and not made anew.
    EXPECT_EQ(logged.filter(QStringLiteral("MainstayVerticalTabBar: initState")).size(), 1);
}

// The bar's own sizes: the frame's cell height and indicator width, and a menu of the settings item
// alone (an empty middle list; "设置" is already selected, so tapping it does nothing).
TEST_F(FramePage, BarSizesAndAMenuOfTheSettingsAlone)
{
    // Shared by both bars and declared before them, as the tap list is, so that both outlive the
    // bars that refer to them.
    MainstayTabBarController controller;
    QList<IMenu> tapped;
    const IMenu setting{.title = QStringLiteral("设置"), .mark = MenuMark::setting};
    const IMenu cashierItem{.title = QStringLiteral("收银"), .mark = MenuMark::cashier};
    HDMainstayTabBar alone({.selectedIndex = 0, .menus = {setting}, .onTap = [&](const IMenu &m) { tapped << m; },
                            .controller = &controller});
    alone.resize(100, 600);
    alone.show();
    testkit::spin(30);
    EXPECT_TRUE(alone.column()->menus().isEmpty());
    click(alone.settingButton());
    EXPECT_TRUE(tapped.isEmpty());

    HDMainstayTabBar tall({.selectedIndex = 0, .width = 120, .cellHeight = 80, .indicatorWidth = 8,
                           .menus = {cashierItem, setting}, .onTap = [&](const IMenu &m) { tapped << m; },
                           .controller = &controller});
    EXPECT_EQ(tall.width(), 120);
    EXPECT_EQ(tall.column()->tabRect(0), QRectF(0, 0, 120, 80));
    // Brings the indicator to full size before painting; at a smaller scale the pixel checks at
    // the cell's top and bottom would not hold.
    tall.column()->animateSelected();
    ASSERT_TRUE(testkit::waitUntil([&] { return tall.column()->indicatorScale() == 1.0; }));
    QImage row(120, 80, QImage::Format_RGB32);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter p(&row);
        tall.column()->paintTab(p, 0, QRectF(0, 0, 120, 80), true);
    }
    const QColor highlight(0x31, 0xBF, 0xCF);
    // Eight pixels wide means columns 0 to 7, so 7 is the last one inside and 9 is clearly
    // outside. Rows 2 and 77 both lie two pixels from an end of the 80 rows, 0 to 79.
    EXPECT_EQ(row.pixelColor(7, 40), highlight); // the indicator is 8 wide
    EXPECT_NE(row.pixelColor(9, 40), highlight);
    EXPECT_EQ(row.pixelColor(1, 2), highlight); // the whole cell high
    EXPECT_EQ(row.pixelColor(1, 77), highlight);
}

// Signed in as a clerk, since an owner holds every right and would hide the permission's part.
// With the setting on, right 4 alone gives false and adding 459 gives true; turning the setting
// off gives false again although 459 is still held. The storage is read on each call, so no frame
// is needed.
TEST_F(FramePage, ShiftHandOverNeedsTheSettingAndTheRight)
{
    signIn(false);
    SettingStorage::saveCommonSetting(Json{{"enable_operator_shift", 1}});
    AuthStorage::savePermissionInfo(Json{{"4", 4}});
    EXPECT_FALSE(HDMainstayPopupView::_enableChangeShifts());
    AuthStorage::savePermissionInfo(Json{{"4", 4}, {"459", 459}});
    EXPECT_TRUE(HDMainstayPopupView::_enableChangeShifts());
    SettingStorage::saveCommonSetting(Json{{"enable_operator_shift", 0}});
    EXPECT_FALSE(HDMainstayPopupView::_enableChangeShifts());
}

TEST_F(FramePage, ClerkFramePictureAndTheExchangeGroupEntry)
{
    signIn(false);
    // Served before open(), because the frame loads the permissions as it opens. These ids leave
    // the clerk four entries where the owner's tests count seven.
    servePermissions({4, 3, 412});
    cloud.setData(kHelpPath, Json{{"config_value",
                                   R"([{"type":1,"after_tel":"400-000-0000"},{"type":6,"is_show":"1","main_title":"商家交流群"}])"}});
    UserStorage::saveOperatorInfo(Json{{"operator_id", 10001}, {"operator_name", "店员小王"}});
    open();
    CommonTabLogic *logic = page()->logic();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->menus().size() == 4; }));
    QStringList titles;
    for (const IMenu &m : logic->menus())
        titles << m.title;
    EXPECT_EQ(titles, (QStringList{"收银", "订单", "会员", "设置"}));
    // The entry is null until the help answer has arrived and marks the exchange group as shown.
    ASSERT_TRUE(testkit::waitUntil([&] { return page()->tailing()->interactEntry() != nullptr; }));
    // The picture waits for the operator's data too, so that it does not depend on which answer
    // lands first.
    ASSERT_TRUE(waitCount("/v1/corporation/operator/get", 1));
    shoot(QStringLiteral("frame_clerk.png"));
    // Rebuilding the entry leaves the rest of the bar as it is.
    QWidget *user = page()->tailing()->userArea();
    QWidget *entry = page()->tailing()->interactEntry();
    logic->reloadInteractGroupEntry();
    // Compared by address: the rebuild has to keep both widgets, so pointers to them stay good.
    EXPECT_EQ(page()->tailing()->userArea(), user);
    EXPECT_EQ(page()->tailing()->interactEntry(), entry);
}

// A cloud-given address reaches the system browser only as a web address with a host.
TEST_F(FramePage, OnlineConsultOpensOnlyWebAddressesThroughTheLinkOpener)
{
    QStringList opened;
    struct Restore {
        ~Restore() { IAdCenter::setLauncherForTest(nullptr); } // later tests reach the system's handlers again
    } restore;
    // Notes the link and reports success without opening anything, so the test starts no browser.
    // It refers to the local list, another reason for taking it off before the test ends.
    IAdCenter::setLauncherForTest([&opened](const QString &link, QString *) {
        opened << link;
        return true;
    });
    for (const char *link : {"javascript:alert(1)", "file:///etc/passwd", "https://", "http:///x", "ms-settings:", ""})
        EXPECT_FALSE(IAdCenter::openCloudLink(QString::fromUtf8(link))) << link;
    // The refusal comes before the launcher is reached, and not from the launcher's own answer.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(IAdCenter::openCloudLink(QStringLiteral("https://kf.example.com/chat?id=1")));
    EXPECT_TRUE(IAdCenter::openCloudLink(QStringLiteral("http://kf.example.com/chat")));
    EXPECT_EQ(opened, (QStringList{"https://kf.example.com/chat?id=1", "http://kf.example.com/chat"}));
}

// "is_show" goes through the common text reading: a missing, null or empty value becomes "0", so an
// item the cloud marks "" keeps the exchange-group entry hidden.
TEST(HelpEntries, ExchangeGroupIsShowAsGiven)
{
    // Needs no frame or sandbox, as each item is read straight from its JSON. The null and the
    // missing key are separate rows because they reach the reader differently.
    const struct {
        Json item;
        const char *isShow;
    } rows[] = {{Json{{"type", 6}, {"is_show", "1"}}, "1"},
                {Json{{"type", 6}, {"is_show", ""}}, "0"},
                {Json{{"type", 6}, {"is_show", nullptr}}, "0"},
                {Json{{"type", 6}}, "0"}};
    for (const auto &r : rows)
        EXPECT_EQ(InteractGroupInfo::fromJson(r.item).is_show, QString::fromUtf8(r.isShow)) << r.item.dump();
}

TEST_F(FramePage, HelpConfigurationItemsByType)
{
    signIn(true);
    // Two items of type 6 show which one counts, and the bare text "oops" shows that an entry that
    // is no object does not spoil the rest.
    cloud.setData(kHelpPath, Json{{"config_value", R"([{"type":6,"is_show":"1","main_title":"一群"},
        {"type":3,"content":"工作日在线","after_vip_pc_url":"https://kf.example.com"},{"type":2,"title":"x"},
        {"type":6,"main_title":"二群"},{"type":4,"title":"帮助中心","url":"https://help.example.com"},"oops"])"}});
    int done = 0;
    IAdCenter &ad = IAdCenter::instance();
    // Expected before loading, so a later false is not confused with something left by an earlier
    // test.
    EXPECT_FALSE(ad.showsInteractGroupEntry());
    ad.loadCustomerServiceInfo(ApiContext::none(), [&done] { ++done; });
    ASSERT_TRUE(testkit::waitUntil([&] { return done == 1; }));
    // The later item replaces the earlier one whole and is not merged into it: the first had
    // is_show "1", the second has none, so the result is "0" and the entry stays hidden.
    EXPECT_EQ(ad.getInteractGroupInfo().main_title, QStringLiteral("二群")); // the later one
    EXPECT_EQ(ad.getInteractGroupInfo().is_show, QStringLiteral("0"));       // missing counts as "0"
    EXPECT_FALSE(ad.showsInteractGroupEntry());
    EXPECT_EQ(ad.getWechatKeFuInfo().second, QStringLiteral("https://kf.example.com"));
    EXPECT_EQ(ad.getHelpCenterInfo().title, QStringLiteral("帮助中心"));
    EXPECT_EQ(ad.getOfficialKeFuInfo().second, QString());
    QString error;
    ad.loadCustomerServiceInfo(ApiContext::none(), [&done] { ++done; }, [&error](BackCode, const QString &m) { error = m; });
    // Checked without a wait: a repeated load calls back at once from what is already held.
    EXPECT_EQ(done, 2); // loaded once: no second request
    EXPECT_EQ(count(kHelpPath), 1u);
}

TEST_F(FramePage, TopBarHelpEntriesOpenTheSettingsPopUps)
{
    signIn(true);
    cloud.setData(kHelpPath, Json{{"config_value", R"([{"type":1,"after_tel":"400-000-0000"},
        {"type":3,"content":"工作日在线","after_vip_pc_url":"https://kf.example.com"},
        {"type":6,"is_show":"1","main_title":"商家交流群"}])"}});
    open();
    // The entry's appearance also tells that the help answer has landed, which the hotline text
    // checked below depends on.
    ASSERT_TRUE(testkit::waitUntil([&] { return page()->tailing()->interactEntry() != nullptr; }));
    // Finds a button of the bar's right part by its label; null when there is none, which click()
    // reports as a failure.
    const auto tail = [this](const QString &text) -> ICustomButton * {
        for (ICustomButton *b : page()->tailing()->findChildren<ICustomButton *>())
            if (b->label().text == text)
                return b;
        return nullptr;
    };
    click(tail(QStringLiteral("客服")));
    testkit::spin(300);
    auto *service = window->findChild<HDCustomerServicePopView *>();
    ASSERT_NE(service, nullptr);
    // Under the top bar's right end.
    const QPoint card = service->card()->mapTo(window.get(), QPoint());
    // The card's left edge is at 1366 - 400 = 966, and its top is 15 below the app bar.
    EXPECT_EQ(card, QPoint(kFrameWindow.width() - 400, int(IAppBar::appBarHeight()) + 15));
    EXPECT_EQ(service->hotlineText()->plainText(), QStringLiteral("客服热线：400-000-0000"));
    // Takes the pop-up itself at (10, 758), far from the card, which counts as a tap beside it.
    click(service, QPoint(10, kFrameWindow.height() - 10));
    testkit::spin(300);
    // Carries out the pending deletion; until then the search could still find a pop-up that is
    // already closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChild<HDCustomerServicePopView *>(), nullptr);

    click(page()->tailing()->interactEntry());
    testkit::spin(300);
    auto *group = window->findChild<HDCustomerInteractPopView *>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->info().main_title, QStringLiteral("商家交流群"));
    click(group->closeButton());
    testkit::spin(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChild<HDCustomerInteractPopView *>(), nullptr);
    EXPECT_EQ(topRoute(), QStringLiteral("/common_tab"));
}

// "帮助" opens the help-centre page under the item's title; an item without an address opens the
// default help page rather than an empty one.
TEST_F(FramePage, HelpEntryOpensTheHelpCentrePage)
{
    signIn(true);
    cloud.setData(kHelpPath, Json{{"config_value", R"([{"type":4,"title":"帮助中心","url":""}])"}});
    open();
    ICustomButton *help = nullptr;
    for (ICustomButton *b : page()->tailing()->findChildren<ICustomButton *>())
        if (b->label().text == QStringLiteral("帮助"))
            help = b;
    click(help);
    ASSERT_TRUE(testkit::waitUntil([&] { return topRoute() == QStringLiteral("/common_web"); }));
    // Reads what the frame handed to the new route, so the address and title are checked without
    // loading a web page.
    const std::optional<SendArguments> args = IRouter::topSendArguments();
    ASSERT_TRUE(args.has_value());
    // Null when the route was given parameters of another type, which the next check turns into a
    // failure.
    const auto send = std::dynamic_pointer_cast<const CommonWebSend>(args->params);
    ASSERT_NE(send, nullptr);
    // The item's empty address gives way to the default page while its title is kept. Just the
    // start is compared, so whatever follows in the address is left open.
    EXPECT_TRUE(send->url.startsWith(QStringLiteral("https://www.example/help/doc/3079"))) << send->url.toStdString();
    EXPECT_EQ(send->title, QStringLiteral("帮助中心"));
    EXPECT_EQ(send->entrance, WebEntrance::helperCenter);
}

// Every opening of the frame asks for the customer-facing window, also a frame opened in place of
// the one before (a merchant switch). Here the window's program cannot start, so each ask ends in
// the failure notice, which counts the asks.
TEST_F(FramePage, EveryOpeningAsksForTheCustomerWindow)
{
    signIn(true);
    SecondWindowLauncher &launcher = SecondWindowLauncher::instance();
    // The launcher and the screen flag are shared by the whole process, so their values are kept
    // here and put back at the end for later tests.
    const QString program = launcher.program();
    const bool hadSecond = WinScreenHelper::hasSecondScreen;
    WinScreenHelper::hasSecondScreen = true;
    SettingStorage::saveViceSwitch(true);
    // A path in the fixture's temporary folder where no file is made, so the start fails on any
    // machine.
    launcher.setProgram(storeDir.filePath(QStringLiteral("no_such_program")));
    QStringList toasts;
    const auto watch = QObject::connect(LoadingManager::instance(), &LoadingManager::toastShown,
                                        [&toasts](const QString &text) { toasts << text; });
    const QString failed = QStringLiteral("副屏创建失败，请稍后再试");
    open();
    EXPECT_TRUE(testkit::waitUntil([&] { return toasts.count(failed) == 1; })) << toasts.join(QLatin1Char('|')).toStdString();
    // Becomes null by itself once the page is deleted, which is how the test sees that the old
    // frame has really gone.
    QPointer<CommonTabPage> first = page();
    ASSERT_TRUE(IRouter::pushNamedAndRemoveUntil(SendArguments(QStringLiteral("/common_tab"))));
    EXPECT_TRUE(testkit::waitUntil([&] { return toasts.count(failed) == 2; })) << toasts.join(QLatin1Char('|')).toStdString();
    // The replaced page may live until the transition ends, so the wait outlasts it before pending
    // deletions are carried out.
    testkit::spin(IBuildPage::kTransitionMs + 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(page(), nullptr);
    // Removing the old frame must not take away the logic the new one uses.
    EXPECT_NE(page()->logic(), nullptr);
    // Cut before the test returns: the handler writes to the local list, and the shared manager is
    // still used in TearDown.
    QObject::disconnect(watch);
    launcher.setProgram(program == QCoreApplication::applicationFilePath() ? QString() : program);
    WinScreenHelper::hasSecondScreen = hadSecond;
}

} // namespace

#include "common_tab_page_test.moc"
