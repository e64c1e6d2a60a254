// The system back on a guarded page and the keyboard's room, on the real navigator: the page's own
// back action runs instead of a pop (a navigator's back request, the Back key, the mouse's back
// button), only while the page is on top; explicit pops are not asked. A panel that keeps clear
// of the keyboard takes its height as bottom margin and gives it back.
#include "../../router/router_fixture.h"

#include "ui/view/base/back_guard.h"
#include "ui/view/base/keyboard_insets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

class BackGuardTest : public RouterFixture {
protected:
    int backs = 0;
    QPointer<QWidget> guarded;

    void SetUp() override
    {
        RouterFixture::SetUp();
        IBuildPage::registerPage(QStringLiteral("/test_a"), [this](const SendArguments &) {
            auto *page = new QWidget;
            BackGuard::install(page, [this] { ++backs; });
            guarded = page;
            return page;
        });
        IBuildPage::registerPage(QStringLiteral("/test_b"), [](const SendArguments &) { return new QWidget; });
        ASSERT_TRUE(IRouter::jumpToNextPage(to("/test_a")));
        testkit::spin(IBuildPage::kTransitionMs + 30);
        ASSERT_NE(guarded, nullptr);
    }
    void TearDown() override
    {
        KeyboardInsets::instance().setReported(std::nullopt);
        window.reset();
        settle();
        for (const char *k : {"/test_a", "/test_b"})
            IBuildPage::registerPage(QString::fromUtf8(k), {});
        RouterFixture::TearDown();
    }
    void sendBackKey(QWidget *to)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
        QCoreApplication::sendEvent(to, &press);
    }
    void sendBackButton(QWidget *to)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), to->mapToGlobal(QPointF(5, 5)), Qt::BackButton, Qt::BackButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(to, &press);
    }
};

TEST_F(BackGuardTest, EveryBackRequestRunsThePagesActionInsteadOfAPop)
{
    const int depth = main->depth();
    EXPECT_FALSE(main->maybePop());
    sendBackKey(guarded);
    sendBackButton(window.get());
    settle();
    EXPECT_EQ(backs, 3);
    EXPECT_EQ(main->depth(), depth);
    // A pop the page asks for itself goes through.
    main->pop();
    settle();
    EXPECT_EQ(main->depth(), depth - 1);
    EXPECT_EQ(backs, 3);
}

TEST_F(BackGuardTest, APageAboveTakesItsOwnBack)
{
    ASSERT_TRUE(IRouter::jumpToNextPage(to("/test_b")));
    testkit::spin(IBuildPage::kTransitionMs + 30);
    const int depth = main->depth();
    sendBackKey(window.get());
    settle();
    EXPECT_EQ(backs, 0);
    EXPECT_TRUE(main->maybePop()); // the plain page has no guard
    settle();
    EXPECT_EQ(main->depth(), depth - 1);
    sendBackKey(window.get());
    EXPECT_EQ(backs, 1);
}

TEST_F(BackGuardTest, APanelGivesTheKeyboardItsRoomAndTakesItBack)
{
    auto *panel = new QWidget(guarded);
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(4, 4, 4, 7);
    KeyboardInsets::keepClear(panel);
    const struct {
        std::optional<int> keyboard;
        int bottom;
    } steps[] = {{260, 267}, {120, 127}, {std::nullopt, 7}};
    for (const auto &k : steps) {
        SCOPED_TRACE(k.keyboard.value_or(-1));
        KeyboardInsets::instance().setReported(k.keyboard);
        EXPECT_EQ(KeyboardInsets::instance().bottom(), k.keyboard.value_or(0));
        EXPECT_EQ(col->contentsMargins().bottom(), k.bottom);
        EXPECT_EQ(col->contentsMargins().left(), 4);
    }
    // A panel that is gone is left alone.
    delete panel;
    KeyboardInsets::instance().setReported(300);
    EXPECT_EQ(KeyboardInsets::instance().bottom(), 300);
}

} // namespace
