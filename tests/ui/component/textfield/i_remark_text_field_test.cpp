// The remark box: the counter, the length limit, the owner's text and focus reports.
#include "ui/component/textfield/i_remark_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"

#include "field_fixture.h"

#include <QLabel>

namespace {

// Drives a remark box through its editor with key events, inserted text and focus changes, then
// compares the text, the counter and what the owner was told. make() builds a field limited to 200
// whose callbacks append to three lists, and the tests read those lists back. The lists belong to
// the fixture and make() does not clear them, so reports from several fields in one test add up.
class RemarkFieldTest : public FieldWindowTest {
protected:
    IRemarkTextField *make(const QString &text)
    {
        field = place(new IRemarkTextField({.title = QStringLiteral("备注"), .text = text,
                                            .hintText = QStringLiteral("请输入备注..."), .maxLength = 200,
                                            .maxLines = 5,
                                            .textDidChange = [this](const QString &t) { changes << t; },
                                            .textSubmitted = [this](const QString &t) { submits << t; },
                                            .focusStatusCallback =
                                                [this](bool f, const QString &t) {
                                                    // The bool formats as 1 or 0, so gaining the focus
                                                    // with "abc" is recorded as "1:abc".
                                                    focus << QStringLiteral("%1:%2").arg(f).arg(t);
                                                },
                                            .horizontalMargin = 16}));
        return field;
    }
    IRemarkTextField *field = nullptr;
    QStringList changes, submits, focus;
};

TEST_F(RemarkFieldTest, CounterFollowsTheText)
{
    make("abc");
    EXPECT_EQ(field->counterText(), "3/200");
    field->focusNode()->requestFocus();
    QApplication::processEvents();
    QTest::keyClicks(field->editor(), "d");
    EXPECT_EQ(field->counterText(), "4/200");
    // A single entry also shows that the text given at construction is not reported as a change.
    EXPECT_EQ(changes, QStringList{"abcd"});
    // Line breaks count, an emoji counts two.
    field->editor()->insertPlainText(QStringLiteral("\n😀"));
    // Four letters, one line break and a surrogate pair: 4 + 1 + 2 = 7.
    EXPECT_EQ(field->counterText(), "7/200");
}

TEST_F(RemarkFieldTest, FullTextRefusesMore)
{
    // Each of these characters is a single UTF-16 unit, so the limit and the counter agree at 200.
    const QString full(200, QChar(0x4E00));
    make(full);
    EXPECT_EQ(field->counterText(), "200/200");
    field->focusNode()->requestFocus();
    QApplication::processEvents();
    QTest::keyClicks(field->editor(), "x");
    EXPECT_EQ(field->text(), full);
    EXPECT_TRUE(changes.isEmpty());
    // The limit counts what the user sees as one character: an emoji is one of the 200, so the
    // counter, in UTF-16 units, passes 200; a paste is cut at the limit, never inside an emoji.
    struct Row {
        QString before, paste, after, counter;
    } rows[] = {
        {QString(199, QLatin1Char('a')), QStringLiteral("😀b"), QString(199, QLatin1Char('a')) + QStringLiteral("😀"),
         QStringLiteral("201/200")},
        {QString(198, QLatin1Char('a')), QStringLiteral("👍🏽x"), QString(198, QLatin1Char('a')) + QStringLiteral("👍🏽x"),
         QStringLiteral("203/200")},
        {QString(199, QLatin1Char('a')) + QStringLiteral("😀"), QStringLiteral("c"),
         QString(199, QLatin1Char('a')) + QStringLiteral("😀"), QStringLiteral("201/200")},
    };
    // In the second row the thumb with its skin tone is one visible character but four units: 198
    // + 1 + 1 fills the limit while the counter shows 198 + 4 + 1 = 203.
    for (const Row &r : rows) {
        delete field;
        make(r.before);
        field->focusNode()->requestFocus();
        QApplication::processEvents();
        field->editor()->insertPlainText(r.paste);
        EXPECT_EQ(field->text(), r.after) << r.paste.toStdString();
        EXPECT_EQ(field->counterText(), r.counter) << r.paste.toStdString();
    }
}

TEST_F(RemarkFieldTest, ShiftEnterSubmitsToo)
{
    make("note");
    field->focusNode()->requestFocus();
    QApplication::processEvents();
    QTest::keyClick(field->editor(), Qt::Key_Return, Qt::ShiftModifier);
    // A Qt text edit by default turns Shift+Enter into a line separator, so the unchanged text
    // matters as much as the submit.
    EXPECT_EQ(field->text(), "note");
    EXPECT_EQ(submits, QStringList{"note"});
}

TEST_F(RemarkFieldTest, OwnersTextWhileFocusedAndFocusReports)
{
    make("abc");
    auto *edit = field->editor();
    QTextCursor c = edit->textCursor();
    // Put the caret inside the text first, so that position 3 below can only come from the focus
    // moving it to the end.
    c.setPosition(1);
    edit->setTextCursor(c);
    field->focusNode()->requestFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit->textCursor().position(), 3);
    EXPECT_EQ(focus, QStringList{"1:abc"});
    field->setText("something else");
    EXPECT_EQ(field->text(), "abc");
    // The counter already follows the refused text, 14 characters, while the editor keeps "abc".
    EXPECT_EQ(field->counterText(), "14/200");

    auto *outside = place(new QLabel("outside"));
    QTest::mouseClick(outside, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(focus.last(), "0:abc");
    // The same string as before must take effect now, so an earlier refusal may not count as
    // already applied.
    field->setText("something else");
    EXPECT_EQ(field->text(), "something else");
}

TEST_F(RemarkFieldTest, EnterSubmits)
{
    make("note");
    field->focusNode()->requestFocus();
    QApplication::processEvents();
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(submits, QStringList{"note"});
    EXPECT_FALSE(field->focusNode()->hasFocus());
}

} // namespace
