// The quantity stepper: bounds and steps, the reduced states, typing through the key panel.
#include "common/utils/i_date_time.h"
#include "common/utils/mono_clock.h"
#include "common/utils/i_number.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"

#include "field_fixture.h"

#include <QPointer>

namespace {

class AddSubTest : public FieldWindowTest {
protected:
    void SetUp() override
    {
        FieldWindowTest::SetUp();
        Global::instance().reset();
        IDateTime::setClockForTest([this] { return clock; });
    }
    void TearDown() override
    {
        Global::instance().reset();
        FieldWindowTest::TearDown();
    }
    IAddSubTextField *make(AddSubState state, const QString &text, InputNumberFormatterArgs fmt = {.onlyRetainValidBit = true})
    {
        IAddSubTextFieldArgs a;
        a.addCallback = [this](double s) { adds << s; };
        a.addSubState = state;
        a.moreCallback = [this] { ++mores; };
        a.focusStatusCallback = [this](bool f, const QString &t) { focus << QStringLiteral("%1:%2").arg(f).arg(t); };
        a.inputFormatter = std::make_shared<InputNumberFormatter>(fmt);
        a.subCallback = [this](double s) { subs << s; };
        a.text = text;
        a.textDidChange = [this](const QString &t) { changes << t; };
        a.keyboardHideCallback = [this] { ++keyboardHides; };
        field = place(new IAddSubTextField(std::move(a)));
        return field;
    }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    QDateTime clock = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
    IAddSubTextField *field = nullptr;
    QList<double> adds, subs;
    QStringList changes, focus;
    int mores = 0, keyboardHides = 0;
};

struct StepRow {
    const char *name;
    const char *text;
    InputNumberFormatterArgs fmt;
    bool plus; // plus or minus
    std::optional<double> reported;
    const char *toast;
};

TEST_F(AddSubTest, BoundsAndSteps)
{
    const StepRow rows[] = {
        {"plus at the maximum", "3", {.maxValue = 3}, true, std::nullopt, "不能大于3.00"},
        {"plus below the maximum", "2", {.maxValue = 3}, true, 1.0, ""},
        {"plus past the maximum by a fraction", "2.5", {.maxValue = 3}, true, std::nullopt, "不能大于3.00"},
        {"minus one", "3", {.maxValue = 3}, false, 1.0, ""},
        {"minus a fraction removes it", "0.5", {}, false, 0.5, ""},
        {"minus to the minimum", "1", {.minValue = 0}, false, 1.0, ""},
        {"minus at the minimum", "0", {.minValue = 0}, false, std::nullopt, "不能小于0.00"},
        {"minus above a minimum of two", "2.5", {.minValue = 2}, false, 1.0, ""},
        {"minus at a minimum of two", "2", {.minValue = 2}, false, std::nullopt, "不能小于2.00"},
        {"whole quantities", "5", {.decimalLimit = 0, .maxValue = 5}, true, std::nullopt, "不能大于5"},
        {"unreadable counts zero", "abc", {}, false, std::nullopt, "不能小于0.00"},
        {"default maximum", "999999999", {}, true, std::nullopt, "不能大于999999999.99"},
    };
    for (const StepRow &r : rows) {
        adds.clear();
        subs.clear();
        LoadingManager::dismiss();
        make(AddSubState::addSubChange, r.text, r.fmt);
        click(r.plus ? field->addButton() : field->subButton());
        const QList<double> &got = r.plus ? adds : subs;
        if (r.reported)
            EXPECT_EQ(got, QList<double>{*r.reported}) << r.name;
        else
            EXPECT_TRUE(got.isEmpty()) << r.name;
        EXPECT_EQ(toastText(), QString::fromUtf8(r.toast)) << r.name;
        EXPECT_TRUE((r.plus ? subs : adds).isEmpty()) << r.name;
        delete field;
    }
}

TEST_F(AddSubTest, StepsGoToTheOwnerWhoRebuilds)
{
    // The owner keeps the quantity; the field only reports steps.
    double qty = 1;
    IAddSubTextFieldArgs a;
    a.addSubState = AddSubState::addSubChange;
    a.inputFormatter = std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.maxValue = 3, .onlyRetainValidBit = true});
    a.text = "1";
    field = place(new IAddSubTextField(a));
    auto rebuild = [&] {
        IAddSubTextFieldArgs b = a;
        b.text = INumber::formatDoubleInvalidDigits(2, qty);
        field->rebuild(b);
    };
    a.addCallback = [&](double s) { qty += s; rebuild(); };
    a.subCallback = [&](double s) { qty -= s; rebuild(); };
    field->rebuild(a);
    for (int i = 0; i < 4; ++i)
        click(field->addButton());
    EXPECT_EQ(qty, 3);
    EXPECT_EQ(field->textController->text(), "3");
    for (int i = 0; i < 5; ++i)
        click(field->subButton());
    EXPECT_EQ(qty, 0);
    EXPECT_EQ(field->textController->text(), "0");
    // Holding a button steps once: there is no repeat.
    QTest::mousePress(field->addButton(), Qt::LeftButton, {}, field->addButton()->rect().center());
    testkit::spin(700);
    QTest::mouseRelease(field->addButton(), Qt::LeftButton, {}, field->addButton()->rect().center());
    EXPECT_EQ(qty, 1);
}

TEST_F(AddSubTest, TypingOnTheKeypadAndConfirm)
{
    make(AddSubState::addSubChange, "3");
    field->textController->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field->textController->text(), "");
    EXPECT_EQ(field->textController->placeholderText(), "3");
    EXPECT_EQ(focus, QStringList{"1:"});
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->sureLabel(), QStringLiteral("确定"));
    tapKeys("1,2,delete,5");
    EXPECT_EQ(field->textController->text(), "15");
    EXPECT_EQ(field->lastInputText, "15");
    tapKeys("sure");
    EXPECT_EQ(field->textController->text(), "15");
    EXPECT_EQ(changes.last(), "15");
    EXPECT_EQ(keyboardHides, 1);
    EXPECT_TRUE(Global::instance().overlayEntries.isEmpty());
}

// How an edit ends decides the quantity: the panel's keys and its confirm key set the last value
// (so confirming at once or after the clear key commits zero), the hardware keyboard does not (a
// typed text deleted again gets the value back).
TEST_F(AddSubTest, HowTheEditEndsDecidesTheQuantity)
{
    struct Row {
        const char *name;
        bool touch;
        const char *keys; // panel keys, or hardware keys ("\b" deletes)
        QStringList reports; // from the end of the edit on
        const char *shown;
    } rows[] = {
        {"confirmed at once commits zero", true, "",
         {"text:", "focus:1:0", "text:0", "hide", "focus:0:0", "text:0"}, "0"},
        {"typed and confirmed", true, "5",
         {"text:5", "focus:1:5", "text:5", "hide", "focus:0:5", "text:5"}, "5"},
        {"cleared and confirmed commits zero", true, "5,clear",
         {"text:", "focus:1:0", "text:0", "hide", "focus:0:0", "text:0"}, "0"},
        {"typed, deleted and Enter restores the value", false, "5\b", {"focus:0:3", "text:3", "hide"}, "3"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Global::instance().isTouchScreen = r.touch;
        make(AddSubState::addSubChange, "3");
        QStringList reports;
        field->rebuild([&] {
            IAddSubTextFieldArgs a;
            a.addSubState = AddSubState::addSubChange;
            a.text = "3";
            a.focusStatusCallback = [&](bool f, const QString &t) { reports << QStringLiteral("focus:%1:%2").arg(f).arg(t); };
            a.textDidChange = [&](const QString &t) { reports << QStringLiteral("text:") + t; };
            a.keyboardHideCallback = [&] { reports << QStringLiteral("hide"); };
            return a;
        }());
        field->textController->setFocus();
        QApplication::processEvents();
        if (r.touch)
            tapKeys(QString::fromLatin1(r.keys));
        else
            QTest::keyClicks(field->textController, QString::fromLatin1(r.keys));
        reports.clear();
        if (r.touch)
            tapKeys("sure");
        else
            QTest::keyClick(field->textController, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(reports, r.reports);
        EXPECT_EQ(field->textController->text(), QString::fromLatin1(r.shown));
        EXPECT_EQ(field->lastInputText, QString::fromLatin1(r.shown));
        EXPECT_FALSE(field->focusNode->hasFocus());
        delete field;
        field = nullptr;
    }
}

TEST_F(AddSubTest, PlusOnAFieldJustEmptiedOnlyEndsTheEditing)
{
    make(AddSubState::addSubChange, "2");
    field->textController->setFocus();
    QApplication::processEvents();
    // The panel's barrier covers the window; the field's own plus is reached once it is closed.
    field->_addOnTap();
    EXPECT_TRUE(adds.isEmpty());
    EXPECT_EQ(field->textController->text(), "2");
    EXPECT_FALSE(field->textController->hasFocus());

    // An empty text steps neither way, focused or not.
    delete field;
    make(AddSubState::addSubChange, "");
    ASSERT_FALSE(field->textController->hasFocus());
    click(field->addButton());
    click(field->subButton());
    EXPECT_TRUE(adds.isEmpty());
    EXPECT_TRUE(subs.isEmpty());
}

TEST_F(AddSubTest, SingleButtonBadgeAndDebounce)
{
    MonoClock::holdForTest(); // the taps are as far apart as the case says, whatever the load
    make(AddSubState::chooseSpec, "0");
    ASSERT_NE(field->onlyOneButton(), nullptr);
    EXPECT_FALSE(field->isBadgeVisible());
    field->setText("2.6");
    EXPECT_EQ(field->badgeText(), "3");
    click(field->onlyOneButton());
    clock = clock.addMSecs(400);
    MonoClock::advanceForTest(400); // taps are debounced on the monotonic clock
    click(field->onlyOneButton());
    EXPECT_EQ(mores, 1);
    clock = clock.addMSecs(1500);
    MonoClock::advanceForTest(1500); // taps are debounced on the monotonic clock
    click(field->onlyOneButton());
    EXPECT_EQ(mores, 2);

    // The state decides the controls.
    IAddSubTextFieldArgs a;
    a.addSubState = AddSubState::onlyAdd;
    field->rebuild(a);
    EXPECT_NE(field->addButton(), nullptr);
    EXPECT_EQ(field->subButton(), nullptr);
    a.addSubState = AddSubState::editMore;
    a.addButtonKey = "cartTarget";
    field->rebuild(a);
    QApplication::processEvents();
    ASSERT_NE(field->editButton(), nullptr);
    EXPECT_EQ(field->editButton()->objectName(), "cartTarget");
    EXPECT_TRUE(field->textController->isVisible());
}

// A rebuild in the same state with other looks lays the body out with them.
TEST_F(AddSubTest, RebuildWithNewLooksLaysTheBodyOutAgain)
{
    make(AddSubState::addSubChange, "2");
    ASSERT_NE(field->addButton(), nullptr);
    const QWidget *oldPlus = field->addButton();
    IAddSubTextFieldArgs a;
    a.addSubState = AddSubState::addSubChange;
    a.text = "2";
    a.addButtonKey = "cartTarget";
    field->rebuild(a);
    QApplication::processEvents();
    ASSERT_NE(field->addButton(), nullptr);
    EXPECT_NE(field->addButton(), oldPlus);
    EXPECT_EQ(field->addButton()->objectName(), "cartTarget");
    // The same looks again keep the body.
    const QWidget *plus = field->addButton();
    field->rebuild(a);
    EXPECT_EQ(field->addButton(), plus);
    a.textFieldHeight = 44;
    field->rebuild(a);
    QApplication::processEvents();
    EXPECT_NE(field->addButton(), plus);
}

TEST_F(AddSubTest, NoTouchScreenTypesOnTheKeyboard)
{
    Global::instance().isTouchScreen = false;
    make(AddSubState::addSubChange, "3");
    EXPECT_FALSE(field->usesCustomKeyboard());
    field->textController->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(panel(), nullptr);
    QTest::keyClicks(field->textController, "4.5");
    EXPECT_EQ(changes.last(), "4.5");
    EXPECT_EQ(field->lastInputText, "3"); // typing does not touch the committed text
    field->textController->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(field->textController->text(), "4.5");
    EXPECT_EQ(keyboardHides, 1);
    // Plus on an unfocused field steps at once.
    click(field->addButton());
    EXPECT_EQ(adds, QList<double>{1.0});
}

// The last value, which an edit left empty gets back, is what the owner built the field with or
// what the field last committed; a text the owner writes straight into the controller is not.
TEST_F(AddSubTest, AnEditLeftEmptyGetsTheBuiltOrCommittedValueBack)
{
    struct Row {
        const char *name;
        std::function<void(IAddSubTextField *)> before;
        const char *restored;
    } rows[] = {
        {"built with a new text", [](IAddSubTextField *f) { f->setText(QStringLiteral("4")); }, "4"},
        {"committed a typed text",
         [](IAddSubTextField *f) {
             f->textController->setFocus();
             QApplication::processEvents();
             QTest::keyClicks(f->textController, "6");
             f->textController->clearFocus();
             QApplication::processEvents();
         },
         "6"},
        {"a text written into the controller", [](IAddSubTextField *f) { f->textController->setValue(QStringLiteral("4")); },
         "1"},
    };
    Global::instance().isTouchScreen = false;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        make(AddSubState::addSubChange, "1", {.decimalLimit = 0});
        r.before(field);
        focus.clear();
        field->textController->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(field->textController->text(), "");
        field->textController->clearFocus();
        QApplication::processEvents();
        EXPECT_EQ(field->textController->text(), QString::fromLatin1(r.restored));
        EXPECT_EQ(focus.last(), QStringLiteral("0:") + QString::fromLatin1(r.restored));
        delete field;
        field = nullptr;
    }
}

// Between the plus button alone and minus, figure and plus the plus button stays one control, and
// what comes shows at once: a press before the owner's rebuild and its release after it make a tap.
TEST_F(AddSubTest, StepStatesKeepThePlusButtonUnderAPress)
{
    make(AddSubState::onlyAdd, "0");
    const QPointer<QWidget> plus = field->addButton();
    ASSERT_NE(plus, nullptr);
    IAddSubTextFieldArgs a;
    a.addCallback = [this](double s) { adds << s; };
    a.inputFormatter = std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.onlyRetainValidBit = true});
    for (const auto &[state, text] : {std::pair{AddSubState::addSubChange, "1"}, std::pair{AddSubState::onlyAdd, "0"}}) {
        SCOPED_TRACE(enumName(state).toStdString());
        adds.clear();
        QTest::mousePress(plus, Qt::LeftButton, {}, plus->rect().center());
        // The cart changes under the finger (another road added the goods): the owner rebuilds.
        a.addSubState = state;
        a.text = text;
        const QPointer<QWidget> minus = field->subButton();
        field->rebuild(a);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(plus.isNull());
        EXPECT_EQ(field->addButton(), plus.data());
        EXPECT_TRUE(plus->isVisible());
        EXPECT_EQ(field->subButton() != nullptr, state == AddSubState::addSubChange);
        if (field->subButton()) {
            EXPECT_TRUE(field->subButton()->isVisible());
            EXPECT_TRUE(field->textController->isVisible());
        }
        EXPECT_TRUE(minus.isNull()); // a dropped minus is gone, not left under the finger
        QTest::mouseRelease(plus, Qt::LeftButton, {}, plus->rect().center());
        EXPECT_EQ(adds, QList<double>{1.0});
    }
}

// Enter ends the editing and a tenth of a second later hides every keyboard, taking the focus from
// whatever holds it then: a field tapped within that tenth, or another control after the stepper
// itself was taken down on the Enter.
TEST_F(AddSubTest, EnterHidesEveryKeyboardATenthLater)
{
    Global::instance().isTouchScreen = false;
    IAddSubTextFieldArgs b;
    b.addSubState = AddSubState::addSubChange;
    b.inputFormatter = std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.onlyRetainValidBit = true});
    b.text = "5";
    IAddSubTextField *second = place(new IAddSubTextField(b));
    for (const bool takeDown : {false, true}) {
        SCOPED_TRACE(takeDown ? "the stepper taken down" : "another field tapped");
        make(AddSubState::addSubChange, "3");
        QTest::mouseClick(field->textController, Qt::LeftButton, {}, field->textController->rect().center());
        ASSERT_TRUE(field->focusNode->hasFocus());
        QTest::keyClicks(field->textController, "4");
        QTest::keyClick(field->textController, Qt::Key_Return);
        EXPECT_FALSE(field->focusNode->hasFocus());
        QWidget *next = second->textController;
        if (takeDown) {
            delete field;
            field = nullptr;
            next = focusSink;
        }
        next->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(next->hasFocus());
        testkit::spin(200);
        EXPECT_FALSE(next->hasFocus());
        EXPECT_EQ(QApplication::focusWidget(), nullptr);
        delete field;
        field = nullptr;
    }
}

TEST(ChangeStyleSetTest, JsonKeys)
{
    EXPECT_EQ(ChangeStyleSet::changed().toJson().dump(), R"({"change":true,"length":5,"fontSize":12.0})");
    EXPECT_EQ(ChangeStyleSet::fromJson(ChangeStyleSet::changed().toJson()), ChangeStyleSet::changed());
}

} // namespace
