// The key panel, the key dispatcher, the follower's overlay and the system keyboard guard.
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "ui/component/textfield/number_keyborad/i_number_input_dispatcher.h"

#include "../field_fixture.h"

#include <QLineEdit>

namespace {

TEST(INumberKeyboardViewTest, SizesAndKeys)
{
    QSizeF reported;
    INumberKeyboardView small({}, {}, {}, {}, {.sizeCallback = [&](QSizeF s) { reported = s; }});
    EXPECT_EQ(small.numberInputSize(), QSizeF(360, 240));
    EXPECT_EQ(reported, QSizeF(360, 240));
    EXPECT_EQ(small.size(), QSize(360, 240));
    EXPECT_EQ(small.sureLabel(), QStringLiteral("确定"));
    // The confirm key spans the last two rows; keys keep a gap of two margins between them.
    EXPECT_EQ(small.keyRect("sure"), QRectF(8 + 3 * 88, 8 + 2 * 58, 80, 108));
    EXPECT_EQ(small.keyRect("1"), QRectF(8, 8, 80, 50));
    EXPECT_EQ(small.keyRect("00"), QRectF(8 + 2 * 88, 8 + 3 * 58, 80, 50));

    INumberKeyboardView quick({}, {}, {}, {}, {.sureText = QStringLiteral("收款"), .isShowQuickAddNumber = true});
    EXPECT_EQ(quick.numberInputSize(), QSizeF(448, 240));
    EXPECT_EQ(quick.sureLabel(), QStringLiteral("收款"));

    INumberKeyboardView big({}, {}, {}, {}, {.itemWidth = 104, .itemHeight = 68, .marginW = 6, .marginH = 6});
    EXPECT_EQ(big.numberInputSize(), QSizeF(104 * 4 + 6 * 5 * 2, 68 * 4 + 6 * 5 * 2));
}

TEST(INumberKeyboardViewTest, KeysCallTheirCallbacks)
{
    QStringList calls;
    QList<double> quick;
    INumberKeyboardView v([&] { calls << "clear"; }, [&] { calls << "sure"; }, [&](const QString &k) { calls << k; },
                          [&] { calls << "delete"; },
                          {.isShowQuickAddNumber = true, .quickAddCallback = [&](double a) { quick << a; }});
    v.show();
    for (const char *id : {"7", ".", "00", "delete", "clear", "sure", "q50", "q100"})
        QTest::mouseClick(&v, Qt::LeftButton, {}, v.keyRect(id).center().toPoint());
    // A tap between keys does nothing.
    QTest::mouseClick(&v, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(calls, QStringList({"7", ".", "00", "delete", "clear", "sure"}));
    EXPECT_EQ(quick, QList<double>({50.0, 100.0}));
    v.close();
}

struct InsertRow {
    const char *name;
    const char *shown;   // the field's text before the key
    const char *running; // the panel's running text
    const char *key;
    const char *result;  // the returned running text and the field's text
};

TEST(INumberInputDispatcherTest, InsertTable)
{
    const InsertRow rows[] = {
        {"point on empty", "", "", ".", "0."},
        {"digit after 0.", "0.", "0.", "5", "0.5"},
        {"00 on empty", "", "", "00", "0"},
        {"digit on a lone zero", "0", "0", "5", "5"},
        {"00 on a lone zero", "0", "0", "00", "0"},
        {"point on a lone zero", "0", "0", ".", "0."},
        {"third decimal refused", "12.34", "12.34", "5", "12.34"},
        {"integer limit", "123456789", "123456789", "1", "123456789"},
        {"append", "12", "12", "3", "123"},
        {"second point refused", "1.5", "1.5", ".", "1.5"},
    };
    for (const InsertRow &r : rows) {
        ITextController c;
        c.setValue(QString::fromLatin1(r.shown));
        QStringList reported;
        const QString out = INumberInputDispatcher::insertText(&c, r.key, r.running, nullptr,
                                                               [&](const QString &t) { reported << t; });
        EXPECT_EQ(out, r.result) << r.name;
        EXPECT_EQ(c.text(), r.result) << r.name;
        EXPECT_EQ(reported, QStringList{r.result}) << r.name;
    }
    // A refused key shows the running text with the caret at its start.
    ITextController c;
    c.setValue(QStringLiteral("12.34"));
    INumberInputDispatcher::insertText(&c, "5", "12.34");
    EXPECT_EQ(c.cursorPosition(), 0);
    // The caller's formatter decides.
    const InputNumberFormatter whole({.decimalLimit = 0});
    c.setValue(QStringLiteral("3"));
    EXPECT_EQ(INumberInputDispatcher::insertText(&c, ".", "3", &whole), "3");
}

TEST(INumberInputDispatcherTest, DeleteAndClear)
{
    ITextController c;
    c.setValue(QStringLiteral("123"));
    EXPECT_EQ(INumberInputDispatcher::manualDelete(&c, "123"), "12");
    EXPECT_EQ(c.text(), "12");
    EXPECT_EQ(INumberInputDispatcher::manualDelete(&c, "1"), "");
    EXPECT_EQ(INumberInputDispatcher::manualDelete(&c, ""), "");
    c.setValue(QStringLiteral("88"));
    QString reported = "unset";
    EXPECT_EQ(INumberInputDispatcher::clear(&c, [&](const QString &t) { reported = t; }), "");
    EXPECT_EQ(c.text(), "");
    EXPECT_EQ(reported, "");
    EXPECT_EQ(INumberInputDispatcher::insertText(&c, "3", ""), "3");
}

class FollowerTest : public FieldWindowTest {
protected:
    struct Field {
        INumberTextFieldFollower *follower;
        KeyboardShowHide showHide;
        int hides = 0;
        int entriesAtHide = -1; // panels still listed when the hide callback ran
    };
    Field *make(QWidget *host, const QRect &geometry)
    {
        auto *f = new Field;
        _fields.emplace_back(f);
        auto *edit = new QLineEdit;
        edit->setFixedHeight(48);
        f->follower = new INumberTextFieldFollower(
            {.child = edit,
             .keyboard = [] { return new INumberKeyboardView({}, {}, {}, {}); },
             .keyboardSize = [] { return QSizeF(360, 240); },
             .didCreateShowHide = [f](KeyboardShowHide s) { f->showHide = std::move(s); },
             .hideCallback =
                 [f] {
                     ++f->hides;
                     f->entriesAtHide = int(Global::instance().overlayEntries.size());
                 }},
            host);
        f->follower->setGeometry(geometry);
        return f;
    }
    std::vector<std::unique_ptr<Field>> _fields;
};

TEST_F(FollowerTest, PanelOpensWhereThereIsRoom)
{
    struct Row {
        QRect field;
        QPoint panelAt;
    } rows[] = {
        {{100, 100, 200, 48}, {100, 148}},          // below, left edges aligned
        {{100, 600, 200, 48}, {100, 600 - 240}},    // near the bottom: above
        {{1100, 100, 200, 48}, {1300 - 360, 148}},  // near the right edge: right edges aligned
        {{1100, 600, 200, 48}, {1300 - 360, 360}},  // both: above, right edges aligned
    };
    window->show();
    for (const Row &r : rows) {
        Field *f = make(window, r.field);
        f->follower->show();
        QApplication::processEvents();
        f->showHide(true);
        INumberKeyboardView *p = panel();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->mapTo(window, QPoint(0, 0)), r.panelAt) << r.field.x() << "," << r.field.y();
        f->showHide(false);
        EXPECT_TRUE(Global::instance().overlayEntries.isEmpty());
    }
}

TEST_F(FollowerTest, OnlyOnePanelAndTheOpenerHidesIt)
{
    window->show();
    Field *a = make(window, {100, 100, 200, 48});
    Field *b = make(window, {100, 300, 200, 48});
    a->follower->show();
    b->follower->show();
    a->showHide(true);
    b->showHide(true);
    // B's showing removed A's overlay and ran B's hide callback, not A's.
    EXPECT_EQ(Global::instance().overlayEntries.size(), 1);
    EXPECT_EQ(a->hides, 0);
    EXPECT_EQ(b->hides, 1);
    EXPECT_EQ(window->findChildren<NumberKeyboardOverlay *>().size(), 2); // A's goes at the next turn
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChildren<NumberKeyboardOverlay *>().size(), 1);

    // A tap on the barrier hides the panel; nothing opens beneath.
    NumberKeyboardOverlay *overlay = b->follower->overlay();
    ASSERT_NE(overlay, nullptr);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(1300, 700));
    EXPECT_TRUE(Global::instance().overlayEntries.isEmpty());
    EXPECT_EQ(b->hides, 2);
    // Hiding with nothing shown does nothing.
    b->showHide(false);
    b->showHide(std::nullopt);
    EXPECT_EQ(b->hides, 2);
}

// A follower taken down runs the hide step: every open panel goes, and its own hide callback
// runs, whoever's panel it was; with nothing open nothing runs.
TEST_F(FollowerTest, DisposalRunsTheHideStep)
{
    window->show();
    Field *a = make(window, {100, 100, 200, 48});
    Field *b = make(window, {100, 300, 200, 48});
    Field *c = make(window, {100, 500, 200, 48});
    a->follower->show();
    a->showHide(true);
    delete b->follower;
    EXPECT_TRUE(Global::instance().overlayEntries.isEmpty());
    EXPECT_EQ(a->hides, 0);
    EXPECT_EQ(b->hides, 1);
    EXPECT_EQ(b->entriesAtHide, 1); // the callback first, then the panels go
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->findChildren<NumberKeyboardOverlay *>().isEmpty());
    delete c->follower;
    EXPECT_EQ(c->hides, 0);
}

// The platform opens its touch keyboard only for a focus that takes input-method text; a field
// whose node forbids the system keyboard says it takes none, and a show request is swallowed.
TEST_F(FieldWindowTest, SystemKeyboardStaysShutForNoKeyboardNodes)
{
    auto imEnabled = [](QWidget *w) {
        QInputMethodQueryEvent q(Qt::ImEnabled);
        QApplication::sendEvent(w, &q);
        return q.value(Qt::ImEnabled).toBool();
    };
    auto *guarded = place(new ITextController);
    auto *plain = place(new QLineEdit);
    INoKeyboardFocusNode node(guarded);
    node.attach(guarded);
    EXPECT_TRUE(TextInputBinaryMessenger::isInstalled());

    guarded->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(TextInputBinaryMessenger::swallowsShowRequest());
    EXPECT_FALSE(imEnabled(guarded));

    node.setAllowSystemKeyboard(true);
    EXPECT_FALSE(TextInputBinaryMessenger::swallowsShowRequest());
    EXPECT_TRUE(imEnabled(guarded));

    node.setAllowSystemKeyboard(false);
    plain->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(TextInputBinaryMessenger::swallowsShowRequest());
    EXPECT_TRUE(imEnabled(plain));
}

} // namespace
