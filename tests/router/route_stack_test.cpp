// The route stack without any widget: what the controllers' side of navigation does when no
// navigator widget shows it. The stack below records what it asks of its view.
#include "router/navigator.h"
#include "router/route_hooks.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Replaces the view side of RouteStack with recorders that write into one ordered list. The
// bindings that make() attaches log to the same list, so a test can compare the full sequence of
// binding, building and showing as plain strings.
class HeadlessStack : public RouteStack {
public:
    // The generator captures this while the base is still being constructed, before calls and
    // changes exist. The tests have it run from start() on, when the object is complete.
    explicit HeadlessStack(NavigatorKey *key)
        : RouteStack(key, [this](const RouteSettings &s, QString *error) { return make(s, error); }, nullptr)
    {
    }
    // The routes go while this class's overrides and lists still exist. From the base destructor a
    // virtual call would no longer reach them.
    ~HeadlessStack() override { removeAllRoutes(); }

    QStringList calls;
    int changes = 0;

protected:
    void buildPage(Route *route) override { calls << QStringLiteral("build ") + route->name() + scopeNote(); }
    void showPage(Route *route, bool animate) override
    {
        calls << QStringLiteral("show ") + route->name() + (animate ? QStringLiteral(" sliding") : QString());
    }
    void hidePage(Route *route) override { calls << QStringLiteral("hide ") + route->name(); }
    void updateVisibility() override {}
    void notifyStackChanged() override { ++changes; }

private:
    // Answers a null route with an error text for /missing, which lets a test drive the refused
    // push. Other names give a page route without a page builder, so no widget is made.
    Route *make(const RouteSettings &settings, QString *error)
    {
        if (settings.name == QStringLiteral("/missing")) {
            *error = QStringLiteral("no such page");
            return nullptr;
        }
        auto *route = new Route(RouteKind::page, settings, nullptr);
        route->binding = [this, route] { calls << QStringLiteral("bind ") + route->name() + scopeNote(); };
        return route;
    }
    // The note is present between the buildBegins and buildEnds hooks and empty outside them, so a
    // logged "bind /a in scope 7" shows that the binding ran inside that scope.
    QString scopeNote() const { return openScope ? QStringLiteral(" in scope ") + QString::number(*openScope) : QString(); }

public:
    std::optional<quint64> openScope;
};

// The container's hooks belong to the process; each case puts its own in and the old ones back.
class RouteStackTest : public ::testing::Test {
protected:
    // The hooks look up stack when they run, not when they are set, so they can be put in before
    // the stack exists.
    void SetUp() override
    {
        saved = RouteHooks::instance();
        RouteHooks &h = RouteHooks::instance();
        h.buildBegins = [this](quint64 id) { stack->openScope = id; };
        h.buildEnds = [this] { stack->openScope.reset(); };
        h.routeRemoved = [this](quint64 id) { removed << id; };
        stack = std::make_unique<HeadlessStack>(&key);
    }
    void TearDown() override
    {
        // The stack goes first, while the test's hooks are still in place: its destructor removes
        // the remaining routes, and the saved hooks should not hear of them.
        stack.reset();
        RouteHooks::instance() = saved;
    }

    RouteHooks saved;
    // Declared before stack so that it outlives it, as the stack was given its address.
    NavigatorKey key{98};
    std::unique_ptr<HeadlessStack> stack;
    QList<quint64> removed;
};

TEST_F(RouteStackTest, PushReplaceAndPopHandResultsBackWithoutAWidget)
{
    ASSERT_TRUE(stack->start(QStringLiteral("/home")));
    EXPECT_EQ(key.stack(), stack.get());
    EXPECT_EQ(key.navigator(), nullptr); // no widget shows this stack

    QStringList results;
    // Makes a completion that notes "who=value", or "who=none" for an empty result. A result that
    // holds something other than a QString makes any_cast throw.
    auto record = [&results](const QString &who) {
        return [&results, who](const std::any &r) {
            results << who + QLatin1Char('=') + (r.has_value() ? std::any_cast<QString>(r) : QStringLiteral("none"));
        };
    };
    ASSERT_TRUE(stack->pushNamed(QStringLiteral("/a"), {}, record(QStringLiteral("a"))));
    const quint64 a = stack->topRoute()->id();
    // The last argument goes to the route being replaced, not to the new one: "replaced" arrives
    // at the completion of /a, while that of /b waits for its own pop.
    ASSERT_TRUE(stack->pushReplacementNamed(QStringLiteral("/b"), {}, record(QStringLiteral("b")),
                                            std::any(QStringLiteral("replaced"))));
    EXPECT_EQ(stack->routeNames(), (QStringList{"/home", "/b"}));
    EXPECT_TRUE(stack->topRoute()->isCurrent());
    EXPECT_FALSE(stack->topRoute()->isFirst());
    EXPECT_TRUE(testkit::waitUntil([&results] { return !results.isEmpty(); }));
    EXPECT_EQ(results, QStringList{"a=replaced"});
    EXPECT_EQ(removed, QList<quint64>{a});

    // What cannot be done changes nothing and tells no one.
    const int changes = stack->changes;
    QString error;
    EXPECT_FALSE(stack->pushNamed(QStringLiteral("/missing"), {}, {}, &error));
    EXPECT_EQ(error, QStringLiteral("no such page"));
    EXPECT_EQ(stack->routeNames(), (QStringList{"/home", "/b"}));
    EXPECT_EQ(stack->changes, changes);

    const quint64 b = stack->topRoute()->id();
    ASSERT_TRUE(stack->pop(std::any(QStringLiteral("done"))));
    EXPECT_EQ(stack->changes, changes + 1);
    EXPECT_FALSE(stack->canPop()); // the first route stays
    EXPECT_FALSE(stack->pop());
    EXPECT_EQ(stack->changes, changes + 1);
    EXPECT_TRUE(testkit::waitUntil([&results] { return results.size() == 2; }));
    EXPECT_EQ(results.last(), QStringLiteral("b=done"));
    EXPECT_EQ(removed, (QList<quint64>{a, b}));
}

TEST_F(RouteStackTest, TheBindingAndThePageAreMadeInsideTheRoutesScopeThenShown)
{
    ASSERT_TRUE(stack->start(QStringLiteral("/home")));
    ASSERT_TRUE(stack->pushNamed(QStringLiteral("/a"), {}, {}));
    const QString home = QString::number(stack->routes().front()->id());
    const QString a = QString::number(stack->topRoute()->id());
    // No page was built, so nothing is hidden as the route leaves.
    ASSERT_TRUE(stack->pop());
    // The first route appears without animation and the pushed one slides in. Both bind before
    // they build, under their own route id.
    EXPECT_EQ(stack->calls, (QStringList{"bind /home in scope " + home, "build /home in scope " + home, "show /home",
                                         "bind /a in scope " + a, "build /a in scope " + a, "show /a sliding"}));
}

TEST_F(RouteStackTest, TheKeyForgetsAStackThatWent)
{
    // The fixture's stack is null from here, and the build hooks dereference it, so the two stacks
    // below are not started.
    stack.reset();
    EXPECT_EQ(key.stack(), nullptr);
    // A later stack on the same key takes it; the earlier one going leaves it alone.
    auto first = std::make_unique<HeadlessStack>(&key);
    auto second = std::make_unique<HeadlessStack>(&key);
    first.reset();
    EXPECT_EQ(key.stack(), second.get());
}

} // namespace
