// The playground home over the real route table: its entries, the wall of buttons and the rules
// a tap follows.
#include "playground_fixture.h"

#include "playground/test_home_page.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/photos/i_photos.h"
#include "ui/component/text/i_common_text_view.h"

#include <QMouseEvent>

using namespace playgroundtest;

namespace {

// Opens the home over the fixture's first page and reaches its buttons by entry number. Pages that
// belong to other areas are replaced, so the tests can follow routes without building them.
class TestHomeTest : public PlaygroundFixture {
protected:
    // Null until openHome has run, which entryButton, tapEntry and homeMouse rely on.
    TestHomePage *home = nullptr;
    void SetUp() override
    {
        PlaygroundFixture::SetUp();
        // Pages of other areas stand as their placeholders here: only the route they get counts.
        for (const QString &key : {QStringLiteral("/hd_product_add"), QStringLiteral("/hd_print_setting"), QStringLiteral("/custom_config")})
            IBuildPage::registerPage(key, [key](const SendArguments &) { return new RoutePlaceholderPage(key, IBuildPage::pageNameOf(key)); });
        // The key gets an empty binding as well, to go with its placeholder page.
        IBuildPage::registerBinding(QStringLiteral("/hd_print_setting"), PageBinding{});
    }
    void openHome()
    {
        open(QStringLiteral("/test_home"));
        home = top<TestHomePage>();
        ASSERT_NE(home, nullptr);
    }
    // Entries are numbered from 1 and the list from 0, so entry 17 is buttons().at(16).
    ICustomButton *entryButton(int number) const { return home->buttons().at(number - 1); }
    void tapEntry(int number)
    {
        tap(entryButton(number));
        settle();
        layout();
    }
    // A mouse event on w at a point of the wrap, as the screen would deliver it.
    void homeMouse(QWidget *w, QEvent::Type type, QPoint inWrap, Qt::MouseButtons buttons)
    {
        // Qt reports a move with no button of its own; the held ones are passed in buttons.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const QPointF global = home->wrap()->mapToGlobal(QPointF(inWrap));
        // The local point is worked out from the global one at the moment of sending. During a
        // drag the button itself moves, so a point fixed in its own coordinates would drift along
        // with it.
        QMouseEvent e(type, w->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(TestHomeTest, EntriesStandInTableOrderWithTheirArguments)
{
    struct Row {
        const char *label, *key;
        ITransition transition;
        const char *remark, *tag;
    } rows[] = {
        {"横向/垂直滑动", "/test_h", ITransition::push, "", ""},
        {"嵌套路由导航", "/test_c", ITransition::push, "444", "4444"},
        {"自定义配置AAA", "/custom_config", ITransition::present, "自定义配置AAA", ""},
        {"自定义配置BBB", "/custom_config", ITransition::present, "自定义配置BBB", ""},
        {"嵌套路由弹窗(黄金分割屏)", "/test_nest1_v", ITransition::push, "", ""},
        {"新增商品", "/hd_product_add", ITransition::push, "", ""},
        {"新增商品", "/hd_product_add", ITransition::push, "", ""},
        {"TextField", "/test_b", ITransition::present, "", ""},
        {"电子秤测试", "/test_i", ITransition::present, "", ""},
        {"打印设置", "/hd_print_setting", ITransition::present, "", ""},
        {"副屏测试", "/test_j", ITransition::present, "", ""},
        {"扫码", "/test_k", ITransition::present, "", ""},
        {"跳转AppStore", "none", ITransition::push, "", "AppStore"},
        {"NavigationBar", "/test_f", ITransition::present, "", ""},
        {"时间", "/test_g", ITransition::present, "", ""},
        {"Rx", "/test_d", ITransition::push, "", ""},
        {"ICommonAlertView", "ICommonAlertView", ITransition::push, "", "ICommonAlertView"},
        {"iShowCommonSheet", "iShowCommonSheet", ITransition::push, "", ""},
        {"SafeAuthHelper", "SafeAuthHelper", ITransition::push, "", ""},
    };
    const QList<TestButtonCfg> entries = TestHomePage::entries();
    // The loop below indexes rows by entry, so the sizes must agree before it starts.
    ASSERT_EQ(entries.size(), int(std::size(rows)));
    openHome();
    const QList<ICustomButton *> buttons = home->buttons();
    ASSERT_EQ(buttons.size(), entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const Row &r = rows[i];
        const TestButtonCfg &e = entries[i];
        SCOPED_TRACE(r.label);
        EXPECT_EQ(e.title, QString::fromUtf8(r.label));
        EXPECT_EQ(buttons[i]->label().text, e.title);
        EXPECT_EQ(e.args.routerKey, QString::fromUtf8(r.key));
        EXPECT_EQ(e.args.transition, r.transition);
        EXPECT_EQ(e.args.remark, QString::fromUtf8(r.remark));
        EXPECT_EQ(e.tag, QString::fromUtf8(r.tag));
        EXPECT_EQ(e.args.where, FromWhere::none);
        EXPECT_TRUE(e.args.backToRouterKey.isEmpty());
    }
    EXPECT_EQ(entries[16].message, QStringLiteral("管理分类").repeated(8));
    // Entry 5 carries a sample product for the page it opens. A null pointer here means that the
    // parameters are of another type.
    const auto *sample = entries[4].args.paramsAs<TestProductSend>();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->product.base.bar_code, QStringLiteral("6666666666666"));
    EXPECT_EQ(sample->product.base.product_type_name, QStringLiteral("未分类"));
    EXPECT_EQ(sample->product.base.status, 1);
    EXPECT_EQ(sample->product.base.product_type, 1);
    const Json logged = entries[1].toJson();
    EXPECT_EQ(logged["title"], "嵌套路由导航");
    EXPECT_EQ(logged["args"], entries[1].args.toJson());
    EXPECT_EQ(logged["tag"], "4444");
}

// The widths follow (screen - 154) / 4, where 30 of the 154 are the three gaps of 10 between four
// buttons: 1366 gives 1212 / 4 = 303, and 1024 gives 870 / 4 = 217.5.
TEST_F(TestHomeTest, ButtonsShareTheScreenWidthFourToARow)
{
    struct Row {
        double screen, width;
    } rows[] = {{1366, 303}, {1920, 441.5}, {1024, 217.5}};
    for (const Row &r : rows)
        EXPECT_DOUBLE_EQ(TestHomePage::buttonWidth(r.screen), r.width) << r.screen;

    openHome();
    const QList<ICustomButton *> b = home->buttons();
    for (ICustomButton *button : b)
        EXPECT_EQ(button->width(), 303);
    // Index 3 ends the first row and index 4 starts the second, under the first button.
    EXPECT_EQ(b[0]->y(), b[3]->y());
    EXPECT_GT(b[4]->y(), b[3]->y());
    EXPECT_EQ(b[4]->x(), b[0]->x());
    EXPECT_EQ(b[1]->x() - b[0]->x(), 303 + 10);
    EXPECT_EQ(b[4]->y() - b[0]->y(), b[0]->height() + 10);
}

TEST_F(TestHomeTest, ADropLeavesTheOrderAndOpensNothing)
{
    openHome();
    const QList<ICustomButton *> before = home->buttons();
    const QRect firstSlot = before[0]->geometry();
    ICustomButton *dragged = before[0];
    const QPoint start = dragged->geometry().center();
    const QPoint target = before[6]->geometry().center();
    // Opening the home may have logged already, so the check below looks at lines added after this
    // point.
    const qsizetype logged = logs.size();
    homeMouse(dragged, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // A short move comes first, then the jump to the seventh button, so the drag has begun before
    // the target is reached.
    homeMouse(dragged, QEvent::MouseMove, start + QPoint(20, 5), Qt::LeftButton);
    homeMouse(dragged, QEvent::MouseMove, target, Qt::LeftButton);
    EXPECT_NE(dragged->geometry(), firstSlot) << "the button follows the mouse";
    // On a release the held buttons no longer include the one let go, hence NoButton.
    homeMouse(dragged, QEvent::MouseButtonRelease, target, Qt::NoButton);
    settle();
    EXPECT_EQ(home->buttons(), before);
    EXPECT_EQ(dragged->geometry(), firstSlot);
    EXPECT_EQ(logs.mid(logged), QStringList()) << "the drop handler does nothing";
    // Two routes are the first page and the home; a tap on this entry would have pushed a third.
    EXPECT_EQ(main->depth(), 2) << "a drop is no tap";
}

TEST_F(TestHomeTest, MarkerEntriesPushNoRoute)
{
    int pickerCalls = 0;
    IPhotoPicker::setOpenFilesForTest([&](const QString &) {
        ++pickerCalls;
        return QStringList();
    });
    openHome();
    struct Row {
        int entry;
        int dialogs; // what opens over the home instead of a page
    } rows[] = {{13, 0}, {17, 1}, {18, 1}, {19, 1}}; // 19: the captcha opens for an account without a phone too ("86-")
    for (const Row &r : rows) {
        SCOPED_TRACE(r.entry);
        tapEntry(r.entry);
        int pages = 0;
        // Overlays are routes on the same stack, so they are left out to show that no page was
        // pushed: the first page and the home remain.
        for (Route *route : main->routes())
            pages += route->isOverlay() ? 0 : 1;
        EXPECT_EQ(pages, 2);
        EXPECT_EQ(dialogCount(), r.dialogs);
        // What opened is closed before the next row, so it neither covers the next button nor adds
        // to its dialog count.
        while (dialogCount() > 0) {
            IRouter::pop();
            settle();
        }
    }
    EXPECT_EQ(pickerCalls, 1) << "the file picker follows the granted permission";
    IPhotoPicker::setOpenFilesForTest({});
}

TEST_F(TestHomeTest, AlertLeftButtonKeepsItRightButtonClosesIt)
{
    openHome();
    tapEntry(17);
    auto *alert = top<ICommonAlertView>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->titleView()->plainText(), QStringLiteral("ICommonAlertView"));
    tap(alert->leftButton());
    settle();
    // The same pointer shows that the alert stayed open, not that a second one took its place.
    EXPECT_EQ(top<ICommonAlertView>(), alert);
    EXPECT_TRUE(logsStarting(QStringLiteral("didPop")).isEmpty());
    tap(alert->rightButton());
    settle();
    EXPECT_EQ(dialogCount(), 0);
    // The alert closes without a result, which the log writes as null.
    EXPECT_EQ(logsStarting(QStringLiteral("didPop")), QStringList{QStringLiteral("didPop didPop didPop: true, null")});
}

TEST_F(TestHomeTest, PageEntriesOpenTheirRouteAndLogWhatComesBack)
{
    struct Row {
        int entry;
        const char *route, *remark;
    } rows[] = {
        {1, "/test_h", ""}, {2, "/test_c", "444"}, {3, "/custom_config", "自定义配置AAA"},
        {4, "/custom_config", "自定义配置BBB"}, {6, "/hd_product_add", ""}, {7, "/hd_product_add", ""},
        {10, "/hd_print_setting", ""}, {16, "/test_d", ""},
    };
    openHome();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.entry);
        // The log is emptied for each row, so the single returned line checked below belongs to
        // this entry.
        logs.clear();
        tapEntry(r.entry);
        // The opened page stands third, above the first page and the home.
        ASSERT_EQ(main->depth(), 3);
        Route *opened = main->topRoute();
        EXPECT_EQ(opened->name(), QString::fromUtf8(r.route));
        // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
        // argument fails the assertion below.
        const auto *sent = std::any_cast<SendArguments>(&opened->settings().arguments);
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->remark, QString::fromUtf8(r.remark));
        // The value travels back with the pop to the home, which logs it; the quotes around done
        // in the check show that it arrived as a string.
        PopArguments back = PopArguments::make(IParams::empty(), QStringLiteral("done"));
        IRouter::pop(back);
        settle();
        EXPECT_EQ(main->depth(), 2);
        const QStringList got = logsStarting(QStringLiteral("返回的数据： "));
        ASSERT_EQ(got.size(), 1);
        EXPECT_TRUE(got[0].contains(QStringLiteral("\"done\""))) << got[0].toStdString();
    }
}

} // namespace
