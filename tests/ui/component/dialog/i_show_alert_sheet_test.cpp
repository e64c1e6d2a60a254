/*
 * Covers the functions that put any widget on screen as an alert, a bottom sheet or a right-hand
 * panel with its own navigator. Tests differ mainly in how the route ends: a tap outside, Esc, a
 * back request or a direct pop, each with dismissing allowed or refused. Open and closed states
 * are read from navigator depth, while callbacks are gathered in a record and read after settle().
 * Two pieces of state outlive a single alert, the debounce time and the global barrier flag, so
 * tests set or advance them deliberately. The panel's page arrives some time after the panel, so
 * tests wait for it.
 */
#include "ui/component/dialog/i_show_alert_sheet_view.h"

#include "common/utils/i_debounce.h"
#include "animations.h"
#include "dialog_fixture.h"
#include "ui/component/dialog/hd_nest_home_view.h"
#include "ui/component/text/i_common_text_view.h"

#include <QGraphicsEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>
#include <QEasingCurve>
#include <QImage>

namespace {

// A full-window content with a 300x200 card in the middle holding passive text and a button.
struct Content {
    QWidget *page = new QWidget;
    QWidget *card = new QWidget;
    ICommonText *text = nullptr;
    QPushButton *button = nullptr;
    // The page is built without a parent and there is no destructor: it is passed on to the alert,
    // and this struct just keeps pointers for the clicks and checks.
    Content()
    {
        // The fixed size and the centred alignment below leave the rest of the page blank, which
        // is the area that counts as outside.
        card->setFixedSize(300, 200);
        auto *cv = new QVBoxLayout(card);
        text = new ICommonText(TextSet::normal(QStringLiteral("说明文字")));
        button = new QPushButton(QStringLiteral("按钮"));
        cv->addWidget(text);
        cv->addWidget(button);
        auto *v = new QVBoxLayout(page);
        v->addWidget(card, 0, Qt::AlignCenter);
    }
};

struct Record {
    QList<QPair<bool, bool>> invoked; // (didPop, result had a value)
    int closed = 0;
    // Depth seen by onClosed; -1 means it has not run.
    int depthWhenClosed = -1;
};

class AlertSheet : public DialogFixture {
protected:
    // Replaces both callbacks in args with ones that write to rec, so a test can't pass its own
    // through here. rec is captured by reference and is written to whenever the alert is asked to
    // pop or closes.
    Route *open(Content &c, CommonAlertArgs args, Record &rec)
    {
        args.onPopInvokedResult = [&rec](bool didPop, const std::any &r) { rec.invoked.append({didPop, r.has_value()}); };
        args.onClosed = [this, &rec] {
            ++rec.closed;
            rec.depthWhenClosed = main->depth();
        };
        Route *r = iShowCommonAlert(c.page, args);
        layout();
        return r;
    }
};

TEST_F(AlertSheet, OutsideTapOfFullWindowAlertFollowsBarrierRule)
{
    struct Row {
        bool dismissible;
        const char *where; // "outside" or "text" or "button"
        bool closes;
    };
    // A click on the text counts as outside because passive text lets it through, while a button
    // keeps the click for itself.
    const Row rows[] = {
        {true, "outside", true}, {true, "text", true}, {true, "button", false},
        {false, "outside", false}, {false, "text", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.where) + (row.dismissible ? " dismissible" : " fixed"));
        Content c;
        Record rec;
        Route *route = open(c, {.barrierDismissible = row.dismissible}, rec);
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->widget()->geometry(), main->rect()); // the content's page fills the window
        // Moves time on by more than the three-second debounce, so the tap of an earlier pass
        // can't swallow this one.
        advance(10);
        const int hidesBefore = keyboardHides;
        const QString where = QString::fromLatin1(row.where);
        if (where == "outside")
            tapWindowAt(QPoint(5, 5));
        else if (where == "text")
            QTest::mouseClick(c.text, Qt::LeftButton);
        else
            QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(main->depth(), row.closes ? 1 : 2);
        if (where != "button") {
            EXPECT_GT(keyboardHides, hidesBefore); // every outside tap hides the keyboard
        }
        if (!row.closes)
            IRouter::pop();
        settle();
        EXPECT_EQ(rec.closed, 1);
        EXPECT_EQ(rec.depthWhenClosed, 1);
        // One successful pop without a result. Closing by tap and closing by the pop above are
        // reported the same way.
        EXPECT_EQ(rec.invoked, (QList<QPair<bool, bool>>{{true, false}}));
    }
}

// The alert's layer fades in along an ease-in-out-back curve and is drawn plainly once it stands.
TEST_F(AlertSheet, AlertFadesInAlongAnEaseInOutBackCurve)
{
    Content c;
    Record rec;
    Route *route = open(c, {}, rec);
    ASSERT_NE(route, nullptr);
    // The lookup gives null once the animation has ended, so on a slow run the curve checks are
    // skipped and the final state below is still tested.
    auto *entry = route->widget()->findChild<QPropertyAnimation *>(QStringLiteral("alertEntry"));
    if (entry) { // still running
        EXPECT_EQ(entry->easingCurve().type(), QEasingCurve::InOutBack);
        EXPECT_EQ(entry->startValue().toDouble(), 0.0);
        EXPECT_EQ(entry->endValue().toDouble(), 1.0);
        EXPECT_NE(route->widget()->graphicsEffect(), nullptr);
    }
    ASSERT_TRUE(testkit::waitTransitionsDone());
    // The fade needs a graphics effect on the layer; it has to be gone at the end, not merely left
    // at full opacity.
    EXPECT_EQ(route->widget()->graphicsEffect(), nullptr);
    IRouter::pop();
    settle();
}

TEST_F(AlertSheet, GoldenPanelAndThreeSecondOutsideTapDebounce)
{
    Content c;
    c.page->setFixedHeight(300);
    Record rec;
    Route *route = open(c, {.barrierDismissible = true, .isGoldenScreen = true}, rec);
    auto *layer = qobject_cast<ICommonAlertLayer *>(route->widget());
    ASSERT_NE(layer, nullptr);
    // 1366 * 0.618 is 844.19, so the panel is 844 wide and ends on the window's last pixel column,
    // 1365.
    EXPECT_EQ(layer->panel()->width(), qRound(1366 * 0.618));
    EXPECT_EQ(layer->panel()->geometry().right(), 1365);
    // The 300 high page lies from 234 to 533, and (234 + 533) / 2 is 383 in whole numbers, equal
    // to 384 - 1 + 0.
    EXPECT_EQ(c.page->geometry().center().y(), 768 / 2 - 1 + (768 % 2)); // centred in the full height
    // A tap on the panel's blank part is not an outside tap.
    QTest::mouseClick(layer->panel(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(main->depth(), 2);

    // An earlier debounced tap with mark "" 2 s ago: the first outside tap is ignored, and a second
    // one 2 s later still is (the ignored tap renewed the time); 3.5 s after that it closes.
    IDebounce::debounce({}, QString(), 0);
    advance(2);
    QTest::mouseClick(layer->tapArea(), Qt::LeftButton);
    EXPECT_EQ(main->depth(), 2);
    advance(2);
    // 4 s have passed since the first debounced call but just 2 s since the last ignored tap. This
    // tap would close the alert if ignored taps did not renew the time.
    QTest::mouseClick(layer->tapArea(), Qt::LeftButton);
    EXPECT_EQ(main->depth(), 2);
    advance(3.5);
    QTest::mouseClick(layer->tapArea(), Qt::LeftButton);
    EXPECT_EQ(main->depth(), 1);
    settle();
    EXPECT_EQ(rec.closed, 1);
}

TEST_F(AlertSheet, BackRequestsAndEscAreRefusedAndReported)
{
    for (bool dismissible : {true, false}) {
        SCOPED_TRACE(dismissible);
        Content c;
        Record rec;
        Route *route = open(c, {.barrierDismissible = dismissible}, rec);
        EXPECT_FALSE(main->maybePop());
        QTest::keyClick(route->widget(), Qt::Key_Escape);
        QTest::keyClick(c.button, Qt::Key_Escape); // from a control inside too
        EXPECT_EQ(main->depth(), 2);
        // maybePop always asks; Esc asks only where a barrier tap could dismiss.
        const int refused = dismissible ? 3 : 1;
        EXPECT_EQ(rec.invoked.size(), refused);
        for (const auto &i : rec.invoked)
            EXPECT_FALSE(i.first);
        // A direct pop goes through where the requests above were refused, and its value shows up
        // as the second member of the last record.
        IRouter::popRaw(std::any(QStringLiteral("value")));
        EXPECT_EQ(rec.closed, 0); // the future completes on a later turn
        settle();
        EXPECT_EQ(rec.closed, 1);
        ASSERT_EQ(rec.invoked.size(), refused + 1);
        EXPECT_EQ(rec.invoked.last(), qMakePair(true, true));
    }
}

TEST_F(AlertSheet, AlertOpensOnMainNavigatorWithItsArguments)
{
    Content c;
    Record rec;
    SendArguments args(QStringLiteral("/x"), ITransition::present);
    args.tag = QStringLiteral("t1");
    Route *route = open(c, {.arguments = args}, rec);
    EXPECT_EQ(route->navigator(), main);
    EXPECT_EQ(route->kind(), RouteKind::dialog);
    EXPECT_FALSE(route->hasName());
    // The pointer form of any_cast returns null on a type mismatch instead of throwing, so the
    // assertion below also checks the stored type.
    const auto *sent = std::any_cast<SendArguments>(&route->settings().arguments);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->tag, QStringLiteral("t1"));
    // Opening an alert puts the keyboard away once.
    EXPECT_EQ(keyboardHides, 1);
    IRouter::pop();

    // Without arguments: an empty record.
    Content c2;
    route = open(c2, {}, rec);
    sent = std::any_cast<SendArguments>(&route->settings().arguments);
    ASSERT_NE(sent, nullptr);
    EXPECT_TRUE(sent->routerKey.isEmpty());
    EXPECT_EQ(sent->transition, ITransition::push);
}

TEST_F(AlertSheet, SheetClosesOnDimmedAreaAndEscOnlyWhenDismissible)
{
    for (bool dismissible : {true, false}) {
        SCOPED_TRACE(dismissible);
        auto *content = new QLabel(QStringLiteral("sheet"));
        content->setFixedHeight(200);
        int closed = 0;
        Route *route = iShowCommonSheet(content, {.isDismissible = dismissible, .onClosed = [&] { ++closed; }});
        layout();
        // The sheet slides in, so its geometry is final only after the transition.
        ASSERT_TRUE(testkit::waitTransitionsDone());
        EXPECT_EQ(route->kind(), RouteKind::bottomSheet);
        EXPECT_EQ(content->geometry(), QRect(0, 768 - 200, 1366, 200));
        // A click on the sheet's own content is not a tap beside it, even where dismissing is
        // allowed.
        QTest::mouseClick(content, Qt::LeftButton);
        EXPECT_EQ(main->depth(), 2);
        QTest::keyClick(route->widget(), Qt::Key_Escape);
        EXPECT_EQ(main->depth(), dismissible ? 1 : 2);
        if (!dismissible) {
            const int hides = keyboardHides;
            tapWindowAt(QPoint(5, 5));
            EXPECT_EQ(main->depth(), 2);
            EXPECT_GT(keyboardHides, hides) << "a tap beside it puts the keyboard away";
            IRouter::pop();
        } else {
            // Esc has already closed the first sheet, so a second one is needed to try the dimmed
            // area. It leaves isDismissible at its default, which must therefore allow closing.
            iShowCommonSheet(new QLabel(QStringLiteral("again")), {.onClosed = [&] { ++closed; }});
            layout();
            ASSERT_TRUE(testkit::waitTransitionsDone());
            tapWindowAt(QPoint(5, 5));
            EXPECT_EQ(main->depth(), 1);
        }
        settle();
        // The dismissible pass opened two sheets with the same counter, the fixed pass one.
        EXPECT_EQ(closed, dismissible ? 2 : 1);
    }
}

// The sheet comes up from the bottom edge over the page dimmed by black at 54 %: its top edge
// at the window height less its height times the entry's progress.
TEST_F(AlertSheet, SheetSlidesUpOverBlackAt54Percent)
{
    testkit::AnimationClock clock;
    // Taken before the sheet opens as the undimmed reference. The point (5, 5) stays clear of the
    // sheet, which ends up covering y from 568 down.
    const QColor page = window->grab().toImage().pixelColor(5, 5);
    auto *content = new QLabel(QStringLiteral("sheet"));
    content->setFixedHeight(200);
    Route *route = iShowCommonSheet(content);
    layout();
    EXPECT_EQ(content->y(), 768) << "it starts below the bottom edge";
    const int ms = route->transitionMs;
    ASSERT_GT(ms, 0);
    clock.step(ms / 2);
    // Uses the clock's elapsed time over the full length because ms / 2 is cut to a whole number.
    // At exactly half, the curve gives 1 - 0.5 * 0.5 * 0.5 = 0.875, so the top edge is near 768 -
    // 175 = 593.
    const double half = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(double(clock.elapsed()) / ms);
    EXPECT_NEAR(content->y(), 768 - 200 * half, 1.0);
    EXPECT_GT(content->y(), 568);
    EXPECT_LT(content->y(), 768);
    // Another full length carries the clock past the end, so the sheet rests at its final place.
    clock.step(ms);
    EXPECT_EQ(content->geometry(), QRect(0, 568, 1366, 200));
    const QColor dimmed = window->grab().toImage().pixelColor(5, 5);
    // Black at 54 % leaves 46 % of each channel, so 200 becomes 92; 2 levels are allowed for
    // rounding.
    for (auto [under, over] : {std::pair{page.red(), dimmed.red()}, {page.green(), dimmed.green()}, {page.blue(), dimmed.blue()}})
        EXPECT_NEAR(over, under * (1 - 0.54), 2.0);
    IRouter::pop();
}

// A sheet opens on the navigator nearest its context: inside the right-hand panel it is the
// panel's own; without a context the main one.
TEST_F(AlertSheet, SheetOpensOnTheNavigatorNearestItsContext)
{
    ASSERT_NE(iShowHalfScreenCommonAlert(SendArguments(QStringLiteral("/test_nest1_v"))), nullptr);
    layout();
    Navigator *nested = IRouter::navigatorOf(NestNavID::goldenDivide);
    ASSERT_NE(nested, nullptr);
    // The panel starts with its home page and pushes the requested one later; the context widget
    // taken next must belong to that page.
    ASSERT_TRUE(testkit::waitUntil([&] { return nested->depth() == 2; }, 2000));
    QWidget *inPanel = nested->topRoute()->widget();
    Route *sheet = iShowCommonSheet(new QLabel(QStringLiteral("in the panel")), {.context = inPanel});
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->navigator(), nested);
    // Home page, requested page and sheet make 3 in the panel, while the main navigator still
    // holds just its page and the panel's alert.
    EXPECT_EQ(nested->depth(), 3);
    EXPECT_EQ(main->depth(), 2);
    Route *plain = iShowCommonSheet(new QLabel(QStringLiteral("on the window")));
    EXPECT_EQ(plain->navigator(), main);
    // Undone from the top: the sheet on the window, the sheet inside the panel, then the panel
    // itself.
    IRouter::pop();
    IRouter::pop(std::nullopt, NestNavID::goldenDivide);
    IRouter::pop();
    settle();
}

class HalfScreen : public DialogFixture {};

TEST_F(HalfScreen, HostsThePageInItsNestedNavigatorAndFollowsItsFlag)
{
    for (bool dismissible : {false, true}) {
        SCOPED_TRACE(dismissible);
        QList<bool> invoked;
        int closed = 0;
        Route *route = iShowHalfScreenCommonAlert(
            SendArguments(QStringLiteral("/test_nest1_v")),
            {.barrierDismissible = dismissible,
             .onPopInvokedResult = [&](bool didPop, const std::any &) { invoked << didPop; },
             .onClosed = [&] { ++closed; }});
        ASSERT_NE(route, nullptr);
        layout();
        // The argument is copied into a global flag, which pages inside the panel can reach.
        EXPECT_EQ(Global::instance().barrierDismissible, dismissible);
        Navigator *nested = IRouter::navigatorOf(NestNavID::goldenDivide);
        ASSERT_NE(nested, nullptr);
        auto *layer = qobject_cast<ICommonAlertLayer *>(route->widget());
        // 1366 * 0.382 is 521.8, so the tap area is 522 wide and fills exactly what the 844 wide
        // panel leaves free.
        EXPECT_EQ(layer->tapArea()->width(), qRound(1366 * 0.382));
        EXPECT_EQ(nested->routeNames(), QStringList({"/hd_nest_home"}));
        ASSERT_NE(qobject_cast<HDNestHomeView *>(nested->topRoute()->widget()), nullptr);
        ASSERT_TRUE(testkit::waitUntil([&] { return nested->depth() == 2; }, 2000));
        EXPECT_EQ(nested->routeNames(), QStringList({"/hd_nest_home", "/test_nest1_v"}));

        // Popping the hosted page leaves the empty panel open.
        IRouter::pop(std::nullopt, NestNavID::goldenDivide);
        EXPECT_EQ(nested->depth(), 1);
        EXPECT_EQ(main->depth(), 2);

        // The left area closes at once when the flag allows it: no debounce.
        IDebounce::debounce({}, QString(), 0);
        // The debounced call just before would block this tap if the three-second rule of the
        // golden alert applied here.
        QTest::mouseClick(layer->tapArea(), Qt::LeftButton);
        EXPECT_EQ(main->depth(), dismissible ? 1 : 2);
        if (!dismissible) {
            EXPECT_FALSE(main->maybePop());
            EXPECT_TRUE(Global::instance().barrierDismissible); // a refused pop resets the flag
            IRouter::pop();
        }
        settle();
        EXPECT_EQ(closed, 1);
        // The fixed pass has one more entry, for the refused maybePop before the real pop.
        EXPECT_EQ(invoked, (dismissible ? QList<bool>{true} : QList<bool>{false, true}));
        EXPECT_TRUE(Global::instance().barrierDismissible);
    }
}

TEST_F(HalfScreen, PageChangesFlagWhileShown)
{
    Route *route = iShowHalfScreenCommonAlert(SendArguments(QStringLiteral("/test_nest2_v")));
    layout();
    auto *layer = qobject_cast<ICommonAlertLayer *>(route->widget());
    Global::instance().barrierDismissible = false; // what a hosted editor does
    // The layer reads the flag at the moment of the tap, not when it was opened, so changing it
    // takes effect on the alert already shown.
    QTest::mouseClick(layer->tapArea(), Qt::LeftButton);
    EXPECT_EQ(main->depth(), 2);
    Global::instance().barrierDismissible = true;
    QTest::mouseClick(layer->tapArea(), Qt::LeftButton);
    EXPECT_EQ(main->depth(), 1);
}

} // namespace
