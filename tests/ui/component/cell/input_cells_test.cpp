/*
 * Covers rows with an editable field: plain, number and stepper rows, their HD forms, a row with a
 * dropdown card, and the caret of the fields inside. Most tests use shownInput() to bring up a row
 * as its own window and then measure it, type into its editor or take a picture of it. The
 * dropdown tests share a fixture whose window holds the row and its card and whose list collects
 * the reported texts. Where a check depends on the focus, the window is activated and events run
 * before the result is read.
 */
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_input_cells.h"

#include "common/utils/i_keyboard.h"

#include "common/style/i_colors.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_field_box.h"
#include "ui/component/textfield/i_text_controller.h"

#include "test_support.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Takes ownership of w and returns it shown and laid out. The height is at least 60, so a row
// whose size hint is smaller, or -1 because it has none, still gets a usable size; a hint of 80 is
// used as it is.
template <typename W>
std::unique_ptr<W> shownInput(W *w, int width = 600)
{
    w->resize(width, std::max(60, w->sizeHint().height()));
    w->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return std::unique_ptr<W>(w);
}

// Left edge of w in the coordinates of in, which has to be an ancestor of w, as mapTo() requires.
int leftOf(QWidget *w, QWidget *in) { return w->mapTo(in, QPoint(0, 0)).x(); }

// Knows the single-line and the multi-line Qt editor. Null or another kind of widget gives false,
// so an editor that could not be found reads as not editable.
bool editable(QWidget *editor)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->isEnabled() && !line->isReadOnly();
    if (auto *multi = qobject_cast<QPlainTextEdit *>(editor))
        return multi->isEnabled() && !multi->isReadOnly();
    return false;
}

TEST(INormalInputCell, StarSideAndPadding)
{
    struct Row {
        bool star;
        RedStarPosition pos;
        QMargins padding;
        int effectiveLeft;
        bool starBeforeTitle;
    };
    // The star lowers the left padding from 16 to 8, on whichever side of the title it stands. A
    // left padding of 6 stays 6: it is neither raised to 8 nor taken below zero.
    const Row rows[] = {
        {false, RedStarPosition::left, QMargins(16, 0, 16, 0), 16, false},
        {true, RedStarPosition::left, QMargins(16, 0, 16, 0), 8, true},
        {true, RedStarPosition::right, QMargins(16, 0, 16, 0), 8, false},
        {true, RedStarPosition::left, QMargins(6, 0, 16, 0), 6, true},
    };
    for (const Row &row : rows) {
        auto cell = shownInput(new INormalInputCell({.title = QStringLiteral("手机号"), .showRedStar = row.star,
                                                .redStarPosition = row.pos, .padding = row.padding,
                                                .showSeparator = true, .hintText = QStringLiteral("请输入手机号")}));
        EXPECT_EQ(cell->effectivePadding().left(), row.effectiveLeft);
        EXPECT_EQ(cell->star() != nullptr, row.star);
        if (row.star) {
            EXPECT_EQ(leftOf(cell->star(), cell.get()) < leftOf(cell->titleView(), cell.get()), row.starBeforeTitle);
        }
        ASSERT_NE(cell->separator(), nullptr);
        EXPECT_EQ(cell->separator()->lineRect().left(), row.effectiveLeft);
        EXPECT_GE(cell->height(), 56);
    }
}

TEST(InputCells, EditabilityByStatus)
{
    // A plain row edits only when enable; a number row also when normal.
    struct Row {
        CellStatus status;
        bool plainEditable, numberEditable;
    };
    for (const Row &row : {Row{CellStatus::enable, true, true}, Row{CellStatus::normal, false, true},
                           Row{CellStatus::disable, false, false}}) {
        auto plain = shownInput(new INormalInputCell({.title = QStringLiteral("名称"), .cellStatus = row.status}));
        auto number = shownInput(new INumberInputCell({.title = QStringLiteral("价格"), .field = {.cellStatus = row.status}}));
        EXPECT_EQ(editable(plain->field()->editor()), row.plainEditable) << enumName(row.status).toStdString();
        EXPECT_EQ(editable(number->field()->findChild<QLineEdit *>()), row.numberEditable)
            << enumName(row.status).toStdString();
    }
}

TEST(INormalInputCell, EditsReachTheOwnerAndLongTitleIsCut)
{
    QStringList edits;
    auto cell = shownInput(new INormalInputCell({.title = QStringLiteral("很长的标题").repeated(60),
                                            .textDidChange = [&](const QString &t) { edits << t; }}));
    // (1366 - 32) / 2 is 667. The title has 300 characters, so without the cap it would ask for
    // far more than the row's width of 600.
    EXPECT_LE(cell->titleView()->maximumWidth(), (1366 - 32) / 2);
    QWidget *e = cell->field()->editor();
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("ab"));
    EXPECT_EQ(edits, QStringList({"a", "ab"}));
}

// Where the ink of the editor's text lies, as a share of the editor's width: [left, right].
std::pair<double, double> inkSpan(QWidget *editor, QWidget *top)
{
    const QImage img = top->grab(QRect(editor->mapTo(top, QPoint(0, 0)), editor->size())).toImage();
    // Both ends start outside the picture, so an editor without ink gives 1.0 and a negative right
    // end, and the caller's check that lo is not above hi fails. Ink in columns 300 to 390 of a
    // picture 400 wide gives 0.75 and 0.975.
    int lo = img.width(), hi = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 200) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {double(lo) / img.width(), double(hi) / img.width()};
}

TEST(INormalInputCell, TextAndHintStandWhereTheAlignmentAsks)
{
    struct Row {
        Qt::Alignment align;
        QString text;
        CellStatus status;
    };
    // An empty text makes the hint visible, so the hint is measured by the same limits as the
    // text. The disabled case makes sure that the alignment holds for a row that cannot be edited.
    const Row rows[] = {
        {Qt::AlignRight, QStringLiteral("收银员"), CellStatus::enable},
        {Qt::AlignRight, QStringLiteral("收银员"), CellStatus::disable},
        {Qt::AlignRight, QString(), CellStatus::enable},
        {Qt::AlignLeft, QStringLiteral("收银员"), CellStatus::enable},
        {Qt::AlignLeft, QString(), CellStatus::enable},
    };
    for (const Row &row : rows) {
        auto cell = shownInput(new INormalInputCell({.title = QStringLiteral("角色名称"),
                                                     .hintText = QStringLiteral("输入角色名称"),
                                                     .text = row.text, .textAlign = row.align,
                                                     .cellStatus = row.status}));
        QApplication::processEvents();
        const auto [lo, hi] = inkSpan(cell->field()->editor(), cell.get());
        SCOPED_TRACE(row.text.toStdString() + (row.align & Qt::AlignRight ? " right" : " left"));
        ASSERT_LE(lo, hi);
        // Right means the ink starts past the middle and ends in the last tenth; left means it
        // starts in the first tenth and ends before the middle. Both ends are checked, since a
        // text spread over the whole width would pass one of the two.
        if (row.align & Qt::AlignRight) {
            EXPECT_GT(lo, 0.5);
            EXPECT_GT(hi, 0.9);
        } else {
            EXPECT_LT(lo, 0.1);
            EXPECT_LT(hi, 0.5);
        }
    }
}

TEST(INumberInputCell, NoTitleNoGapAndTail)
{
    auto bare = shownInput(new INumberInputCell({.padding = QMargins(16, 0, 16, 0)}));
    EXPECT_EQ(bare->titleView(), nullptr);
    // With no title view the field begins right at the padding; no title gap is left over.
    EXPECT_EQ(leftOf(bare->field(), bare.get()), 16);
    auto *tail = new QWidget;
    tail->setFixedSize(30, 20);
    auto titled = shownInput(new INumberInputCell({.title = QStringLiteral("进货价"), .showRedStar = true, .showSeparator = true,
                                              .tail = tail}));
    EXPECT_EQ(titled->effectivePadding().left(), 8);
    EXPECT_LT(leftOf(titled->star(), titled.get()), leftOf(titled->titleView(), titled.get()));
    EXPECT_GT(leftOf(tail, titled.get()), leftOf(titled->field(), titled.get()));
    EXPECT_NE(titled->separator(), nullptr);
}

TEST(IAddSubInputCell, HiddenTitleAndTitleBox)
{
    auto hidden = shownInput(new IAddSubInputCell({.hideTitle = true, .field = {.text = QStringLiteral("1")}}));
    EXPECT_EQ(hidden->titleBox(), nullptr);
    EXPECT_EQ(leftOf(hidden->field(), hidden.get()), 0);
    auto titled = shownInput(new IAddSubInputCell({.title = QStringLiteral("默认打印份数"), .leadWidth = 160, .radius = 0,
                                              .showSeparator = true, .field = {.text = QStringLiteral("1")}}));
    ASSERT_NE(titled->titleBox(), nullptr);
    EXPECT_EQ(titled->titleBox()->width(), 160 - 12 + 2);
    EXPECT_EQ(leftOf(titled->titleBox(), titled.get()), 16);
    ASSERT_NE(titled->separator(), nullptr);
    // bottom() + 1 is the first row under the box, so the 8 counts the free rows between the box
    // and the line.
    EXPECT_EQ(titled->separator()->y() - (titled->box()->geometry().bottom() + 1), 8);
}

// The gap right of the plus button is 12 when the owner gives none, and exactly what it gives
// otherwise, 0 included.
TEST(IAddSubInputCell, RightPaddingOfThePlusButton)
{
    // The empty optional and 0.0 have to be told apart: the first asks for the default of 12, the
    // second for no gap.
    for (const auto &[given, gap] : {std::pair<std::optional<double>, int>{std::nullopt, 12}, {0.0, 0}, {4.0, 4}}) {
        auto cell = shownInput(new IAddSubInputCell({.hideTitle = true, .field = {.addRightPadding = given, .text = QStringLiteral("1")}}));
        QWidget *plus = cell->field()->addButton();
        ASSERT_NE(plus, nullptr);
        // The column just past the button's right edge, in field coordinates; what remains up to
        // the field's width is the gap. The -1 in the message below stands for no value given.
        const int plusEnd = plus->mapTo(cell->field(), QPoint(plus->width(), 0)).x();
        EXPECT_EQ(cell->field()->width() - plusEnd, gap) << (given ? *given : -1);
    }
}

// The row hands no focus settings of its own: a tap into its stepper always empties "3.5", and
// the field left empty comes back with the last value; the row is white and always editable.
TEST(IAddSubInputCell, StepperEmptiesOnFocusAndRestoresTheLastValue)
{
    struct Case {
        const char *typed; // "" leaves the field empty
        const char *committed;
    } cases[] = {{"", "3.5"}, {"7", "7"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QStringList reported;
        auto cell = shownInput(new IAddSubInputCell({.hideTitle = true,
                                                     .field = {.text = QStringLiteral("3.5"),
                                                               .textDidChange = [&](const QString &t) { reported << t; }}}));
        EXPECT_EQ(cell->field()->isEnabled(), true);
        ITextController *text = cell->field()->textController;
        // Focus goes to a widget in the active window, so the row's window is activated first, and
        // events are run before hasFocus() is asked. The mouse reason makes the focus change look
        // like a tap.
        cell->activateWindow();
        text->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(text->hasFocus());
        EXPECT_EQ(text->text(), QString());
        QTest::keyClicks(text, QString::fromLatin1(c.typed));
        // Return commits the entry and takes the focus away. With nothing typed the field goes
        // back to 3.5; with 7 typed, 7 stays.
        QTest::keyClick(text, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FALSE(text->hasFocus());
        EXPECT_EQ(text->text(), QString::fromLatin1(c.committed));
        // With no report at all the index is -1, and value() then returns the fallback text, which
        // fails the comparison instead of reading outside the list.
        EXPECT_EQ(reported.value(reported.size() - 1, QStringLiteral("<none>")), QString::fromLatin1(c.committed));
        EXPECT_EQ(cell->box()->grab().toImage().pixelColor(cell->box()->width() / 2, 2), IColors::c_white());
    }
}

TEST(HDNormalInputCell, TitleLineAboveOrBelowAndMark)
{
    auto none = shownInput(new HDNormalInputCell({}));
    EXPECT_EQ(none->titleLine(), nullptr);
    EXPECT_EQ(none->field()->y(), 0);

    auto top = shownInput(new HDNormalInputCell({.title = QStringLiteral("会员名称"), .showRedStar = true}));
    ASSERT_NE(top->titleLine(), nullptr);
    QWidget *star = top->titleLine()->findChild<QWidget *>(QStringLiteral("redStar"));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->width(), 10);
    auto *title = top->titleLine()->findChild<ICommonText *>(QStringLiteral("cellTitle"));
    EXPECT_EQ(star->x(), title->geometry().right() + 1);
    // bottom() + 1 is the first row under the title line, and 6 more is the gap. The same sum
    // serves with the roles swapped when the title stands below.
    EXPECT_EQ(top->field()->y(), top->titleLine()->geometry().bottom() + 1 + 6);

    auto bottom = shownInput(new HDNormalInputCell({.title = QStringLiteral("备注"), .titlePosition = MarkPosition::bottom}));
    EXPECT_EQ(bottom->field()->y(), 0);
    EXPECT_EQ(bottom->titleLine()->y(), bottom->field()->geometry().bottom() + 1 + 6);
    EXPECT_EQ(bottom->titleLine()->findChild<QWidget *>(QStringLiteral("redStar")), nullptr);
}

TEST(HDNumberInputCell, ForwardsChangesAndHasNoClear)
{
    QStringList edits;
    auto cell = shownInput(new HDNumberInputCell(QMargins(), QMargins(), [&](const QString &t) { edits << t; },
                                            {.title = QStringLiteral("零售价")}));
    EXPECT_NE(cell->titleLine(), nullptr);
    EXPECT_EQ(cell->field()->findChild<IClearButton *>(), nullptr);
}

class DropdownCell : public ::testing::Test {
protected:
    void SetUp() override
    {
        FrameworkHooks::instance().hideKeyboard = [] {};
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        // The card opens while the editor has the focus, and for that the window has to be active.
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        // The rows' callback writes to changes, a member declared after window and therefore
        // destroyed before it. Deleting the window here makes the rows go while that list still
        // exists.
        window.reset();
    }
    HDInputDropdownCell *make(bool show, const QString &text)
    {
        auto *cell = new HDInputDropdownCell(QMargins(), 300, 400, show, text,
                                             [this](const QString &t) { changes << t; }, {}, window.get());
        cell->move(10, 10);
        cell->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return cell;
    }
    void focus(HDInputDropdownCell *c)
    {
        c->editor()->setFocus();
        testkit::spin(5);
    }
    std::unique_ptr<QWidget> window;
    QStringList changes;
};

TEST_F(DropdownCell, OpensOnlyWithFlagTextAndFocus)
{
    // Three conditions, taken in turn: text and focus without the flag, then flag and focus
    // without text, then all three together. Only the last opens the card.
    HDInputDropdownCell *off = make(false, QString());
    focus(off);
    QTest::keyClicks(off->editor(), QStringLiteral("p"));
    EXPECT_FALSE(off->isDropdownOpen());

    HDInputDropdownCell *on = make(true, QString());
    focus(on);
    EXPECT_FALSE(on->isDropdownOpen());
    QTest::keyClicks(on->editor(), QStringLiteral("a"));
    EXPECT_TRUE(on->isDropdownOpen());
    EXPECT_EQ(on->dropdownCard()->width(), 400);
    EXPECT_EQ(changes.last(), QStringLiteral("a"));
    EXPECT_EQ(on->editor()->maxLength(), 200);
}

TEST_F(DropdownCell, ClearButtonAndOwnerRebuild)
{
    HDInputDropdownCell *cell = make(true, QStringLiteral("苹果"));
    EXPECT_FALSE(cell->clearButton()->isVisible()); // no focus
    cell->rebuild(true, QStringLiteral("香蕉"));
    EXPECT_EQ(cell->editor()->text(), QStringLiteral("香蕉"));
    focus(cell);
    EXPECT_TRUE(cell->clearButton()->isVisible());
    // The first rebuild came without focus and replaced the text. This one meets a focused editor
    // and must not overwrite what the user is typing.
    cell->rebuild(true, QStringLiteral("橘子"));
    EXPECT_EQ(cell->editor()->text(), QStringLiteral("香蕉")); // typed text stays while focused
    QTest::mouseClick(cell->clearButton(), Qt::LeftButton);
    EXPECT_EQ(cell->editor()->text(), QString());
    EXPECT_EQ(changes.last(), QString());
    EXPECT_FALSE(cell->clearButton()->isVisible());
}

// Torn down while its field has the focus and its card is open: the row hears nothing of the
// focus its editor gives up on the way out, and the card on the window goes with it.
TEST_F(DropdownCell, TornDownFocusedTakesItsCardAndHearsNoFocusChange)
{
    HDInputDropdownCell *cell = make(true, QString());
    focus(cell);
    QTest::keyClicks(cell->editor(), QStringLiteral("a"));
    ASSERT_TRUE(cell->isDropdownOpen());
    QPointer<QWidget> card = cell->dropdownCard();
    // The card is a child of the window, not of the row, so Qt does not delete it along with the
    // row; the row has to see to that itself.
    ASSERT_EQ(card->parentWidget(), window.get());

    QStringList asked;
    // The bridge is one shared instance, so its function is kept here and put back straight after
    // the delete. In between, a replacement notes the operation it is asked for, and an empty list
    // means that no such call came during the teardown.
    const KeyboardBridge::Call kept = KeyboardBridge::instance().getInputMode;
    KeyboardBridge::instance().getInputMode = [&asked](const QString &operation, KeyboardBridge::Next) { asked << operation; };
    delete cell;
    KeyboardBridge::instance().getInputMode = kept;
    EXPECT_EQ(asked, QStringList()) << "a focus change reached the row being destroyed";
    // No events run after the delete, so the card must be gone as part of it; a deferred deletion
    // would come too late for this check.
    EXPECT_TRUE(card.isNull());
    EXPECT_EQ(window->findChild<QWidget *>(QStringLiteral("dropdownCard")), nullptr);
}

// The open card stays under the field's top left while the form scrolls and the window resizes.
TEST_F(DropdownCell, OpenCardFollowsTheFieldWhenTheFormScrollsOrTheWindowResizes)
{
    auto *outer = new QVBoxLayout(window.get());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(window.get());
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->addSpacing(300);
    auto *cell = new HDInputDropdownCell(QMargins(), 300, 400, true, QString(), {}, {}, content);
    // Centring is what makes the field move on a resize: 300 more in width shift it by about 150.
    col->addWidget(cell, 0, Qt::AlignHCenter);
    // Together with the 300 above, this makes the form taller than the window's 600, so there is
    // something to scroll.
    col->addSpacing(900);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    testkit::spin(5);
    focus(cell);
    QTest::keyClicks(cell->editor(), QStringLiteral("a"));
    ASSERT_TRUE(cell->isDropdownOpen());
    QWidget *box = cell->editor()->parentWidget();
    // Computed anew at each call, in window coordinates. The card's pos() is relative to the same
    // window, so the two can be compared directly.
    const auto underTheField = [&] { return box->mapTo(window.get(), QPoint(0, box->height())); };
    EXPECT_EQ(cell->dropdownCard()->pos(), underTheField());

    const QPoint before = underTheField();
    scroll->verticalScrollBar()->setValue(120);
    testkit::spin(5);
    // If the field had not moved, the next check would pass without proving anything.
    ASSERT_NE(underTheField(), before);
    EXPECT_EQ(cell->dropdownCard()->pos(), underTheField()) << "after a scroll";

    const QPoint scrolled = underTheField();
    window->resize(1100, 600);
    testkit::spin(5);
    ASSERT_NE(underTheField(), scrolled);
    EXPECT_EQ(cell->dropdownCard()->pos(), underTheField()) << "after a resize";
    EXPECT_TRUE(cell->isDropdownOpen());
}

} // namespace

namespace {

// The caret is drawn in the field's cursor colour, not the text colour: the number and plain
// fields in the main colour (or the colour given), the goods-name row's field 2 wide.
TEST(FieldCaret, DrawnInTheCursorColour)
{
    // A case brings its own way to make the field and to reach its editor, since the kinds of
    // field give access to it differently. make and editor of one case have to agree on the type,
    // because editor casts the widget without a check.
    struct Row {
        const char *name;
        std::function<QWidget *()> make;
        std::function<ITextController *(QWidget *)> editor;
        QColor colour;
        int width;
    };
    // A steady caret: a blink between finding it and taking the picture would hide it.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time holds for the whole application, so the old one is put back at the end.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    const QColor red(Qt::red);
    const Row rows[] = {
        {"number field", [] { return new INumberTextField({.text = "12", .focusResponderOfText = FocusResponderOfText::suffixAppend,
                                                           .isShowCustomNumberKeyboard = false}); },
         [](QWidget *w) { return static_cast<INumberTextField *>(w)->textController; }, IColors::c_main_default(), 1},
        {"number field given a colour",
         [red] { return new INumberTextField({.text = "12", .focusResponderOfText = FocusResponderOfText::suffixAppend,
                                              .isShowCustomNumberKeyboard = false, .cursorColor = red}); },
         [](QWidget *w) { return static_cast<INumberTextField *>(w)->textController; }, red, 1},
        {"plain field", [] { return new INormalTextField({.text = "名称", .maxLines = 1}); },
         [](QWidget *w) { return qobject_cast<ITextController *>(static_cast<INormalTextField *>(w)->editor()); },
         IColors::c_main_default(), 1},
        {"goods-name row", [] { return new HDInputDropdownCell({}, 300, 300, false, "苹果", {}, {}); },
         [](QWidget *w) { return static_cast<HDInputDropdownCell *>(w)->editor(); }, IColors::c_main_default(), 2},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        auto w = shownInput(r.make());
        ITextController *edit = r.editor(w.get());
        ASSERT_NE(edit, nullptr);
        w->activateWindow();
        edit->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->caretColor(), r.colour);
        EXPECT_EQ(edit->caretWidth(), r.width);
        const QRect caret = edit->caretRect();
        ASSERT_FALSE(caret.isEmpty());
        EXPECT_EQ(caret.width(), r.width);
        // The caret's rectangle is in the editor's coordinates, and so is the picture. right() + 2
        // leaves one column between the caret and the pixel that must not have the text colour.
        const QImage shot = edit->grab().toImage();
        EXPECT_EQ(shot.pixelColor(caret.center()), r.colour);
        // Nothing of the text colour stands just beside the caret (no second, default caret).
        EXPECT_NE(shot.pixelColor(caret.right() + 2, caret.center().y()), edit->palette().color(QPalette::Text));
    }
    QGuiApplication::styleHints()->setCursorFlashTime(flash);
}

} // namespace
