#include "ui/base/di.h"
#include "ui/base/di_aside.h"

#include "router/navigator.h"

#include "common/utils/mine_log_util.h"
#include "test_support.h"
#include "ui/base/base_controller.h"
#include "ui/base/base_helper.h"
#include "ui/view/base/base_page.h"
#include "ui/base/rx.h"
#include "ui/base/size_adapt.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

void flush()
{
    testkit::spin(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class CounterLogic : public BaseController {
    Q_OBJECT
public:
    Rx<int> count{0};
    QStringList *events = nullptr;
    void initConstant() override { note("initConstant"); }
    void viewWillAppear() override { note("viewWillAppear"); }
    void viewDidAppear() override { note("viewDidAppear"); }
    void viewWillDisappear() override { note("viewWillDisappear"); }
    void increment() { count = count() + 1; }

private:
    void note(const char *e)
    {
        if (events)
            *events << QString::fromLatin1(e);
    }
};

class OtherLogic : public BaseController {
    Q_OBJECT
};

// The example page: shows the controller's count and increments it.
class CounterPage : public BaseStateless<CounterLogic> {
public:
    explicit CounterPage(QString tag = QString()) : BaseStateless<CounterLogic>(std::move(tag))
    {
        auto *lay = new QVBoxLayout(this);
        label = new QLabel(this);
        button = new QPushButton(QStringLiteral("+1"), this);
        lay->addWidget(label);
        lay->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this] { controller()->increment(); });
        connect(&controller()->count, &RxBase::changed, this, [this] { show(); });
        show();
    }
    void show() { label->setText(QString::number(controller()->count())); }
    QLabel *label;
    QPushButton *button;
};

class DITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DI::reset();
        MineLogUtil::setConsoleEnabled(true);
        MineLogUtil::setConsoleSink([this](const QString &l) { logs << l.trimmed(); });
    }
    void TearDown() override
    {
        testkit::spin(1);
        MineLogUtil::setConsoleSink({});
        MineLogUtil::setConsoleEnabled(false);
    }
    QStringList logs;
};

TEST_F(DITest, LazyControllerLifecycleInOrder)
{
    QStringList events;
    QPointer<CounterLogic> made;
    DI::lazyPut<CounterLogic>([&] {
        auto *c = new CounterLogic;
        c->events = &events;
        made = c;
        return c;
    });
    EXPECT_TRUE(DI::isRegistered<CounterLogic>());
    EXPECT_TRUE(made.isNull()); // made at its first lookup
    CounterLogic *c = DI::find<CounterLogic>();
    ASSERT_EQ(c, made.data());
    EXPECT_EQ(DI::find<CounterLogic>(), c);
    EXPECT_EQ(events, QStringList({"initConstant"}));
    // Nothing is drawn: not at the next turns, but once the wait for a frame is over.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(events, QStringList({"initConstant"}));
    EXPECT_FALSE(c->isReady());
    ASSERT_TRUE(testkit::waitUntil([&] { return c->isReady(); }));
    EXPECT_EQ(events, QStringList({"initConstant", "viewWillAppear"}));
    c->viewDidAppear();
    EXPECT_TRUE(DI::remove<CounterLogic>());
    EXPECT_EQ(events, QStringList({"initConstant", "viewWillAppear", "viewDidAppear", "viewWillDisappear"}));
    flush();
    EXPECT_TRUE(made.isNull());
    const QStringList expected = {
        "=========生命周期：super.onInit super.onInit",   "=========生命周期：initConstant initConstant",
        "=========生命周期：super.onReady super.onReady", "=========生命周期：viewWillAppear viewWillAppear",
        "=========生命周期：super.onClose super.onClose", "=========生命周期：viewWillDisappear viewWillDisappear"};
    QStringList lifecycle;
    for (const QString &l : logs)
        if (l.startsWith(QStringLiteral("=========生命周期")))
            lifecycle << l;
    EXPECT_EQ(lifecycle, expected);
}

TEST_F(DITest, TagsTypesAndRouteOwnership)
{
    auto *a = DI::put<CounterLogic>(QStringLiteral("a"));
    EXPECT_NE(a, DI::put<CounterLogic>(QStringLiteral("b")));
    EXPECT_EQ(a, DI::put<CounterLogic>(QStringLiteral("a"))); // a second put keeps the first
    EXPECT_FALSE(DI::isRegistered<CounterLogic>());
    EXPECT_FALSE(DI::isRegistered<OtherLogic>(QStringLiteral("a")));
    EXPECT_EQ(DI::find<OtherLogic>(), nullptr);

    QPointer<CounterLogic> routeOwned, permanent;
    {
        DI::RouteScope scope(77);
        routeOwned = DI::put<CounterLogic>(QStringLiteral("route"));
        permanent = DI::put<CounterLogic>(QStringLiteral("keep"), true);
        DI::lazyPut<OtherLogic>(); // never looked up, still the route's
    }
    EXPECT_EQ(DI::routeEntryCount(77), 3);
    DI::removeRoute(77);
    flush();
    EXPECT_TRUE(routeOwned.isNull());
    EXPECT_FALSE(DI::isRegistered<OtherLogic>());
    EXPECT_FALSE(permanent.isNull());
    EXPECT_FALSE(DI::remove<CounterLogic>(QStringLiteral("keep")));
    EXPECT_TRUE(DI::remove<CounterLogic>(QStringLiteral("keep"), true));
    EXPECT_TRUE(DI::isRegistered<CounterLogic>(QStringLiteral("a")));
}

// A replacement takes the key; the instance it replaced stays usable by whoever holds it, is
// neither found nor closed, and goes with its own route, not with the replacement.
TEST_F(DITest, AReplacedInstanceLivesOnUntilItsRouteGoes)
{
    QPointer<CounterLogic> first, second, third;
    {
        DI::RouteScope scope(41);
        first = DI::put<CounterLogic>();
    }
    second = DIAside::replace<CounterLogic>(new CounterLogic);
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first, second);
    EXPECT_EQ(DI::find<CounterLogic>(), second.data());
    flush();
    ASSERT_FALSE(first.isNull());
    first->increment();
    EXPECT_EQ(first->count(), 1);
    EXPECT_FALSE(first->isClosed());
    EXPECT_EQ(DI::instancesOfClass(QStringLiteral("CounterLogic")).size(), 2); // a refresh mark reaches both
    EXPECT_EQ(DIAside::replace<CounterLogic>(second.data()), second.data()); // by itself: nothing changes

    // An ended replacement leaves the key empty: nobody finds a deleted one.
    DIAside::end(second);
    flush();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(DI::find<CounterLogic>(), nullptr);
    {
        DI::RouteScope scope(42);
        third = DIAside::replace<CounterLogic>(new CounterLogic);
    }
    EXPECT_EQ(DI::find<CounterLogic>(), third.data());
    EXPECT_EQ(DI::routeEntryCount(41), 1);
    DI::removeRoute(41);
    flush();
    EXPECT_TRUE(first.isNull()); // went with its route
    EXPECT_EQ(DI::find<CounterLogic>(), third.data());
    DI::removeRoute(42);
    flush();
    EXPECT_TRUE(third.isNull());
    EXPECT_EQ(DIAside::replace<CounterLogic>(nullptr), nullptr);
}

// Set aside: out of the registry at once (a new one registers under the key) but alive and not
// closed until its holder ends it; a reset ends what is still set aside.
TEST_F(DITest, ASetAsideInstanceIsEndedByItsHolder)
{
    QStringList events;
    QPointer<CounterLogic> pending = DI::put<CounterLogic>();
    pending->events = &events;
    EXPECT_TRUE(DIAside::setAside(pending));
    EXPECT_FALSE(DIAside::setAside(pending)); // not registered any more
    EXPECT_FALSE(DI::isRegistered<CounterLogic>());
    QPointer<CounterLogic> next = DI::put<CounterLogic>();
    EXPECT_NE(next, pending);
    flush();
    ASSERT_FALSE(pending.isNull());
    EXPECT_FALSE(pending->isClosed());
    EXPECT_FALSE(events.contains(QStringLiteral("viewWillDisappear")));
    DIAside::end(pending);
    EXPECT_TRUE(events.contains(QStringLiteral("viewWillDisappear")));
    flush();
    EXPECT_TRUE(pending.isNull());
    EXPECT_EQ(DI::find<CounterLogic>(), next.data()); // ending the set-aside one leaves the new one

    QPointer<CounterLogic> left = DI::put<CounterLogic>(QStringLiteral("left"));
    DIAside::setAside(left);
    DI::reset();
    flush();
    EXPECT_TRUE(left.isNull());
    EXPECT_TRUE(next.isNull());
}

TEST_F(DITest, NeedRefreshMark)
{
    BaseHelper::setNeedRefreshMark<CounterLogic>(QStringLiteral("tab"));
    EXPECT_TRUE(logs.contains(QStringLiteral("CounterLogic 还没注册")));
    EXPECT_FALSE(DI::isRegistered<CounterLogic>(QStringLiteral("tab")));

    auto *c = DI::put<CounterLogic>(QStringLiteral("tab"));
    BaseHelper::setNeedRefreshMark<CounterLogic>(QStringLiteral("tab"));
    EXPECT_TRUE(c->isNeedRefresh);
    EXPECT_TRUE(logs.contains(QStringLiteral("CounterLogic 已经注册，标记需要刷新")));
    BaseHelper::setNeedRefreshMark<CounterLogic>(); // another tag: not the same controller
    EXPECT_TRUE(logs.contains(QStringLiteral("CounterLogic 还没注册")));
}

TEST_F(DITest, RxPageFollowsItsController)
{
    DI::put<CounterLogic>(QStringLiteral("p"));
    CounterPage page(QStringLiteral("p"));
    page.show();
    QSignalSpy spy(&DI::find<CounterLogic>(QStringLiteral("p"))->count, &RxBase::changed);
    QTest::mouseClick(page.button, Qt::LeftButton);
    QTest::mouseClick(page.button, Qt::LeftButton);
    EXPECT_EQ(page.label->text(), QStringLiteral("2"));
    EXPECT_EQ(spy.count(), 2);
    DI::find<CounterLogic>(QStringLiteral("p"))->count = 2; // same value: no change signal
    EXPECT_EQ(spy.count(), 2);
    DI::find<CounterLogic>(QStringLiteral("p"))->count.refresh();
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(SizeAdapt::iw(12), 12.0);
    EXPECT_EQ(SizeAdapt::ir(3), 3.0);
}

// A page that notes each paint among its controller's events.
class PaintedPage : public QWidget {
public:
    explicit PaintedPage(QStringList *events) : _events(events) { resize(200, 120); }

protected:
    void paintEvent(QPaintEvent *) override { *_events << QStringLiteral("paint"); }

private:
    QStringList *_events;
};

// The ready event follows the page's first frame: initConstant, the paint, then viewWillAppear.
class ReadyTest : public DITest {
protected:
    void TearDown() override
    {
        DI::reset(); // its controllers write into events as they close
        DITest::TearDown();
    }
    CounterLogic *makeController()
    {
        auto *c = new CounterLogic;
        c->events = &events;
        return DI::put(c);
    }
    void expectReadyAfterThePaint(CounterLogic *c)
    {
        ASSERT_TRUE(testkit::waitUntil([&] { return c->isReady(); }));
        EXPECT_EQ(events.mid(0, 2), QStringList({"initConstant", "paint"}));
        EXPECT_EQ(events.last(), QStringLiteral("viewWillAppear"));
        EXPECT_EQ(events.count(QStringLiteral("viewWillAppear")), 1);
    }
    QStringList events;
};

TEST_F(ReadyTest, ReadyComesAfterThePageIsPainted)
{
    CounterLogic *c = makeController();
    // A widget drawn into a picture is not on screen: no frame.
    QLabel label(QStringLiteral("票"));
    label.grab();
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(c->isReady());
    PaintedPage page(&events);
    page.show();
    expectReadyAfterThePaint(c);
}

// A page built slowly in the turn its controller is made: the wait for a frame counts from the
// next turn, so the first paint still comes first.
TEST_F(ReadyTest, ReadyWaitsForTheFrameOfASlowBuild)
{
    CounterLogic *c = makeController();
    QThread::msleep(250); // the event loop held
    PaintedPage page(&events);
    page.show();
    expectReadyAfterThePaint(c);
}

// What is asked to follow the ready event runs after viewWillAppear, at once once ready or where
// the container does not drive the controller, and never for one closed first.
TEST_F(ReadyTest, WhenReadyFollowsViewWillAppear)
{
    CounterLogic *c = makeController();
    c->whenReady([this] { events << QStringLiteral("after"); });
    CounterLogic *closed = DI::put(new CounterLogic, QStringLiteral("closed"));
    DI::remove<CounterLogic>(QStringLiteral("closed"));
    closed->whenReady([this] { events << QStringLiteral("closed"); });
    EXPECT_EQ(events.count(QStringLiteral("after")), 0);
    ASSERT_TRUE(testkit::waitUntil([&] { return c->isReady(); }));
    c->whenReady([this] { events << QStringLiteral("now"); });
    EXPECT_EQ(events.mid(events.indexOf(QStringLiteral("viewWillAppear"))), QStringList({"viewWillAppear", "after", "now"}));
    EXPECT_FALSE(events.contains(QStringLiteral("closed")));
    CounterLogic own; // not the container's
    own.whenReady([this] { events << QStringLiteral("own"); });
    EXPECT_EQ(events.last(), QStringLiteral("own"));
}

class LatePage : public BaseStateful {
public:
    int shown = 0;
};

TEST_F(DITest, SetStateAfterDisposeIsDropped)
{
    LatePage page;
    page.setState([&] { page.shown = 1; });
    EXPECT_EQ(page.shown, 1);
    page.dispose();
    page.setState([&] { page.shown = 2; }); // a late network reply
    EXPECT_EQ(page.shown, 1);
}

// A stack without widgets whose every page gets or creates the counter of its route's name, the
// way a page asks the container for its controller; the container's own route hooks are in place.
class CounterStack : public RouteStack {
public:
    explicit CounterStack(NavigatorKey *key)
        : RouteStack(key, [](const RouteSettings &s, QString *) { return new Route(RouteKind::page, s, nullptr); }, nullptr)
    {
    }
    ~CounterStack() override { removeAllRoutes(); }
    std::map<quint64, QPointer<CounterLogic>> pageLogic; // route id -> the controller its page took

protected:
    void buildPage(Route *route) override
    {
        CounterLogic *c = DI::find<CounterLogic>(route->name());
        pageLogic[route->id()] = c ? c : DI::put(new CounterLogic, route->name());
    }
    void showPage(Route *, bool) override {}
    void hidePage(Route *) override {}
    void updateVisibility() override {}
    void notifyStackChanged() override {}
};

// A page built in place of the routes it removes makes its own controllers: those of the routes
// that go are not handed to it, and are closed with their routes; a route that stays keeps
// sharing its own.
TEST_F(DITest, APageBuiltInPlaceOfLeavingRoutesMakesItsOwnControllers)
{
    const struct {
        const char *name;
        std::function<bool(CounterStack &)> navigate; // "/frame" again over [/frame, /choose] or [/frame]
        bool overChooser;
        bool keepsFirst; // the first route stays below
    } rows[] = {
        {"remove every route", [](CounterStack &s) { return s.pushNamedAndRemoveUntil(QStringLiteral("/frame"), {}, [](Route *) { return false; }, {}); },
         true, false},
        {"remove down to the first", [](CounterStack &s) {
             return s.pushNamedAndRemoveUntil(QStringLiteral("/frame"), {}, [](Route *r) { return r->isFirst(); }, {});
         }, true, true},
        {"replace the top", [](CounterStack &s) { return s.pushReplacementNamed(QStringLiteral("/frame"), {}, {}); }, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        DI::reset();
        NavigatorKey key{97};
        CounterStack stack(&key);
        ASSERT_TRUE(stack.start(QStringLiteral("/frame")));
        const quint64 first = stack.topRoute()->id();
        QPointer<CounterLogic> old = stack.pageLogic[first];
        ASSERT_FALSE(old.isNull());
        if (row.overChooser) {
            ASSERT_TRUE(stack.pushNamed(QStringLiteral("/choose"), {}, {}));
        }
        ASSERT_TRUE(row.navigate(stack));
        const quint64 fresh = stack.topRoute()->id();
        QPointer<CounterLogic> made = stack.pageLogic[fresh];
        flush();
        if (row.keepsFirst) {
            // The first "/frame" stays, so its controller is still the one found.
            EXPECT_EQ(made, old);
            EXPECT_FALSE(old.isNull());
            continue;
        }
        EXPECT_TRUE(old.isNull()) << "the old page's controller goes with its route";
        ASSERT_FALSE(made.isNull()) << "the new page keeps its own";
        EXPECT_FALSE(made->isClosed());
        EXPECT_EQ(DI::find<CounterLogic>(QStringLiteral("/frame")), made.data());
        EXPECT_EQ(stack.routeNames(), QStringList{QStringLiteral("/frame")});
    }
    DI::reset();
}

} // namespace

#include "di_test.moc"
