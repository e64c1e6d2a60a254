/*
 * Checks that unmaximize() leaves isMaximized true while isMainWindowMaximized is set, and false
 * once it is cleared.
 */
#include "common/helper_center/win_screen_helper.h"
#include "ui/view/helper_center/window_helper.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(WindowHelper, RestoreKeepsSmallDisplaysMaximized)
{
    QWidget w;
    WindowHelper::setMainWindow(&w);
    WinScreenHelper::isMainWindowMaximized = true;
    WindowHelper::unmaximize();
    EXPECT_TRUE(WindowHelper::isMaximized);
    WinScreenHelper::isMainWindowMaximized = false;
    WindowHelper::unmaximize();
    EXPECT_FALSE(WindowHelper::isMaximized);
    // The widget is local, so the static helper must drop it before it goes.
    WindowHelper::setMainWindow(nullptr);
}

} // namespace
