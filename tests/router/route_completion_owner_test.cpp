// A route's completion handed over with its controller as context calls nothing once that
// controller has closed.
#include "router_fixture.h"

#include "common/helper_center/call_context.h"
#include "ui/base/base_controller.h"

class RouteCompletionOwnerTest : public RouterFixture {};

TEST_F(RouteCompletionOwnerTest, CompletionOfAClosedControllerCallsNothing)
{
    BaseController asker;
    asker.onInit();
    QStringList done;
    ASSERT_TRUE(IRouter::jumpToNextPage(to("/test_a"), NestNavID::appMain,
                                        CallContext::guard(&asker, [&](const PopArguments &) { done << "closed"; })));
    ASSERT_TRUE(IRouter::jumpToNextPage(to("/test_b"), NestNavID::appMain, [&](const PopArguments &) { done << "plain"; }));
    settle();
    asker.onClose();
    IRouter::pop();
    settle();
    IRouter::pop();
    settle();
    EXPECT_EQ(done, QStringList{"plain"});
    EXPECT_EQ(main->routeNames(), QStringList{"/"});
}

// The page below goes in the same turn as the pop (its window closes): the completion, due a
// turn later, goes with it instead of reaching the gone caller.
TEST_F(RouteCompletionOwnerTest, CompletionIsDroppedWhenTheNavigatorGoesInTheSameTurn)
{
    auto flag = std::make_shared<int>(0);
    ASSERT_TRUE(IRouter::jumpToNextPage(to("/test_a"), NestNavID::appMain, [flag](const PopArguments &) { ++*flag; }));
    settle();
    IRouter::pop();
    window.reset();
    settle();
    EXPECT_EQ(*flag, 0);
}
