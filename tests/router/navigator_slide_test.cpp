// A tap on a page that is still sliding in: the finger goes down on a button of the moving page
// and lifts where it went down, as a clerk taps what the screen shows at that moment.
#include "ui/view/router/navigator_view.h"
#include "animations.h"
#include "test_support.h"
#include "ui/base/di.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class NavigatorSlide : public ::testing::Test {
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DI::reset();
    }

    Route *make(const QString &name)
    {
        auto *route = new Route(RouteKind::page, RouteSettings::named(name), [this, name]() -> QWidget * {
            auto *page = new QWidget;
            page->setObjectName(name);
            auto *b = new QPushButton(QStringLiteral("确定"), page);
            b->setGeometry(40, 40, 120, 48);
            QObject::connect(b, &QPushButton::clicked, [this] { ++clicks; });
            button = b;
            return page;
        });
        // Long enough that the slide is still under way while the finger is down.
        route->transitionMs = name == QStringLiteral("home") ? 0 : 2000;
        return route;
    }
    QPoint buttonCentre() const { return button->mapTo(window.get(), button->rect().center()); }

    std::unique_ptr<QWidget> window;
    Navigator *nav = nullptr;
    QPointer<QPushButton> button;
    int clicks = 0;
};

TEST_F(NavigatorSlide, AFingerDownOnASlidingPageHoldsItUntilTheLiftAndTheTapCounts)
{
    ASSERT_TRUE(nav->pushNamed(QStringLiteral("slid"), {}, {}));
    QWidget *page = nav->topRoute()->widget();
    ASSERT_NE(page, nullptr);
    // Under way: the page has left its start and not reached its place.
    ASSERT_TRUE(testkit::waitUntil([&] { return page->x() < 250; }));
    ASSERT_GT(page->x(), 0);

    const QPoint at = buttonCentre();
    ASSERT_TRUE(window->rect().contains(at));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    const QPoint held = page->pos();
    // Held long enough for the slide to carry the button (120 wide) clear of the finger.
    EXPECT_FALSE(testkit::waitUntil([&] { return (page->pos() - held).manhattanLength() > 130; }, 1000))
        << "the page moved under the finger";
    EXPECT_EQ(page->pos(), held);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks, 1);

    // Let go, the page goes on to its place.
    ASSERT_TRUE(testkit::waitTransitionsDone(8000));
    EXPECT_EQ(page->pos(), QPoint(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(NavigatorSlide, ALiftThatLandsOffThePageStillLetsTheSlideEnd)
{
    ASSERT_TRUE(nav->pushNamed(QStringLiteral("slid"), {}, {}));
    QWidget *page = nav->topRoute()->widget();
    ASSERT_TRUE(testkit::waitUntil([&] { return page->x() < 250; }));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, buttonCentre());
    // The control pressed is taken away before the lift (a rebuild, a route that closed).
    delete button;
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, QPoint(399, 299));
    ASSERT_TRUE(testkit::waitTransitionsDone(8000));
    EXPECT_EQ(page->pos(), QPoint(0, 0));
    EXPECT_EQ(clicks, 0);
}

} // namespace
