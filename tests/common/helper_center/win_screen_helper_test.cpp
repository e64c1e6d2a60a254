/*
 * Checks how the main and customer windows are sized and placed from a list of displays.
 * getAllScreenInfo picks the main and second display from the list, and setWindowSize then works
 * out the window sizes and offset from that choice, so the two are called in this order. The
 * results are static members of WinScreenHelper and outlast each test, which is why the last test
 * resets them around its rows.
 */
#include "common/helper_center/win_screen_helper.h"

#include <gtest/gtest.h>

namespace {

// Builds a display with only the fields the rule looks at; a position or scale left as nullopt
// means it is not known.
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

    // One pixel wider than 1366 is enough to leave the maximized case: the window then gets the
    // fixed 1366 × 768 instead of the display's size. Narrower displays, such as the 1280 one
    // below, give the window their own size.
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
    // The main display is found by its position (0, 0), not by being first in the list; the one
    // without a position becomes the second.
    WinScreenHelper::getAllScreenInfo({display(1024, 768, std::nullopt, 1.5), display(1920, 1080, QPoint(0, 0), 1.0)},
                                      false);
    WinScreenHelper::setWindowSize();
    EXPECT_TRUE(WinScreenHelper::hasSecondScreen);
    EXPECT_EQ(WinScreenHelper::mainScreen.size, QSize(1920, 1080));
    // The expected size is the display plus a margin of 20 by 30, times its scale: (1024 + 20) ×
    // 1.5 = 1566 and (768 + 30) × 1.5 = 1197. The offset is the main display's width less 8, 1920
    // - 8 = 1912, and 10 above its top.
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

// The visible position is the corner of the area the task bar leaves free. With the bar at the
// bottom the main display's visible area still starts at (0, 0); at the top or the left no display's
// does, and the windows are then placed by the display listed first rather than by an empty record.
TEST(WinScreenHelper, TheVisiblePositionIsTheCornerOfTheAreaTheTaskBarLeaves)
{
    struct Row {
        const char *bar;
        QRect visible;
        bool mainFound;
    };
    const QRect whole(0, 0, 1280, 800);
    for (const Row &r : {Row{"bottom", QRect(0, 0, 1280, 760), true}, Row{"top", QRect(0, 40, 1280, 760), false},
                         Row{"left", QRect(60, 0, 1220, 800), false}, Row{"hidden", whole, true}}) {
        // Cleared for each row, or the main display found with the bar at the bottom could still
        // be there when the next row expects none.
        WinScreenHelper::mainScreen = {};
        WinScreenHelper::secondScreen = {};
        WinScreenHelper::mainWindowSize = QSize(1366, 768);
        const WinScreenHelper::Display primary = WinScreenHelper::displayRecord("0", "primary", whole, r.visible, 1.0);
        EXPECT_EQ(primary.size, QSize(1280, 800)) << r.bar;
        EXPECT_EQ(primary.visiblePosition, r.visible.topLeft()) << r.bar;
        EXPECT_EQ(primary.visibleSize, r.visible.size()) << r.bar;
        const WinScreenHelper::Display customer =
            WinScreenHelper::displayRecord("1", "customer", QRect(1280, 0, 1920, 1080), QRect(1280, 0, 1920, 1040), 1.25);
        WinScreenHelper::getAllScreenInfo({primary, customer}, false);
        // In the top and left rows no display starts at (0, 0), so mainScreen keeps the blank
        // record set above and its name does not match.
        EXPECT_EQ(WinScreenHelper::mainScreen.name == QStringLiteral("primary"), r.mainFound) << r.bar;
        EXPECT_EQ(WinScreenHelper::secondScreen.name, QStringLiteral("customer")) << r.bar;
        WinScreenHelper::setWindowSize();
        EXPECT_EQ(WinScreenHelper::mainWindowSize, QSize(1280, 800)) << r.bar;
        EXPECT_TRUE(WinScreenHelper::isMainWindowMaximized) << r.bar;
        EXPECT_EQ(WinScreenHelper::secondWindowSize, QSizeF(2425, 1387.5)) << r.bar;
        // The offset uses the primary display's full width, 1280 - 8 = 1272, in every row,
        // including the left one where only 1220 is visible.
        EXPECT_EQ(WinScreenHelper::secondWindowOffset, QPointF(1272, -10)) << r.bar;
    }
    // Puts the shared window state back so that tests running later do not start from the last
    // row's displays.
    WinScreenHelper::mainScreen = {};
    WinScreenHelper::secondScreen = {};
    WinScreenHelper::mainWindowSize = QSize(1366, 768);
    WinScreenHelper::isMainWindowMaximized = false;
}

} // namespace
