/*
 * Shows two kinds of alert as routes on the main navigator, finds the view under the route's
 * widget, then reads its parts or taps its buttons. Navigator depth is the main measure: 1 is the
 * base page alone, 2 is the page with an alert over it. Depth recorded inside a button callback
 * tells whether the alert had already closed when the callback ran. Reports of closing are read
 * after settle(), because they arrive later than the pop itself. The navigator, the keyboard
 * counter and the tap helpers come from the shared fixture.
 */
#include "ui/component/dialog/i_common_alert_view.h"

#include "common/style/i_colors.h"
#include "dialog_fixture.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/ai_common_alert_view.h"
#include "ui/component/text/i_common_text_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMovie>
#include <QScrollArea>
#include <QScrollBar>

namespace {

class AlertView : public DialogFixture {
protected:
    // Runs layout() before handing the view back, so callers can read sizes and positions at once.
    // The result is null when no route was opened or when the route's widget holds no such view.
    // The pointer belongs to the alert just shown, so tests call this again after each pop.
    ICommonAlertView *open(ICommonAlertViewArgs args)
    {
        Route *r = ICommonAlertView::show(args);
        layout();
        return r ? r->widget()->findChild<ICommonAlertView *>() : nullptr;
    }
};

TEST_F(AlertView, RowsAndMessageForms)
{
    ICommonAlertView *v = open({.message = QStringLiteral("确定删除吗？")});
    ASSERT_NE(v, nullptr);
    // Rows that were given no text are not built at all, so their accessors return null instead of
    // an empty view.
    EXPECT_EQ(v->titleView(), nullptr);
    EXPECT_EQ(v->subtitleView(), nullptr);
    auto *msg = qobject_cast<ICommonText *>(v->messageView());
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->plainText(), QStringLiteral("确定删除吗？"));
    EXPECT_EQ(msg->spans().size(), 1);
    EXPECT_EQ(v->card()->width(), 320);
    // QRect counts its right edge as x + width - 1, which puts the centre of an even width one
    // pixel low. The 320 wide card spans 523 to 842, and (523 + 842) / 2 gives 682, the same as
    // 683 - 1 + 0.
    EXPECT_EQ(v->card()->geometry().center().x(), 1366 / 2 - 1 + 1366 % 2);
    IRouter::pop();

    v = open({.title = QStringLiteral("提示"), .subtitle = QStringLiteral("副标题"),
              .messageSets = {TextSet::normal(QStringLiteral("共 ")),
                              TextSet::medium(QStringLiteral("3"), {.color = IColors::c_text_red()}),
                              TextSet::normal(QStringLiteral(" 件"))}});
    ASSERT_NE(v->titleView(), nullptr);
    EXPECT_EQ(v->titleView()->plainText(), QStringLiteral("提示"));
    ASSERT_NE(v->subtitleView(), nullptr);
    msg = qobject_cast<ICommonText *>(v->messageView());
    EXPECT_EQ(msg->spans().size(), 3); // rich: every set in order
    EXPECT_EQ(msg->plainText(), QStringLiteral("共 3 件"));
    // The middle set's own colour must survive when the three sets are joined into one text.
    EXPECT_EQ(msg->spans()[1].style.color, IColors::c_text_red());
    IRouter::pop();

    // One set is plain text in that set's style.
    v = open({.message = QStringLiteral("ignored"), .messageSets = {TextSet::hint(QStringLiteral("只有一段"))}});
    // Both forms were given here, and messageSets takes precedence over message.
    msg = qobject_cast<ICommonText *>(v->messageView());
    EXPECT_EQ(msg->plainText(), QStringLiteral("只有一段"));
    EXPECT_EQ(msg->spans()[0].style.color, IColors::c_text_hint());
    IRouter::pop();

    auto *custom = new QLabel(QStringLiteral("自定义"));
    v = open({.message = QStringLiteral("x"), .customMsgWidget = custom});
    // The custom widget itself takes the place of the message text, hence the comparison of
    // pointers and not of contents.
    EXPECT_EQ(v->messageView(), custom);
}

TEST_F(AlertView, LongMessageScrollsInHalfTheWindow)
{
    QString longText;
    // 200 repeats of a ten-character sentence make 2000 characters, enough to overflow the 384
    // pixel limit checked below.
    for (int i = 0; i < 200; ++i)
        longText += QStringLiteral("很长的一段说明文字。");
    ICommonAlertView *v = open({.message = longText});
    EXPECT_EQ(v->messageArea()->height(), 768 / 2);
    // A maximum above 0 means the text is taller than its viewport, so the rest is reached by
    // scrolling and has not been cut off.
    EXPECT_GT(v->messageArea()->scrollArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_LE(v->card()->height(), 768);
}

TEST_F(AlertView, ButtonsByStyle)
{
    struct Row {
        AlertStyle style;
        bool left, right;
    };
    const Row rows[] = {{AlertStyle::showAllButtons, true, true},
                        {AlertStyle::hideAllButtons, false, false},
                        {AlertStyle::onlyLeftButton, true, false},
                        {AlertStyle::onlyRightButton, false, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(enumName(row.style).toStdString());
        ICommonAlertView *v = open({.message = QStringLiteral("m"), .alertStyle = row.style});
        // A button the style leaves out is not created, so its presence is judged by the pointer.
        EXPECT_EQ(v->leftButton() != nullptr, row.left);
        EXPECT_EQ(v->rightButton() != nullptr, row.right);
        if (v->leftButton()) {
            EXPECT_EQ(v->leftButton()->label().text, QStringLiteral("取消"));
            EXPECT_EQ(v->leftButton()->fillColors().first(), IColors::c_white());
            // Beside the right one: grey border; alone: the single-colour default border.
            EXPECT_EQ(v->leftButton()->resolvedBorderColor(),
                      row.right ? IColors::c_border_color() : IColors::c_main_default());
        }
        if (v->rightButton()) {
            EXPECT_EQ(v->rightButton()->label().text, QStringLiteral("确定"));
            if (row.left) {
                EXPECT_EQ(v->rightButton()->fillColors().first(), IColors::c_main_default());
            } else {
                // Standing alone, the right button swaps its colours: white fill, main-colour
                // label and a fully transparent border. Beside the left one it is filled with the
                // main colour.
                EXPECT_EQ(v->rightButton()->fillColors().first(), IColors::c_white());
                EXPECT_EQ(v->rightButton()->resolvedBorderColor().alpha(), 0);
                EXPECT_EQ(v->rightButton()->label().color, IColors::c_main_default());
            }
        }
        if (v->leftButton() && v->rightButton()) {
            EXPECT_EQ(v->leftButton()->width(), v->rightButton()->width());
            // right() is the last pixel inside the left button, so 1 more is taken off to get the
            // true gap. With a left button at 0 and 100 wide, right() is 99, and a right button at
            // 116 gives 116 - 99 - 1 = 16.
            EXPECT_EQ(v->rightButton()->x() - v->leftButton()->geometry().right() - 1, 16);
        }
        // No button: neither outside taps nor back requests close it; only the caller's pop.
        tapWindowAt(QPoint(5, 5));
        EXPECT_FALSE(main->maybePop());
        // Still the page plus the alert, so the tap and the back request both left it standing.
        // The loop has to pop it before the next style is shown.
        EXPECT_EQ(main->depth(), 2);
        IRouter::pop();
        settle();
    }
}

TEST_F(AlertView, TapsCloseFirstThenCallBackOnce)
{
    struct Row {
        bool right;
        bool autoDismiss;
    };
    for (const Row row : {Row{false, true}, Row{true, true}, Row{true, false}, Row{false, false}}) {
        SCOPED_TRACE(std::string(row.right ? "right" : "left") + (row.autoDismiss ? " auto" : " manual"));
        // -1 is no possible depth, so a callback that never ran can't be mistaken for one that ran
        // at depth 0 or 1.
        int calls = 0, depthAtCall = -1, closed = 0;
        auto onTap = [&] {
            ++calls;
            depthAtCall = main->depth();
        };
        ICommonAlertViewArgs args{.leftButtonText = QStringLiteral("不了"), .rightButtonText = QStringLiteral("好的")};
        if (row.right) {
            args.rightOnTap = onTap;
            args.rightTapAutoDismiss = row.autoDismiss;
        } else {
            args.leftOnTap = onTap;
            args.leftTapAutoDismiss = row.autoDismiss;
        }
        args.onClosed = [&] { ++closed; };
        ICommonAlertView *v = open(args);
        EXPECT_EQ(v->leftButton()->label().text, QStringLiteral("不了"));
        EXPECT_EQ(v->rightButton()->label().text, QStringLiteral("好的"));
        tap(row.right ? v->rightButton() : v->leftButton());
        EXPECT_EQ(calls, 1);
        // With auto-dismiss the alert is popped before the callback runs, so the callback sees
        // depth 1. Without it the alert is still up and the depth is 2.
        EXPECT_EQ(depthAtCall, row.autoDismiss ? 1 : 2);
        if (!row.autoDismiss)
            IRouter::pop();
        settle();
        // onClosed fires once whichever way the alert went, by its button or by the pop above. The
        // call count is read again to prove that closing does not run the tap callback a second
        // time.
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(AlertView, CallbackThatOpensAnotherAlertOpensItOverThePage)
{
    ICommonAlertView *second = nullptr;
    // The second alert is opened from inside the first one's callback, which works as a
    // replacement because the first has left the navigator by then.
    ICommonAlertView *v = open({.message = QStringLiteral("第一个"), .rightOnTap = [&] {
                                    Route *r = ICommonAlertView::show({.message = QStringLiteral("第二个")});
                                    second = r->widget()->findChild<ICommonAlertView *>();
                                }});
    tap(v->rightButton());
    ASSERT_NE(second, nullptr);
    // Depth goes 2, 1, 2 during the tap. It would be 3 if the first alert were still below the
    // second.
    EXPECT_EQ(main->depth(), 2);
    EXPECT_EQ(main->topRoute()->widget()->findChild<ICommonAlertView *>(), second);
}

TEST_F(AlertView, OutsideTapOnlyHidesKeyboard)
{
    ICommonAlertView *v = open({.message = QStringLiteral("m")});
    // Opening an alert may already have moved the counter, so the test compares against a
    // baseline.
    const int before = keyboardHides;
    tapWindowAt(QPoint(5, 5));
    QTest::mouseClick(v->messageView(), Qt::LeftButton);
    EXPECT_EQ(main->depth(), 2);
    // One hide for the tap beside the card and one for the click on the message text.
    EXPECT_EQ(keyboardHides, before + 2);
    // Esc neither closes it nor asks it (not dismissible).
    QTest::keyClick(main->topRoute()->widget(), Qt::Key_Escape);
    EXPECT_EQ(main->depth(), 2);
}

class AIAlert : public DialogFixture {};

TEST_F(AIAlert, HighlightAndButtons)
{
    for (const bool right : {false, true}) {
        int calls = 0, depthAtCall = -1, closed = 0;
        Route *r = AICommonAlertView::show(QStringLiteral("使用AI识别采购单，每次消耗1次额度"), QStringLiteral("立即使用"),
                                           [&] {
                                               ++calls;
                                               depthAtCall = main->depth();
                                           },
                                           QStringLiteral("1次额度"), [&] { ++closed; });
        layout();
        auto *v = r->widget()->findChild<AICommonAlertView *>();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->card()->width(), 320);
        EXPECT_LT(v->figure()->geometry().top(), v->card()->geometry().top()); // rises above the card
        // The figure is flush with the card's right edge while its top stands higher.
        EXPECT_EQ(v->figure()->geometry().right(), v->card()->geometry().right());
        // The figure plays the stirring GIF.
        auto *figure = qobject_cast<QLabel *>(v->figure());
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(figure->movie(), nullptr);
        EXPECT_TRUE(figure->movie()->isValid());
        EXPECT_TRUE(figure->movie()->fileName().endsWith(QStringLiteral("icon_ai_ip_stir.gif")));
        EXPECT_EQ(figure->movie()->state(), QMovie::Running);
        // Spans are picked out by colour. Exactly one match shows that the highlight text was
        // split from the rest of the message and that nothing else took the main colour.
        QList<TextSpan> highlighted;
        for (const TextSpan &s : v->messageView()->spans())
            if (s.style.color == IColors::c_main_default())
                highlighted << s;
        ASSERT_EQ(highlighted.size(), 1);
        EXPECT_EQ(highlighted[0].text, QStringLiteral("1次额度"));
        EXPECT_EQ(v->rightButton()->label().text, QStringLiteral("立即使用"));
        tap(right ? v->rightButton() : v->leftButton());
        // The route leaves the navigator within the tap itself, so this holds before settle(); the
        // closed count is read after it.
        EXPECT_EQ(main->depth(), 1);
        settle();
        // The left button closes the alert without running the callback.
        EXPECT_EQ(calls, right ? 1 : 0);
        if (right) {
            EXPECT_EQ(depthAtCall, 1);
        }
        EXPECT_EQ(closed, 1);
    }
    // No highlight text: one plain run.
    Route *r = AICommonAlertView::show(QStringLiteral("说明"), QStringLiteral("好"), {});
    auto *v = r->widget()->findChild<AICommonAlertView *>();
    for (const TextSpan &s : v->messageView()->spans())
        EXPECT_NE(s.style.color, IColors::c_main_default());
}

} // namespace
