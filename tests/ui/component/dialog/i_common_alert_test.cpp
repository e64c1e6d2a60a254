/*
 * Checks that dialogs can be opened from plain data, and that opening fails cleanly when nothing
 * is registered to build them. The first test goes through the facade, finds the resulting view
 * under the top route, taps its button and compares callback counts and navigator depth. The
 * second empties the registrations and runs every opener from a table, collecting reported faults
 * through a temporary handler. Both measure depth against a value taken at the start, so they do
 * not depend on how many routes the fixture opened.
 */
#include "ui/component/dialog/i_common_alert.h"

#include "common/helper_center/process_state.h"
#include "dialog_fixture.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/text/i_common_text.h"

#include <QLabel>

namespace {

class CommonAlertFacade : public DialogFixture {
protected:
    // Searches all levels below the top route's widget and gives nullptr when there is no route,
    // no widget or no such view. Call it again after each opening, since the view goes away with
    // its route.
    ICommonAlertView *shownAlert() const
    {
        Route *top = main->topRoute();
        return top && top->widget() ? top->widget()->findChild<ICommonAlertView *>() : nullptr;
    }
};

// Plain data from code without widgets opens the program's alert, and its buttons do what the data says.
TEST_F(CommonAlertFacade, PlainDataOpensTheAlertView)
{
    const int depth = main->depth();
    // The callbacks hold these by reference, so the alert must be closed and settled before the
    // test returns.
    int lefts = 0, rights = 0, closed = 0;
    Route *r = ICommonAlert::show({.title = QStringLiteral("删除商品"),
                                   .message = QStringLiteral("确定删除吗？"),
                                   .rightButtonText = QStringLiteral("删除"),
                                   .leftOnTap = [&] { ++lefts; },
                                   .rightOnTap = [&] { ++rights; },
                                   .onClosed = [&] { ++closed; }});
    ASSERT_NE(r, nullptr);
    layout();
    ICommonAlertView *v = shownAlert();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(main->depth(), depth + 1);
    EXPECT_EQ(v->titleView()->plainText(), QStringLiteral("删除商品"));
    EXPECT_EQ(qobject_cast<ICommonText *>(v->messageView())->plainText(), QStringLiteral("确定删除吗？"));
    // No left text was passed, so this is the facade's default.
    EXPECT_EQ(v->leftButton()->label().text, QStringLiteral("取消"));
    EXPECT_EQ(v->rightButton()->label().text, QStringLiteral("删除"));
    tap(v->rightButton());
    // Queued completions have to run before the counts are read. The single tap must then have
    // called the right callback once, reported closing once and removed the route.
    settle();
    EXPECT_EQ(rights, 1);
    EXPECT_EQ(lefts, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(main->depth(), depth);

    Route *notice = ICommonAlert::showNotice(QStringLiteral("所在门店已被停用/删除，请联系管理员"));
    ASSERT_NE(notice, nullptr);
    layout();
    v = shownAlert();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->titleView()->plainText(), QStringLiteral("温馨提示"));
    EXPECT_EQ(qobject_cast<ICommonText *>(v->messageView())->plainText(), QStringLiteral("所在门店已被停用/删除，请联系管理员"));
    // A notice takes only a message: its title is fixed and it has just the one button.
    EXPECT_EQ(v->leftButton(), nullptr);
    EXPECT_EQ(v->rightButton()->label().text, QStringLiteral("知道了"));
    tap(v->rightButton());
    settle();
    EXPECT_EQ(main->depth(), depth);
}

// Where no widget side is installed (the controllers alone), every opener gives nullptr and leaves
// the navigator as it was; a content handed in stays with its caller. The dialogs the start-up's
// installDialogViews provides say so at once, naming it, instead of a quiet null route.
TEST_F(CommonAlertFacade, WithoutTheWidgetSideNothingOpens)
{
    // The openers are registered in three separate places, so all three are emptied.
    DialogHooks::instance() = DialogHooks();
    ICommonAlert::setOpener({});
    ITextFieldAlert::setOpener({});
    const int depth = main->depth();
    auto content = std::make_unique<QLabel>(QStringLiteral("内容"));
    // A QPointer turns null when its object is deleted, so it shows whether a refused opener
    // destroyed content that the unique_ptr still owns.
    QPointer<QLabel> alive(content.get());
    // The last column tells the two kinds apart: the three data facades return nullptr quietly,
    // while the other four must also report a fault.
    const struct {
        const char *what;
        std::function<Route *()> open;
        bool fault;
    } rows[] = {
        {"alert", [] { return ICommonAlert::show({.message = QStringLiteral("确定吗？")}); }, false},
        {"notice", [] { return ICommonAlert::showNotice(QStringLiteral("知道了吗")); }, false},
        {"text field as data", [] { return ITextFieldAlert::show(QStringLiteral("请输入"), [](const QString &) {}, QStringLiteral("修改名称")); }, false},
        {"full window", [&] { return iShowCommonAlert(content.get()); }, true},
        {"sheet", [&] { return iShowCommonSheet(content.get()); }, true},
        {"half screen", [] { return iShowHalfScreenCommonAlert(SendArguments(QStringLiteral("/hd_nest_home"))); }, true},
        {"text field", [] { return ITextFieldAlertView::show(QStringLiteral("请输入"), [](const QString &) {}, QStringLiteral("修改名称")); }, true},
    };
    for (const auto &row : rows) {
        QStringList faults;
        ProcessState::setFaultHandler([&](const QString &what) { faults << what; });
        EXPECT_EQ(row.open(), nullptr) << row.what;
        // Replaces the handler before faults goes out of scope, and makes any fault raised outside
        // the opener fail the test.
        ProcessState::setFaultHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        EXPECT_EQ(faults.size(), row.fault ? 1 : 0) << row.what;
        // EXPECT_EQ does not stop the test, so the list may be empty here and first() needs the
        // guard.
        if (row.fault && !faults.isEmpty()) {
            EXPECT_TRUE(faults.first().contains(QStringLiteral("installDialogViews"))) << faults.first().toStdString();
        }
        // Lets queued work and deferred deletes happen first, so a late push or a late delete
        // would show in the two checks below.
        settle();
        EXPECT_EQ(main->depth(), depth) << row.what;
        EXPECT_TRUE(alive) << row.what;
    }
}

} // namespace
