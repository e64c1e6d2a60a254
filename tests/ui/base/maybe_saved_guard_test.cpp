// Which failures leave a create open, and what the next post does then.
#include "ui/base/maybe_saved_guard.h"

TEST(MaybeSavedGuardTest, OpenOnlyWithoutADecisiveAnswer)
{
    const struct {
        BackCode code;
        bool open;
    } rows[] = {{BackCode::timeout, true}, {BackCode::fail, false}, {BackCode::a0307, false}, {BackCode::a0625, false}};
    for (const auto &r : rows) {
        MaybeSavedGuard g(QStringLiteral("退货单"), QStringLiteral("订单"));
        EXPECT_EQ(g.failed(r.code), r.open) << enumName(r.code).toStdString();
        EXPECT_EQ(g.isOpen(), r.open);
    }
}

TEST(MaybeSavedGuardTest, AnOpenCreateIsPostedAgainOnlyOnYes)
{
    MaybeSavedGuard g(QStringLiteral("退货单"), QStringLiteral("订单"));
    int posts = 0, asks = 0;
    std::function<void()> yes;
    const MaybeSavedGuard::Ask ask = [&](const QString &title, const QString &message, std::function<void()> y) {
        ++asks;
        EXPECT_EQ(title, QStringLiteral("可能已保存"));
        EXPECT_TRUE(message.contains(QStringLiteral("「订单」"))) << message.toStdString();
        yes = std::move(y);
    };
    g.post(ask, [&posts] { ++posts; });
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(asks, 0);
    g.failed(BackCode::timeout);
    EXPECT_EQ(g.text(), QStringLiteral("未收到云端应答，退货单可能已保存，请先到「订单」中查看"));
    g.post(ask, [&posts] { ++posts; });
    EXPECT_EQ(posts, 1);
    ASSERT_EQ(asks, 1);
    yes();
    EXPECT_EQ(posts, 2);
    g.post(nullptr, [&posts] { ++posts; }); // no way to ask: nothing goes
    EXPECT_EQ(posts, 2);
    g.clear();
    g.post(nullptr, [&posts] { ++posts; });
    EXPECT_EQ(posts, 3);
}
