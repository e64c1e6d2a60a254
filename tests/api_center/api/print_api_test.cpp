/*
 * Follows a cloud print job from creation through repeated status questions to one final callback.
 * The fixture shortens the poll delay and gives task creation a fixed answer; a test then scripts
 * the status answers and calls runTask. In these scripts "0" and "3" keep the polling going, "1"
 * ends it with success, and "2" or "9" ends it with an error. The number of status requests the
 * cloud recorded shows whether polling stopped at the right moment.
 */
#include "api_center/api/print_api.h"
#include "endpoint_rows.h"

#include <atomic>

using namespace apitest;

namespace {
const std::string kTask = "/v1/bill/print/retail/task";
const std::string kStatus = "/v1/cloudprint/task/status";
} // namespace

class PrintApiTest : public EndpointTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the lines below already use its cloud.
        EndpointTest::SetUp();
        PrintApi::setPollDelayForTest(0.001);
        cloud.setEnvelope(kTask, Json{{"code", "00000"}, {"msg", "任务已创建"}, {"data", {{"task_id", "PT-42"}}}});
    }
    void TearDown() override
    {
        // The delay is set through a static call and would outlast this fixture, so it is reset
        // before the base is torn down.
        PrintApi::setPollDelayForTest(-1);
        EndpointTest::TearDown();
    }

    // The status answers in turn; the last one repeats.
    void answerStatuses(std::vector<Json> answers)
    {
        // The counter is shared because a handler kept in a std::function must be copyable and an
        // atomic is not. It is atomic since requests may be answered off the test's thread.
        auto asked = std::make_shared<std::atomic<size_t>>(0);
        cloud.setHandler(kStatus, [answers = std::move(answers), asked](const sandbox::RecordedRequest &) {
            const size_t i = asked->fetch_add(1);
            // With two answers the indexes run 0, 1, 1, 1. The list must not be empty: size() - 1
            // would wrap round and the index would run past the end.
            return sandbox::SandboxCloud::ok(answers[std::min(i, answers.size() - 1)]);
        });
    }

    Outcome runTask(int waitMs = 5000)
    {
        Outcome o;
        PrintApi::getbillPrintTast(ApiContext::none(), o.onError(), Json{{"bill_id", 770001}, {"template_id", 3}, {"copies", 2}},
                                   o.onSuccess());
        wait(o, waitMs);
        testkit::spin(30); // a step that should not come has its chance to show
        return o;
    }
};

TEST_F(PrintApiTest, PathsAndBodies)
{
    // Drops the PT-42 answer from SetUp, so the cloud's default creation answer applies and the
    // status question must carry that answer's id.
    cloud.clearBehaviours();
    expectRows({
        {"status", [](Outcome &o) { PrintApi::queryCloudPrintTaskStatus(ApiContext::none(), o.onError(), o.onSuccess(), "PT-7"); },
         kStatus, R"({"task_id":"PT-7"})"},
    });
    // The task parameters go out as the printing side built them; the status asks for the new task.
    cloud.clearRequests();
    const Outcome o = runTask();
    ASSERT_EQ(o.successes.size(), 1u);
    // Comparing dumped text makes the order of the keys part of the check, not just their values.
    EXPECT_EQ(lastBody(kTask).dump(), R"({"bill_id":770001,"template_id":3,"copies":2})");
    EXPECT_EQ(lastBody(kStatus).dump(), R"({"task_id":"PT202612151022000001"})");
}

TEST_F(PrintApiTest, PendingThenFinishedSucceedsWithTheCreationAnswer)
{
    answerStatuses({{{"status", "3"}, {"msg", ""}}, {{"status", "1"}, {"msg", ""}, {"data", "{\"pages\":1}"}}});
    const Outcome o = runTask();
    ASSERT_EQ(o.successes.size(), 1u);
    EXPECT_TRUE(o.errors.empty());
    // The success is put together from two answers: this message comes from the creation, the data
    // below from the last status answer.
    EXPECT_EQ(o.messages[0], QStringLiteral("任务已创建"));
    EXPECT_EQ(o.successes[0]["data"], "{\"pages\":1}");
    EXPECT_EQ(cloud.requestsTo(kStatus).size(), 2u);
    EXPECT_EQ(lastBody(kStatus).dump(), R"({"task_id":"PT-42"})");
}

TEST_F(PrintApiTest, ChainEnds)
{
    struct Case {
        const char *name;
        std::function<void()> arrange;
        std::pair<BackCode, QString> error;
        // Counts requests to the status path, including the one whose answer ends the chain; 0
        // means polling never began.
        size_t statusQuestions;
    };
    const std::vector<Case> cases = {
        {"pending for ever: given up after the 101st answer",
         [&] { answerStatuses({{{"status", "0"}}}); }, {BackCode::fail, QStringLiteral("轮询次数超限")}, 101},
        {"a failed task: the answer's message",
         [&] { answerStatuses({{{"status", "0"}}, {{"status", "2"}, {"msg", "打印机离线"}}}); },
         {BackCode::fail, QStringLiteral("打印机离线")}, 2},
        {"a failed task without a message: an empty text", [&] { answerStatuses({{{"status", "9"}}}); },
         {BackCode::fail, QString()}, 1},
        {"the status query fails: not retried", [&] { cloud.setHttpStatus(kStatus, 500); },
         {BackCode::fail, QStringLiteral("服务不可用，请稍后再试")}, 1},
        {"the status query is refused",
         [&] { cloud.setEnvelope(kStatus, Json{{"code", "A0400"}, {"msg", "任务不存在"}}); },
         {BackCode::fail, QStringLiteral("任务不存在")}, 1},
        {"the task cannot be created: nothing polled",
         [&] { cloud.setEnvelope(kTask, Json{{"code", "A0400"}, {"msg", "模板不存在"}}); },
         {BackCode::fail, QStringLiteral("模板不存在")}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The count is taken from the recorded requests, so those of the previous case must go
        // first.
        cloud.clearRequests();
        c.arrange();
        // The first case goes through 101 questions and needs far more time than the default 5
        // seconds may allow.
        const Outcome o = runTask(20000);
        ASSERT_EQ(o.errors.size(), 1u);
        EXPECT_EQ(o.errors[0], c.error);
        EXPECT_TRUE(o.successes.empty());
        EXPECT_EQ(cloud.requestsTo(kStatus).size(), c.statusQuestions);
        cloud.clearBehaviours();
        // Clearing the behaviours also removed the creation answer from SetUp, and the next case
        // needs a task to poll.
        cloud.setEnvelope(kTask, Json{{"code", "00000"}, {"msg", "任务已创建"}, {"data", {{"task_id", "PT-42"}}}});
    }
}

TEST_F(PrintApiTest, TwoTasksPollIndependently)
{
    // Derives the task id from the bill id, so bill 1 becomes PT-1 and bill 2 becomes PT-2, and
    // the two chains can be told apart.
    cloud.setHandler(kTask, [](const sandbox::RecordedRequest &r) {
        return sandbox::SandboxCloud::ok(Json{{"task_id", "PT-" + std::to_string(r.json()["bill_id"].get<int>())}});
    });
    // Shared ownership keeps the map and its mutex alive for as long as the cloud holds the
    // handler, even after this body has ended.
    auto asked = std::make_shared<std::map<std::string, int>>();
    auto mutex = std::make_shared<std::mutex>();
    cloud.setHandler(kStatus, [asked, mutex](const sandbox::RecordedRequest &r) {
        const std::string id = r.json()["task_id"].get<std::string>();
        std::lock_guard<std::mutex> lock(*mutex);
        // operator[] starts a new id at 0, so n is 1 for the first question. PT-1 therefore hears
        // "0", "0", "1".
        const int n = ++(*asked)[id];
        // PT-1 finishes at its third answer, PT-2 at its first.
        const bool done = (id == "PT-1" && n >= 3) || id == "PT-2";
        // Echoing the id in data would reveal a result handed to the wrong caller.
        return sandbox::SandboxCloud::ok(Json{{"status", done ? "1" : "0"}, {"data", id}});
    });
    Outcome first;
    Outcome second;
    PrintApi::getbillPrintTast(ApiContext::none(), first.onError(), Json{{"bill_id", 1}}, first.onSuccess());
    // Started before the first task is waited for, so both chains are open together. A poll
    // counter or task id shared between calls would spoil the counts or the data.
    PrintApi::getbillPrintTast(ApiContext::none(), second.onError(), Json{{"bill_id", 2}}, second.onSuccess());
    wait(first);
    wait(second);
    ASSERT_EQ(first.successes.size(), 1u);
    ASSERT_EQ(second.successes.size(), 1u);
    EXPECT_EQ(first.successes[0]["data"], "PT-1");
    EXPECT_EQ(second.successes[0]["data"], "PT-2");
    // The handler changes the map under this mutex, so reading it here takes the same lock.
    std::lock_guard<std::mutex> lock(*mutex);
    EXPECT_EQ((*asked)["PT-1"], 3);
    EXPECT_EQ((*asked)["PT-2"], 1);
}
