/*
 * Checks the text presets, their conversions to and from styles, and the widgets and blocks that
 * paint them. The first tests compare plain values: row heights, snapped sizes, weights, colours
 * and the key order of the map. The later ones build an ICommonText or TextBlock and look at its
 * spans, which are the runs after highlighting, then at its measured size, its drawn pixels and
 * its answer to mouse events. Expected heights come from font size times row height, rounded up,
 * so the row height rules tested first also explain the numbers further down.
 */
#include "ui/component/text/i_common_text_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct RowHeightCase {
    const char *text;
    IFontSize size;
    double expected;
};

// The factor depends on the text as well as the size: at s30 "Apple" gets 1.2 but "123" gets 1.4.
// Without Latin letters it grows with the size, here 1.2 at s19, 1.3 at s20 and s28, 1.4 at s30.
// With a letter it stays at 1.2 even at s40, and an empty text counts as one without letters.
TEST(TextSet, RowHeight)
{
    const RowHeightCase cases[] = {{"Apple", IFontSize::s30, 1.2},  {"123", IFontSize::s30, 1.4},
                                   {"￥12", IFontSize::s20, 1.3},   {"苹果", IFontSize::s28, 1.3},
                                   {"苹果", IFontSize::s19, 1.2},   {"a1", IFontSize::s40, 1.2},
                                   {"", IFontSize::numberKeyboardBig, 1.4}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(TextSet::rowHeight(QString::fromUtf8(c.text), c.size), c.expected) << c.text;
}

// A highlight piece: the main size, the highlight colour and normal weight unless given, the preset
// family and the row height of its own text and size; its map ends with the prefix text.
TEST(HighLightSet, DefaultsAndMap)
{
    struct Case {
        const char *text;
        std::optional<QColor> color;
        std::optional<IFontSize> size;
        QColor wantColor;
        IFontSize wantSize;
        double wantHeight;
    };
    // The last two share s30 and differ only in their script, hence 1.4 against 1.2.
    const Case cases[] = {
        {"用户协议", std::nullopt, std::nullopt, IColors::c_main_default(), IFontSize::main, 1.2},
        {"隐私政策", QColor(Qt::red), IFontSize::s30, QColor(Qt::red), IFontSize::s30, 1.4},
        {"Policy", std::nullopt, IFontSize::s30, IColors::c_main_default(), IFontSize::s30, 1.2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const HighLightSet h = HighLightSet::highLight(QString::fromUtf8(c.text), c.color, c.size);
        EXPECT_EQ(h.color, c.wantColor);
        EXPECT_EQ(h.fontSize, c.wantSize);
        EXPECT_EQ(h.fontWeight, WhatFontWeight::normal);
        EXPECT_EQ(h.fontFamily, QStringLiteral("NotoSansSC"));
        EXPECT_EQ(h.height, c.wantHeight);
        EXPECT_TRUE(h.tag.isEmpty());
        EXPECT_TRUE(h.prefixText.isEmpty());
        EXPECT_FALSE(h.decoration.has_value());
        // The keys are compared as a sequence, so the map has to keep the order they were written
        // in. The decoration keys are present although no decoration is set.
        const Json map = h.toJson();
        std::vector<std::string> keys;
        for (const auto &item : map.items())
            keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"text", "tag", "color", "fontSize", "fontWeight", "fontFamily", "height",
                                                  "decoration", "decorationColor", "prefixText"}));
        EXPECT_EQ(map["text"], c.text);
    }
}

// A size is rounded to the nearest known one: 17.6 becomes 18, which is title, and 5.5 goes up to
// s06. Sizes beyond the known ones, such as 41 and 100, fall back to main, while no size at all
// stays without one instead of turning into main.
TEST(TextSet, FontSizeSnapping)
{
    const std::pair<std::optional<double>, std::optional<IFontSize>> cases[] = {
        {17.6, IFontSize::title}, {16.4, IFontSize::main},     {100, IFontSize::main},
        {14, IFontSize::mainSub}, {15, IFontSize::subtitle},    {20, IFontSize::numberKeyboardTextSmall},
        {28, IFontSize::numberKeyboardSmall}, {36, IFontSize::numberKeyboardBig}, {41, IFontSize::main},
        {5.5, IFontSize::s06},    {std::nullopt, std::nullopt}};
    // The -1 is only what the failure message prints for a missing size.
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TextSet::_toIFontSize(in), out) << in.value_or(-1);
}

TEST(TextSet, WeightMapping)
{
    EXPECT_EQ(TextSet::_toCustomWeightFromSystemWeight(500), WhatFontWeight::medium);
    EXPECT_EQ(TextSet::_toCustomWeightFromSystemWeight(400), WhatFontWeight::normal);
    EXPECT_EQ(TextSet::_toCustomWeightFromSystemWeight(std::nullopt), WhatFontWeight::normal);
    // With no weight given, the kind of text decides: 600 for these four, 400 for hint.
    for (WhatSet w : {WhatSet::enable, WhatSet::navigationTitle, WhatSet::stop, WhatSet::highLight})
        EXPECT_EQ(TextSet::_toSystemWeightFromCustomWeight(std::nullopt, w), 600);
    EXPECT_EQ(TextSet::_toSystemWeightFromCustomWeight(std::nullopt, WhatSet::hint), 400);
    // A given weight wins over the kind: stop alone would yield 600, with normal it yields 400.
    EXPECT_EQ(TextSet::_toSystemWeightFromCustomWeight(WhatFontWeight::normal, WhatSet::stop), 400);
}

// The colour is written as 0xAARRGGBB, so the first two digits are the opacity: 0x99 is 153 of
// 255, or 60%, 0x66 is 40% and 0xCC is 80%.
struct PresetCase {
    const char *name;
    TextSet set;
    IFontSize size;
    WhatFontWeight weight;
    QRgb color;
};

TEST(TextSet, PresetsFontsSizesAndColours)
{
    // Size, weight and colour are what a preset fills in when the caller gives nothing. The two
    // "given" and "sized" rows at the end show that given values replace them one by one: a new
    // size leaves normalSecondary its 60% black.
    const PresetCase cases[] = {
        {"normal", TextSet::normal("a"), IFontSize::main, WhatFontWeight::normal, 0xFF000000},
        {"normalSecondary", TextSet::normalSecondary("a"), IFontSize::mainSub, WhatFontWeight::normal, 0x99000000},
        {"medium", TextSet::medium("a"), IFontSize::main, WhatFontWeight::medium, 0xFF000000},
        {"navigationTitle", TextSet::navigationTitle("a"), IFontSize::title, WhatFontWeight::medium, 0xFF000000},
        {"hint", TextSet::hint("a"), IFontSize::main, WhatFontWeight::normal, 0x66000000},
        {"disable", TextSet::disable("a"), IFontSize::main, WhatFontWeight::normal, 0xFF969696},
        {"enable", TextSet::enable("a"), IFontSize::main, WhatFontWeight::normal, 0xFF000000},
        {"readOnly", TextSet::readOnly("a"), IFontSize::main, WhatFontWeight::normal, 0xCC000000},
        {"stop", TextSet::stop("a"), IFontSize::main, WhatFontWeight::normal, 0x99000000},
        {"set highLight", TextSet::set("a", {.whatSet = WhatSet::highLight}), IFontSize::main,
         WhatFontWeight::normal, 0xFF31BFCF},
        {"set navigationTitle", TextSet::set("a", {.whatSet = WhatSet::navigationTitle}), IFontSize::title,
         WhatFontWeight::medium, 0xFF000000},
        {"normal given", TextSet::normal("a", {.color = Qt::red, .fontSize = IFontSize::s24,
                                               .fontWeight = WhatFontWeight::medium}),
         IFontSize::s24, WhatFontWeight::medium, 0xFFFF0000},
        {"normalSecondary sized", TextSet::normalSecondary("a", {.fontSize = IFontSize::s12}), IFontSize::s12,
         WhatFontWeight::normal, 0x99000000},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.set.fontSize, c.size) << c.name;
        EXPECT_EQ(c.set.fontWeight, c.weight) << c.name;
        // Colour and height are optional in a TextSet, and these lines read them unchecked, so a
        // preset has to fill in both.
        EXPECT_EQ(c.set.color->rgba(), c.color) << c.name;
        EXPECT_EQ(c.set.fontFamily, QStringLiteral("NotoSansSC")) << c.name;
        EXPECT_DOUBLE_EQ(*c.set.height, 1.2) << c.name; // Latin text
    }
    // The line height follows the run's own text and size unless given.
    EXPECT_DOUBLE_EQ(*TextSet::normal("123", {.fontSize = IFontSize::s30}).height, 1.4);
    // Here the given 2.0 replaces the 1.4 that "123" would get at s30.
    EXPECT_DOUBLE_EQ(*TextSet::medium("123", {.fontSize = IFontSize::s30, .height = 2.0}).height, 2.0);
    // readOnly does not take over a given height: it works out its own from text and size, so 2.0
    // goes in and 1.4 comes out.
    EXPECT_DOUBLE_EQ(*TextSet::readOnly("123", {.fontSize = IFontSize::s30, .height = 2.0}).height, 1.4);
}

TEST(TextSet, StyleConversions)
{
    // Nothing is set in this style, so each value below comes from the WhatSet passed along, or
    // from normal when none is passed. Weight follows the rule for missing weights: stop gets 600
    // here, although the preset TextSet::stop carries a normal weight.
    TextStyleSet noColour;
    EXPECT_EQ(TextSet::toTextStyleFromTextSet(noColour, WhatSet::hint).color.rgba(), 0x66000000u);
    EXPECT_EQ(TextSet::toTextStyleFromTextSet(noColour, WhatSet::stop).fontWeight, 600);
    EXPECT_EQ(TextSet::toTextStyleFromTextSet(noColour, WhatSet::normalSecondary).fontSize, 14);
    EXPECT_EQ(TextSet::toTextStyleFromTextSet(noColour, WhatSet::navigationTitle).fontSize, 18);
    EXPECT_DOUBLE_EQ(TextSet::toTextStyleFromTextSet(noColour).height, 1.2);

    // The way back from raw numbers goes through the snapping and weight mapping tested above:
    // 17.6 turns into title and 500 into medium.
    TextStyle st;
    st.fontSize = 17.6;
    st.fontWeight = 500;
    st.color = Qt::blue;
    const TextSet back = TextSet::toTextSetFromTextStyle("x", st);
    EXPECT_EQ(back.fontSize, IFontSize::title);
    EXPECT_EQ(back.fontWeight, WhatFontWeight::medium);
    EXPECT_EQ(back.color, QColor(Qt::blue));
    // A style without a colour takes normal's.
    TextStyle colourless;
    EXPECT_EQ(TextSet::toTextSetFromTextStyle("x", colourless).color, TextSet::textColor(WhatSet::normal));

    TextStyleSet sizeOnly;
    sizeOnly.fontSize = IFontSize::s20;
    // The style has no height, so it is worked out from the text given here: no Latin letter at
    // s20 makes 1.3.
    const TextSet fromSet = TextSet::toTextSetFromStyleSet("中", sizeOnly);
    EXPECT_EQ(fromSet.color->rgba(), 0xFF000000u);
    EXPECT_DOUBLE_EQ(*fromSet.height, 1.3);
    EXPECT_EQ(fromSet.copy(IFontSize::s10).fontSize, IFontSize::s10);

    // The size is written by its name, not as a number. A missing decoration is written as null
    // and still counts, which gives nine keys, one fewer than the ten of a HighLightSet.
    const Json j = TextSet::normal("t", {.tag = "g"}).toJson();
    EXPECT_EQ(j["text"], "t");
    EXPECT_EQ(j["tag"], "g");
    EXPECT_EQ(j["fontSize"], "main");
    EXPECT_TRUE(j["decoration"].is_null());
    EXPECT_EQ(j.size(), 9u);
}

// Reduces spans to their texts, so a test can compare how a run was split without regard to style.
QStringList texts(const QList<TextSpan> &spans)
{
    QStringList out;
    for (const auto &s : spans)
        out << s.text;
    return out;
}

// Without WhatText::rich the highlight is ignored, though "a b" contains "b", and the second and
// third runs are dropped.
TEST(ICommonText, PlainShowsTheFirstRunOnly)
{
    OnlyRichSet rich;
    rich.highLights = {HighLightSet::highLight("b")};
    ICommonText t({TextSet::normal("a b"), TextSet::normal("c"), TextSet::normal("d")}, {.onlyRichSet = rich});
    EXPECT_EQ(texts(t.spans()), QStringList{"a b"});
}

// isHighlight holds one flag for each entry of expected, in the same order.
struct HighlightCase {
    const char *name;
    QString base;
    QStringList highlights;
    QStringList expected;
    QList<bool> isHighlight;
};

TEST(ICommonText, Highlighting)
{
    // In the first case the longer word must be tried first, or 苹果汁 would split into 苹果 and 汁. In
    // the last one only five highlights are used: sorted by length they are fg, a, b, c, d, so e
    // is left out and shows as plain text.
    const HighlightCase cases[] = {
        {"longest first", "苹果汁 苹果", {"苹果", "苹果汁"}, {"苹果汁", " ", "苹果"}, {true, false, true}},
        {"no occurrence", "香蕉", {"苹果"}, {"香蕉"}, {false}},
        {"empty highlight ignored", "香蕉", {""}, {"香蕉"}, {false}},
        {"trimmed base", "  苹果 ", {"苹果"}, {"苹果"}, {true}},
        {"same text twice", "aXa", {"a", "a"}, {"a", "X", "a"}, {true, false, true}},
        {"six: five longest", "abcdefg", {"a", "b", "c", "d", "e", "fg"}, {"a", "b", "c", "d", "e", "fg"},
         {true, true, true, true, false, true}},
    };
    for (const auto &c : cases) {
        OnlyRichSet rich;
        for (const QString &h : c.highlights)
            rich.highLights << HighLightSet::highLight(h);
        // A named object, not a temporary, because the constructor sorts the highlights in it and
        // the test reads them back afterwards.
        ICommonTextArgs args{.whatText = WhatText::rich, .onlyRichSet = rich};
        ICommonText t(TextSet::normal(c.base), args);
        EXPECT_EQ(texts(t.spans()), c.expected) << c.name;
        // The caller's own list ends up sorted, longest first, ties in their order.
        QStringList order;
        for (const HighLightSet &h : args.onlyRichSet.highLights)
            order << h.text;
        QStringList sorted = c.highlights;
        // Must be a stable sort: the expected order keeps words of equal length as they were
        // given, so a, b, c, d, e, fg becomes fg, a, b, c, d, e.
        std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
        EXPECT_EQ(order, sorted) << c.name;
        // Stops at the shorter list, so a wrong number of spans, already reported above, does not
        // lead to reading past an end. A highlight is recognised by its colour alone, which works
        // because the base text is black.
        for (int i = 0; i < std::min(t.spans().size(), c.isHighlight.size()); ++i)
            EXPECT_EQ(t.spans()[i].style.color.rgba() == IColors::c_main_default().rgba(), c.isHighlight[i])
                << c.name << " span " << i;
    }
}

// The texts list rows paint: the search word in the highlight colour, the rest as the row set it,
// cut to the lines it may take.
TEST(TextBlock, RowTextHighlightsTheSearchWord)
{
    const QColor grey = IColors::c_text_black(Opa::p60);
    const TextBlock hit = TextBlock::rowText(TextSet::normal(QStringLiteral("可口可乐"), {.color = grey}), QStringLiteral("可乐"));
    EXPECT_EQ(texts(hit.spans()), (QStringList{QStringLiteral("可口"), QStringLiteral("可乐")}));
    // An ASSERT, since the next lines index both spans and must not run with fewer.
    ASSERT_EQ(hit.spans().size(), 2);
    EXPECT_EQ(hit.spans()[0].style.color.rgba(), grey.rgba());
    EXPECT_EQ(hit.spans()[1].style.color.rgba(), IColors::c_main_default().rgba());

    // Without a match the text stays one span in the row's own colour.
    const TextBlock miss = TextBlock::rowText(TextSet::normal(QStringLiteral("雪碧"), {.color = grey}), QStringLiteral("可乐"));
    EXPECT_EQ(texts(miss.spans()), QStringList{QStringLiteral("雪碧")});
    EXPECT_EQ(miss.spans()[0].style.color.rgba(), grey.rgba());

    // Two lines at most, the second cut: no taller than two lines however long the name.
    const TextBlock role = TextBlock::rowText(TextSet::normal(QString(80, QChar(0x6C34))), QString(), 2);
    // 80 characters of 16 pixels need 1280 in width, more than ten lines of 120, so the limit of
    // two lines is really reached. The next check rules out a cut after only one line.
    EXPECT_LE(role.heightForWidth(120), std::ceil(2 * role.lineHeight()));
    EXPECT_GT(role.heightForWidth(120), role.lineHeight() + 0.5);
}

TEST(ICommonText, RichRunsAndTaps)
{
    // With no highlights given, rich text shows each run in its own style.
    ICommonText both({TextSet::normal("甲"), TextSet::hint("乙")}, {.whatText = WhatText::rich});
    EXPECT_EQ(texts(both.spans()), (QStringList{"甲", "乙"}));
    EXPECT_EQ(both.spans()[1].style.color.rgba(), 0x66000000u);

    QList<TextSet> tapped;
    QStringList prefixes; // a tapped run reads as the HighLightSet it came from
    OnlyRichSet rich;
    HighLightSet apple = HighLightSet::highLight("苹果");
    apple.prefixText = "买";
    rich.highLights = {apple};
    // Copying s into tapped keeps only its TextSet part, so the prefix has to be read through the
    // reference. The cast needs a HighLightSet behind s for the base run as well; there the prefix
    // is expected to be empty.
    rich.textOnTap = [&](const TextSet &s) {
        tapped << s;
        prefixes << static_cast<const HighLightSet &>(s).prefixText;
    };
    rich.leadingSpans = {TextSpan{"[", TextSet::toTextStyleFromTextSet(TextSet::normal()), false, std::nullopt}};
    // With a highlight given only the first run is split and shown; the second one does not
    // appear. The highlight's prefixText is not drawn either: the 买 in the spans comes from the
    // run itself.
    ICommonText t({TextSet::normal("买苹果"), TextSet::normal("不画")}, {.whatText = WhatText::rich, .onlyRichSet = rich});
    EXPECT_EQ(texts(t.spans()), (QStringList{"[", "买", "苹果"}));
    t.resize(t.sizeHint() + QSize(20, 0));
    // Tap the end of the text (the highlight), then the start of the base run.
    const int y = t.height() / 2;
    QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(t.sizeHint().width() - 4, y));
    // A little left of the middle falls on 买, as the highlight fills the end of the line. The tap
    // reports the whole run, 买苹果, not just the piece that was hit.
    QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(t.sizeHint().width() / 2 - 6, y));
    ASSERT_EQ(tapped.size(), 2);
    EXPECT_EQ(tapped[0].text, "苹果");
    EXPECT_EQ(tapped[1].text, "买苹果");
    EXPECT_EQ(prefixes, (QStringList{"买", ""}));
}

// The hand shows over a span that asks for it, never over the blank beside the text or a plain
// leading span.
TEST(ICommonText, HandPointerOverTheTappableSpansOnly)
{
    // No textOnTap is set in this test, yet the run is expected to show the hand.
    OnlyRichSet rich;
    rich.leadingSpans = {TextSpan{"[[[[", TextSet::toTextStyleFromTextSet(TextSet::normal()), false, std::nullopt}};
    ICommonText t({TextSet::normal("买苹果")}, {.whatText = WhatText::rich, .onlyRichSet = rich});
    // The extra 80 pixels are the blank; the last case points 10 pixels from the right edge, well
    // inside it.
    t.resize(t.sizeHint() + QSize(80, 0));
    t.show();
    const int y = t.height() / 2;
    struct Case {
        const char *name;
        int x;
        bool hand;
    } cases[] = {{"leading span", 3, false}, {"the run", t.sizeHint().width() - 6, true}, {"blank after", t.width() - 10, false}};
    for (const Case &c : cases) {
        // Qt delivers a move with no button held only to a widget that tracks the mouse, so the
        // control must have tracking on for the hand to appear.
        QMouseEvent move(QEvent::MouseMove, QPointF(c.x, y), t.mapToGlobal(QPointF(c.x, y)), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(&t, &move);
        // cursor() also answers for a widget without a cursor of its own, so the attribute is
        // asked too.
        EXPECT_EQ(t.testAttribute(Qt::WA_SetCursor) && t.cursor().shape() == Qt::PointingHandCursor, c.hand) << c.name;
    }
}

// A code longer than the line breaks where the line ends instead of running out of the box on
// one line; the text itself is not changed.
TEST(ICommonText, LongWordBreaksInsideTheBox)
{
    const QString code = QStringLiteral("69012345678901234567890123456789");
    ICommonText t(TextSet::normal(code, {.fontSize = IFontSize::s13}), {.overflow = TextOverflow::ellipsis, .maxLines = 2});
    // Just over half of the full width, so the 32 digits fit on two lines with nothing to cut.
    const int w = t.sizeHint().width() / 2 + 10;
    const int lineH = int(std::ceil(13 * 1.2));
    // 13 x 1.2 = 15.6 a line; two lines make 31.2, rounded up to 32, the same as 2 x 16.
    EXPECT_EQ(t.heightForWidth(w), 2 * lineH);
    EXPECT_EQ(t.plainText(), code);
}

// The height is lines x size x row height, rounded up: 16 x 1.2 = 19.2 gives 20 for one line, and
// 2 x 30 x 1.4 gives 84 for two lines without Latin letters at s30. In the last case 40 characters
// need 640 pixels, and maxLines keeps them to one line in a box of 100.
TEST(ICommonText, SizesFollowTheStrut)
{
    ICommonText one(TextSet::normal("中文"));
    EXPECT_EQ(one.sizeHint().height(), int(std::ceil(16 * 1.2)));
    EXPECT_NEAR(one.sizeHint().width(), 32, 2);
    ICommonText two(TextSet::normal("一\n二", {.fontSize = IFontSize::s30}));
    EXPECT_EQ(two.sizeHint().height(), int(std::ceil(2 * 30 * 1.4)));
    ICommonText clipped(TextSet::normal(QString(40, QChar(u'字'))), {.overflow = TextOverflow::ellipsis, .maxLines = 1});
    EXPECT_EQ(clipped.heightForWidth(100), int(std::ceil(16 * 1.2)));
}

// A label over a larger amount in one text ("待付金额：\n\n￥  " + the amount): the amount stands
// on the strut's baseline and is drawn whole inside the text's box, not cut at its bottom.
TEST(ICommonText, ALargerRunOnTheLastLineIsDrawnWhole)
{
    // Counts the rows from the first to the last one with ink, gaps between them included. Pixels
    // of grey 200 or lighter do not count, which leaves out faint edges. An image without ink
    // gives -1 - (-1) + 1 = 1, not 0.
    const auto inkRows = [](const QImage &img, int fromRow) {
        int top = -1, bottom = -1;
        for (int y = fromRow; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 200) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    break;
                }
        return bottom - top + 1;
    };
    // Renders the text in a box of exactly its size hint, so whatever reaches outside that box is
    // missing from the image.
    const auto draw = [](ICommonText &t) {
        t.resize(t.sizeHint());
        QImage img(t.size(), QImage::Format_ARGB32);
        img.fill(Qt::white);
        t.render(&img);
        return img;
    };
    // One strut line is 19.2 high. The ink of the amount is later counted from row int(19.2) + 1 =
    // 20, which is past the label's line.
    const double line = 16 * 1.2;
    ICommonText due({TextSet::normal(QStringLiteral("待付金额：\n\n￥  "), {.fontSize = IFontSize::s16}),
                     TextSet::normal(QStringLiteral("1,234.50"), {.fontSize = IFontSize::s24})},
                    {.whatText = WhatText::rich});
    // Three strut lines, and under the last one what the larger run reaches below its strut.
    const double strutDescent = QFontMetricsF(TextSet::toTextStyleFromTextSet(TextSet::normal("", {.fontSize = IFontSize::s16})).font()).descent();
    const double amountDescent = QFontMetricsF(TextSet::toTextStyleFromTextSet(TextSet::normal("", {.fontSize = IFontSize::s24})).font()).descent();
    // The lines alone take 3 x 19.2 = 57.6. If the larger run reaches 2.3 further down than the
    // strut, the box becomes ceil(59.9) = 60.
    EXPECT_EQ(due.sizeHint().height(), int(std::ceil(3 * line + amountDescent - strutDescent)));
    // Both ways of asking must include the extra room, or a layout that goes by heightForWidth
    // would cut the amount again.
    EXPECT_EQ(due.heightForWidth(due.sizeHint().width()), due.sizeHint().height());
    // The same amount alone, in a box of its own size: all of its ink.
    ICommonText alone(TextSet::normal(QStringLiteral("1,234.50"), {.fontSize = IFontSize::s24}));
    const int whole = inkRows(draw(alone), 0);
    // Makes sure the reference really has ink, since a blank image would count as 1.
    ASSERT_GT(whole, 10);
    // From the blank line on (it holds no ink of its own): the amount may rise into it.
    EXPECT_EQ(inkRows(draw(due), int(line) + 1), whole) << "the amount is cut";
    // The room under the last line does not move the lines: the label stands where it stands
    // in the same text with a small last run.
    ICommonText small({TextSet::normal(QStringLiteral("待付金额：\n\n￥  "), {.fontSize = IFontSize::s16}),
                       TextSet::normal(QStringLiteral("1,234.50"), {.fontSize = IFontSize::s16})},
                      {.whatText = WhatText::rich});
    // The topmost row with ink, or -1 for a blank image. Comparing it works although the two
    // images differ in height, because rows count from the top.
    const auto firstInk = [](const QImage &img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 200)
                    return y;
        return -1;
    };
    EXPECT_EQ(firstInk(draw(due)), firstInk(draw(small)));
}

TEST(ICommonText, EmbeddedControlsFlowWithTheText)
{
    // Gets the widget that is to be the parent, so Qt deletes the icon along with it. It sets no
    // size: the 20 x 12 checked below has to come from the size given to embedded().
    auto icon = [](QWidget *parent) {
        auto *w = new QWidget(parent);
        w->setObjectName("icon");
        return w;
    };
    OnlyRichSet rich;
    rich.leadingSpans = {TextSpan::embedded(QSizeF(20, 12), icon)};
    rich.trailingSpans = {TextSpan::embedded(QSizeF(30, 12), icon)};
    ICommonText t({TextSet::normal("会员价")}, {.whatText = WhatText::rich, .onlyRichSet = rich});
    // An ASSERT, as the list is indexed at 0 and 1 further down.
    ASSERT_EQ(t.embeddedControls().size(), 2);
    ICommonText plain({TextSet::normal("会员价")}, {.whatText = WhatText::rich});
    // The boxes widen the text by exactly their widths.
    EXPECT_NEAR(t.sizeHint().width(), plain.sizeHint().width() + 50, 1.5);
    t.resize(t.sizeHint());
    // Needed before the isVisible() checks: a child of a hidden widget never counts as visible.
    t.show();
    QWidget *lead = t.embeddedControls()[0];
    QWidget *trail = t.embeddedControls()[1];
    EXPECT_TRUE(lead->isVisible());
    EXPECT_EQ(lead->geometry().left(), 0);
    EXPECT_EQ(lead->size(), QSize(20, 12));
    EXPECT_NEAR(lead->geometry().center().y(), t.height() / 2.0, 1.0);
    // The trailing box begins where the leading box and the text end, 20 plus the width of the
    // same text without boxes.
    EXPECT_NEAR(trail->geometry().left(), 20 + plain.sizeHint().width(), 1.5);
    EXPECT_TRUE(trail->isVisible());

    // One line too narrow for the trailing box: it goes with the cut-off text.
    ICommonText cut({TextSet::normal("会员价")}, {.whatText = WhatText::rich, .maxLines = 1, .onlyRichSet = rich});
    // Leaves 10 pixels after the leading box and the text, too few for the trailing box of 30.
    cut.resize(20 + plain.sizeHint().width() + 10, cut.sizeHint().height());
    cut.show();
    EXPECT_TRUE(cut.embeddedControls()[0]->isVisible());
    EXPECT_FALSE(cut.embeddedControls()[1]->isVisible());
}

} // namespace
