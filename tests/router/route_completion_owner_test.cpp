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
