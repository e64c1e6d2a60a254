#include "ui/component/dialog/i_common_alert.h"

#include "dialog_fixture.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/text/i_common_text.h"

#include <QLabel>

namespace {

class CommonAlertFacade : public DialogFixture {
protected:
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
    EXPECT_EQ(v->leftButton()->label().text, QStringLiteral("取消"));
    EXPECT_EQ(v->rightButton()->label().text, QStringLiteral("删除"));
    tap(v->rightButton());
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
    EXPECT_EQ(v->leftButton(), nullptr);
    EXPECT_EQ(v->rightButton()->label().text, QStringLiteral("知道了"));
    tap(v->rightButton());
    settle();
    EXPECT_EQ(main->depth(), depth);
}

// Where no widget side is installed (the controllers alone), every opener gives nullptr and leaves
// the navigator as it was; a content handed in stays with its caller.
TEST_F(CommonAlertFacade, WithoutTheWidgetSideNothingOpens)
{
    DialogHooks::instance() = DialogHooks();
    ICommonAlert::setOpener({});
    const int depth = main->depth();
    auto content = std::make_unique<QLabel>(QStringLiteral("内容"));
    QPointer<QLabel> alive(content.get());
    const struct {
        const char *what;
        std::function<Route *()> open;
    } rows[] = {
        {"alert", [] { return ICommonAlert::show({.message = QStringLiteral("确定吗？")}); }},
        {"notice", [] { return ICommonAlert::showNotice(QStringLiteral("知道了吗")); }},
        {"full window", [&] { return iShowCommonAlert(content.get()); }},
        {"sheet", [&] { return iShowCommonSheet(content.get()); }},
        {"half screen", [] { return iShowHalfScreenCommonAlert(SendArguments(QStringLiteral("/hd_nest_home"))); }},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(row.open(), nullptr) << row.what;
        settle();
        EXPECT_EQ(main->depth(), depth) << row.what;
        EXPECT_TRUE(alive) << row.what;
    }
}

} // namespace
