/*
 * Runs the static IRouter operations against real navigators and checks what they leave behind:
 * the stack of route names, the results handed to waiting callers, the captured log, the keyboard
 * counter and the loading flag. A test usually pushes pages with a recording callback, performs a
 * pop or a replacement, then compares. The stack is read straight after the call, whereas
 * callbacks are read after settle(), because results arrive later than the stack change.
 * Table-driven tests share one fixture across their rows, so a row has to clear the log and leave
 * the stack as the next row expects it.
 */
#include "router/i_router.h"

#include "router_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Payload with its own C++ type, so that paramsAs<NotePayload>() can show the concrete object
// survived the trip through the router. The typeName() text is also what the argument log is
// expected to print.
struct NotePayload : IParams {
    explicit NotePayload(QString n) : note(std::move(n)) {}
    QString note;
    Json toJson() const override { return Json{{"note", note.toStdString()}}; }
    QString typeName() const override { return QStringLiteral("NotePayload"); }
};

class IRouterTest : public RouterFixture {
protected:
    // Pushes key and records what its pusher receives.
    void pushAndRecord(const char *key, std::vector<PopArguments> *out, NestNavID id = NestNavID::appMain)
    {
        QString err;
        // ASSERT_TRUE returns from this helper alone, so the calling test carries on after a
        // failed push. The callback keeps the raw pointer out, which means the vector has to
        // outlive the wait for the result.
        ASSERT_TRUE(IRouter::jumpToNextPage(to(key), id, [out](const PopArguments &r) { out->push_back(r); },
                                            [&err](const QString &e) { err = e; }))
            << err.toStdString();
    }
};

TEST_F(IRouterTest, PopResultsAreNormalised)
{
    struct Row {
        const char *what;
        std::any value;
        bool isEmpty;
        QString remark;
        bool wrongType;
    };
    // Three outcomes are covered. An absent value becomes an empty result silently, a value of a
    // foreign type becomes an empty result plus a log line, and a real PopArguments passes through
    // with its payload and remark.
    const std::vector<Row> rows = {
        {"no value (back gesture, barrier)", std::any(), true, "", false},
        {"a map", std::any(Json{{"a", 1}}), true, "", true},
        {"a number", std::any(7), true, "", true},
        {"a PopArguments", std::any(PopArguments::make(std::make_shared<NotePayload>("x"), "done")), false, "done", false},
    };
    for (const Row &row : rows) {
        // Without this, the wrong-type line logged for "a number" would still be there when the
        // last row expects none.
        logs.clear();
        std::vector<PopArguments> got;
        pushAndRecord("/test_a", &got);
        IRouter::popRaw(row.value);
        settle();
        // Fatal on purpose: the checks below index got[0], which needs exactly one delivery.
        ASSERT_EQ(got.size(), 1u) << row.what;
        EXPECT_EQ(got[0].isEmpty, row.isEmpty) << row.what;
        EXPECT_EQ(got[0].remark, row.remark) << row.what;
        EXPECT_EQ(logged(QStringLiteral("返回参数类型不正确")), row.wrongType) << row.what;
        if (row.isEmpty) {
            EXPECT_EQ(got[0].params, IParams::empty()) << row.what;
            // Comparing the dumped text pins the field order as well as the values. An empty
            // result still carries its full set of keys, with params as {}.
            EXPECT_EQ(got[0].toJson().dump(),
                      R"({"isEmpty":true,"routerKey":"","removeToRouterKey":"","remark":"","tag":"","params":{}})");
        } else {
            ASSERT_NE(got[0].paramsAs<NotePayload>(), nullptr);
            EXPECT_EQ(got[0].paramsAs<NotePayload>()->note, QStringLiteral("x"));
        }
        // The page pushed for this row is gone again, so the next row also starts from the first
        // route.
        EXPECT_EQ(main->depth(), 1);
    }
}

TEST_F(IRouterTest, PopUntilNamedRouteOnNestedNavigator)
{
    QWidget host;
    // The key registered here is how IRouter finds this navigator by its NestNavID, so this has to
    // come before the pushes below. The host widget is the parent and takes the navigator with it
    // when destroyed.
    auto *login = new Navigator(NestNavigator::setNestNavigator(NestNavID::loginRegister), &IBuildPage::getOnGenerateRoute, &host);
    ASSERT_TRUE(login->start(QStringLiteral("/hd_login")));
    host.show();
    std::vector<PopArguments> fromRegister, fromForget, fromBind;
    pushAndRecord("/hd_register", &fromRegister, NestNavID::loginRegister);
    pushAndRecord("/hd_forget_pwd", &fromForget, NestNavID::loginRegister);
    pushAndRecord("/hd_bind_wx_1", &fromBind, NestNavID::loginRegister);

    // The fourth argument is the route to stop at; it comes back to the callers as
    // removeToRouterKey. The stack is login, register, forget, bind at this point, so two routes
    // have to go.
    PopArguments back = PopArguments::make(std::make_shared<NotePayload>("reg"), "r", "", "/hd_register");
    ASSERT_TRUE(IRouter::popUntil(back, NestNavID::loginRegister));
    // Read before settle(): the routes leave the stack during the call, while the callers are told
    // afterwards.
    EXPECT_EQ(login->routeNames(), QStringList({"/hd_login", "/hd_register"}));
    settle();
    // The register page is where the popping stopped. It is still open, so its caller has no
    // result yet.
    EXPECT_TRUE(fromRegister.empty());
    // The inner and the outer waiting callers both get the popUntil record itself.
    ASSERT_EQ(fromForget.size(), 1u);
    ASSERT_EQ(fromBind.size(), 1u);
    for (const auto *r : {&fromForget[0], &fromBind[0]}) {
        EXPECT_FALSE(r->isEmpty);
        EXPECT_EQ(r->removeToRouterKey, QStringLiteral("/hd_register"));
        ASSERT_NE(r->paramsAs<NotePayload>(), nullptr);
    }
    EXPECT_EQ(main->depth(), 1); // the main navigator is untouched
}

TEST_F(IRouterTest, PopUntilRootClosesDialogsAndSheetsButStopsAtUnnamedPage)
{
    // An empty key and "/root" both mean popping down to the first route, although that route is
    // named "/".
    for (const char *rootKey : {"", "/root"}) {
        std::vector<PopArguments> a;
        pushAndRecord("/test_a", &a);
        int dialogDone = 0, sheetDone = 0;
        main->showDialog(new QLabel("dialog"), [&](const std::any &) { ++dialogDone; });
        pushAndRecord("/test_b", &a);
        main->showBottomSheet(new QLabel("sheet"), [&](const std::any &) { ++sheetDone; });
        // From the bottom: "/", /test_a, the dialog, /test_b, the sheet.
        ASSERT_EQ(main->depth(), 5);
        IRouter::popUntil(PopArguments::make(IParams::empty(), "", "", rootKey));
        EXPECT_EQ(main->routeNames(), QStringList({"/"})) << rootKey;
        settle();
        EXPECT_EQ(dialogDone, 1);
        EXPECT_EQ(sheetDone, 1);
        // Both named pushes record into the same vector, so one result from /test_a and one from
        // /test_b make two.
        EXPECT_EQ(a.size(), 2u);
    }
    EXPECT_TRUE(logged(QStringLiteral("route.isFirst RoutePredicate: PageRoute(/) true, /")));

    // An unnamed route that is neither dialog nor sheet stops the popping: a page or a light pop-up.
    for (RouteKind kind : {RouteKind::page, RouteKind::popup}) {
        SCOPED_TRACE(int(kind));
        std::vector<PopArguments> a;
        pushAndRecord("/test_a", &a);
        // Default RouteSettings leave the route without a name, which is the condition under test;
        // the kind varies between passes.
        main->push(new Route(kind, RouteSettings{}, [] { return new QLabel("anonymous"); }), {});
        main->showDialog(new QLabel("dialog"), {});
        pushAndRecord("/test_b", &a);
        IRouter::popUntil(PopArguments::make(IParams::empty(), "", "", "/root"));
        // /test_b and the dialog were popped; "/", /test_a and the unnamed route remain. That is
        // also why a holds one result below: the caller of /test_a is still waiting.
        ASSERT_EQ(main->depth(), 3);
        EXPECT_FALSE(main->topRoute()->hasName());
        EXPECT_EQ(main->topRoute()->kind(), kind);
        settle();
        EXPECT_EQ(a.size(), 1u);
        main->pop();
        main->pop();
        // Popping /test_a releases its waiting caller, which writes into a. Settling here lets
        // that happen before the vector goes out of scope.
        settle();
        ASSERT_EQ(main->routeNames(), QStringList({"/"}));
    }
}

TEST_F(IRouterTest, PopUntilUnknownNameKeepsFirstRouteAndPopsLocalHistoryFirst)
{
    std::vector<PopArguments> a;
    pushAndRecord("/test_a", &a);
    int entryRemoved = 0;
    main->topRoute()->addLocalHistoryEntry([&] { ++entryRemoved; });
    pushAndRecord("/test_b", &a);
    // "/test_a" holds a local history entry: the pop takes the entry, then the route stops the popping.
    IRouter::popUntil(PopArguments::make(IParams::empty(), "", "", "/test_a"));
    // A matching name does not end the popping while the route still holds an entry. The first pop
    // removes /test_b, the second uses up the entry and leaves the page, so two names remain.
    EXPECT_EQ(main->routeNames(), QStringList({"/", "/test_a"}));
    EXPECT_EQ(entryRemoved, 1);

    IRouter::popUntil(PopArguments::make(IParams::empty(), "", "", "/nowhere"));
    EXPECT_EQ(main->routeNames(), QStringList({"/"})); // never left without a route
    settle();
    // The first popUntil answered the caller of /test_b, the second the caller of /test_a.
    EXPECT_EQ(a.size(), 2u);
}

TEST_F(IRouterTest, PendingResultWinsUntilTheNextOperation)
{
    std::vector<PopArguments> a, b;
    pushAndRecord("/test_a", &a);
    pushAndRecord("/test_b", &b);
    // /test_b is already on top, so nothing is popped here. The record is merely stored as
    // pending, which sets up the conflict with the direct pop below.
    IRouter::popUntil(PopArguments::make(std::make_shared<NotePayload>("until"), "until", "", "/test_b"));
    ASSERT_NE(IRouter::pendingPopArguments(), nullptr);
    // A second result arrives (here a direct pop with another value) before any IRouter operation.
    main->pop(std::any(PopArguments::make(IParams::empty(), "other")));
    settle();
    ASSERT_EQ(b.size(), 1u);
    // The caller gets the stored record, not the "other" value that the pop itself carried.
    EXPECT_EQ(b[0].remark, QStringLiteral("until"));
    EXPECT_TRUE(logged(QStringLiteral("路由接收参数【pop4】")));

    // The next operation empties it.
    IRouter::pop(PopArguments::make(IParams::empty(), "mine"));
    settle();
    EXPECT_EQ(Global::instance().pendingPopArguments, nullptr);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].remark, QStringLiteral("mine"));
}

TEST_F(IRouterTest, SentArgumentsLogBlockOnlyWhereDue)
{
    const QString banner = QStringLiteral("================== 路由传递参数 ==================");
    struct Row {
        const char *op;
        std::function<bool()> run;
        bool logsSent;
    };
    // The rows build on one another, so their order matters. Starting from "/", the stack becomes
    // /test_b, then /test_c, then /test_d, and finally /test_d with /test_e above it.
    const std::vector<Row> rows = {
        {"pushReplacementNamed", [] { return IRouter::pushReplacementNamed(to("/test_b")); }, false},
        {"pushNamedAndRemoveUntil", [] { return IRouter::pushNamedAndRemoveUntil(to("/test_c")); }, true},
        {"popAndPushNamed", [] { return IRouter::popAndPushNamed(to("/test_d")); }, true},
        {"jumpToNextPage", [] { return IRouter::jumpToNextPage(to("/test_e")); }, true},
    };
    for (const Row &row : rows) {
        logs.clear();
        ASSERT_TRUE(row.run()) << row.op;
        // One logged block carries the banner twice, hence 2 rather than 1.
        EXPECT_EQ(loggedCount(banner), row.logsSent ? 2 : 0) << row.op;
    }
    EXPECT_EQ(main->routeNames(), QStringList({"/test_d", "/test_e"}));
    // The log was cleared before the last row, so this text comes from jumpToNextPage. It fixes
    // the field order and the defaults that to() fills in.
    EXPECT_TRUE(logged(QStringLiteral(R"(arguments: {"routerKey":"/test_e","backToRouterKey":"","transition":"ITransition.push","where":"FromWhere.none","remark":"","tag":"","params":{}})")));
}

TEST_F(IRouterTest, PushDismissesLoadingPopLeavesIt)
{
    loadingVisible = true;
    ASSERT_TRUE(IRouter::jumpToNextPage(to("/test_a")));
    EXPECT_FALSE(loadingVisible);
    // Taken after the push, so a keyboard hide caused by the push does not count towards the pop.
    const int hides = keyboardHides;
    loadingVisible = true;
    IRouter::pop();
    EXPECT_TRUE(loadingVisible);
    EXPECT_EQ(keyboardHides, hides + 1);
    EXPECT_TRUE(logged(QStringLiteral("pop-----pop")));
    // pop on a navigator that cannot pop changes nothing.
    IRouter::pop();
    EXPECT_EQ(main->depth(), 1);
}

TEST_F(IRouterTest, FailuresChangeNothing)
{
    struct Row {
        const char *what;
        std::function<bool(IRouter::ErrorCallback)> run;
        QString error;
    };
    // Keys are matched exactly, so a different case or a trailing slash counts as unknown. The
    // message starts with the key as given, which is why the empty key yields a text with a
    // leading space.
    const std::vector<Row> rows = {
        {"never created navigator", [](auto e) { return IRouter::jumpToNextPage(to("/test_a"), NestNavID::logOff, {}, e); },
         QStringLiteral("navigator NestNavID.logOff is not available")},
        {"popUntil on never created navigator",
         [](auto e) { return IRouter::popUntil(PopArguments::emptyResult(), NestNavID::logOff, e); },
         QStringLiteral("navigator NestNavID.logOff is not available")},
        {"case differs", [](auto e) { return IRouter::jumpToNextPage(to("/Test_a"), NestNavID::appMain, {}, e); },
         QStringLiteral("/Test_a has not been implemented.")},
        {"trailing slash", [](auto e) { return IRouter::jumpToNextPage(to("/test_a/"), NestNavID::appMain, {}, e); },
         QStringLiteral("/test_a/ has not been implemented.")},
        {"empty key", [](auto e) { return IRouter::jumpToNextPage(to(""), NestNavID::appMain, {}, e); },
         QStringLiteral(" has not been implemented.")},
        {"replace with unknown key", [](auto e) { return IRouter::pushReplacementNamed(to("/nope"), {}, e); },
         QStringLiteral("/nope has not been implemented.")},
        {"remove-until with unknown key", [](auto e) { return IRouter::pushNamedAndRemoveUntil(to("/nope"), {}, e); },
         QStringLiteral("/nope has not been implemented.")},
        {"pop-and-push with unknown key", [](auto e) { return IRouter::popAndPushNamed(to("/nope"), {}, e); },
         QStringLiteral("/nope has not been implemented.")},
    };
    // With a second page open, a replace, remove-until or pop-and-push that dropped a route before
    // noticing the unknown key would show up in the route names.
    ASSERT_TRUE(IRouter::jumpToNextPage(to("/test_a")));
    for (const Row &row : rows) {
        QString error;
        EXPECT_FALSE(row.run([&error](const QString &e) { error = e; })) << row.what;
        EXPECT_EQ(error, row.error) << row.what;
        EXPECT_EQ(main->routeNames(), QStringList({"/", "/test_a"})) << row.what;
    }

    // A host that is gone: its key stays, the navigator does not.
    auto *host = new QWidget;
    new Navigator(NestNavigator::setNestNavigator(NestNavID::bindWeiXin), &IBuildPage::getOnGenerateRoute, host);
    delete host;
    QString error;
    EXPECT_FALSE(IRouter::jumpToNextPage(to("/hd_bind_wx_2"), NestNavID::bindWeiXin, {}, [&](const QString &e) { error = e; }));
    EXPECT_EQ(error, QStringLiteral("navigator NestNavID.bindWeiXin is not available"));

    // Route arguments that are no SendArguments.
    QString argError;
    // Goes to the navigator directly, bypassing IRouter, so that a bare int can reach the route
    // generator as arguments. The push is refused and the reason comes back through the error
    // pointer.
    EXPECT_FALSE(main->pushNamed(QStringLiteral("/test_b"), std::any(42), {}, &argError));
    EXPECT_EQ(argError, QStringLiteral("路由参数类型错误, 请检查"));
    EXPECT_TRUE(logged(QStringLiteral("对象的类型是：int")));
    EXPECT_EQ(main->depth(), 2);
}

TEST_F(IRouterTest, MissingNavigatorFailsAfterTheLeadingSteps)
{
    const QString banner = QStringLiteral("================== 路由传递参数 ==================");
    struct Row {
        const char *op;
        std::function<void()> run;
        bool dismissesLoading;
        bool logsSent;
    };
    const std::vector<Row> nested = {
        {"jumpToNextPage", [] { IRouter::jumpToNextPage(to("/test_a"), NestNavID::logOff); }, true, true},
        {"pop", [] { IRouter::pop(PopArguments::emptyResult(), NestNavID::logOff); }, false, false},
        {"popUntil", [] { IRouter::popUntil(PopArguments::emptyResult(), NestNavID::logOff); }, false, false},
    };
    // These operations take no NestNavID and work on the main navigator, so their failure can be
    // provoked only once that navigator is gone. They therefore run after the nested rows.
    const std::vector<Row> onMain = {
        {"pushNamedAndRemoveUntil", [] { IRouter::pushNamedAndRemoveUntil(to("/test_a")); }, true, true},
        {"pushReplacementNamed", [] { IRouter::pushReplacementNamed(to("/test_a")); }, true, false},
        {"popAndPushNamed", [] { IRouter::popAndPushNamed(to("/test_a")); }, true, true},
    };
    const auto check = [&](const Row &row) {
        SCOPED_TRACE(row.op);
        logs.clear();
        loadingVisible = true;
        // A stale result is planted so that the check can tell clearing from never having been
        // set. It must be gone even though the operation itself fails.
        Global::instance().pendingPopArguments = std::make_shared<PopArguments>(PopArguments::make(IParams::empty(), "stale"));
        const int hides = keyboardHides;
        row.run();
        EXPECT_EQ(keyboardHides, hides + 1);
        EXPECT_EQ(IRouter::pendingPopArguments(), nullptr);
        // The push-type operations dismiss the loading overlay before they find the navigator
        // missing; pop and popUntil leave it showing.
        EXPECT_EQ(loadingVisible, !row.dismissesLoading);
        EXPECT_EQ(loggedCount(banner), row.logsSent ? 2 : 0);
        EXPECT_TRUE(logged(QStringLiteral("is not available")));
    };
    for (const Row &row : nested)
        check(row);
    EXPECT_EQ(main->routeNames(), QStringList({"/"}));
    // The main navigator's host is gone: its key stays, the navigator does not.
    window.reset();
    for (const Row &row : onMain)
        check(row);
}

TEST_F(IRouterTest, DialogClosesOnBarrierTapAndThroughPop)
{
    int closed = 0;
    // Starts as true so that false at the end proves the callback ran and received an empty value.
    bool hadValue = true;
    auto *content = new QLabel(QStringLiteral("确认"));
    content->setFixedSize(200, 100);
    Route *dialog = main->showDialog(content, [&](const std::any &v) { ++closed; hadValue = v.has_value(); });
    QTest::mouseClick(content, Qt::LeftButton); // a tap on the content keeps it
    EXPECT_EQ(main->topRoute(), dialog);
    // The dialog's own widget includes the barrier around the content, and a point near its corner
    // misses the 200 by 100 label.
    QTest::mouseClick(dialog->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(main->depth(), 1);
    settle();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(hadValue);

    main->showBottomSheet(new QLabel(QStringLiteral("sheet")), {}, false);
    QTest::mouseClick(main->topRoute()->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(main->depth(), 2); // not dismissible by the barrier
    // The barrier setting restricts taps alone; a pop through the router still closes the sheet.
    IRouter::pop();
    EXPECT_EQ(main->depth(), 1);
}

TEST_F(IRouterTest, PageFindsItsRouteArguments)
{
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/test_f"), ITransition::present, FromWhere::none, QStringLiteral("r"),
                                          QStringLiteral("t"), std::make_shared<NotePayload>("n")));
    Route *route = Route::of(main->topRoute()->widget());
    ASSERT_NE(route, nullptr);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The result
    // points into the route's settings, so it is valid only as long as the route is.
    const auto *args = std::any_cast<SendArguments>(&route->settings().arguments);
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->tag, QStringLiteral("t"));
    ASSERT_NE(args->paramsAs<NotePayload>(), nullptr);
    EXPECT_EQ(args->paramsAs<NotePayload>()->note, QStringLiteral("n"));
    EXPECT_TRUE(logged(QStringLiteral("对象的类型是：NotePayload")));
}

TEST_F(IRouterTest, NestedNavigatorKeysAreMadeOncePerNumber)
{
    // No navigator is attached to this key. Asking for the same id again returns the same pointer,
    // so holders of a key keep referring to one object.
    NavigatorKey *k = NestNavigator::setNestNavigator(NestNavID::goldenDivide);
    EXPECT_EQ(k, NestNavigator::setNestNavigator(NestNavID::goldenDivide));
    EXPECT_EQ(k->number(), 3);
    EXPECT_EQ(NestNavigator::getNestNavigator()->number(), 0);
    EXPECT_EQ(NestNavigator::getNestNavigator()->navigator(), main);
    EXPECT_EQ(NestNavigator::setNestNavigator(NestNavID::test)->number(), 99);
}

} // namespace
