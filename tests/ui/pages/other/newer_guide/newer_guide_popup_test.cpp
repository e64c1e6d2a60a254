// The guide bubble over a real page: where it points, and that only its target and buttons act.
#include "../popup_fixture.h"

#include "common/style/i_colors.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/other/newer_guide/newer_guide_popup.h"

#include <QLabel>
#include <QMovie>
#include <QPushButton>

using namespace popuptest;

namespace {

// Puts a real button under the bubble and counts what is tapped: targetTaps for the button pointed
// at, buttonTaps for the index of the bubble's own buttons.
class GuideBubble : public PopupFixture {
protected:
    // A child of the top widget, which deletes it.
    QPushButton *target = nullptr;
    int targetTaps = 0;
    // Collects over all bubbles of a test, so a test that shows several clears it in between.
    QList<int> buttonTaps;

    void SetUp() override
    {
        PopupFixture::SetUp();
        target = new QPushButton(QStringLiteral("收款"), topWidget());
        target->setGeometry(600, 300, 120, 40);
        target->show();
    }
    // The window at that width and 768 high, the target in its middle.
    void atWindowWidth(int width)
    {
        const QSize size(width, 768);
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        // The target is 120 wide, so half the window less 60 centres it: x is 623 at 1366. Its
        // bottom edge stays at 300 + 40 = 340 for every width, which the position checks build on.
        target->move(width / 2 - 60, 300);
        settle();
    }
    // Returns null when the bubble is not shown, otherwise the one on top after the layout has
    // settled, so its geometry can be read at once.
    NewerGuidePopup *showBubble(const QString &left, const QString &right, double offset = 0,
                                const QString &hint = QStringLiteral("点击这里收款"), std::optional<double> width = std::nullopt,
                                bool icon = false)
    {
        auto *bubble = new NewerGuidePopup({.leftButtonText = left,
                                            .onButtonTap = [this](int i) { buttonTaps << i; },
                                            .targetContext = target,
                                            .onTargetTap = [this] { ++targetTaps; },
                                            .hintText = hint,
                                            .buttonRightText = right,
                                            .isShowIcon = icon,
                                            .targetOffestX = offset,
                                            .targetWidth = width});
        if (!OrvanePopup::showGuidePop(bubble, 8))
            return nullptr;
        settle();
        return top<NewerGuidePopup>();
    }
};

TEST_F(GuideBubble, TextOnlyBubbleGoesOnThroughItsTargetAlone)
{
    // With both button texts empty neither button exists, which leaves the target as the only way
    // on.
    NewerGuidePopup *bubble = showBubble(QString(), QString(), 10);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->leftButton(), nullptr);
    EXPECT_EQ(bubble->rightLink(), nullptr);
    EXPECT_EQ(bubble->targetRect, QRectF(600, 300, 120, 40));
    // (x, y) = the middle of the target's bottom edge: the box starts 50 left (and the offset), 50 below.
    EXPECT_EQ(bubble->box()->pos(), QPoint(660 - 50 - 10, 340 + 50));
    // A click beside the target, a click on the box and Escape must all leave the bubble standing
    // and the count at 0.
    QTest::mouseClick(bubble, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(bubble, Qt::LeftButton, {}, bubble->box()->geometry().center());
    QTest::keyClick(topWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(top<NewerGuidePopup>(), bubble);
    EXPECT_EQ(targetTaps, 0);
    // The rectangle's edge counts as inside: the button's last pixel is (719, 339), yet a click at
    // (720, 340) still goes to the target.
    QTest::mouseClick(bubble, Qt::LeftButton, {}, QPoint(720, 340)); // the target's bottom right corner
    settle();
    testkit::spin(400);
    EXPECT_EQ(targetTaps, 1);
    EXPECT_EQ(top<NewerGuidePopup>(), nullptr);
}

TEST_F(GuideBubble, ButtonsCloseThenAnswer)
{
    for (const int which : {0, 1}) {
        SCOPED_TRACE(which);
        buttonTaps.clear();
        NewerGuidePopup *bubble = showBubble(QStringLiteral("知道了"), QStringLiteral("跳过"));
        ASSERT_NE(bubble, nullptr);
        ASSERT_NE(bubble->leftButton(), nullptr);
        EXPECT_EQ(bubble->leftButton()->size(), QSize(60, 30));
        // The cast gives both branches one pointer type, which the conditional needs.
        tap(which == 0 ? static_cast<QWidget *>(bubble->leftButton()) : bubble->rightLink());
        EXPECT_EQ(buttonTaps, QList<int>{which});
        // The answer is already checked above; this wait is for the bubble to be gone.
        testkit::spin(400);
        settle();
        EXPECT_EQ(top<NewerGuidePopup>(), nullptr);
        EXPECT_EQ(targetTaps, 0);
    }
}

// The button row stands 8 units of the width scale below the hint, as the line and the box's
// place scale with the window's width; a hint that wraps at the box's width is shown whole.
TEST_F(GuideBubble, ButtonRowStandsEightUnitsBelowTheHint)
{
    // The gap is 8 × width / 1366, rounded: 11.24 gives 11 at 1920, 5.997 gives 6 at 1024 and 2.28
    // gives 2 at 390. The 1024 row would fail if the fraction were cut off.
    struct Row {
        int windowWidth;
        const char *hint;
        std::optional<double> boxWidth;
        int gap;
    };
    const char *longHint = "免初始化，扫码可立即新增商品并收款，扫码枪对准条形码扫描即可";
    const Row rows[] = {
        {1366, "点击这里收款", std::nullopt, 8},
        {1920, "点击这里收款", std::nullopt, 11},
        {1024, "点击这里收款", std::nullopt, 6},
        {1366, longHint, 200.0, 8},
        {390, longHint, 250.0, 2},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.windowWidth);
        atWindowWidth(r.windowWidth);
        NewerGuidePopup *bubble =
            showBubble(QStringLiteral("知道了"), QStringLiteral("跳过"), 0, QString::fromUtf8(r.hint), r.boxWidth);
        ASSERT_NE(bubble, nullptr);
        auto *hint = bubble->box()->findChild<ICommonText *>();
        ASSERT_NE(hint, nullptr);
        // The label must be as high as its text needs at this width, or a wrapped hint would lose
        // lines.
        EXPECT_EQ(hint->height(), hint->heightForWidth(hint->width())) << "the whole hint";
        EXPECT_LT(bubble->leftButton()->geometry().bottom(), bubble->box()->height());
        // QRect's bottom() is the last row inside the rectangle, so one more is taken off to count
        // only the free rows between hint and button.
        EXPECT_EQ(bubble->leftButton()->y() - hint->geometry().bottom() - 1, r.gap);
        EXPECT_EQ(bubble->rightLink()->y() - hint->geometry().bottom() - 1, r.gap);
        const double u = r.windowWidth / 1366.0;
        const QPoint bottom(r.windowWidth / 2, 340); // the middle of the target's bottom edge
        // Positions are cut to whole pixels, unlike the gap: at 1920 the scaled 50 is 70.28, so x
        // is 960 - 70.28 = 889.72, taken as 889, and y is 410.
        EXPECT_EQ(bubble->box()->pos(), QPoint(int(bottom.x() - 50 * u), int(bottom.y() + 50 * u)));
        // Closes this bubble, so the next row starts with none on screen.
        tap(bubble->leftButton());
        testkit::spin(400);
        settle();
        ASSERT_EQ(top<NewerGuidePopup>(), nullptr);
    }
}

// The assistant stands on the box's top right corner and reaches 30 units of the width scale
// above it, as the line and the box scale.
TEST_F(GuideBubble, TheAssistantReachesThirtyUnitsAboveTheBox)
{
    // The rise is 30 × width / 1366: 42.17 gives 42 at 1920 and 22.49 gives 22 at 1024.
    const struct {
        int windowWidth;
        int rise;
    } rows[] = {{1366, 30}, {1920, 42}, {1024, 22}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.windowWidth);
        atWindowWidth(r.windowWidth);
        NewerGuidePopup *bubble = showBubble(QStringLiteral("知道了"), QStringLiteral("跳过"), 0,
                                             QStringLiteral("点击这里收款"), std::nullopt, true);
        ASSERT_NE(bubble, nullptr);
        auto *figure = bubble->findChild<QLabel *>(QStringLiteral("guideAssistant"));
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(bubble->box()->y() - figure->y(), r.rise);
        // Both sides use the same last-column convention, so equal values mean the right edges are
        // flush.
        EXPECT_EQ(figure->geometry().right(), bubble->box()->geometry().right());
        tap(bubble->leftButton());
        testkit::spin(400);
        settle();
        ASSERT_EQ(top<NewerGuidePopup>(), nullptr);
    }
}

// A bubble without a target has nothing to point at: showGuidePop answers null and no dialog is
// left open.
TEST_F(GuideBubble, WithoutTargetNothingIsShown)
{
    auto *bubble = new NewerGuidePopup({.hintText = QStringLiteral("无目标")});
    EXPECT_EQ(OrvanePopup::showGuidePop(bubble, 8), nullptr);
    EXPECT_EQ(dialogCount(), 0);
}

// The hint's colour is the caller's, black when none is given; with the icon the assistant moves.
TEST_F(GuideBubble, HintColourAndTheMovingAssistant)
{
    const std::optional<QColor> colours[] = {std::nullopt, QColor(0xF95C51)};
    for (const std::optional<QColor> &colour : colours) {
        // Never shown: hint, colour and assistant are all in place once the constructor has run,
        // so they can be checked without a window.
        NewerGuidePopup bubble({.hintText = QStringLiteral("点击这里收款"), .isShowIcon = true, .textColor = colour});
        auto *hint = bubble.box()->findChild<ICommonText *>();
        ASSERT_NE(hint, nullptr);
        ASSERT_FALSE(hint->spans().isEmpty());
        // The first case passes no colour and must come out black; the second must keep the colour
        // given.
        EXPECT_EQ(hint->spans()[0].style.color, colour.value_or(IColors::c_text_black()));
        auto *figure = bubble.findChild<QLabel *>(QStringLiteral("guideAssistant"));
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(figure->movie(), nullptr);
        EXPECT_TRUE(figure->movie()->fileName().endsWith(QStringLiteral("icon_ai_ip_stir.gif")));
        EXPECT_EQ(figure->size(), QSize(73, 68));
    }
}

} // namespace
