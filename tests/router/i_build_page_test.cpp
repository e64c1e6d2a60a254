/*
 * Checks how the route table turns a key and its SendArguments into a page, a binding and a route,
 * and how the router observer follows the main navigator. The table tests push pages through
 * IRouter and watch through DI when their controllers come and go. Registered pages and bindings
 * outlast a single test, so a test that adds one puts an empty one in its place at the end. The
 * observer tests attach the shared routerObserver() to the main navigator and read its work from a
 * counting scanner, a flag and the captured log.
 */
#include "router/i_build_page.h"

#include "router/i_router_key.h"
#include "router/i_router_observer.h"
#include "ui/view/router/navigator_view.h"
#include "router_fixture.h"
#include "ui/base/base_controller.h"
#include "ui/view/base/base_page.h"

#include <QPushButton>

namespace {

// Every key the route table must hold, in table order.
const QStringList kFullPageKeys = {
    "/", "/splash", "/custom_config", "/common_tab", "/hd_user_info", "/login_register", "/first_privacy",
    "/choose_ccode", "/hd_change_shifts_record", "/mobile_register", "/mobile_forget_pwd", "/mobile_kf_login",
    "/mobile_user_info", "/mobile_modify_phone", "/mobile_modify_password", "/mobile_bind_wx",
    "/mobile_logOff", "/unit_manage", "/mobile_choose_member", "/mobile_common_filter", "/supplier_list",
    "/mobile_choose_role", "/hd_choose_product", "/mobile_choose_product", "/mobile_new_product_add",
    "/hd_tab_cashier", "/mobile_cashier_sure", "/mobile_collect_money", "/mobile_cashier",
    "/wait_finish_sale", "/hd_print_setting", "/hd_printer_bind", "/mobile_print_setting",
    "/mobile_small_ticket_setting", "/mobile_small_ticket_content", "/mobile_preview",
    "/mobile_label_setting", "/mobile_label_content", "/print_preview_view", "/tab_sale", "/sale_return",
    "/mobile_sale_list", "/mobile_sale_detail", "/hd_pdd", "/mobile_pdd_detail", "/hd_pdd_edit",
    "/mobile_pdd_edit", "/hd_pur", "/mobile_pur_detail", "/pur_edit", "/hd_product_add",
    "/mobile_product_add", "/mobile_product_edit", "/mobile_choose_spec", "/mobile_product_barcode",
    "/mobile_product_stock", "/mobile_product_detail", "/hd_tab_product", "/mobile_product_list",
    "/mobile_product_manage", "/category_manage", "/mobile_bulk_print_product", "/mobile_bulk_edit_product",
    "/hd_tab_member", "/hd_member_edit", "/hd_store_record", "/hd_store_record_detail", "/hd_points_detail",
    "/mobile_member_list", "/mobile_member_detail", "/mobile_member_edit", "/mobile_store_record_detail",
    "/mobile_points_details", "/hd_tab_marking", "/hd_marketing_edit", "/mobile_marketing_edit",
    "/mobile_marketing_list", "/mobile_marketing_detail", "/tab_report", "/sale_analysis",
    "/hd_stock_statistics_list", "/mobile_mine", "/hd_home_setting", "/mobile_cashier_setting",
    "/mobile_general_setting", "/about", "/mobile_member_setting", "/mobile_customer_interact",
    "/choose_corp", "/hd_role_auth_edit", "/mobile_role_auth", "/mobile_role_auth_edit",
    "/mobile_role_auth_edit_flow", "/mobile_choose_industry", "/mobile_staff_manage", "/mobile_corp_info",
    "/mobile_staff_edit", "/mobile_online_acct", "/mobile_online_acct_detail", "/common_web", "/scan_code",
    "/hd_tab_ai_home", "/mobile_tab_ai_home", "/mobile_home", "/ai_recognition_result",
    "/ai_recognition_edit", "/ai_product_list", "/ai_replace_product", "/ai_recognition_result_v2",
    "/ai_recognition_edit_v2", "/ai_product_list_v2", "/mobile_ai_choose_poster_type", "/test_home",
    "/test_a", "/test_b", "/test_c", "/test_d", "/test_e", "/test_f", "/test_g", "/test_h", "/test_i",
    "/test_j", "/test_k", "/test_m", "/test_n", "/test_o", "/test_router1", "/test_router2", "/test_router3",
    "/test_router4", "/test_router5",
};
// Compared with the table as a list, so a new nested view has to be added here at the same
// position as in the table.
const QStringList kNestViewKeys = {
    "/hd_register", "/hd_login", "/hd_kf_login", "/hd_wx_login_register", "/hd_forget_pwd", "/hd_bind_wx_1",
    "/hd_bind_wx_2", "/hd_log_off_1", "/hd_log_off_2", "/hd_product_detail", "/hd_nest_home",
    "/hd_choose_operator", "/hd_new_product", "/hd_product_edit", "/hd_member_other_edit",
    "/hd_member_scan_code", "/test_nest1", "/test_nest2", "/test_nest3", "/test_nest1_v", "/test_nest2_v",
    "/test_nest3_v",
};

// Records its life-cycle hooks so that a test can compare their order. Q_OBJECT in a .cpp file
// needs the .moc include at the end of the file; without it the meta-object code is not built in.
class ProbeLogic : public BaseController {
    Q_OBJECT
public:
    // Borrowed from the test, which must keep the list alive until the controller is deleted.
    // While it is null the hooks record nothing.
    QStringList *events = nullptr;
    // The test sets events after the constructor, inside the factory, and still sees "init", so
    // this hook must run later than the factory.
    void initConstant() override { if (events) *events << "init"; }
    void viewWillAppear() override { if (events) *events << "willAppear"; }
    void viewWillDisappear() override { if (events) *events << "willDisappear"; }
};

// Needs no behaviour: it is a second controller type, put as permanent, to compare with one that
// leaves with its route.
class KeeperLogic : public BaseController {
    Q_OBJECT
};

class RouteTableTest : public RouterFixture {};

TEST_F(RouteTableTest, TableHoldsEveryKeyInOrder)
{
    EXPECT_EQ(IBuildPage::fullPageKeys(), kFullPageKeys);
    EXPECT_EQ(IBuildPage::nestViewKeys(), kNestViewKeys);
    // Walks the enum by number, so it relies on values that start at 0 without gaps and on none
    // being the last.
    for (int i = 0; i <= int(IRouterKey::none); ++i) {
        const QString text = IRouterKeys::text(IRouterKey(i));
        if (IRouterKey(i) == IRouterKey::none)
            EXPECT_EQ(text, QStringLiteral("none"));
        else
            EXPECT_TRUE(kFullPageKeys.contains(text)) << text.toStdString();
    }
    // Every key builds; an unregistered key shows a plain page with its key.
    for (const QString &key : kFullPageKeys + kNestViewKeys) {
        QString error;
        // The false asks for the page without its binding, which is why the binding must come back
        // empty.
        auto pb = IBuildPage::createFullPageBindings(SendArguments(key), false, &error);
        ASSERT_TRUE(pb.has_value()) << key.toStdString() << error.toStdString();
        EXPECT_FALSE(pb->binding);
        // page() makes a new widget without a parent, so the pointer owns it and deletes it before
        // the next key.
        std::unique_ptr<QWidget> page(pb->page());
        // Works only while no test leaves a page registered; a real page under one of these keys
        // would give null here.
        auto *placeholder = qobject_cast<RoutePlaceholderPage *>(page.get());
        ASSERT_NE(placeholder, nullptr) << key.toStdString();
        EXPECT_EQ(placeholder->shownText(), key);
        EXPECT_EQ(placeholder->pageName(), IBuildPage::pageNameOf(key));
    }
    // The two names show both endings: a full page's name ends in Page, a nested view's in View,
    // and the hd of the key is written in capitals.
    EXPECT_EQ(IBuildPage::pageNameOf(QStringLiteral("/hd_tab_cashier")), QStringLiteral("HDTabCashierPage"));
    EXPECT_EQ(IBuildPage::pageNameOf(QStringLiteral("/hd_login")), QStringLiteral("HDLoginView"));
}

TEST_F(RouteTableTest, TransitionsAndInitialRouteArguments)
{
    struct Row {
        ITransition t;
        RouteSlide slide;
        bool fullscreen;
    };
    // Only present differs, sliding from the bottom as a full-screen dialog. The value none still
    // gets a route like that of push.
    for (const Row &row : {Row{ITransition::push, RouteSlide::fromRight, false}, Row{ITransition::present, RouteSlide::fromBottom, true},
                           Row{ITransition::none, RouteSlide::fromRight, false}}) {
        QString error;
        // The caller owns the returned route, so it is held in a unique_ptr. The arguments travel
        // as std::any and must hold exactly a SendArguments to be found again.
        std::unique_ptr<Route> route(IBuildPage::getOnGenerateRoute(
            RouteSettings::named(QStringLiteral("/test_a"), std::any(SendArguments(QStringLiteral("/test_a"), row.t))), &error));
        ASSERT_TRUE(route);
        EXPECT_EQ(route->slide, row.slide);
        EXPECT_EQ(route->fullscreenDialog, row.fullscreen);
        EXPECT_EQ(route->transitionMs, 200);
    }
    // A nested navigator's initial route has no arguments: they are made from the route name.
    QString error;
    auto entry = IBuildPage::_routeGetPage(RouteSettings::named(QStringLiteral("/hd_login")), &error);
    ASSERT_TRUE(entry.has_value());
    // The whole text is compared, which pins the order of the fields as well as the defaults:
    // transition push, where none, empty strings and empty params.
    EXPECT_EQ(entry->arguments.toJson().dump(),
              R"({"routerKey":"/hd_login","backToRouterKey":"","transition":"ITransition.push","where":"FromWhere.none","remark":"","tag":"","params":{}})");
    EXPECT_TRUE(logged(QStringLiteral("route 最终的参数为: ")));
    // The route itself keeps the settings it was given: no arguments, where it was pushed with arguments, those.
    std::unique_ptr<Route> initial(IBuildPage::getOnGenerateRoute(RouteSettings::named(QStringLiteral("/hd_login")), &error));
    ASSERT_TRUE(initial);
    // The arguments made from the name are used for the page but not written back into the route's
    // settings.
    EXPECT_FALSE(initial->settings().arguments.has_value());
    SendArguments sent(QStringLiteral("/test_a"));
    sent.remark = QStringLiteral("mine");
    std::unique_ptr<Route> pushed(IBuildPage::getOnGenerateRoute(RouteSettings::named(QStringLiteral("/test_a"), std::any(sent)), &error));
    ASSERT_TRUE(pushed);
    // The pointer form of any_cast returns null on a different type instead of throwing. The
    // result points into the route, so pushed has to stay alive while it is read.
    const auto *kept = std::any_cast<SendArguments>(&pushed->settings().arguments);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->remark, QStringLiteral("mine"));
    // The settings are logged whole: the name and the arguments' log form.
    EXPECT_TRUE(logged(QStringLiteral("route settings settings: RouteSettings(\"/hd_login\", null)")));
    ASSERT_TRUE(IBuildPage::_routeGetPage(RouteSettings::named(QStringLiteral("/test_a"), SendArguments(QStringLiteral("/test_a"))), &error));
    // Stops after the first field, so the check does not depend on the remaining arguments.
    EXPECT_TRUE(logged(QStringLiteral("route settings settings: RouteSettings(\"/test_a\", {\"routerKey\":\"/test_a\"")));
}

TEST_F(RouteTableTest, BindingControllersLiveAndDieWithTheirRoute)
{
    QStringList events;
    // A QPointer turns null when its object is deleted, so the end of the test can tell a deleted
    // controller from one that is merely unregistered.
    QPointer<ProbeLogic> created;
    // The factory holds references to this test's locals, so the binding has to be taken out
    // before they go, as the last line does.
    ASSERT_TRUE(IBuildPage::registerBinding(QStringLiteral("/hd_pdd_edit"), [&] {
        DI::lazyPut<ProbeLogic>([&] {
            auto *c = new ProbeLogic;
            c->events = &events;
            created = c;
            return c;
        });
    }));
    // A key that takes no binding is refused with false.
    EXPECT_FALSE(IBuildPage::registerBinding(QStringLiteral("/test_a"), [] {})); // not a binding key
    // The page finds its controller when it is built; a permanent one is put along the way.
    ASSERT_TRUE(IBuildPage::registerPage(QStringLiteral("/hd_pdd_edit"), [](const SendArguments &) {
        auto *page = new QLabel;
        EXPECT_NE(DI::find<ProbeLogic>(), nullptr);
        // The empty tag registers it under its type alone; the true makes it permanent, so the pop
        // below must not remove it.
        DI::put<KeeperLogic>(QString(), true);
        return page;
    }));
    // Without needBindings the table makes only the page.
    EXPECT_FALSE(IBuildPage::createFullPageBindings(SendArguments(QStringLiteral("/hd_pdd_edit")))->binding);

    ASSERT_TRUE(IRouter::jumpToNextPage(to("/hd_pdd_edit")));
    EXPECT_TRUE(DI::isRegistered<ProbeLogic>());
    settle();
    // The list is read after settle(), so both hooks have run: init first, then the page's
    // appearance.
    EXPECT_EQ(events, QStringList({"init", "willAppear"}));
    IRouter::pop();
    // The registration is gone right after the pop, before the event loop has run. The last hook
    // and the deletion are checked only after settle().
    EXPECT_FALSE(DI::isRegistered<ProbeLogic>());
    EXPECT_TRUE(DI::isRegistered<KeeperLogic>());
    settle();
    EXPECT_EQ(events, QStringList({"init", "willAppear", "willDisappear"}));
    // No one but the registry was keeping the controller, and it has really been deleted.
    EXPECT_TRUE(created.isNull());
    // An empty function takes the page out again, so the key is back to its plain page for other
    // tests.
    IBuildPage::registerPage(QStringLiteral("/hd_pdd_edit"), {});
    IBuildPage::registerBinding(QStringLiteral("/hd_pdd_edit"), PageBinding{});
}

// A page that owns one controller per route and pops itself with a result.
class StepLogic : public BaseController {
    Q_OBJECT
public:
    // The page hands this back as the remark of its result, which lets a test see whose controller
    // answered.
    QString key;
};

class StepPage : public BaseStateless<StepLogic> {
public:
    // The route key serves as the controller's tag. Several of these pages are open at once with
    // the same controller type, and without the tag they would all share one registration.
    explicit StepPage(const SendArguments &args) : BaseStateless<StepLogic>(args.routerKey)
    {
        // Put under the same tag as the base class was given, so controller() finds this object
        // and not another page's.
        DI::put<StepLogic>(args.routerKey)->key = args.routerKey;
        auto *lay = new QVBoxLayout(this);
        NavigationBarOptions bar;
        bar.titleText = args.routerKey;
        lay->addWidget(navigationBar(bar));
        auto *done = new QPushButton(QStringLiteral("完成"), this);
        // The tests find the button by this name, so it must stay in step with their findChild
        // calls.
        done->setObjectName(QStringLiteral("done"));
        lay->addWidget(done);
        // The page is the context object, so the connection ends with the page and the lambda
        // cannot run on a deleted one.
        connect(done, &QPushButton::clicked, this, [this] {
            IRouter::pop(PopArguments::make(IParams::empty(), controller()->key));
        });
    }
};

TEST_F(RouteTableTest, PushThreePagesPopTwoWithResults)
{
    // All three keys get the same page class; what differs is the key in the arguments, and with
    // it the tag and the result.
    for (const char *k : {"/test_a", "/test_b", "/test_c"})
        IBuildPage::registerPage(QString::fromUtf8(k), [](const SendArguments &a) { return new StepPage(a); });
    std::vector<QString> order;
    for (const char *k : {"/test_a", "/test_b", "/test_c"}) {
        const QString key = QString::fromUtf8(k);
        // The callback runs long after this loop step, so it copies key. The list is taken by
        // reference and outlives the pushes.
        ASSERT_TRUE(IRouter::jumpToNextPage(to(k), NestNavID::appMain,
                                            [&order, key](const PopArguments &r) { order.push_back(key + "<-" + r.remark); }));
    }
    // Three controllers of one type, one for each route key used as tag.
    EXPECT_EQ(DI::count(), 3);
    for (int i = 0; i < 2; ++i) {
        // The top page is asked for in each round: the first click closes /test_c, so the second
        // has to go to /test_b.
        auto *page = main->topRoute()->widget();
        ASSERT_TRUE(page->isVisible());
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("done")), Qt::LeftButton);
    }
    settle();
    // Left of the arrow is the key the callback was made for, right of it the remark it received.
    // Equal keys show that each result reached the callback of its own push, in the order of the
    // pops.
    EXPECT_EQ(order, (std::vector<QString>{"/test_c<-/test_c", "/test_b<-/test_b"}));
    EXPECT_EQ(main->routeNames(), QStringList({"/", "/test_a"}));
    // Each pop removes the controller under its own tag only, so the one of /test_a is still
    // registered.
    EXPECT_FALSE(DI::isRegistered<StepLogic>(QStringLiteral("/test_b")));
    EXPECT_FALSE(DI::isRegistered<StepLogic>(QStringLiteral("/test_c")));
    EXPECT_TRUE(DI::isRegistered<StepLogic>(QStringLiteral("/test_a")));
    EXPECT_TRUE(main->topRoute()->widget()->isVisible());

    // The default lead button of the bar pops the main navigator.
    QTest::mouseClick(main->topRoute()->widget()->findChild<QPushButton *>(QStringLiteral("navLead")), Qt::LeftButton);
    settle();
    EXPECT_EQ(main->routeNames(), QStringList({"/"}));
    // The lead button pops without a result of the page's own, so the callback still runs but its
    // remark is empty.
    EXPECT_EQ(order.back(), QStringLiteral("/test_a<-"));
    // Every controller put by the three pages has left with its route.
    EXPECT_EQ(DI::count(), 0);
    for (const char *k : {"/test_a", "/test_b", "/test_c"})
        IBuildPage::registerPage(QString::fromUtf8(k), {});
}

TEST_F(RouteTableTest, DefaultLeadActionInsideNestedNavigatorPopsTheMainOne)
{
    IBuildPage::registerPage(QStringLiteral("/test_nest2"), [](const SendArguments &a) { return new StepPage(a); });
    ASSERT_TRUE(IRouter::jumpToNextPage(to("/test_c")));
    // The host page's widget is the parent, so the nested navigator is deleted along with that
    // page. The id must be given to setNestNavigator first, since the push below finds the
    // navigator through it.
    auto *nested = new Navigator(NestNavigator::setNestNavigator(NestNavID::test), &IBuildPage::getOnGenerateRoute,
                                 main->topRoute()->widget());
    nested->resize(400, 300);
    ASSERT_TRUE(nested->start(QStringLiteral("/test_nest1")));
    // Gives the nested stack two pages, so that a pop inside it would be possible and would show
    // in the result.
    ASSERT_TRUE(IRouter::jumpToNextPage(to("/test_nest2"), NestNavID::test));
    QTest::mouseClick(nested->topRoute()->widget()->findChild<QPushButton *>(QStringLiteral("navLead")), Qt::LeftButton);
    settle();
    EXPECT_EQ(main->routeNames(), QStringList({"/"})); // the whole host closed, not one step inside it
    // The navigator was a child of the closed page, and its id now leads to nothing.
    EXPECT_EQ(IRouter::navigatorOf(NestNavID::test), nullptr);
    IBuildPage::registerPage(QStringLiteral("/test_nest2"), {});
}

// Stands in for the camera and only counts, so a test can tell one start from several and no start
// from a late one.
struct FakeScanner : ICameraScannerController {
    int starts = 0, stops = 0;
    void start() override { ++starts; }
    void stop() override { ++stops; }
};

// The observer is one shared object, so it is reset before and after each test; otherwise a
// scanner or flag from one test would reach the next.
class ObserverTest : public RouterFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it provides the main navigator that the observer is
        // attached to.
        RouterFixture::SetUp();
        routerObserver().reset();
        main->addObserver(&routerObserver());
    }
    void TearDown() override
    {
        // Detached before the base fixture takes the navigator down, so the teardown is not
        // reported to the observer.
        main->removeObserver(&routerObserver());
        routerObserver().reset();
        RouterFixture::TearDown();
    }
};

TEST_F(ObserverTest, CameraPausesUnderCoveringRoutes)
{
    IRouter::jumpToNextPage(to("/scan_code"));
    FakeScanner scanner;
    // Ties the scanner to the route on top at this moment, /scan_code, so it has to be called
    // after the push. The observer keeps the address of a local, which the pops at the end make it
    // forget.
    routerObserver().setMobileScannerRouter(&scanner);
    EXPECT_TRUE(logged(QStringLiteral("IRouterObserver 注册扫码相关页面 _mobileScannerRoute =/scan_code")));

    // A dialog counts as a covering route too, and the stop comes at once, without the delay of
    // the start.
    main->showDialog(new QLabel("covering"), {});
    EXPECT_EQ(scanner.stops, 1);
    main->pop();
    // 100 ms is well inside the 0.3 s delay, so a start seen here would have come too early.
    testkit::spin(100);
    EXPECT_EQ(scanner.starts, 0); // not before 0.3 s
    EXPECT_TRUE(testkit::waitUntil([&] { return scanner.starts == 1; }, 1000));

    // A push within 0.3 s after the uncovering pop keeps the camera stopped.
    main->showDialog(new QLabel("again"), {});
    main->pop();
    IRouter::jumpToNextPage(to("/test_a"));
    // 400 ms goes past the 0.3 s after the pop, so a start that had not been cancelled would have
    // been counted by now.
    testkit::spin(400);
    EXPECT_EQ(scanner.starts, 1);

    // Popping the scanner's own route forgets it.
    IRouter::pop();
    // The first pop closes /test_a, this one the scanner's own route.
    IRouter::pop();
    EXPECT_TRUE(routerObserver().scannerControllers().empty());
    EXPECT_TRUE(logged(QStringLiteral("0-0-0-0-0-0-0-0--didPop route: /scan_code,  previousRoute:/")));
}

TEST_F(ObserverTest, PurEditFlagAndNestedNavigatorsAreSilent)
{
    IRouter::jumpToNextPage(to("/pur_edit"));
    // Opening /pur_edit sets the flag; below, the replace leaves it and the pop of a /pur_edit
    // route clears it.
    EXPECT_TRUE(routerObserver().isPurEditOpen);
    IRouter::pushReplacementNamed(to("/test_a"));
    EXPECT_TRUE(routerObserver().isPurEditOpen); // a replace is no pop
    EXPECT_TRUE(logged(QStringLiteral("0-0-0-0-0-0-0-0--didReplace newRoute: PageRoute(/test_a),oldRoute:PageRoute(/pur_edit)")));
    // The replace has put /test_a where the first /pur_edit was, so the route is pushed once more
    // to have one to pop.
    IRouter::jumpToNextPage(to("/pur_edit"));
    IRouter::pop();
    EXPECT_FALSE(routerObserver().isPurEditOpen);

    // The pushes on the main navigator have already been logged; without clearing, the check for
    // no didPush entry would find those.
    logs.clear();
    // A local that owns the nested navigator as its child, so both go at the end of the test.
    QWidget host;
    auto *nested = new Navigator(NestNavigator::setNestNavigator(NestNavID::logOff), &IBuildPage::getOnGenerateRoute, &host);
    ASSERT_TRUE(nested->start(QStringLiteral("/hd_log_off_1")));
    IRouter::jumpToNextPage(to("/hd_log_off_2"), NestNavID::logOff);
    EXPECT_FALSE(logged(QStringLiteral("0-0-0-0-0-0-0-0--didPush")));
    // Shows that both nested routes were really opened, so the missing log entries come from the
    // navigator not being observed and not from pushes that failed.
    EXPECT_EQ(nested->routeNames(), QStringList({"/hd_log_off_1", "/hd_log_off_2"}));
}

} // namespace

#include "i_build_page_test.moc"
