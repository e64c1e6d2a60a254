/*
 * Checks the callbacks that actionsFor() builds around a widget: they move, title, show, hide and
 * close it while it lives. The same callbacks are then called after the widget is deleted, where
 * they must do nothing.
 */
#include "ui/view/platform/second_window/sub_window_view.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(SubWindowView, TheMainWindowsFramesActOnTheWidgetWhileItLives)
{
    auto window = std::make_unique<QWidget>();
    const SubWindowActions actions = SubWindowView::actionsFor(window.get());

    actions.setTitle(QStringLiteral("副屏"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("副屏"));
    actions.setFrame(QRect(40, 30, 320, 200));
    EXPECT_EQ(window->geometry(), QRect(40, 30, 320, 200));
    actions.show();
    EXPECT_TRUE(window->isVisible());
    actions.center();
    EXPECT_EQ(window->frameGeometry().center(), window->screen()->availableGeometry().center());
    actions.hide();
    EXPECT_FALSE(window->isVisible());
    // Shown again first, since closing a window that is already hidden would prove nothing.
    actions.show();
    actions.close();
    EXPECT_FALSE(window->isVisible());

    // A window already gone is left alone.
    window.reset();
    actions.setTitle(QStringLiteral("x"));
    actions.setFrame(QRect(0, 0, 10, 10));
    actions.center();
    actions.show();
    actions.hide();
    actions.close();
}

} // namespace
