#include "ui/view/style/i_size_view.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(ISizeView, FramePositionIsTakenOnTheControlsBoxOnScreen)
{
    EXPECT_EQ(ISizeView::findRenderObjectFramePosition(IAlignment::center, nullptr, 3), QPointF(0, 3));
    QWidget window;
    window.setGeometry(100, 50, 300, 200);
    auto *child = new QWidget(&window);
    child->setGeometry(20, 10, 200, 40);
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
        EXPECT_EQ(ISizeView::findRenderObjectFramePosition(c.alignment, child, c.offset), c.expected)
            << int(c.alignment);
}

} // namespace
