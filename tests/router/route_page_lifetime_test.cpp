// A route's page goes before the controllers registered for it, whichever way the route leaves
// the stack: what the page does on its way out (a destructor that clears the hooks it left in its
// controller) still reaches a living controller, and the controller goes on the same turn.
#include "ui/view/router/navigator_view.h"
#include "test_support.h"
#include "ui/base/di.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A page that, as it is taken down, writes into its controller (as list pages clear the search
// bar's callbacks they left there) and notes whether the controller was still there.
class LifetimeProbePage : public QWidget {
public:
    LifetimeProbePage(QObject *controller, QString name, QStringList *seen)
        : _controller(controller), _name(std::move(name)), _seen(seen)
    {
    }
    ~LifetimeProbePage() override
    {
        if (_controller)
            _controller->setProperty("pageGone", true);
        *_seen << _name + (_controller ? QStringLiteral(": controller there") : QStringLiteral(": controller gone"));
    }

private:
    QPointer<QObject> _controller;
    QString _name;
    QStringList *_seen;
};

class RoutePageLifetime : public ::testing::Test {
protected:
    void SetUp() override
    {
        DI::reset();
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        nav = new Navigator(nullptr, [this](const RouteSettings &s, QString *) { return make(s.name); }, window.get());
        nav->setGeometry(0, 0, 400, 300);
        ASSERT_TRUE(nav->start(QStringLiteral("home")));
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        settle();
        DI::reset();
        settle();
    }
    static void settle()
    {
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each route registers its own controller (tagged with its name) and builds a probe page on it.
    Route *make(const QString &name)
    {
        auto *route = new Route(RouteKind::page, RouteSettings::named(name), [this, name]() -> QWidget * {
            return new LifetimeProbePage(DI::find<QObject>(name), name, &seen);
        });
        route->binding = [this, name] {
            auto *c = new QObject;
            c->setObjectName(name);
            controllers[name] = c;
            DI::put<QObject>(c, name);
        };
        route->transitionMs = 0;
        return route;
    }
    bool gone(const QString &name) const { return controllers.value(name).isNull(); }

    std::unique_ptr<QWidget> window;
    Navigator *nav = nullptr;
    QStringList seen;
    QMap<QString, QPointer<QObject>> controllers;
};

TEST_F(RoutePageLifetime, EachWayOffTheStackTakesThePageDownFirst)
{
    struct Way {
        const char *name;
        std::function<void(Navigator *)> leave;
        QStringList removed; // the routes that leave, in the order their pages go
    };
    const std::vector<Way> ways = {
        {"pop", [](Navigator *n) { n->pop(); }, {"b"}},
        {"replace", [](Navigator *n) { n->pushReplacementNamed(QStringLiteral("c"), {}, {}); }, {"b"}},
        {"pop and push", [](Navigator *n) { n->popAndPushNamed(QStringLiteral("c"), {}, {}); }, {"b"}},
        {"remove until", [](Navigator *n) { n->pushNamedAndRemoveUntil(QStringLiteral("c"), {}, {}, {}); }, {"b", "a", "home"}},
        {"pop until", [](Navigator *n) { n->popUntil([](Route *r) { return r->name() == QStringLiteral("home"); }); }, {"b", "a"}},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(nav->pushNamed(QStringLiteral("a"), {}, {}));
        ASSERT_TRUE(nav->pushNamed(QStringLiteral("b"), {}, {}));
        settle();
        seen.clear();
        way.leave(nav);
        settle();
        QStringList expected;
        for (const QString &r : way.removed) {
            expected << r + QStringLiteral(": controller there");
            EXPECT_TRUE(gone(r)) << r.toStdString() << ": its controller goes on the same turn";
        }
        EXPECT_EQ(seen.join(QStringLiteral("; ")).toStdString(), expected.join(QStringLiteral("; ")).toStdString());
    }
}

TEST_F(RoutePageLifetime, ANavigatorThatGoesTakesItsPagesDownBeforeTheirControllers)
{
    ASSERT_TRUE(nav->pushNamed(QStringLiteral("a"), {}, {}));
    settle();
    seen.clear();
    window.reset();
    settle();
    EXPECT_EQ(seen.join(QStringLiteral("; ")).toStdString(), "a: controller there; home: controller there");
    EXPECT_TRUE(gone(QStringLiteral("a")));
    EXPECT_TRUE(gone(QStringLiteral("home")));
}

} // namespace
