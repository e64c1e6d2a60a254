/*
 * Checks the two beginner task calls against their paths and bodies, both of which carry a
 * platform field the caller does not pass. It also reads the fixture's answer through
 * BeginnerTask, and makes sure that finishing an empty list does nothing at all.
 */
#include "api_center/api/beginner_task_api.h"
#include "endpoint_rows.h"

#include "api_center/model/other/task_records.h"

using namespace apitest;

class BeginnerTaskApiTest : public EndpointTest {};

TEST_F(BeginnerTaskApiTest, PathsAndBodies)
{
    expectRows({
        {"queryBeginnerAllTask",
         [](Outcome &o) { BeginnerTaskApi::queryBeginnerAllTask(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/beginnertask/query/quick/start", R"({"platform":"3"})"},
        {"finishBeginnerTask",
         [](Outcome &o) { BeginnerTaskApi::finishBeginnerTask(ApiContext::none(), o.onError(), o.onSuccess(), {1002, 1003}); },
         "/v1/beginnertask/finish/task", R"({"platform":"3","types":[1002,1003]})"},
    });
    // The plain answer reads as the guide's tasks.
    Outcome o;
    BeginnerTaskApi::queryBeginnerAllTask(ApiContext::none(), o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    // The list sits under quick_start_list in the answer; the second entry is a finished task of
    // type 1002.
    const Json list = o.successes[0]["quick_start_list"];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(BeginnerTask::fromJson(list[1]).type, 1002);
    EXPECT_TRUE(BeginnerTask::fromJson(list[1]).finish_status);
}

TEST_F(BeginnerTaskApiTest, EmptyListSendsNothingAndCallsBackNothing)
{
    Outcome o;
    BeginnerTaskApi::finishBeginnerTask(ApiContext::none(), o.onError(), o.onSuccess(), {});
    // Neither callback runs, so a caller must not wait for an outcome when it passes no types.
    EXPECT_EQ(o.calls(), 0);
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(), 0u);
}
