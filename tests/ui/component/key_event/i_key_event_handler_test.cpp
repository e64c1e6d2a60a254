#include "ui/component/key_event/i_key_event_handler.h"

#include "stalled_scan.h"
#include "test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A page with a key scope around a text field and a button, in its own window.
struct Page {
    explicit Page(KeyEventHandlerType type)
    {
        auto *content = new QWidget;
        auto *box = new QVBoxLayout(content);
        field = new QLineEdit(content);
        button = new QPushButton("x", content);
        box->addWidget(field);
        box->addWidget(button);
        scope = new IKeyEventHandler(content, {.handlerType = type,
                                               .scanCodeCallBack = [this](const QString &c) { codes << c; },
                                               .hotkeyCallBack = [this](Hotkey h) { hotkeys << h; }},
                                     &window);
        auto *outer = new QVBoxLayout(&window);
        outer->addWidget(scope);
        window.resize(400, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        scope->setFocus(); // the scope's own node: no control inside holds the focus
        testkit::spin(80); // the scope becomes current 50 ms after it is shown
    }
    QWidget window;
    IKeyEventHandler *scope;
    QLineEdit *field;
    QPushButton *button;
    QStringList codes;
    QList<Hotkey> hotkeys;
};

class ScanGun : public ::testing::Test {
protected:
    void SetUp() override
    {
        IKeyEventHandlerBinding::resetForTest();
        IKeyEventHandlerBinding::setClockForTest([this] { return now; });
        // These pages are in no route: a shown page stands for the front route.
        IKeyEventHandler::setRouteIsCurrentHook([](const QWidget *scope) { return scope->isVisible(); });
    }
    void TearDown() override
    {
        IKeyEventHandlerBinding::resetForTest();
        IKeyEventHandlerBinding::setClockForTest({});
        IKeyEventHandler::setRouteIsCurrentHook({});
        IKeyEventHandler::setKeyboardHideHook({});
    }
    void key(QWindow *w, Qt::Key k, int afterMs, Qt::KeyboardModifiers mods = {})
    {
        now += afterMs;
        QTest::keyClick(w, k, mods);
    }
    // Types text, each key gaps[i % n] ms after the previous one, then Enter.
    void type(QWindow *w, const QString &text, std::initializer_list<int> gaps, bool enter = true)
    {
        const std::vector<int> g(gaps);
        int i = 0;
        for (QChar c : text) {
            now += g[i++ % g.size()];
            QTest::keyClick(w, c.toLatin1());
        }
        if (enter)
            key(w, Qt::Key_Return, g[i % g.size()]);
    }
    void scan(QWindow *w, const QString &code, int pauseMs = 2000)
    {
        now += pauseMs; // a pause before the scan
        type(w, code, {5, 60, 20, 33, 12});
    }
    qint64 now = 1'000'000;
};

TEST_F(ScanGun, FastKeysEndedByEnterBecomeOneCode)
{
    Page page(KeyEventHandlerType::discView);
    ASSERT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::discView);
    scan(page.window.windowHandle(), "6901234567892");
    EXPECT_EQ(page.codes, QStringList{"6901234567892"});
    // Only the first key after the pause reached the hotkey callback, as no hotkey.
    EXPECT_EQ(page.hotkeys, QList<Hotkey>{Hotkey::none});
}

// Only the main Enter ends a scan or is the Enter hot key; the keypad's is a key of its own.
TEST_F(ScanGun, TheKeypadEnterEndsNoScan)
{
    Page page(KeyEventHandlerType::cashierCollectMoney);
    QWindow *w = page.window.windowHandle();
    now += 2000;
    type(w, "6901234567892", {20}, false);
    key(w, Qt::Key_Enter, 20, Qt::KeypadModifier);
    EXPECT_TRUE(page.codes.isEmpty());
    page.hotkeys.clear();
    key(w, Qt::Key_Enter, 400, Qt::KeypadModifier); // after a pause: still not the Enter hot key
    key(w, Qt::Key_Enter, 400, Qt::KeypadModifier);
    EXPECT_FALSE(page.hotkeys.contains(Hotkey::enter));

    // It types its own character, so it leaves no pending Alt code that would swallow the next scan.
    scan(w, "6901234567892");
    EXPECT_EQ(page.codes, QStringList{"6901234567892"});
}

TEST_F(ScanGun, SlowTypingInAFocusedFieldStaysTyping)
{
    Page page(KeyEventHandlerType::remarkInput);
    page.field->setFocus();
    testkit::spin(80);
    ASSERT_TRUE(IKeyEventHandlerBinding::hasFocus());
    now += 2000;
    type(page.window.windowHandle(), "12345", {200});
    EXPECT_TRUE(page.codes.isEmpty());
    EXPECT_EQ(page.field->text(), "12345");
    EXPECT_FALSE(page.hotkeys.contains(Hotkey::enter)); // Enter is the field's here
    // Fast keys in the focused field are not buffered either.
    page.field->clear();
    scan(page.window.windowHandle(), "6901234567892");
    EXPECT_TRUE(page.codes.isEmpty());
    EXPECT_EQ(page.field->text(), "6901234567892");
}

TEST_F(ScanGun, HandTypingIsNoScanAndEnterIsAHotkey)
{
    Page page(KeyEventHandlerType::waitSale);
    now += 2000;
    type(page.window.windowHandle(), "69012345", {150}, false);
    key(page.window.windowHandle(), Qt::Key_Return, 150);
    EXPECT_TRUE(page.codes.isEmpty());
    key(page.window.windowHandle(), Qt::Key_Return, 400);
    EXPECT_TRUE(page.codes.isEmpty());
    EXPECT_EQ(page.hotkeys.last(), Hotkey::enter);
}

// A code handed on within a second of the last one is dropped, whatever it is. A 13-digit scan
// takes 378 ms here, so a pause of 200 ms puts its Enter 578 ms after the previous one.
TEST_F(ScanGun, ACodeWithinASecondOfTheLastIsDropped)
{
    struct Case {
        const char *name;
        const char *second;
        int pauseMs;
        QStringList codes;
    } cases[] = {
        {"same_code_578ms", "6901234567892", 200, {"6901234567892"}},
        {"other_code_578ms", "4006381333931", 200, {"6901234567892"}},
        {"other_code_1278ms", "4006381333931", 900, {"6901234567892", "4006381333931"}},
        {"same_code_1278ms", "6901234567892", 900, {"6901234567892", "6901234567892"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IKeyEventHandlerBinding::resetForTest();
        Page page(KeyEventHandlerType::purEdit);
        QWindow *w = page.window.windowHandle();
        scan(w, "6901234567892");
        scan(w, c.second, c.pauseMs);
        EXPECT_EQ(page.codes, c.codes);
    }
    // A dropped code does not start the second again: the one after it counts from the delivered one.
    IKeyEventHandlerBinding::resetForTest();
    Page page(KeyEventHandlerType::purEdit);
    QWindow *w = page.window.windowHandle();
    scan(w, "6901234567892");
    scan(w, "4006381333931", 200);
    scan(w, "4006381333931", 200); // 1156 ms after the delivered one
    EXPECT_EQ(page.codes, (QStringList{"6901234567892", "4006381333931"}));
}

TEST_F(ScanGun, CodesAreCleanedAndShortOnesDropped)
{
    Page page(KeyEventHandlerType::productEdit);
    QWindow *w = page.window.windowHandle();
    scan(w, "AB1234");
    EXPECT_TRUE(page.codes.isEmpty());
    scan(w, "ABC12345");
    EXPECT_EQ(page.codes, QStringList{"12345"});
}

TEST_F(ScanGun, AltNumpadCharacterCodes)
{
    Page page(KeyEventHandlerType::saleList);
    IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::saleList);
    auto sendDigits = [&](const QString &digits) {
        for (QChar c : digits) {
            now += 10;
            QKeyEvent e(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::AltModifier | Qt::KeypadModifier);
            IKeyEventHandlerBinding::handleKeyEvent(e);
        }
    };
    auto enter = [&] {
        now += 10;
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        IKeyEventHandlerBinding::handleKeyEvent(e);
    };
    now += 2000;
    sendDigits("054057050056053");
    enter();
    EXPECT_EQ(page.codes, QStringList{"69285"});
    now += 2000;
    sendDigits("054065057050");
    enter(); // 065 is a letter: three digits only, nothing delivered
    EXPECT_EQ(page.codes.size(), 1);

    // Another numpad key under Alt is pending too: the printing keys after it are not taken
    // until an Enter ends the run, and its name is no digit.
    now += 2000;
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::AltModifier | Qt::KeypadModifier);
    IKeyEventHandlerBinding::handleKeyEvent(plus);
    for (QChar c : QStringLiteral("12345")) {
        now += 10;
        QKeyEvent e(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
        IKeyEventHandlerBinding::handleKeyEvent(e);
    }
    enter();
    EXPECT_EQ(page.codes.size(), 1);
    now += 2000;
    sendDigits("054057");
    QKeyEvent plus2(QEvent::KeyPress, Qt::Key_Plus, Qt::AltModifier | Qt::KeypadModifier);
    IKeyEventHandlerBinding::handleKeyEvent(plus2);
    sendDigits("050056053");
    enter(); // "Add" among the codes is no digit
    EXPECT_EQ(page.codes, (QStringList{"69285", "69285"}));
}

// Under Alt only the numpad types character codes: any other key under Alt types what it
// carries, like any key, so a scan sent with Alt held still rings up and its keys fill the buffer.
TEST_F(ScanGun, KeysUnderAltOtherThanTheNumpadTypeTheirCharacters)
{
    Page page(KeyEventHandlerType::saleList);
    const auto press = [&](int key, const QString &text, Qt::KeyboardModifiers mods, int afterMs) {
        now += afterMs;
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        IKeyEventHandlerBinding::handleKeyEvent(e);
    };
    now += 2000;
    for (QChar c : QStringLiteral("6901234567892"))
        press(Qt::Key_0 + (c.unicode() - u'0'), QString(c), Qt::AltModifier, 10);
    press(Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, 10);
    EXPECT_EQ(page.codes, QStringList{"6901234567892"});

    // Three letters under Alt are three characters in the buffer: a Tab 100 ms later is the tail
    // of a run, no hot key.
    now += 2000;
    page.hotkeys.clear();
    press(Qt::Key_A, QStringLiteral("a"), Qt::AltModifier, 0);
    press(Qt::Key_B, QStringLiteral("b"), Qt::AltModifier, 10);
    press(Qt::Key_C, QStringLiteral("c"), Qt::AltModifier, 10);
    press(Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier, 100);
    EXPECT_FALSE(page.hotkeys.contains(Hotkey::tab));
}

TEST_F(ScanGun, FunctionKeysReachTheCurrentPageOnly)
{
    auto first = std::make_unique<Page>(KeyEventHandlerType::discView);
    Page second(KeyEventHandlerType::chooseMember);
    ASSERT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::chooseMember);
    key(second.window.windowHandle(), Qt::Key_F2, 1000);
    EXPECT_EQ(second.hotkeys, QList<Hotkey>{Hotkey::f2});
    EXPECT_TRUE(first->hotkeys.isEmpty());

    IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::discView);
    key(second.window.windowHandle(), Qt::Key_B, 1000, Qt::ControlModifier);
    key(second.window.windowHandle(), Qt::Key_A, 1000);
    // The Control key's own press comes first and is no hotkey.
    EXPECT_EQ(first->hotkeys, (QList<Hotkey>{Hotkey::none, Hotkey::ctrlB, Hotkey::none}));
    EXPECT_EQ(second.hotkeys.size(), 1);

    // A destroyed page is never called, even when its type is made current again.
    first.reset();
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::none);
    EXPECT_FALSE(IKeyEventHandlerBinding::isHooked());
    IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::discView);
    key(second.window.windowHandle(), Qt::Key_F3, 1000);
    EXPECT_EQ(second.hotkeys.size(), 1);

    IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::chooseMember);
    key(second.window.windowHandle(), Qt::Key_F5, 1000, Qt::ShiftModifier);
    EXPECT_EQ(second.hotkeys.last(), Hotkey::f5);
}

// The 50 ms activation belongs to its scope: a scope deleted within the pause takes no keys. It
// reads the inner focus when it fires: a field that let the focus go meanwhile, while another route
// covered the page for a moment, would otherwise leave the scanner's keys counted as typing.
TEST_F(ScanGun, TheDelayedActivationDiesWithItsScopeAndReadsTheFocusWhenItFires)
{
    auto popup = std::make_unique<QWidget>();
    new IKeyEventHandler(new QWidget, {.handlerType = KeyEventHandlerType::discView, .hotkeyCallBack = [](Hotkey) {}},
                         popup.get());
    popup->show();
    ASSERT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::discView);
    popup.reset();
    IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::purList);
    testkit::spin(100);
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::purList);

    bool covered = false;
    IKeyEventHandler::setRouteIsCurrentHook([&covered](const QWidget *scope) { return scope->isVisible() && !covered; });
    Page page(KeyEventHandlerType::purEdit);
    IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::none);
    page.field->setFocus(); // in front: the activation is scheduled with the field focused
    covered = true;
    page.scope->setFocus(); // covered: the keys go at once, nothing more is scheduled
    covered = false;
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::purEdit; }));
    EXPECT_FALSE(IKeyEventHandlerBinding::hasFocus());
    scan(page.window.windowHandle(), "6901234567892");
    EXPECT_EQ(page.codes, QStringList{"6901234567892"});
}

// A scope hidden within the 50 ms pause after its build does not take the keys back from what is in
// front again by then (here the goods tab's direct call).
TEST_F(ScanGun, AScopeGoneWithinThePauseLeavesTheKeysWhereTheyAre)
{
    QWidget popup;
    new IKeyEventHandler(new QWidget, {.handlerType = KeyEventHandlerType::discView, .hotkeyCallBack = [](Hotkey) {}},
                         &popup);
    popup.show();
    ASSERT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::discView);
    popup.hide();
    IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::purList);
    testkit::spin(100);
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::purList);
}

// An older scope of the current type going after a newer one of that type took its entry leaves
// the keys with the newer one (the scanner must not go dead on the page in front); the owner going
// lets them go.
TEST_F(ScanGun, ADisposedScopeLetsTheKeysGoOnlyWhenItHeldThem)
{
    auto older = std::make_unique<Page>(KeyEventHandlerType::billEditProduct);
    auto newer = std::make_unique<Page>(KeyEventHandlerType::billEditProduct);
    QTest::mouseClick(newer->scope, Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil(
        [] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::billEditProduct; }));
    older.reset();
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::billEditProduct);
    key(newer->window.windowHandle(), Qt::Key_F2, 1000);
    EXPECT_EQ(newer->hotkeys, QList<Hotkey>{Hotkey::f2});
    newer.reset();
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::none);
}

// A scope's own focus change runs its listener hidden or not: a page on its way out whose field
// lets the focus go lets the keys go; the page in front takes them again with its next tap.
TEST_F(ScanGun, AHiddenScopeLosingTheFocusRunsItsListener)
{
    Page front(KeyEventHandlerType::purEdit);
    auto *leavingField = new QLineEdit;
    auto *leaving = new IKeyEventHandler(leavingField, {.handlerType = KeyEventHandlerType::discView,
                                                        .hotkeyCallBack = [](Hotkey) {}},
                                         &front.window);
    front.window.layout()->addWidget(leaving);
    leaving->show();
    leavingField->setFocus();
    testkit::spin(80);
    ASSERT_TRUE(leavingField->hasFocus());
    ASSERT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::discView);
    IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::purEdit);
    front.field->setFocusPolicy(Qt::NoFocus);
    front.button->setFocusPolicy(Qt::NoFocus);
    leaving->hide();
    leavingField->clearFocus(); // the hidden page's field lets the focus go
    ASSERT_FALSE(leavingField->hasFocus());
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::none);
    QTest::mouseClick(front.scope, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::purEdit; }));
    scan(front.window.windowHandle(), "6901234567892");
    EXPECT_EQ(front.codes, QStringList{"6901234567892"});
}

// Any control inside the scope that holds the focus counts as the inner focus, not only a text
// field: with it Enter is no hotkey and fast keys are not taken for a scan.
TEST_F(ScanGun, AnyFocusedControlInsideIsTheInnerFocus)
{
    Page page(KeyEventHandlerType::purEdit);
    page.button->setFocus();
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::hasFocus(); }));
    EXPECT_TRUE(page.scope->innerHasFocus());
    scan(page.window.windowHandle(), "6901234567892");
    EXPECT_TRUE(page.codes.isEmpty());
    key(page.window.windowHandle(), Qt::Key_Return, 1000);
    EXPECT_FALSE(page.hotkeys.contains(Hotkey::enter));
    page.scope->setFocus(); // the scope's own node is no inner focus
    ASSERT_TRUE(testkit::waitUntil([] { return !IKeyEventHandlerBinding::hasFocus(); }));
    scan(page.window.windowHandle(), "6901234567892");
    EXPECT_EQ(page.codes, QStringList{"6901234567892"});
}

// The scope's own focus changes run its listener wherever its page is: under another route it
// lets the keys go, in front it takes them with the field's focus 50 ms later.
TEST_F(ScanGun, TheScopesOwnFocusChangesSetItsListener)
{
    bool covered = false;
    IKeyEventHandler::setRouteIsCurrentHook([&covered](const QWidget *scope) { return scope->isVisible() && !covered; });
    Page page(KeyEventHandlerType::purEdit);
    ASSERT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::purEdit);
    covered = true; // a route without keys of its own over the page
    page.field->setFocus();
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::none);

    covered = false;
    page.scope->setFocus();
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::none);
    EXPECT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::purEdit; }));
    EXPECT_FALSE(IKeyEventHandlerBinding::hasFocus());
    page.field->setFocus();
    EXPECT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::hasFocus(); }));

    // A focus change outside the scope is not its own: the keys stay where another put them.
    auto *outside = new QLineEdit(&page.window);
    outside->show();
    outside->setFocus();
    // The focus left the scope: its activation without the field's focus lands first.
    ASSERT_TRUE(testkit::waitUntil([] { return !IKeyEventHandlerBinding::hasFocus(); }));
    IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::discView);
    outside->clearFocus();
    outside->setFocus();
    testkit::spin(80);
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::discView);
}

TEST_F(ScanGun, NoKeyIsExaminedWithoutACurrentScope)
{
    Page page(KeyEventHandlerType::login);
    IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::none);
    scan(page.window.windowHandle(), "6901234567892");
    key(page.window.windowHandle(), Qt::Key_F1, 1000);
    EXPECT_TRUE(page.codes.isEmpty());
    EXPECT_TRUE(page.hotkeys.isEmpty());
}

TEST_F(ScanGun, DisabledFocusKeysStillReachTheHotkeys)
{
    QWidget window;
    auto *content = new QWidget;
    auto *box = new QVBoxLayout(content);
    auto *a = new QPushButton("a", content);
    auto *b = new QPushButton("b", content);
    auto *field = new QLineEdit("1234", content);
    box->addWidget(a);
    box->addWidget(b);
    box->addWidget(field);
    QList<Hotkey> hotkeys;
    auto *scope = new IKeyEventHandler(content, {.handlerType = KeyEventHandlerType::cashierCollectMoney,
                                                 .hotkeyCallBack = [&](Hotkey h) { hotkeys << h; },
                                                 .isDisableFocusKeys = true},
                                       &window);
    (new QVBoxLayout(&window))->addWidget(scope);
    window.show();
    QApplication::setActiveWindow(&window);
    a->setFocus();
    testkit::spin(80);
    key(window.windowHandle(), Qt::Key_Tab, 1000);
    key(window.windowHandle(), Qt::Key_Right, 1000);
    EXPECT_EQ(hotkeys, (QList<Hotkey>{Hotkey::tab, Hotkey::arrowRight}));
    EXPECT_TRUE(a->hasFocus());
    // In a text field of the scope they do nothing either: the caret stays, the field keeps the focus.
    field->setFocus();
    field->setCursorPosition(2);
    testkit::spin(80);
    hotkeys.clear();
    key(window.windowHandle(), Qt::Key_Left, 1000);
    EXPECT_EQ(field->cursorPosition(), 2);
    key(window.windowHandle(), Qt::Key_Right, 1000);
    key(window.windowHandle(), Qt::Key_Right, 1000);
    EXPECT_EQ(field->cursorPosition(), 2);
    key(window.windowHandle(), Qt::Key_Tab, 1000);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(hotkeys, (QList<Hotkey>{Hotkey::arrowLeft, Hotkey::arrowRight, Hotkey::arrowRight, Hotkey::tab}));
    // Nothing focused: the window gets the Tab, and no control takes the focus (the page's own Tab
    // hotkey would move it a second time).
    QApplication::focusWidget()->clearFocus();
    testkit::spin(80);
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    key(window.windowHandle(), Qt::Key_Tab, 1000);
    EXPECT_EQ(hotkeys.last(), Hotkey::tab);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

// A press on the scope hides the keyboard and the scope takes the keys 50 ms later.
TEST_F(ScanGun, APressOnTheScopeHidesTheKeyboardAndTakesTheKeys)
{
    int hides = 0;
    IKeyEventHandler::setKeyboardHideHook([&hides] { ++hides; });
    Page page(KeyEventHandlerType::purEdit);
    IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::discView);
    QTest::mousePress(page.scope, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::purEdit; }));
    QTest::mouseRelease(page.scope, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(hides, 1);
}

TEST_F(ScanGun, MainTabTypesFollowTheirMenu)
{
    QString mark = QStringLiteral("sale");
    IKeyEventHandler::setMainTabMarkHook([&] { return mark; });
    Page page(KeyEventHandlerType::cashierHome); // made current by its registration
    IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::discView);
    page.scope->setListener(); // wrong menu: nothing happens
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::discView);
    mark = QStringLiteral("cashier");
    page.scope->setListener();
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::cashierHome);
    page.window.hide();
    page.scope->setListener();
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::none);
    IKeyEventHandler::setMainTabMarkHook({});
}

// The gaps come from the times the keys were pressed: a scan handled after a stall is one scan,
// and keys pressed slowly are typing however close together they are handled. Keys typed while
// the test clock stood still (all at one time) and then the clock given back to the stamps: the
// scan that follows holds none of those keys.
TEST_F(ScanGun, KeyTimeStampsDecideWhatIsAScan)
{
    struct Case {
        const char *name;
        int keyGapMs; // between the presses
        int stallMs;  // the UI thread busy after the first key
        QStringList codes;
        const char *typedOnTheTestClock = "";
    } cases[] = {
        {"scan_after_a_stall", 8, 500, {"6901234567892"}},
        {"scan_after_a_long_stall", 25, 2000, {"6901234567892"}},
        {"typing_handled_at_once", 200, 0, {}},
        {"scan_after_keys_on_the_test_clock", 8, 500, {"6901234567892"}, "a50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IKeyEventHandlerBinding::resetForTest();
        IKeyEventHandlerBinding::setClockForTest([this] { return now; });
        Page page(KeyEventHandlerType::pddEdit);
        type(page.window.windowHandle(), QString::fromLatin1(c.typedOnTheTestClock), {0}, false);
        IKeyEventHandlerBinding::setClockForTest({});
        ulong stamp = 90'000'000;
        testkit::stalledScan(&page.window, "6901234567892", stamp, c.stallMs, c.keyGapMs);
        EXPECT_EQ(page.codes, c.codes);
    }
}

// Two scans held up together keep the time between their presses: pressed 1.2 s apart both ring
// up, though handled 60 ms apart; pressed 0.5 s apart the second is dropped.
TEST_F(ScanGun, ScansHandledTogetherKeepTheTimeBetweenTheirPresses)
{
    struct Case {
        const char *name;
        int gapMs; // between the first scan's Enter and the second's first key
        QStringList codes;
    } cases[] = {
        {"pressed_1200ms_apart", 1100, {"6901234567892", "4006381333931"}},
        {"pressed_500ms_apart", 400, {"6901234567892"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IKeyEventHandlerBinding::resetForTest();
        IKeyEventHandlerBinding::setClockForTest({});
        Page page(KeyEventHandlerType::pddEdit);
        ulong stamp = 90'000'000;
        testkit::stalledScan(&page.window, "6901234567892", stamp, 0);
        stamp += c.gapMs;
        testkit::stalledScan(&page.window, "4006381333931", stamp, 60);
        EXPECT_EQ(page.codes, c.codes);
    }
}

} // namespace
