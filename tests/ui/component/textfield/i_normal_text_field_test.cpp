// The plain text field: owner's text and hint, focus and clear, length, Enter, barcode field,
// input mode across focus, and the scanner with the field focused.
#include "common/utils/i_keyboard.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/textfield/i_field_box.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"

#include "../../../platform/recording_deskbridge.h"
#include "field_fixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Drives INormalTextField through simulated keys, clicks and focus changes, and compares what it
// shows and reports with what is expected. make builds a field whose callbacks write into the
// lists changes, submits and focus; focusIn and focusOut move the focus and let the events run
// before a test looks. A field with maxLines of 1 is edited in a QLineEdit, one without it in a
// growing text box, and several tests cover both. Many tests build more than one field, so the old
// one is deleted first, while the lists keep their entries until a test clears them.
class NormalFieldTest : public FieldWindowTest {
protected:
    // Replaces these three callbacks whatever the caller put in them, so a test that needs its own
    // has to build the field itself, as the scanner test does.
    INormalTextField *make(INormalTextFieldArgs a)
    {
        a.textDidChange = [this](const QString &t) { changes << t; };
        a.textSubmitted = [this](const QString &t) { submits << t; };
        // A gain of focus with the text abc is noted as "1:abc", a loss as "0:abc". The text is
        // filled in last, so a percent sign in it is not taken for a place marker.
        a.focusStatusCallback = [this](bool f, const QString &t) { focus << QStringLiteral("%1:%2").arg(f).arg(t); };
        field = place(new INormalTextField(std::move(a)));
        return field;
    }
    void focusIn() { field->focusNode()->requestFocus(); QApplication::processEvents(); }
    void focusOut() { field->focusNode()->unfocus(); QApplication::processEvents(); }
    QString placeholder() const
    {
        if (auto *l = qobject_cast<QLineEdit *>(field->editor()))
            return l->placeholderText();
        // An editor that is no QLineEdit is taken to be the growing one without a check, so a
        // third kind of editor would need a branch here.
        return static_cast<IGrowingTextEdit *>(field->editor())->hint();
    }

    // The window owns the field once it is placed. After a delete the pointer dangles until the
    // next make, which is why the loops set it to null.
    INormalTextField *field = nullptr;
    QStringList changes, submits, focus;
};

TEST_F(NormalFieldTest, HintFallsBackToTheTextThenToPleaseEnter)
{
    make({.text = "abc", .maxLength = 50, .maxLines = 1});
    EXPECT_EQ(placeholder(), "abc");
    delete field;
    make({.maxLength = 50, .maxLines = 1});
    EXPECT_EQ(placeholder(), QStringLiteral("请输入"));
    delete field;
    // The hint wins over the text when both are given. Without maxLines this case also reads the
    // hint from the growing editor.
    make({.text = "abc", .hintText = QStringLiteral("名称"), .maxLength = 50});
    EXPECT_EQ(placeholder(), QStringLiteral("名称"));
}

TEST_F(NormalFieldTest, GrowingFieldShowsOneLineWithoutAScrollBar)
{
    // The padding becomes the text box's viewport margins: the box must grow by them.
    for (const QMargins pad : {QMargins(8, 8, 8, 8), QMargins(12, 14, 12, 14)}) {
        SCOPED_TRACE(pad.top());
        make({.text = "13800000000", .maxLength = 50, .contentPadding = pad});
        auto *edit = qobject_cast<QPlainTextEdit *>(field->editor());
        ASSERT_NE(edit, nullptr);
        // Gives the box time to settle its height before it is measured.
        testkit::spin(20);
        EXPECT_GE(edit->viewport()->height(), edit->fontMetrics().lineSpacing());
        // A range of zero means that the whole text fits, so the box cannot be scrolled even with
        // the wheel.
        EXPECT_EQ(edit->verticalScrollBar()->maximum(), 0);
        EXPECT_FALSE(edit->verticalScrollBar()->isVisible());
        delete field;
        field = nullptr;
    }
}

TEST_F(NormalFieldTest, FocusPutsTheCaretAtTheEndAndClearEmpties)
{
    make({.text = "abc", .maxLength = 50, .maxLines = 1, .showClear = true});
    auto *line = qobject_cast<ITextController *>(field->editor());
    ASSERT_NE(line, nullptr);
    // Moves the caret away from the end first, so that position 3 below can only come from the
    // focus.
    line->setCursorPosition(0);
    EXPECT_FALSE(field->provider()->isShowClear);
    focusIn();
    EXPECT_EQ(line->cursorPosition(), 3);
    EXPECT_EQ(focus, QStringList{"1:abc"});
    EXPECT_TRUE(field->provider()->isShowClear);
    ASSERT_NE(field->clearButton(), nullptr);
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_EQ(field->text(), "");
    // Exactly one report: neither building the field with abc nor focusing it counts as a change,
    // only the clearing does.
    EXPECT_EQ(changes, QStringList{""});
    EXPECT_TRUE(line->hasFocus());
    EXPECT_FALSE(field->provider()->isShowClear);
    focusOut();
    EXPECT_EQ(focus.last(), "0:");

    delete field;
    // With text and focus both present, only showClear can be what keeps the button away.
    make({.text = "abc", .maxLength = 50, .maxLines = 1, .showClear = false});
    focusIn();
    EXPECT_EQ(field->clearButton(), nullptr);
}

TEST_F(NormalFieldTest, MaxLengthAndTheOwnersTextWhileFocused)
{
    make({.text = "", .maxLength = 5, .maxLines = 1});
    focusIn();
    QTest::keyClicks(field->editor(), "abcdefg");
    EXPECT_EQ(field->text(), "abcde");
    // The owner's text is dropped while the user is editing and, as the next steps show, accepted
    // once the focus is gone.
    field->setText("zzz");
    EXPECT_EQ(field->text(), "abcde");
    focusOut();
    field->setText("zzz");
    EXPECT_EQ(field->text(), "zzz");

    delete field;
    make({.text = "", .maxLength = 5}); // the growing editor
    focusIn();
    // Inserts one character at a time, as typing would, so the limit is met at the sixth; the five
    // before it must stay as they are.
    for (QChar ch : QStringLiteral("一二三四五六"))
        static_cast<QPlainTextEdit *>(field->editor())->insertPlainText(QString(ch));
    EXPECT_EQ(field->text(), QStringLiteral("一二三四五"));
}

TEST_F(NormalFieldTest, ReadOnlyUnlessEnabled)
{
    for (CellStatus s : {CellStatus::normal, CellStatus::disable}) {
        make({.text = "x", .maxLength = 50, .maxLines = 1, .cellStatus = s});
        EXPECT_FALSE(field->isEditable());
        EXPECT_EQ(field->editor()->focusPolicy(), Qt::NoFocus);
        // The keys are sent straight to the editor, focus or not, so this checks that it is
        // read-only and not merely out of reach of the focus.
        QTest::keyClicks(field->editor(), "y");
        EXPECT_EQ(field->text(), "x");
        delete field;
    }
}

TEST_F(NormalFieldTest, EnterSubmitsTrimmedOrWraps)
{
    make({.text = "", .maxLength = 50, .maxLines = 1});
    focusIn();
    QTest::keyClicks(field->editor(), "  tea  ");
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(submits, QStringList{"tea"});
    // Only the submitted text is trimmed; the field keeps its spaces.
    EXPECT_EQ(field->text(), "  tea  ");
    EXPECT_FALSE(field->editor()->hasFocus());

    delete field;
    submits.clear();
    make({.text = "ab", .maxLength = 1000, .enterWrap = true});
    focusIn();
    auto *edit = static_cast<QPlainTextEdit *>(field->editor());
    QTextCursor c = edit->textCursor();
    // Puts the caret between a and b. The line break is still expected at the end, "ab\n" and not
    // "a\nb", so Enter here does not insert at the caret.
    c.setPosition(1);
    edit->setTextCursor(c);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(field->text(), "ab\n");
    EXPECT_TRUE(submits.isEmpty());
    EXPECT_TRUE(edit->hasFocus());
}

// Enter hides every keyboard 0.2 s later and takes the focus from whatever holds it then, also
// when the field went away on the submit (a row removed, an alert closed).
TEST_F(NormalFieldTest, EnterHidesEveryKeyboardLaterAlsoWhenTheFieldIsGone)
{
    for (const bool takeDown : {false, true}) {
        SCOPED_TRACE(takeDown ? "field taken down on the submit" : "field stays");
        make({.text = "", .maxLength = 50, .maxLines = 1});
        focusIn();
        QTest::keyClicks(field->editor(), "tea");
        QTest::keyClick(field->editor(), Qt::Key_Return);
        if (takeDown) {
            delete field;
            field = nullptr;
        }
        // Takes the focus after Enter has already ended the editing, so that its loss further down
        // can only come from the delayed hiding.
        focusSink->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(focusSink->hasFocus());
        // Longer than the 0.2 s delay, with some room for a late timer.
        testkit::spin(250);
        EXPECT_FALSE(focusSink->hasFocus());
        // Does nothing in the round that already deleted the field, because the pointer was set to
        // null there.
        delete field;
        field = nullptr;
    }
}

// The outline lies outside the box's edge: a band of the border's width around what the box holds.
TEST_F(NormalFieldTest, OutlineLiesOutsideTheEdge)
{
    make({.text = "", .maxLength = 50, .maxLines = 1, .fillColor = QColor(Qt::white), .borderColor = QColor(Qt::red),
          .borderWidth = 3});
    field->setFixedWidth(300);
    QApplication::processEvents();
    auto *box = field->findChild<IFieldBox *>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->contentsMargins(), QMargins(3, 3, 3, 3));
    const QRect editor = field->editor()->geometry().united(box->childrenRect());
    EXPECT_GE(editor.top(), 3);
    // QRect::bottom() is the last row inside the rectangle. In a box 50 high the lower band covers
    // rows 47 to 49, so the content may reach row 46, which is height - 4.
    EXPECT_LE(editor.bottom(), box->height() - 4);
    const QImage shot = box->grab().toImage();
    const int mid = shot.width() / 2;
    // With a border of 3 the upper band is rows 0 to 2. Row 1 is its middle, away from blended
    // edges, and row 4 lies clearly inside the fill; the other sides are probed the same way.
    EXPECT_EQ(shot.pixelColor(mid, 1), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(mid, shot.height() - 2), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(mid, 4), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(1, shot.height() / 2), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(4, shot.height() / 2), QColor(Qt::white));
}

// The side areas are as wide as asked, whatever they hold; without a suffix the trailing area is
// an empty one of the right inset, less 1.
TEST_F(NormalFieldTest, SideAreasKeepTheirWidths)
{
    struct Row {
        const char *name;
        std::optional<QMargins> padding;
        bool prefix, suffix;
        std::optional<double> prefixWidth, suffixWidth;
        // One less than the width asked for, on both sides: insets of 12 and 16 give 11 and 15,
        // and widths of 30 and 40 give 29 and 39.
        int leading, trailing;
    } rows[] = {
        {"defaults", std::nullopt, false, false, std::nullopt, std::nullopt, 7, 7},
        {"wider insets", QMargins(12, 8, 16, 8), false, false, std::nullopt, std::nullopt, 11, 15},
        {"wide controls keep the inset widths", std::nullopt, true, true, std::nullopt, std::nullopt, 7, 7},
        {"controls at their widths", std::nullopt, true, true, 30, 40, 29, 39},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Both labels are far wider than the 7 pixels of the third row, so an area that grew with
        // its content would fail there.
        auto *prefix = r.prefix ? new QLabel(QStringLiteral("¥¥¥¥")) : nullptr;
        auto *suffix = r.suffix ? new QLabel(QStringLiteral("公斤每件")) : nullptr;
        make({.text = "x", .maxLength = 50, .maxLines = 1, .contentPadding = r.padding, .prefix = prefix,
              .prefixWidth = r.prefixWidth, .suffix = suffix, .suffixWidth = r.suffixWidth});
        QApplication::processEvents();
        const auto areas = field->findChildren<IFieldSideArea *>();
        // Both areas exist in every row, also in those without a prefix or suffix.
        ASSERT_EQ(areas.size(), 2);
        EXPECT_EQ(areas[0]->width(), r.leading); // made first
        EXPECT_TRUE(areas[1]->isVisible());
        EXPECT_EQ(areas[1]->width(), r.trailing);
        delete field;
        field = nullptr;
    }
}

// The hint shows at most two lines, the second cut short; an empty field grows to them.
TEST_F(NormalFieldTest, HintShowsAtMostTwoLines)
{
    const QString longHint = QStringLiteral("请输入商品的详细说明，例如产地、规格、口味、保质期和储存方式等信息，方便店员查看");
    make({.hintText = QStringLiteral("请输入"), .maxLength = 200});
    field->setFixedWidth(240);
    testkit::spin(20);
    auto *edit = static_cast<IGrowingTextEdit *>(field->editor());
    // The height with a hint of one line is the measure for the long hint and for the typed text
    // below.
    const int oneLine = edit->height();
    EXPECT_EQ(edit->hintLines(), QStringList{QStringLiteral("请输入")});
    delete field;

    make({.hintText = longHint, .maxLength = 200});
    field->setFixedWidth(240);
    testkit::spin(20);
    edit = static_cast<IGrowingTextEdit *>(field->editor());
    const QStringList lines = edit->hintLines();
    ASSERT_EQ(lines.size(), 2);
    // The first line is an unchanged start of the hint; only the second may be cut, and it then
    // ends in the ellipsis character U+2026.
    EXPECT_TRUE(longHint.startsWith(lines[0]));
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    // The ellipsis has to be counted in the width, or the cut line would run out of the box.
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(lines[1]), edit->viewport()->width());
    EXPECT_EQ(edit->height(), oneLine + edit->fontMetrics().lineSpacing());

    // A typed text takes the hint's place: one line again.
    focusIn();
    QTest::keyClicks(edit, "a");
    testkit::spin(20);
    EXPECT_EQ(edit->height(), oneLine);
}

TEST_F(NormalFieldTest, BarcodeFieldReducesScannedLinks)
{
    // The link has 62 characters, above the 50 from which a focus loss reduces it and below the
    // maxLength of 100, so it arrives whole. Of its run of twenty digits the first eleven are
    // expected to remain.
    const QString link60 = QStringLiteral("HTTPS://pay.example.com/q?c=12345678901234567890&from=scan&x=1");
    ASSERT_GT(link60.size(), 50);
    make({.text = "", .maxLength = 100, .maxLines = 1, .tag = INormalTextField::productCodeTag});
    focusIn();
    // Inserts the link in one go, so the field sees a single change and not 62 keys.
    static_cast<QLineEdit *>(field->editor())->insert(link60);
    focusOut();
    EXPECT_EQ(field->text(), "12345678901");
    // The report already carries the reduced text, so the reduction comes before the callback.
    EXPECT_EQ(focus.last(), "0:12345678901");

    // Under 50 characters a focus loss leaves the text; a submit reduces it.
    const QString link40 = QStringLiteral("http://a.b/12345678901234567890");
    // This one has 31 characters. It is set while the field has no focus, since setText is ignored
    // during editing.
    field->setText(link40);
    focusIn();
    focusOut();
    EXPECT_EQ(field->text(), link40);
    focusIn();
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(submits.last(), "12345678901");
    EXPECT_EQ(field->text(), "12345678901");
    // A plain code is only trimmed.
    field->setText(" 6901234567892 ");
    // The Enter before has ended the editing, so the new text was accepted and the field has to be
    // focused again.
    focusIn();
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(submits.last(), "6901234567892");
}

TEST_F(NormalFieldTest, ChineseInputModeComesBackOnFocus)
{
    RecordingDeskbridge bridge;
    make({.text = "", .maxLength = 50, .maxLines = 1});
    // The bridge stands for the system here: the field reads the input mode from it and writes the
    // mode back to it.
    bridge.inputMode = IKeyboard::modeChinese;
    focusIn();
    focusOut(); // remembers Chinese
    // The bridge's answer arrives later than the focus change, so the test waits for the
    // remembered mode before it goes on.
    ASSERT_TRUE(testkit::waitUntil([&] { return IKeyboard::lastInputMode == IKeyboard::modeChinese; }));
    // The mode changes while the field is not focused; the next focus has to bring the remembered
    // Chinese back.
    bridge.inputMode = IKeyboard::modeEnglish;
    focusIn();
    ASSERT_TRUE(testkit::waitUntil([&] { return bridge.inputMode == IKeyboard::modeChinese; }));

    // A barcode field never saves the mode.
    delete field;
    // The remembered mode is static and shared by all fields, so it is set to a known value that
    // differs from the bridge's.
    IKeyboard::lastInputMode = IKeyboard::modeEnglish;
    make({.text = "", .maxLength = 30, .maxLines = 1, .tag = INormalTextField::productCodeTag});
    bridge.inputMode = IKeyboard::modeChinese;
    // The first field has already asked the bridge, so only the difference counts.
    const int before = bridge.count("getInputMode");
    focusIn();
    focusOut();
    testkit::spin(20);
    EXPECT_EQ(IKeyboard::lastInputMode, IKeyboard::modeEnglish);
    EXPECT_EQ(bridge.count("getInputMode") - before, 1); // only the restore asked
}

TEST_F(NormalFieldTest, PressOutsideTakesTheFocus)
{
    make({.text = "x", .maxLength = 50, .maxLines = 1});
    // A QLabel does not take the focus on a click, so the loss must come from the field noticing a
    // press outside itself.
    auto *elsewhere = place(new QLabel("elsewhere"));
    focusIn();
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(field->focusNode()->hasFocus());
    EXPECT_EQ(focus.last(), "0:x");
}

// A focused field inside a page's key scope takes the scanner's keys as typing; the page's scan
// callback stays quiet until nothing inside the scope holds the focus.
TEST_F(NormalFieldTest, ScannerTypesIntoTheFocusedField)
{
    qint64 now = 1'000'000;
    // The binding's state is static, so it is reset before the test and again at its end.
    IKeyEventHandlerBinding::resetForTest();
    // The test clock reads now by reference, so scan moves the time without waiting.
    IKeyEventHandlerBinding::setClockForTest([&] { return now; });
    IKeyEventHandler::setRouteIsCurrentHook([](const QWidget *scope) { return scope->isVisible(); });
    QStringList codes;
    auto *content = new QWidget;
    auto *box = new QVBoxLayout(content);
    auto *barcode = new INormalTextField({.maxLength = 30, .maxLines = 1, .tag = INormalTextField::productCodeTag,
                                          .textSubmitted = [this](const QString &t) { submits << t; }});
    auto *button = new QPushButton("ok");
    box->addWidget(barcode);
    box->addWidget(button);
    place(new IKeyEventHandler(content, {.handlerType = KeyEventHandlerType::productEdit,
                                         .scanCodeCallBack = [&](const QString &c) { codes << c; }}));
    button->setFocus();
    testkit::spin(80);
    auto scan = [&](const QString &code) {
        // The long gap sets this scan apart from earlier keys, while the steps of 8 give the even,
        // fast rhythm of a scanner.
        now += 2000;
        for (QChar c : code) {
            now += 8;
            // Sends the key to the window and not to the editor, so it goes to whatever holds the
            // focus and the page's key scope gets its chance to take it.
            QTest::keyClick(window->windowHandle(), c.toLatin1());
        }
        now += 8;
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        QApplication::processEvents();
    };
    barcode->focusNode()->requestFocus();
    testkit::spin(80);
    ASSERT_TRUE(IKeyEventHandlerBinding::hasFocus());
    // Without this the scan could miss the editor, and the silent page callback would prove
    // nothing.
    ASSERT_EQ(QApplication::focusWidget(), barcode->editor());
    scan("6901234567892");
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_EQ(submits, QStringList{"6901234567892"});
    EXPECT_EQ(barcode->text(), "6901234567892");

    // Once nothing inside the scope holds the focus, the scan is the page's.
    barcode->editor()->clearFocus();
    testkit::spin(80);
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    scan("6920000000001");
    EXPECT_EQ(codes, QStringList{"6920000000001"});
    IKeyEventHandlerBinding::resetForTest();
    // The clock refers to a local variable and would outlive it, so it is taken out before the
    // test returns.
    IKeyEventHandlerBinding::setClockForTest({});
    IKeyEventHandler::setRouteIsCurrentHook({});
}

} // namespace
