/*
 * Checks the custom button's resolved look, its sizes and its protection against repeated taps.
 * The look and size tests build buttons from argument sets and read back the colours, stops, label
 * style and height limits they arrive at. The tap test clicks real buttons while a fixture holds
 * both clocks still and moves them by hand, so the gaps between taps are exact. Process-wide state
 * is reset before and after each of those cases.
 */
#include "ui/component/button/i_custom_button.h"
#include "common/utils/mono_clock.h"
#include "ui/component/file_image/i_image.h"
#include "common/helper_center/global.h"
#include "common/utils/i_date_time.h"
#include "test_clock.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Comparing packed 8-bit values avoids QColor's own equality, which also looks at the colour model
// and at finer channel values.
QRgb rgba(const QColor &c) { return c.rgba(); }

// One set of arguments with the colours expected from it, written as 0xAARRGGBB. A border of 0
// means that none is visible.
struct ButtonLookCase {
    const char *name;
    ICustomButtonArgs args;
    QList<QRgb> fill;
    QRgb border;
    QRgb label;
};

TEST(ICustomButton, FillBorderAndLabelColours)
{
    // The alpha byte is the opacity times 255: 0xB3 is 179, about 70 %. In the table below 0x66 is
    // 102, or 40 %, and 0xCC is 204, or 80 %.
    const QRgb main = 0xFF31BFCF, main70 = 0xB331BFCF;
    // Sets a size but no colour. The "style set" case shows that such a set does not inherit the
    // default white label: the text is expected in opaque black.
    TextStyleSet sizeOnly;
    sizeOnly.fontSize = IFontSize::s20;
    // A single background colour yields a fill of two equal entries. Disabling fades the fill to
    // 40 %, but the rest depends on the look: on the main colour the label stays opaque white,
    // while on white the label fades and the border keeps its full colour.
    const ButtonLookCase cases[] = {
        {"default", {.text = "确定"}, {main, main70}, 0x00000000, 0xFFFFFFFF},
        {"white", {.text = "取消", .backgroundColors = {Qt::white}}, {0xFFFFFFFF, 0xFFFFFFFF}, main, main},
        {"white grey border", {.text = "取消", .backgroundColors = {Qt::white}, .borderColor = QColor(0xB0B0B0)},
         {0xFFFFFFFF, 0xFFFFFFFF}, 0xFFB0B0B0, 0xCC000000},
        {"disabled main", {.text = "确定", .enable = false}, {0x6631BFCF, 0x6631BFCF}, 0x00000000, 0xFFFFFFFF},
        {"disabled outlined", {.text = "取消", .backgroundColors = {Qt::white}, .enable = false},
         {0x66FFFFFF, 0x66FFFFFF}, main, 0x6631BFCF},
        {"style set", {.text = "x", .textStyleSet = sizeOnly}, {main, main70}, 0x00000000, 0xFF000000},
        {"three colours", {.text = "x", .backgroundColors = {Qt::red, Qt::green, Qt::blue}},
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, 0x00000000, main},
        {"grey fill grey border", {.text = "x", .backgroundColors = {Qt::gray}, .borderColor = QColor(Qt::gray)},
         {0xFFA0A0A4, 0xFFA0A0A4}, 0xFFA0A0A4, 0xCC000000},
    };
    for (const auto &c : cases) {
        ICustomButton b(c.args);
        QList<QRgb> fill;
        for (const QColor &col : b.fillColors())
            fill << rgba(col);
        EXPECT_EQ(fill, c.fill) << c.name;
        // Any fully transparent border is taken as 0, whatever its colour channels hold.
        EXPECT_EQ(b.resolvedBorderColor().alpha() == 0 ? 0u : rgba(b.resolvedBorderColor()), c.border) << c.name;
        EXPECT_EQ(rgba(*b.label().color), c.label) << c.name;
    }
    // The stops are spread evenly, except that four colours use 0.33 and 0.66 and not exact
    // thirds. The lists are compared exactly, so a computed 1/3 would fail.
    const struct {
        QList<QColor> colours;
        QList<double> stops;
    } stopCases[] = {{{Qt::red, Qt::green}, {0, 1}},
                     {{Qt::red, Qt::green, Qt::blue}, {0, 0.5, 1}},
                     {{Qt::red, Qt::green, Qt::blue, Qt::black}, {0, 0.33, 0.66, 1}},
                     {{Qt::red, Qt::green, Qt::blue, Qt::black, Qt::white}, {0, 0.25, 0.5, 0.75, 1}}};
    for (const auto &k : stopCases) {
        ICustomButton b({.backgroundColors = k.colours});
        EXPECT_EQ(b.fillStops(), k.stops) << k.colours.size() << " colours";
    }
    // With no style set given, the label falls back to the button size and medium weight.
    ICustomButton plain({.text = "确定"});
    EXPECT_EQ(plain.label().fontSize, IFontSize::button);
    EXPECT_EQ(plain.label().fontWeight, WhatFontWeight::medium);
}

TEST(ICustomButton, Sizes)
{
    ICustomButton standard({.text = "确定"});
    EXPECT_EQ(standard.minimumHeight(), 48);
    EXPECT_EQ(standard.maximumHeight(), 48);
    // A column may grow from 48 up to 80, with or without an icon; a row stays at 48.
    const struct {
        const char *name;
        bool icon;
        IconPosition position;
        int maxHeight;
    } columns[] = {{"icon on top", true, IconPosition::top, 80},
                   {"text only, top", false, IconPosition::top, 80},
                   {"text only, bottom", false, IconPosition::bottom, 80},
                   {"text only, left", false, IconPosition::left, 48}};
    for (const auto &c : columns) {
        ICustomButton b({.text = "扫码\n F2", .icon = c.icon ? IImage::mineClose() : nullptr, .iconPosition = c.position});
        EXPECT_EQ(b.minimumHeight(), 48) << c.name;
        EXPECT_EQ(b.maximumHeight(), c.maxHeight) << c.name;
    }
    // The margin lies outside the given size: 120 + 4 + 4 = 128 wide and 40 + 4 + 4 = 48 high.
    ICustomButton fixed({.text = "确定", .width = 120, .height = 40, .margin = QMargins(4, 4, 4, 4)});
    EXPECT_EQ(fixed.sizeHint(), QSize(128, 48));
    // An icon without text: the icon alone, centred.
    ICustomButton iconOnly({.icon = IImage::mineClose(), .width = 100});
    iconOnly.resize(100, 48);
    iconOnly.show();
    const QWidget *icon = iconOnly.findChild<IImageView *>();
    ASSERT_NE(icon, nullptr);
    // QRect's centre rounds down. An icon 24 wide, for example, would cover 38 to 61 in a button
    // of 100, and (38 + 61) / 2 gives 49.
    EXPECT_EQ(icon->geometry().center().x(), 49);
    // With no text to tell buttons apart, the key is the address of the icon view, so two
    // icon-only buttons alive together do not block each other.
    EXPECT_EQ(iconOnly.debounceKey(), QString::number(quintptr(icon)));
}

// Puts the wall clock and the monotonic clock under the case's control. Both have to move by the
// same amount, so cases tap through tapAt and leave the clocks alone.
class DebouncedTaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        Global::instance().reset(); // no earlier case's last tap
        IDateTime::setClockForTest([this] { return QDateTime::fromMSecsSinceEpoch(now); });
        MonoClock::holdForTest(); // the taps are exactly as far apart as a case says
    }
    void TearDown() override
    {
        // The installed clock reads a member of this fixture, which is destroyed after the case,
        // so it must be taken out here.
        IDateTime::setClockForTest({});
        Global::instance().reset(); // the last tap here is on this case's clock only
    }
    // Taps at an absolute time in milliseconds. The monotonic clock takes a step, so it has to be
    // advanced by the difference before now is overwritten. Times within a case should only go up.
    void tapAt(ICustomButton &b, qint64 at)
    {
        MonoClock::advanceForTest(at - now);
        now = at;
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(10, 10));
    }
    qint64 now = testkit::workMorning().toMSecsSinceEpoch();
};

TEST_F(DebouncedTaps, SameKeyWithinASecondRunsOnce)
{
    const qint64 base = now + 10'000;
    int a = 0, b = 0, own = 0, off = 0;
    ICustomButton first({.text = "确定", .width = 100, .onTap = [&] { ++a; }});
    ICustomButton second({.text = "确定", .width = 100, .onTap = [&] { ++b; }});
    ICustomButton marked({.text = "确定", .width = 100, .debounceMark = "mine", .onTap = [&] { ++own; }});
    ICustomButton disabled({.text = "关", .width = 100, .enable = false, .onTap = [&] { ++off; }});
    for (auto *w : {&first, &second, &marked, &disabled})
        w->resize(100, 48);

    tapAt(first, base + 0);
    tapAt(first, base + 500); // refused, renews the time
    tapAt(first, base + 1300); // 0.8 s after the refused one: refused too
    EXPECT_EQ(a, 1);
    tapAt(first, base + 2400); // 1.1 s after the last
    EXPECT_EQ(a, 2);
    tapAt(second, base + 2600); // same label, shares the key
    EXPECT_EQ(b, 0);
    // Only 100 ms after the tap before, yet it runs, because its own mark gives it a separate key.
    tapAt(marked, base + 2700);
    EXPECT_EQ(own, 1);
    // More than 7 s after the last tap, so the time limit cannot be what stops it; only the
    // disabled state can.
    tapAt(disabled, base + 10000);
    EXPECT_EQ(off, 0);
}

} // namespace
