#include "common/helper_center/win_screen_helper.h"

#include <gtest/gtest.h>

namespace {

WinScreenHelper::Display display(int w, int h, std::optional<QPoint> pos, std::optional<double> scale = {})
{
    WinScreenHelper::Display d;
    d.size = QSize(w, h);
    d.visiblePosition = pos;
    d.scaleFactor = scale;
    return d;
}

TEST(WinScreenHelper, MainWindowSizeRule)
{
    WinScreenHelper::getAllScreenInfo({display(1366, 768, QPoint(0, 0))}, false);
    WinScreenHelper::setWindowSize();
    EXPECT_EQ(WinScreenHelper::mainWindowSize, QSize(1366, 768));
    EXPECT_TRUE(WinScreenHelper::isMainWindowMaximized);
    EXPECT_FALSE(WinScreenHelper::hasSecondScreen);

    WinScreenHelper::getAllScreenInfo({display(1367, 900, QPoint(0, 0))}, false);
    WinScreenHelper::setWindowSize();
    EXPECT_EQ(WinScreenHelper::mainWindowSize, QSize(1366, 768));
    EXPECT_FALSE(WinScreenHelper::isMainWindowMaximized);

    WinScreenHelper::getAllScreenInfo({display(1280, 800, QPoint(0, 0))}, true);
    WinScreenHelper::setWindowSize();
    EXPECT_EQ(WinScreenHelper::mainWindowSize, QSize(1280, 800));
    EXPECT_TRUE(WinScreenHelper::isTouchScreenSupport);
}

TEST(WinScreenHelper, SecondDisplay)
{
    WinScreenHelper::getAllScreenInfo({display(1024, 768, std::nullopt, 1.5), display(1920, 1080, QPoint(0, 0), 1.0)},
                                      false);
    WinScreenHelper::setWindowSize();
    EXPECT_TRUE(WinScreenHelper::hasSecondScreen);
    EXPECT_EQ(WinScreenHelper::mainScreen.size, QSize(1920, 1080));
    EXPECT_EQ(WinScreenHelper::secondWindowSize, QSizeF(1566, 1197));
    EXPECT_EQ(WinScreenHelper::secondWindowOffset, QPointF(1912, -10));

    // A 1.25 display keeps the half pixel; with three displays the last one off (0, 0) is the second.
    WinScreenHelper::getAllScreenInfo({display(1280, 1024, QPoint(-1280, 0)), display(1920, 1080, QPoint(0, 0), 1.0),
                                       display(1920, 1080, QPoint(1920, 0), 1.25)},
                                      false);
    WinScreenHelper::setWindowSize();
    EXPECT_EQ(WinScreenHelper::secondScreen.scaleFactor.value_or(0), 1.25);
    EXPECT_EQ(WinScreenHelper::secondWindowSize, QSizeF(2425, 1387.5));
    EXPECT_EQ(WinScreenHelper::secondWindowOffset, QPointF(1912, -10));
}

} // namespace
