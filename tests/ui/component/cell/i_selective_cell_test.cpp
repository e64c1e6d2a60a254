/*
 * Exercises a choice row that can open a card of options below its value box. The tests start from
 * the fixture's window: make() places a row in it, tapBox() opens or closes the card, tapRow()
 * picks an option, and the outcome is read from the shown value, the card's widgets and the lists
 * the callbacks filled. The card has to be open before an option can be picked, so tapBox() comes
 * before tapRow(). Some effects arrive later, such as an owner's rebuild, and those tests run the
 * event loop or poll for the result.
 */
#include "ui/component/cell/i_selective_cell.h"

#include "common/style/i_colors.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/i_common_text_view.h"

#include "test_support.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

FilterChecker opt(const QString &text, const QString &tag, int id = 0, CellStatus status = CellStatus::enable)
{
    FilterChecker c;
    c.text = text;
    c.tag = tag;
    c.id = id;
    c.cellStatus = status;
    return c;
}

// Option i reads 选项i, with the tag ti and the id i + 1, so options(3)[1] carries 选项1, t1 and 2. A
// call builds a new list, so a selected option and the same entry in the row's option list are
// separate objects with equal contents.
QList<FilterChecker> options(int n)
{
    QList<FilterChecker> list;
    for (int i = 0; i < n; ++i)
        list << opt(QStringLiteral("选项%1").arg(i), QStringLiteral("t%1").arg(i), i + 1);
    return list;
}

// Order and duplicates are kept, so a comparison with the result also checks where an option was
// added and whether it was added twice.
QStringList tags(const QList<FilterChecker> &list)
{
    QStringList t;
    for (const auto &c : list)
        t << c.tag;
    return t;
}

// Gives a test one window of 1000 by 700 and rows that belong to it. The window deletes the rows a
// test leaves behind; a row the test deletes itself drops out of its parent first, so both ways
// can be mixed.
class SelectiveCell : public ::testing::Test {
protected:
    void SetUp() override
    {
        FrameworkHooks::instance().hideKeyboard = [] {};
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        window->show();
    }
    void TearDown() override
    {
        // This runs after the test body has returned, so the rows left here are destroyed when the
        // locals their callbacks refer to are already gone. The event loop then runs briefly to
        // handle what the deletion has posted.
        window.reset();
        testkit::spin(1);
    }
    // The row ends at 140 in a window 700 high, which leaves 560 below it for the card; the
    // tallest card in the size test is 330. Layout events and a short run of the event loop come
    // before the return, so the caller can read geometry and tap at once.
    ISelectiveCell *make(QList<FilterChecker> selected, ISelectiveCellArgs args)
    {
        auto *cell = new ISelectiveCell(std::move(selected), std::move(args), window.get());
        cell->setGeometry(20, 20, 400, 120);
        cell->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(1);
        return cell;
    }
    void tapBox(ISelectiveCell *c) { QTest::mouseClick(c->valueBox(), Qt::LeftButton); }
    // Needs an open card with more than i rows. Rows are 50 high, so 25 is the middle.
    void tapRow(ISelectiveCell *c, int i) { QTest::mouseClick(c->optionRows()[i], Qt::LeftButton, {}, QPoint(30, 25)); }
    std::unique_ptr<QWidget> window;
};

TEST_F(SelectiveCell, ShownValue)
{
    struct Row {
        QList<FilterChecker> selected;
        bool withOptions;
        QString shown;
        bool hint;
    };
    // A chosen option with an empty text counts as nothing to show, and its own hint replaces the
    // general 请选择.
    FilterChecker emptyWithHint = opt(QString(), QStringLiteral("x"));
    emptyWithHint.hintText = QStringLiteral("请选择单位");
    // With options, the chosen texts are trimmed, empty ones dropped and the rest joined with 、,
    // so the third case gives 苹果、梨. Without options the text appears as it was given, spaces
    // included, and there is no arrow.
    const Row rows[] = {
        {{}, true, QStringLiteral("请选择"), true},
        {{emptyWithHint}, true, QStringLiteral("请选择单位"), true},
        {{opt(QStringLiteral(" 苹果 "), "a"), opt(QString(), "b"), opt(QStringLiteral("梨"), "c")}, true,
         QStringLiteral("苹果、梨"), false},
        {{opt(QStringLiteral(" 苹果 "), "a")}, false, QStringLiteral(" 苹果 "), false},
    };
    for (const Row &row : rows) {
        ISelectiveCell *c = make(row.selected, {.checkers = row.withOptions ? options(2) : QList<FilterChecker>{}});
        EXPECT_EQ(c->valueView()->plainText(), row.shown);
        EXPECT_EQ(c->valueView()->spans()[0].style.color == TextSet::hint().color.value(), row.hint);
        EXPECT_EQ(c->arrow() != nullptr, row.withOptions);
    }
}

TEST_F(SelectiveCell, TapRules)
{
    struct Row {
        int optionCount;
        bool withAdd, forceHide;
        bool opens;
    };
    // An add action alone is not enough to open a card, and forceHidePop keeps it shut even with
    // three options. onTap runs in all four cases.
    for (const Row row : {Row{0, false, false, false}, Row{0, true, false, false}, Row{3, false, true, false},
                          Row{3, false, false, true}}) {
        int taps = 0;
        QList<bool> states;
        ISelectiveCellArgs args{.checkers = options(row.optionCount), .onTap = [&] { ++taps; },
                                .popStateCallback = [&](bool s) { states << s; }, .forceHidePop = row.forceHide};
        if (row.withAdd)
            args.onTapAdd = [] {};
        // Rows from earlier passes stay in the window at the same place. They do not get in the
        // way, because QTest sends a click to the widget it is given, not to whatever lies on top.
        ISelectiveCell *c = make({}, args);
        tapBox(c);
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(c->isCardOpen(), row.opens);
        EXPECT_EQ(states, row.opens ? QList<bool>{true} : QList<bool>{});
        if (row.opens) {
            EXPECT_EQ(c->logic()->popState(), FilterState::selecting);
            tapBox(c); // a second tap closes it
            EXPECT_FALSE(c->isCardOpen());
            EXPECT_EQ(states, (QList<bool>{true, false}));
        }
    }
}

// The open test is asked at every tap, after onTap: what it answers now decides, not what it
// answered when the row was made.
TEST_F(SelectiveCell, MayOpenIsAskedAtEachTap)
{
    bool allowed = false;
    QStringList calls;
    ISelectiveCell *c = make({},
                             {.checkers = options(3),
                              .onTap = [&] { calls << "tap"; },
                              .mayOpen =
                                  [&] {
                                      calls << "ask";
                                      return allowed;
                                  }});
    tapBox(c);
    EXPECT_FALSE(c->isCardOpen());
    allowed = true;
    tapBox(c);
    EXPECT_TRUE(c->isCardOpen());
    EXPECT_EQ(calls, (QStringList{"tap", "ask", "tap", "ask"}));
}

TEST_F(SelectiveCell, CardSize)
{
    struct Row {
        int count;
        bool add;
        int height;
    };
    // The height is 50 for an option, counting at most maxShowCount of them, plus 50 for the add
    // entry, plus 30. Eight options give 5 * 50 + 30 = 280, or 330 with the add entry; three give
    // 180 and 230.
    for (const Row row : {Row{8, false, 50 * 5 + 30}, Row{8, true, 50 * 6 + 30}, Row{3, false, 50 * 3 + 30},
                          Row{3, true, 50 * 4 + 30}}) {
        ISelectiveCellArgs args{.checkers = options(row.count), .maxShowCount = 5};
        if (row.add)
            args.onTapAdd = [] {};
        ISelectiveCell *c = make({}, args);
        testkit::spin(250); // the box measures itself 0.2 s after it is laid out
        EXPECT_EQ(c->cardSize().height(), row.height);
        EXPECT_EQ(c->cardSize().width(), c->valueBox()->width() + 20);
        tapBox(c);
        ASSERT_NE(c->card(), nullptr);
        EXPECT_EQ(c->card()->height(), row.height);
        // maxShowCount limits the height, not the rows: all eight are made even though the card
        // has room for five.
        EXPECT_EQ(c->optionRows().size(), row.count);
        EXPECT_EQ(c->addEntry() != nullptr && c->addEntry()->isVisible(), row.add);
        if (row.add) {
            // The room left between the last option and the line above "+新增" is the card's white.
            const QImage shot = c->card()->grab().toImage();
            const QPoint above = c->addEntry()->mapTo(c->card(), QPoint(c->addEntry()->width() / 2, -3));
            EXPECT_EQ(QColor(shot.pixel(above)), QColor(Qt::white)) << row.count;
        }
    }
}

// The subtitle stands above the value box whenever the title line would be on top, with a title
// or without one; a title at the bottom has none.
TEST_F(SelectiveCell, SubtitleOnlyWithTheTitleOnTop)
{
    struct Row {
        const char *title;
        MarkPosition position;
        bool shown;
    } rows[] = {{"类型", MarkPosition::top, true}, {"", MarkPosition::top, true}, {"类型", MarkPosition::bottom, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.title);
        ISelectiveCell *c = make({}, {.title = row.title, .subtitle = "选择后生效", .titlePosition = row.position});
        auto *sub = c->findChild<ICommonText *>("cellSubtitle");
        EXPECT_EQ(sub != nullptr && sub->isVisible(), row.shown);
        if (row.shown) {
            EXPECT_LT(sub->mapTo(c, QPoint()).y(), c->valueBox()->mapTo(c, QPoint()).y());
        }
    }
}

// The required mark follows a title; a row without one shows it before the value, inside the box.
TEST_F(SelectiveCell, RedStarAfterTheTitleOrBeforeTheValue)
{
    struct Row {
        const char *title;
        bool star;
    } rows[] = {{"账户", true}, {"", true}, {"", false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.title) + (row.star ? " star" : " none"));
        ISelectiveCell *c = make({opt(QStringLiteral("全部账户"), "all")}, {.title = row.title, .showRedStar = row.star, .checkers = options(2)});
        auto *star = c->findChild<ICommonText *>("redStar");
        ASSERT_EQ(star != nullptr, row.star);
        if (!star)
            continue;
        EXPECT_TRUE(star->isVisible());
        EXPECT_EQ(star->plainText(), QStringLiteral("*"));
        // The star, box and value may sit at different depths, so all three are turned into the
        // cell's coordinates before they are compared.
        const QRect at(star->mapTo(c, QPoint()), star->size());
        const QRect box(c->valueBox()->mapTo(c, QPoint()), c->valueBox()->size());
        const QRect value(c->valueView()->mapTo(c, QPoint()), c->valueView()->size());
        if (*row.title) {
            auto *title = c->findChild<ICommonText *>("cellTitle");
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(at.left(), title->mapTo(c, QPoint()).x() + title->width());
            EXPECT_LT(at.bottom(), box.top());
        } else {
            EXPECT_TRUE(box.contains(at));
            EXPECT_LE(at.right(), value.left());
        }
        delete c;
    }
}

TEST_F(SelectiveCell, SingleChoice)
{
    // The flag decides whether the row shows the pick itself: with it the value becomes 选项2 at
    // once, without it 选项0 stays. Either way the report carries the picked option alone, since a
    // single choice replaces the old one, and the card closes.
    for (bool now : {true, false}) {
        SCOPED_TRACE(now);
        QList<QStringList> reported;
        ISelectiveCell *c = make({options(3)[0]}, {.checkers = options(3), .changeValueNow = now,
                                                  .onTapSelect = [&](const QList<FilterChecker> &l) { reported << tags(l); }});
        tapBox(c);
        tapRow(c, 2);
        EXPECT_FALSE(c->isCardOpen());
        EXPECT_EQ(reported, QList<QStringList>{{"t2"}});
        EXPECT_EQ(c->valueView()->plainText(), now ? QStringLiteral("选项2") : QStringLiteral("选项0"));
        // Picking the chosen option again reports it again.
        tapBox(c);
        tapRow(c, now ? 2 : 0);
        EXPECT_EQ(reported.size(), 2);
        EXPECT_EQ(reported.last(), QStringList{now ? "t2" : "t0"});
    }
}

TEST_F(SelectiveCell, DisabledOptionAndMultiChoice)
{
    QList<FilterChecker> opts = options(3);
    opts[1].cellStatus = CellStatus::disable;
    opts << opt(QStringLiteral("无标签"), QString());
    QList<QStringList> reported;
    QStringList disabled;
    // The selection starts as t0. Tapping 2 makes it t0, t2; tapping 0 leaves t2; two taps on the
    // untagged option at index 3 add two empty tags. A report holds the whole selection, not just
    // the change.
    ISelectiveCell *c = make({opts[0]}, {.checkers = opts, .multiChoice = true,
                                         .onTapSelect = [&](const QList<FilterChecker> &l) { reported << tags(l); },
                                         .popCellDisabledOnTap = [&](const FilterChecker &f) { disabled << f.tag; }});
    tapBox(c);
    // A tap on a disabled option goes to its own callback and leaves both the selection and
    // onTapSelect alone.
    tapRow(c, 1);
    EXPECT_EQ(disabled, QStringList{"t1"});
    EXPECT_TRUE(reported.isEmpty());
    tapRow(c, 2); // added at the end, card stays open
    EXPECT_TRUE(c->isCardOpen());
    tapRow(c, 0); // removed
    EXPECT_EQ(reported, (QList<QStringList>{{"t0", "t2"}, {"t2"}}));
    EXPECT_EQ(c->valueView()->plainText(), QStringLiteral("选项2"));
    tapRow(c, 3); // an empty tag is never found in the selection: appended every time
    tapRow(c, 3);
    EXPECT_EQ(reported.last(), (QStringList{"t2", "", ""}));
}

TEST_F(SelectiveCell, OwnerRebuildReplacesSelectionLater)
{
    ISelectiveCell *c = make({options(3)[0]}, {.checkers = options(3)});
    c->rebuild({options(3)[1]}, {.checkers = options(3)});
    // Directly after rebuild() the old value still stands, so the new selection is not taken over
    // within the call.
    EXPECT_EQ(c->valueView()->plainText(), QStringLiteral("选项0"));
    // The view is fetched anew at each poll and checked for null, so the wait also holds if the
    // rebuild replaces it.
    ASSERT_TRUE(testkit::waitUntil([&] { return c->valueView() && c->valueView()->plainText() == QStringLiteral("选项1"); }, 1000));
}

// A rebuild leaves an open card open, now with the new options; the state stays "selecting".
TEST_F(SelectiveCell, RebuildKeepsAnOpenCardWithTheNewOptions)
{
    QList<bool> states;
    ISelectiveCellArgs args{.checkers = options(3), .popStateCallback = [&](bool s) { states << s; }};
    ISelectiveCell *c = make({}, args);
    tapBox(c);
    ASSERT_TRUE(c->isCardOpen());
    args.checkers = options(5);
    c->rebuild({}, args);
    ASSERT_TRUE(testkit::waitUntil([&] { return c->isCardOpen() && c->optionRows().size() == 5; }, 1000));
    // There is no false followed by a second true: the owner hears nothing of a close or a
    // reopening while the options are exchanged.
    EXPECT_EQ(states, QList<bool>{true});
    EXPECT_EQ(c->logic()->popState(), FilterState::selecting);
    // The options sit in the shared list wrapper, without pull-down or pull-up.
    auto *list = c->card()->findChild<ICommonRefresher *>(QStringLiteral("selectiveList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->header(), nullptr);
    EXPECT_EQ(list->footer(), nullptr);
    tapBox(c);
    EXPECT_FALSE(c->isCardOpen());
    EXPECT_EQ(states, (QList<bool>{true, false}));
}

// The row with its margin is the anchor: a card below sits 10 (its inset) under the margin's
// edge whatever the margin, so its face starts right under the value box.
TEST_F(SelectiveCell, CardFaceStartsUnderTheValueBoxWhateverTheMargin)
{
    for (int margin : {0, 12}) {
        ISelectiveCell *c = make({}, {.checkers = options(3), .margin = QMargins(0, margin, 0, margin)});
        tapBox(c);
        ASSERT_TRUE(c->isCardOpen());
        QWidget *face = c->card()->findChild<QWidget *>(QStringLiteral("selectiveCardFace"));
        ASSERT_NE(face, nullptr);
        // y = height is the first row below the box, so equal values mean that the face touches
        // the box without gap or overlap.
        const int boxBottom = c->valueBox()->mapTo(window.get(), QPoint(0, c->valueBox()->height())).y();
        EXPECT_EQ(face->mapTo(window.get(), QPoint(0, 0)).y(), boxBottom) << margin;
        tapBox(c);
        delete c;
    }
}

// Value box: no right margin when a tail is given (also in a choice row); a held press shades it.
TEST_F(SelectiveCell, ValueBoxTailMarginAndTouchFeedback)
{
    for (bool withOptions : {false, true}) {
        auto *tail = new QWidget;
        ISelectiveCell *c = make({}, {.checkers = withOptions ? options(2) : QList<FilterChecker>{}, .valueTail = tail});
        EXPECT_EQ(c->valueBox()->layout()->contentsMargins().right(), 0) << withOptions;
        delete c;
    }
    // forceHidePop keeps the release from opening a card, so the pictures differ by the press
    // alone.
    ISelectiveCell *c = make({}, {.checkers = options(2), .forceHidePop = true});
    QWidget *box = c->valueBox();
    // The same pixel is read before, during and after the press. No events are run between the
    // release and the last picture, so the shade has to be gone at once.
    const QPoint at(box->width() / 2, 3);
    const QColor before = box->grab().toImage().pixelColor(at);
    QTest::mousePress(box, Qt::LeftButton, {}, at);
    const QColor held = box->grab().toImage().pixelColor(at);
    QTest::mouseRelease(box, Qt::LeftButton, {}, at);
    EXPECT_LT(held.lightness(), before.lightness());
    EXPECT_EQ(box->grab().toImage().pixelColor(at), before);
}

// Multi-choice option texts use the medium preset (black, or grey when disabled) even where an
// option carries a preset of its own.
TEST_F(SelectiveCell, MultiChoiceTextsUseTheMediumPreset)
{
    QList<FilterChecker> opts = options(2);
    opts[0].textSet = TextSet::normal(QString(), {.color = QColor(Qt::red)});
    opts[1].cellStatus = CellStatus::disable;
    ISelectiveCell *c = make({}, {.checkers = opts, .multiChoice = true});
    tapBox(c);
    ASSERT_TRUE(c->isCardOpen());
    const QColor expected[] = {IColors::c_text_black(), IColors::c_text_stop()};
    for (int i = 0; i < 2; ++i) {
        auto *text = c->optionRows()[i]->findChild<ICommonText *>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->spans()[0].style.color, expected[i]) << i;
        EXPECT_EQ(text->spans()[0].style.fontWeight, TextSet::toTextStyleFromTextSet(TextSet::medium(QString()), WhatSet::enable).fontWeight) << i;
    }
}

// The chosen option's tick is the artwork in the main colour at its own size (24, smaller only in
// a slot too small for it), centred in the 36-wide slot at the right; the other options keep the
// slot empty, and without the mark there is no slot.
TEST_F(SelectiveCell, DoneMarkIsTheArtworkAtItsOwnSizeInTheSlot)
{
    // Returns the smallest rectangle around the pixels that are not fully transparent. It starts
    // null, and uniting a null rectangle with a pixel gives just that pixel, so a blank picture
    // stays null.
    const auto painted = [](const QImage &img) {
        QRect r;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) > 0)
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    // Draws a widget into a transparent picture of its own size. Leaving out DrawWindowBackground
    // keeps the backdrop away, which could otherwise make the whole picture count as painted.
    const auto drawnBy = [](QWidget *w) {
        QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        return img;
    };
    // The artwork at its own size (24 by 24).
    std::unique_ptr<QWidget> natural(IImage::assetSvg(QStringLiteral("icon_done"), {.color = IColors::c_main_default()}));
    // The centring sum below uses 24, so the test stops here if the artwork has another size.
    ASSERT_EQ(natural->size(), QSize(24, 24));
    const QImage artwork = drawnBy(natural.get());
    ISelectiveCell *c = make({options(3)[1]}, {.checkers = options(3)});
    tapBox(c);
    ASSERT_TRUE(c->isCardOpen());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QWidget *done = c->optionRows()[i]->findChild<QWidget *>(QStringLiteral("optionDone"));
        EXPECT_EQ(done != nullptr, i == 1);
        if (!done)
            continue;
        QWidget *row = c->optionRows()[i];
        const QRect slot(done->parentWidget()->mapTo(row, QPoint()), done->parentWidget()->size());
        EXPECT_EQ(slot.width(), 36);
        // right() is the last column inside the slot, hence the extra 1: ten columns stay free at
        // the right end of the row.
        EXPECT_EQ(slot.right(), row->width() - 10 - 1);
        const QImage drawn = drawnBy(done);
        // own.topLeft() is the blank border the artwork has around its tick. In a mark 36 wide the
        // artwork starts at (36 - 24) / 2 = 6, so the tick's left edge lies 6 further right than
        // in the artwork alone.
        const QRect tick = painted(drawn), own = painted(artwork);
        EXPECT_EQ(tick.size(), own.size());
        // The artwork's box centred in the slot.
        EXPECT_EQ(tick.topLeft(), own.topLeft() + QPoint((done->width() - 24) / 2, (done->height() - 24) / 2));
        // Pixels on the tick's edge may be partly transparent, which blurs their colour; one with
        // full alpha carries the exact colour. The loops keep the last such pixel they find.
        QPoint solid;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) == 255)
                    solid = QPoint(x, y);
        EXPECT_EQ(drawn.pixelColor(solid).rgb(), IColors::c_main_default().rgb());
    }
    c->deleteLater();

    ISelectiveCell *bare = make({options(3)[1]}, {.checkers = options(3), .showPopRightMark = false});
    tapBox(bare);
    ASSERT_TRUE(bare->isCardOpen());
    EXPECT_EQ(bare->optionRows()[1]->findChild<QWidget *>(QStringLiteral("optionDone")), nullptr);
}

} // namespace
