/*
 * Checks the measurements ISize takes from live widgets and screens: a point on a control's box in
 * screen coordinates, and widths and heights that follow the screen the window is on. The screen
 * test needs two screens of different size and is skipped with one. It must read the primary
 * screen's width before any navigator exists, and only then starts one in a window on the other
 * screen.
 */
#include "common/style/i_size.h"

#include "router/i_build_page.h"
#include "router/nest_navigator.h"
#include "ui/view/router/navigator_view.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ISizeView, FramePositionIsTakenOnTheControlsBoxOnScreen)
{
    // Without a control there is no box to measure, and only the vertical offset remains.
    EXPECT_EQ(ISize::findRenderObjectFramePosition(IAlignment::center, nullptr, 3), QPointF(0, 3));
    QWidget window;
    window.setGeometry(100, 50, 300, 200);
    auto *child = new QWidget(&window);
    child->setGeometry(20, 10, 200, 40);
    // The child's box starts at (100+20, 50+10) = (120, 60) and is 200 by 40. Its centre is (220,
    // 80), and offset 3 makes that (220, 83); its bottom right is (320, 100), and offset -4 makes
    // that (320, 96).
    const struct {
        IAlignment alignment;
        double offset;
        QPointF expected;
    } cases[] = {
        {IAlignment::topLeft, 0, QPointF(120, 60)},
        {IAlignment::center, 3, QPointF(220, 83)},
        {IAlignment::bottomRight, -4, QPointF(320, 96)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ISize::findRenderObjectFramePosition(c.alignment, child, c.offset), c.expected)
            << int(c.alignment);
}

// Runs with two screens in the ui_two_screens entry (tests/support/two_screens.json).
TEST(ISizeViewScreens, TheCurrentScreenIsTheOneTheWindowIsOn)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "needs a second screen";
    QScreen *other = screens.at(0) == QGuiApplication::primaryScreen() ? screens.at(1) : screens.at(0);
    // With equal sizes the checks below could not tell which screen was measured.
    ASSERT_NE(other->geometry().size(), QGuiApplication::primaryScreen()->geometry().size());
    const QSize otherSize = other->geometry().size();

    // No navigator yet: the primary screen.
    EXPECT_EQ(ISize::contentWidth(), QGuiApplication::primaryScreen()->geometry().width());

    auto window = std::make_unique<QWidget>();
    window->setScreen(other);
    window->setGeometry(QRect(other->geometry().topLeft() + QPoint(20, 20), QSize(800, 600)));
    auto *main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
    main->setGeometry(0, 0, 800, 600);
    QString error;
    ASSERT_TRUE(main->start(QStringLiteral("/"), &error)) << error.toStdString();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(window->screen(), other);

    struct Case {
        const char *what;
        const QWidget *context;
    } cases[] = {{"a control on the window", main}, {"no control: the main navigator's page", nullptr}};
    for (const Case &c : cases) {
        EXPECT_EQ(ISize::contentWidth(c.context), otherSize.width()) << c.what;
        EXPECT_EQ(ISize::maxSheetViewHeight(c.context), otherSize.height() / 2.0) << c.what;
    }
    window.reset();
}

} // namespace
