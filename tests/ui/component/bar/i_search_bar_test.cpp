#include "ui/component/bar/i_search_bar_view.h"

#include "common/utils/check.h"
#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "common/utils/mine_log_util.h"
#include "test_support.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A link as a scanner types it: longer than 50 characters, with a run of 20 digits.
const QString kLink = QStringLiteral("https://pay.example.com/qr?code=28123456789012345678&shop=77");

struct SearchFixture : ::testing::Test {
    QWidget window;
    QLineEdit *other = nullptr;
    ISearchBar *bar = nullptr;
    ISearchBarController controller;
    QStringList changes, submits;
    int labelCleared = 0, tails = 0;

    std::function<void(const QString &)> pageOnChanged;
    QStringList logs;

    void SetUp() override
    {
        MineLogUtil::setConsoleEnabled(true);
        MineLogUtil::setConsoleSink([this](const QString &l) { logs << l; });
    }
    // A submit hides the keyboard 0.1 s later, whatever became of the bar: it lands in this test,
    // not in the focus of the next one.
    void TearDown() override
    {
        if (!submits.isEmpty()) {
            EXPECT_TRUE(testkit::waitUntil([this] { return keyboardHidden(); }, 2000));
        }
        MineLogUtil::setConsoleSink({});
        MineLogUtil::setConsoleEnabled(false);
    }
    bool keyboardHidden() const { return logs.join(QLatin1Char('\n')).contains(QStringLiteral("IKeyboard ------ hide")); }

    void build(TailStyle tail = TailStyle::none, QString text = {})
    {
        auto *v = new QVBoxLayout(&window);
        bar = new ISearchBar({.controller = &controller,
                              .hintText = "商品名称/条码",
                              .text = text,
                              .onChanged = [this](const QString &t) {
                                  changes << t;
                                  if (pageOnChanged)
                                      pageOnChanged(t);
                              },
                              .onSubmitted = [this](const QString &t) { submits << t; },
                              .onLabelCleared = [this] { ++labelCleared; },
                              .tailStyle = tail,
                              .onTail = [this] { ++tails; }},
                             &window);
        other = new QLineEdit(&window);
        v->addWidget(bar);
        v->addWidget(other);
        window.resize(600, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus(); // the window gives its first field the focus
        // The first window of a process may become active late; its focus events must be over
        // before a test taps, or a late focus-in on the bar selects its text again.
        ASSERT_TRUE(testkit::waitUntil([this] { return QApplication::activeWindow() == &window && other->hasFocus(); }));
        testkit::spin(50);
    }
    void focusField()
    {
        bar->field()->setFocus(Qt::MouseFocusReason);
        testkit::spin(1);
    }
    void commit(const QString &text)
    {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(bar->field(), &e);
    }
    bool allSelected() const
    {
        return bar->field()->hasSelectedText() && bar->field()->selectedText() == bar->field()->text();
    }
};

TEST_F(SearchFixture, TypingReportsTheTrimmedTextAndKeepsTheBlanks)
{
    build();
    focusField();
    QTest::keyClicks(bar->field(), "  apple  ");
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last(), "apple");
    EXPECT_EQ(bar->field()->text(), "  apple  ");
}

TEST_F(SearchFixture, ScannedLinkBecomesItsCode)
{
    build();
    const QString code = Check::checkNYScanCode(kLink);
    ASSERT_NE(code.size(), kLink.size());
    focusField();
    commit(kLink);
    EXPECT_EQ(changes, (QStringList{kLink, code}));
    EXPECT_EQ(bar->field()->text(), code);
    EXPECT_FALSE(bar->field()->hasFocus());
}

TEST_F(SearchFixture, EnterSubmitsTheCodeOrTheWord)
{
    build();
    const struct {
        QString typed, submitted;
    } rows[] = {{kLink, Check::checkNYScanCode(kLink)}, {QStringLiteral(" 可乐 "), QStringLiteral("可乐")}};
    for (const auto &r : rows) {
        submits.clear();
        focusField();
        controller.setText(r.typed);
        QTest::keyClick(bar->field(), Qt::Key_Return);
        EXPECT_EQ(submits, QStringList{r.submitted}) << r.typed.toStdString();
        EXPECT_EQ(bar->field()->text(), r.submitted);
        EXPECT_FALSE(bar->field()->hasFocus());
    }
}

TEST_F(SearchFixture, ClearButtonOnlyWhileFocusedWithText)
{
    build(TailStyle::none, "可乐");
    EXPECT_FALSE(bar->isClearShown()); // unfocused
    focusField();
    EXPECT_TRUE(bar->isClearShown());
    changes.clear();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->clearRect().center());
    EXPECT_EQ(changes, QStringList{""});
    EXPECT_EQ(bar->field()->text(), "");
    EXPECT_TRUE(bar->field()->hasFocus());
    EXPECT_FALSE(bar->isClearShown()); // empty
    QTest::keyClicks(bar->field(), "x");
    EXPECT_TRUE(bar->isClearShown());
    other->setFocus();
    testkit::spin(1);
    EXPECT_FALSE(bar->isClearShown());
}

TEST_F(SearchFixture, LabelChipAndItsClear)
{
    build();
    controller.setLabelText("6901234567890");
    EXPECT_TRUE(bar->isLabelMode());
    EXPECT_FALSE(bar->field()->isVisible());
    EXPECT_FALSE(bar->chipRect().isEmpty());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->chipClearRect().center());
    EXPECT_FALSE(bar->isLabelMode());
    EXPECT_EQ(bar->field()->text(), "");
    EXPECT_EQ(labelCleared, 1);

    controller.setLabelText("6901234567890");
    controller.setLabelText("");
    EXPECT_FALSE(bar->isLabelMode());
    EXPECT_TRUE(bar->field()->isVisible());
    EXPECT_EQ(labelCleared, 1);
}

TEST_F(SearchFixture, CancelTailHidesTheKeyboardAndReports)
{
    build(TailStyle::cancel);
    focusField();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tailRect().center());
    EXPECT_EQ(tails, 1);
    EXPECT_FALSE(bar->field()->hasFocus());
}

// "取消" is right-aligned in its tail; only the bar's own padding stands between it and the edge.
TEST(ISearchBar, CancelTextSitsAtTheRightEdge)
{
    for (const int rightPadding : {0, 20}) {
        SCOPED_TRACE(rightPadding);
        ISearchBar bar({.padding = QMargins(0, 0, rightPadding, 0), .backgroundColor = Qt::white,
                        .onChanged = [](const QString &) {}, .onSubmitted = [](const QString &) {},
                        .tailStyle = TailStyle::cancel});
        bar.resize(400, 48);
        const QImage shot = bar.grab().toImage();
        int lastInk = -1;
        for (int x = bar.tailRect().left(); x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (qGray(shot.pixel(x, y)) < 200)
                    lastInk = x;
        ASSERT_GT(lastInk, bar.tailRect().left());
        EXPECT_GE(shot.width() - 1 - lastInk, rightPadding);
        EXPECT_LE(shot.width() - 1 - lastInk, rightPadding + 3);
    }
}

// The caret blinks in the main colour, never in the text's black.
TEST_F(SearchFixture, CaretInTheMainColour)
{
    build(TailStyle::none, "cola");
    focusField();
    bar->field()->deselect();
    bar->field()->setCursorPosition(2);
    auto count = [&](const QColor &c) {
        const QImage shot = bar->field()->grab().toImage();
        int n = 0;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y)
                n += shot.pixelColor(x, y) == c;
        return n;
    };
    ASSERT_TRUE(testkit::waitUntil([&] { return count(IColors::c_main_default()) > 8; }, 2000));
    // While it is off, nothing of the main colour is left (Qt's own black caret is not drawn).
    ASSERT_TRUE(testkit::waitUntil([&] { return count(IColors::c_main_default()) == 0; }, 2000));
}

// The keyboard is hidden 0.1 s after a submit, also when the page closed the bar at once.
TEST_F(SearchFixture, SubmitHidesTheKeyboardEvenWhenTheBarIsGone)
{
    build();
    focusField();
    QTest::keyClicks(bar->field(), "cola");
    QTest::keyClick(bar->field(), Qt::Key_Return);
    delete bar;
    bar = nullptr;
    logs.clear();
    EXPECT_TRUE(testkit::waitUntil([&] { return keyboardHidden(); }, 1000));
    EXPECT_EQ(submits, QStringList{"cola"});
}

TEST(ISearchBar, NoTailDrawsNothing)
{
    ISearchBar bar({.onChanged = [](const QString &) {}, .onSubmitted = [](const QString &) {}});
    bar.resize(400, 48);
    EXPECT_TRUE(bar.tailRect().isNull());
    EXPECT_EQ(bar.fieldRect().width(), 400);
    EXPECT_EQ(bar.height(), 48);
}

TEST_F(SearchFixture, FocusSelectsAllThenTapsAlternate)
{
    build(TailStyle::none, "红富士苹果");
    const QPoint at = bar->field()->rect().center();
    QTest::mouseClick(bar->field(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(bar->field()->hasFocus());
    EXPECT_FALSE(allSelected()); // not before 0.07 s
    ASSERT_TRUE(testkit::waitUntil([&] { return allSelected(); }, 1000));
    // Far enough apart in time not to be a double click (which selects a word).
    const int apart = QApplication::doubleClickInterval() + 50;
    QTest::mouseClick(bar->field(), Qt::LeftButton, {}, at + QPoint(10, 0), apart);
    testkit::spin(150);
    EXPECT_FALSE(bar->field()->hasSelectedText()); // the caret is placed
    // The tap log gives the selection's base and extent: a bare caret is both.
    const QString caret = QString::number(bar->field()->cursorPosition());
    EXPECT_TRUE(logs.join('\n').contains(QStringLiteral("输入框: onTap: ") + caret + QStringLiteral(", ") + caret))
        << logs.join('\n').toStdString();
    QTest::mouseClick(bar->field(), Qt::LeftButton, {}, at - QPoint(10, 0), apart);
    EXPECT_TRUE(testkit::waitUntil([&] { return allSelected(); }, 1000));
}

// Keys typed before the focus's select-all is due (a scanner, a fast hand) keep their order: the
// caret stays at the end of what is typed, and the late keys never replace the early ones.
TEST_F(SearchFixture, TypingBeforeTheSelectAllKeepsTheCaret)
{
    struct Case {
        const char *name;
        const char *start;
        const char *early; // typed at once after the focus
        const char *late;  // typed after the select-all would have come
    } cases[] = {
        {"empty_field", "", "2031672", "326868"},
        {"field_with_text", "cola", "x", "yz"},
        {"one_key_early", "", "2", "031672326868"},
    };
    build();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        other->setFocus();
        testkit::spin(1);
        bar->field()->setText(QString::fromUtf8(c.start));
        focusField();
        QTest::keyClicks(bar->field(), QString::fromUtf8(c.early));
        testkit::spin(ISearchBar::kSelectAllDelayMs * 3);
        QTest::keyClicks(bar->field(), QString::fromUtf8(c.late));
        EXPECT_EQ(bar->field()->text(), QString::fromUtf8(c.start) + c.early + c.late);
        EXPECT_FALSE(bar->field()->hasSelectedText());
    }
}

TEST_F(SearchFixture, SearchAsYouTypeWaitsForThePause)
{
    QStringList searches;
    // What a list page puts behind the bar.
    pageOnChanged = [&searches](const QString &t) { IDebounce::debounceValueChange([&searches, t] { searches << t; }); };
    build();
    focusField();
    QTest::keyClicks(bar->field(), "cola");
    EXPECT_TRUE(searches.isEmpty());
    ASSERT_TRUE(testkit::waitUntil([&] { return !searches.isEmpty(); }, 2000));
    testkit::spin(350);
    EXPECT_EQ(searches, QStringList{"cola"});
}

TEST(ISearchBar, ControllerSlotsAfterTheBarIsGoneAreHarmless)
{
    ISearchBarController controller;
    {
        ISearchBar bar({.controller = &controller, .onChanged = [](const QString &) {}, .onSubmitted = [](const QString &) {}});
    }
    controller.setLabelText("x");
    controller.setText("y");
    controller.setFirstResponder(true);
    // A newer bar rebinds the same controller.
    ISearchBar next({.controller = &controller, .onChanged = [](const QString &) {}, .onSubmitted = [](const QString &) {}});
    controller.setLabelText("x");
    EXPECT_TRUE(next.isLabelMode());
    controller.setText("y");
    EXPECT_EQ(next.field()->text(), "y");
}

} // namespace
