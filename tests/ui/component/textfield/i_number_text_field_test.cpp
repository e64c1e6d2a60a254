// The number field with its key panel, offscreen: focus rules, commits, hints, keys.
#include "ui/component/textfield/i_field_box.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"

#include "field_fixture.h"

#include <QLabel>

namespace {

class NumberFieldTest : public FieldWindowTest {
protected:
    INumberTextField *make(INumberTextFieldArgs args)
    {
        args.textDidChange = [this](const QString &t) {
            changes << t;
            events << QStringLiteral("change:") + t;
        };
        args.focusStatusCallback = [this](bool f, const QString &t) {
            focus << QStringLiteral("%1:%2").arg(f).arg(t);
            events << QStringLiteral("focus:%1:%2").arg(f).arg(t);
        };
        args.keyboardHideCallback = [this] {
            ++keyboardHides;
            events << QStringLiteral("hide");
        };
        args.textSubmitted = [this](const QString &t) { submits << t; };
        field = place(new INumberTextField(std::move(args)));
        return field;
    }
    ITextController *edit() const { return field->textController; }
    QString shown() const { return edit()->text(); }
    QString hint() const { return edit()->placeholderText(); }
    void focusIn() { edit()->setFocus(Qt::MouseFocusReason); QApplication::processEvents(); }
    void focusOut() { edit()->clearFocus(); QApplication::processEvents(); }

    INumberTextField *field = nullptr;
    QStringList changes, focus, submits;
    QStringList events; // every report, in order
    int keyboardHides = 0;
};

TEST_F(NumberFieldTest, EmptyDefaultsCommitZero)
{
    make({});
    focusIn();
    EXPECT_EQ(focus, QStringList{"1:"});
    focusOut();
    EXPECT_EQ(shown(), "0");
    EXPECT_EQ(changes.last(), "0");
}

struct CommitRow {
    const char *name;
    WhatShowWhenCleanUnFocus rule;
    bool onlyRetainValidBit;
    const char *typed; // on the hardware keyboard after the focus emptied the field
    const char *committed;
};

TEST_F(NumberFieldTest, CommitTable)
{
    using W = WhatShowWhenCleanUnFocus;
    const CommitRow rows[] = {
        {"last input restored", W::formatLastInput, true, "", "8"},
        {"typed value", W::formatLastInput, true, "12.5", "12.5"},
        {"trailing zeros dropped", W::formatLastInput, true, "12.50", "12.5"},
        {"exact decimals", W::formatLastInput, false, "12.5", "12.50"},
        {"exact decimals of the last input", W::formatLastInput, false, "", "8.00"},
        {"zero", W::formatZero, true, "", "0"},
        {"origin text", W::formatOriginText, true, "", "8"},
        {"retain clean", W::formatRetainClean, true, "", ""},
        {"retain clean typed", W::formatRetainClean, false, "3", "3.00"},
    };
    for (const CommitRow &r : rows) {
        changes.clear();
        auto fmt = std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.onlyRetainValidBit = r.onlyRetainValidBit});
        make({.text = "8", .inputFormatter = fmt, .whenCleanUnFocus = r.rule, .isShowCustomNumberKeyboard = false});
        focusIn();
        EXPECT_EQ(shown(), "") << r.name;
        QTest::keyClicks(edit(), r.typed);
        focusOut();
        EXPECT_EQ(shown(), r.committed) << r.name;
        EXPECT_EQ(changes.last(), r.committed) << r.name;
        delete field;
    }
}

TEST_F(NumberFieldTest, HintRules)
{
    using W = WhatShowWhenCleanUnFocus;
    make({.text = "8", .hintText = QStringLiteral("请输入"), .whenCleanUnFocus = W::formatLastInput});
    focusIn();
    EXPECT_EQ(hint(), "8");
    delete field;

    make({.text = "8", .hintText = QStringLiteral("请输入"), .whenCleanUnFocus = W::formatZero});
    focusIn();
    EXPECT_EQ(hint(), QStringLiteral("请输入"));
    delete field;

    make({.text = "12.50", .hintSymbol = QStringLiteral("￥"), .isShowCustomNumberKeyboard = false});
    focusIn();
    EXPECT_EQ(hint(), QStringLiteral("￥ 12.5"));
    delete field;

    make({.text = "", .hintSymbol = QStringLiteral("￥"), .whenCleanUnFocus = W::formatRetainClean});
    EXPECT_EQ(hint(), QStringLiteral("￥ "));
}

// The system keyboard offers numbers with a decimal point, signed or not.
TEST_F(NumberFieldTest, SystemKeyboardHasADecimalPoint)
{
    for (bool isSigned : {false, true}) {
        SCOPED_TRACE(isSigned);
        delete field;
        auto fmt = std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.signed_ = isSigned});
        make({.inputFormatter = fmt, .isShowCustomNumberKeyboard = false});
        EXPECT_TRUE(edit()->inputMethodHints().testFlag(Qt::ImhFormattedNumbersOnly));
        EXPECT_FALSE(edit()->inputMethodHints().testFlag(Qt::ImhDigitsOnly));
    }
}

TEST_F(NumberFieldTest, NegativeAmountKeepsItsSign)
{
    auto fmt = std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.onlyRetainValidBit = true, .signed_ = true});
    make({.text = "-3", .inputFormatter = fmt, .isShowCustomNumberKeyboard = false});
    focusIn();
    EXPECT_EQ(hint(), "-3");
    QTest::keyClicks(edit(), "-12.5");
    focusOut();
    EXPECT_EQ(shown(), "-12.5");
    EXPECT_EQ(changes.last(), "-12.5");
    focusIn();
    EXPECT_EQ(hint(), "-12.5");
    focusOut();
    EXPECT_EQ(shown(), "-12.5");

    // Exact decimals keep the sign as well.
    delete field;
    auto exact = std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.signed_ = true});
    make({.text = "-0.5", .inputFormatter = exact, .isShowCustomNumberKeyboard = false});
    focusIn();
    focusOut();
    EXPECT_EQ(shown(), "-0.50");
}

TEST_F(NumberFieldTest, KeypadTypingDeleteAndConfirm)
{
    make({.text = "8"});
    focusIn();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(shown(), "");
    tapKeys("1,2,.,5,6");
    EXPECT_EQ(shown(), "12.56");
    tapKeys("7"); // a third decimal is refused
    EXPECT_EQ(shown(), "12.56");
    tapKeys("delete,delete");
    EXPECT_EQ(shown(), "12.");
    EXPECT_EQ(changes, QStringList({"1", "12", "12.", "12.5", "12.56", "12.56", "12.5", "12."}));
    EXPECT_TRUE(edit()->hasFocus()); // the keys never take the focus
    changes.clear();
    tapKeys("5,sure");
    EXPECT_FALSE(edit()->hasFocus());
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(Global::instance().overlayEntries.isEmpty());
    EXPECT_EQ(shown(), "12.5");
    EXPECT_EQ(changes.last(), "12.5");
    EXPECT_EQ(keyboardHides, 1);
    EXPECT_EQ(focus.last(), "0:12.5");
}

// The confirm key: the keyboards go and the focus is asked to go; the text is reported; the closing
// panel finalises the field (still focused) and reports the keyboard gone; then the focus-lost
// steps finalise it again. A tap outside the panel does the same without the first report.
TEST_F(NumberFieldTest, ConfirmAndOutsideTapReportInOrder)
{
    struct Row {
        const char *name;
        const char *keys; // on the panel after the focus emptied the field
        bool outsideTap;  // ends by a tap beside the panel instead of the confirm key
        QStringList events;
        const char *shown;
    } rows[] = {
        {"typed then confirmed", "5", false,
         {"change:5", "focus:1:5", "change:5", "hide", "focus:0:5", "change:5"}, "5"},
        {"focused and confirmed at once commits zero", "", false,
         {"change:", "focus:1:0", "change:0", "hide", "focus:0:0", "change:0"}, "0"},
        {"cleared then confirmed commits zero", "5,clear", false,
         {"change:", "focus:1:0", "change:0", "hide", "focus:0:0", "change:0"}, "0"},
        {"typed then a tap outside", "5", true, {"focus:1:5", "change:5", "hide", "focus:0:5", "change:5"}, "5"},
        {"a tap outside at once restores the value", "", true,
         {"focus:1:8", "change:8", "hide", "focus:0:8", "change:8"}, "8"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        make({.text = "8"});
        focusIn();
        tapKeys(QString::fromLatin1(r.keys));
        events.clear();
        if (r.outsideTap) {
            NumberKeyboardOverlay *overlay = field->follower()->overlay();
            ASSERT_NE(overlay, nullptr);
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(1300, 700));
        } else {
            tapKeys("sure");
        }
        QApplication::processEvents();
        EXPECT_EQ(events, r.events);
        EXPECT_EQ(shown(), QString::fromLatin1(r.shown));
        EXPECT_FALSE(edit()->hasFocus());
        EXPECT_EQ(hint(), QString::fromLatin1(r.shown));
        EXPECT_TRUE(Global::instance().overlayEntries.isEmpty());
        delete field;
    }
}

// An owner that words its own empty field (the form rows): the handed hint shows while there is
// no value, and an empty field left without a key stays empty. A confirmed or typed entry commits
// as the field always does, zero for a confirmed empty panel.
TEST_F(NumberFieldTest, UntouchedEmptyFieldKeepsTheOwnersHint)
{
    struct Row {
        const char *name;
        const char *text;
        const char *keys; // on the panel after the focus emptied the field
        enum { outsideTap, confirm, focusLoss } end;
        const char *shown;
        const char *hint;
    } rows[] = {
        {"left at once by a tap outside", "", "", Row::outsideTap, "", "请设置端口"},
        {"left at once by a focus change", "", "", Row::focusLoss, "", "请设置端口"},
        {"confirmed at once commits zero", "", "", Row::confirm, "0", "0"},
        {"cleared then left commits zero", "", "5,clear", Row::outsideTap, "0", "0"},
        {"typed then left", "", "8,0,8,0", Row::outsideTap, "8080", "8080"},
        {"a value comes back when left", "8080", "", Row::outsideTap, "8080", "8080"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        changes.clear();
        make({.text = QString::fromLatin1(r.text), .hintText = QStringLiteral("请设置端口"),
              .inputFormatter = std::make_shared<const InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = 0}),
              .keepsUntouchedEmpty = true, .isShowCustomNumberKeyboard = r.end != Row::focusLoss});
        if (!*r.text) {
            EXPECT_EQ(hint(), QStringLiteral("请设置端口"));
        }
        focusIn();
        tapKeys(QString::fromLatin1(r.keys));
        if (r.end == Row::outsideTap) {
            NumberKeyboardOverlay *overlay = field->follower()->overlay();
            ASSERT_NE(overlay, nullptr);
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(1300, 700));
        } else if (r.end == Row::confirm) {
            tapKeys("sure");
        } else {
            focusOut(); // no panel on this field
        }
        QApplication::processEvents();
        EXPECT_EQ(shown(), QString::fromUtf8(r.shown));
        EXPECT_EQ(hint(), QString::fromUtf8(r.hint));
        if (!*r.shown) {
            EXPECT_FALSE(changes.contains(QStringLiteral("0"))) << changes.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_EQ(changes.last(), QString::fromUtf8(r.shown));
        }
        EXPECT_TRUE(Global::instance().overlayEntries.isEmpty());
        delete field;
    }
}

// The leading area is as wide as asked (or 8, less 1), whatever it holds; the trailing area holds
// the clear button or the suffix at their widths, and is not there without either.
TEST_F(NumberFieldTest, SideAreasKeepTheirWidths)
{
    const auto wide = [] {
        auto *l = new QLabel(QStringLiteral("公斤每件"));
        l->setMinimumWidth(60);
        return l;
    };
    struct Row {
        const char *name;
        bool prefix;
        std::optional<double> prefixWidth;
        bool suffix;
        std::optional<double> suffixWidth;
        bool focusAndType; // with the clear button on: focused with a text
        int leading;
        int trailing; // -1: no trailing area
    } rows[] = {
        {"no side controls", false, std::nullopt, false, std::nullopt, false, 7, -1},
        {"a wide prefix keeps the default width", true, std::nullopt, false, std::nullopt, false, 7, -1},
        {"a prefix at its width", true, 30, false, std::nullopt, false, 29, -1},
        {"a wide suffix keeps the default width", false, std::nullopt, true, std::nullopt, false, 7, 7},
        {"a suffix at its width", false, std::nullopt, true, 40, false, 7, 39},
        {"the clear button", false, std::nullopt, false, std::nullopt, true, 7, 35},
        {"the clear button at the suffix width", false, std::nullopt, true, 40, true, 7, 39},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        QWidget *prefix = r.prefix ? wide() : nullptr;
        QWidget *suffix = r.suffix ? wide() : nullptr;
        make({.text = "8", .isShowCustomNumberKeyboard = false, .showClear = r.focusAndType, .prefix = prefix,
              .prefixWidth = r.prefixWidth, .suffix = suffix, .suffixWidth = r.suffixWidth});
        if (r.focusAndType) {
            focusIn();
            QTest::keyClicks(edit(), "3");
        }
        QApplication::processEvents();
        const auto areas = field->findChildren<IFieldSideArea *>();
        ASSERT_EQ(areas.size(), 2);
        IFieldSideArea *leading = areas[0], *trailing = areas[1]; // in the order they were made
        EXPECT_EQ(leading->width(), r.leading);
        EXPECT_GE(leading->height(), 48);
        if (r.trailing < 0) {
            EXPECT_FALSE(trailing->isVisible());
        } else {
            EXPECT_TRUE(trailing->isVisible());
            EXPECT_EQ(trailing->width(), r.trailing);
        }
        delete field;
    }
}

// The panel's running text changes only by its keys: it continues after a refocus, only its
// clear key empties it, and a first key replaces a prefilled field's text.
TEST_F(NumberFieldTest, KeypadContinuesItsRunningText)
{
    struct Row {
        const char *name;
        FocusResponderOfText rule;
        const char *before; // keys before the field is focused again, confirmed
        const char *after;  // keys after the refocus
        const char *shown;
    } rows[] = {
        {"continues after a refocus", FocusResponderOfText::clean, "5,sure", "3", "53"},
        {"clear empties it", FocusResponderOfText::clean, "5,clear,sure", "3", "3"},
        {"a first key replaces a prefilled text", FocusResponderOfText::suffixAppend, "", "3", "3"},
        {"a first key replaces a selected text", FocusResponderOfText::selection, "", "4", "4"},
    };
    for (const Row &r : rows) {
        make({.text = "12", .focusResponderOfText = r.rule});
        if (*r.before) {
            focusIn();
            tapKeys(QString::fromLatin1(r.before));
        }
        focusIn();
        tapKeys(QString::fromLatin1(r.after));
        EXPECT_EQ(shown(), QString::fromLatin1(r.shown)) << r.name;
        tapKeys("sure");
        delete field;
    }
}

TEST_F(NumberFieldTest, BarrierTapCommitsAndASecondFieldTakesThePanel)
{
    make({.text = "4"});
    INumberTextField *first = field;
    QStringList secondChanges;
    auto *second = place(new INumberTextField({.text = "9", .textDidChange = [&](const QString &t) { secondChanges << t; }}));
    focusIn();
    tapKeys("7");
    second->textController->setFocus(); // the other field's panel replaces this one
    QApplication::processEvents();
    EXPECT_EQ(Global::instance().overlayEntries.size(), 1);
    EXPECT_EQ(first->textController->text(), "7");
    EXPECT_EQ(changes.last(), "7");

    NumberKeyboardOverlay *overlay = second->follower()->overlay();
    ASSERT_NE(overlay, nullptr);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(1300, 700));
    EXPECT_TRUE(Global::instance().overlayEntries.isEmpty());
    EXPECT_EQ(second->textController->text(), "9");
    EXPECT_EQ(secondChanges.last(), "9");
}

TEST_F(NumberFieldTest, RebuildWhileFocusedKeepsTheTypedText)
{
    make({.text = "8", .isShowCustomNumberKeyboard = false});
    focusIn();
    QTest::keyClicks(edit(), "5");
    field->setText("9");
    EXPECT_EQ(shown(), "5");
    focusOut();
    EXPECT_EQ(shown(), "5");
    field->setText("9.500");
    EXPECT_EQ(shown(), "9.500"); // shown as passed, not normalised
}

TEST_F(NumberFieldTest, EnterSubmitsTheTypedTextAndCommits)
{
    make({.text = "8", .isShowCustomNumberKeyboard = false});
    focusIn();
    QTest::keyClicks(edit(), "2.50");
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(submits, QStringList{"2.50"});
    EXPECT_FALSE(edit()->hasFocus());
    EXPECT_EQ(shown(), "2.5");
}

TEST_F(NumberFieldTest, WithoutTouchScreenNoPanelAndEveryFocusLossEndsTheKeyboard)
{
    Global::instance().isTouchScreen = false;
    make({.text = "8"});
    EXPECT_FALSE(field->usesCustomKeyboard());
    EXPECT_TRUE(field->focusNode->allowSystemKeyboard());
    focusIn();
    EXPECT_EQ(panel(), nullptr);
    focusOut();
    focusIn();
    focusOut();
    EXPECT_EQ(keyboardHides, 2);
}

TEST_F(NumberFieldTest, TouchScreenKeepsTheSystemKeyboardAway)
{
    make({});
    EXPECT_FALSE(field->focusNode->allowSystemKeyboard());
    delete field;
    make({.isShowSystemKeyboard = true});
    EXPECT_TRUE(field->focusNode->allowSystemKeyboard());
}

TEST_F(NumberFieldTest, DisabledTakesNoInputAndClearButtonFollowsTheText)
{
    make({.text = "8", .cellStatus = CellStatus::disable});
    EXPECT_TRUE(edit()->isReadOnly());
    EXPECT_EQ(edit()->focusPolicy(), Qt::NoFocus);
    delete field;

    make({.text = "8", .isShowCustomNumberKeyboard = false, .showClear = true});
    EXPECT_FALSE(field->controller()->isShowClear());
    focusIn();
    // Taken as the focus arrives, before the focus rule emptied the text.
    EXPECT_TRUE(field->controller()->isShowClear());
    QTest::keyClicks(edit(), "3");
    QTest::keyClick(edit(), Qt::Key_Backspace);
    EXPECT_FALSE(field->controller()->isShowClear());
    QTest::keyClicks(edit(), "3");
    EXPECT_TRUE(field->controller()->isShowClear());
    auto *clear = field->findChild<IClearButton *>();
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(changes.last(), "");
    EXPECT_TRUE(edit()->hasFocus());
    EXPECT_FALSE(field->controller()->isShowClear());
}

TEST_F(NumberFieldTest, SelectionRuleSelectsOnlyWithoutACaret)
{
    make({.text = "12", .focusResponderOfText = FocusResponderOfText::selection, .isShowCustomNumberKeyboard = false});
    focusIn();
    EXPECT_EQ(edit()->selectedText(), "12");
    EXPECT_EQ(focus, QStringList{"1:12"});
    focusOut();
    focus.clear();
    edit()->setValue(TextEditingValue::collapsed(QStringLiteral("12"), 1)); // a caret the user left
    focusIn();
    EXPECT_FALSE(edit()->hasSelectedText());
    EXPECT_TRUE(focus.isEmpty());
}

TEST_F(NumberFieldTest, FieldTakenDownWithItsPanelOpen)
{
    make({.text = "8"});
    focusIn();
    tapKeys("4");
    ASSERT_NE(panel(), nullptr);
    changes.clear();
    delete field; // a list row scrolled away while typing
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Global::instance().overlayEntries.isEmpty());
    EXPECT_TRUE(window->findChildren<NumberKeyboardOverlay *>().isEmpty());
    // Nothing is reported into an owner that may be going with it.
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(keyboardHides, 0);

    // Any field taken down takes every open panel with it, also another field's.
    make({.text = "8"});
    focusIn();
    ASSERT_NE(panel(), nullptr);
    delete place(new INumberTextField({.text = "1"}));
    EXPECT_TRUE(Global::instance().overlayEntries.isEmpty());
}

} // namespace
