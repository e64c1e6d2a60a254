/*
 * Tests how the domestic and overseas area tables are fetched, kept for a day and handed out. Both
 * come from one path, and the handler set in SetUp picks the table by the request body.
 * getWorldAreaInfo gets the overseas table first and passes it to the initOverseasArea hook, then
 * answers its caller with the domestic one. Each table has its own sandbox file and its own stored
 * date, so one can fail or be reused without the other. The tests move the clock in now to make a
 * stored date current or stale.
 */
#include "api_center/api/area_api.h"
#include "answers.h"
#include "endpoint_rows.h"

#include "common/utils/i_date_time.h"
#include "storage/other_storage.h"

using namespace apitest;

namespace {

const std::string kAreaPath = "/v1/system/area/query/area";
// Each outer key maps child codes to names, and a child can be an outer key in turn: 86 lists
// 110000, which lists 110100.
const Json kChina = {{"86", {{"110000", "北京市"}}}, {"110000", {{"110100", "北京市"}}}};
const Json kOverseas = {{"0", {{"840", "美国"}, {"392", "日本"}}}};

// The whole body must equal the overseas one, so a request with any further field would get the
// domestic table.
bool isOverseas(const sandbox::RecordedRequest &r) { return r.json() == Json{{"type", "2"}}; }

} // namespace

class AreaApiTest : public EndpointTest {
protected:
    // The clock hook reads this member at each call, so a test changes the day by assigning to it.
    QDateTime now = QDateTime(QDate(2026, 12, 15), QTime(9, 30));
    // Every table given to the initOverseasArea hook, in order, whether it came from the cloud or
    // from the file.
    std::vector<Json> installed;
    struct Answer {
        BackCode code;
        QString msg;
        Json table;
    };
    std::vector<Answer> answers;

    void SetUp() override
    {
        EndpointTest::SetUp();
        IDateTime::setClockForTest([this] { return now; });
        AreaApi::initOverseasArea = [this](const Json &t) { installed.push_back(t); };
        // One path, two tables: the body tells them apart.
        cloud.setHandler(kAreaPath, [](const sandbox::RecordedRequest &r) {
            return sandbox::SandboxCloud::ok(isOverseas(r) ? kOverseas : kChina);
        });
    }
    void TearDown() override
    {
        // The hook is static and captures this fixture, so it is cleared before the fixture goes
        // away.
        AreaApi::initOverseasArea = nullptr;
        EndpointTest::TearDown();
    }

    // One getWorldAreaInfo; false when it never answered.
    bool world()
    {
        // Counting from the present size lets one test call this several times, each waiting for
        // its own answer.
        const size_t before = answers.size();
        AreaApi::getWorldAreaInfo(ApiContext::none(), [this](BackCode c, const QString &m, const Json &t) { answers.push_back({c, m, t}); });
        const bool answered = testkit::waitUntil([&] { return answers.size() > before; }, 3000);
        testkit::spin(20);
        return answered;
    }
};

TEST_F(AreaApiTest, PathsAndBodies)
{
    expectRows({
        {"overseas", [](Outcome &o) { AreaApi::fetchOverseasAreaInfo(ApiContext::none(), o.onSuccess()); }, kAreaPath, R"({"type":"2"})"},
        {"domestic", [](Outcome &o) { AreaApi::fetchAreaInfo(ApiContext::none(), o.onSuccess()); }, kAreaPath, "{}"},
    });
}

TEST_F(AreaApiTest, DownloadedOncePerDay)
{
    ASSERT_TRUE(world());
    const auto sent = cloud.requestsTo(kAreaPath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(isOverseas(sent[0])); // overseas first, then domestic
    EXPECT_EQ(sent[1].json(), Json::object());
    EXPECT_EQ(answers[0].code, BackCode::success);
    EXPECT_EQ(answers[0].table, kChina);
    EXPECT_EQ(installed, std::vector<Json>{kOverseas});
    EXPECT_EQ(parseJson(sandboxFiles.value("area")), kChina);
    EXPECT_EQ(parseJson(sandboxFiles.value("overseasArea")), kOverseas);
    EXPECT_EQ(OtherStorage::getAreaApiDate(), "2026-12-15");
    EXPECT_EQ(OtherStorage::getOverseasAreaApiDate(), "2026-12-15");

    // Later the same day: both tables from their files, nothing sent.
    now = now.addSecs(8 * 3600);
    // The clock now reads 17:30 on the same date. The request count stays at 2, yet the hook runs
    // again, since the overseas table is installed from its file on each opening.
    ASSERT_TRUE(world());
    EXPECT_EQ(cloud.requestsTo(kAreaPath).size(), 2u);
    EXPECT_EQ(answers[1].code, BackCode::success);
    EXPECT_EQ(answers[1].table, kChina);
    EXPECT_EQ(installed.size(), 2u);
    EXPECT_EQ(installed[1], kOverseas);

    // The next day asks again.
    now = now.addDays(1);
    // Only the date matters: 17:30 on the 16th is past the stored 2026-12-15, so both tables are
    // fetched again and the count goes from 2 to 4.
    ASSERT_TRUE(world());
    EXPECT_EQ(cloud.requestsTo(kAreaPath).size(), 4u);
    EXPECT_EQ(OtherStorage::getAreaApiDate(), "2026-12-16");
}

TEST_F(AreaApiTest, FailedDomesticDownloadCallsBackNothingAndAsksAgain)
{
    cloud.setHandler(kAreaPath, [](const sandbox::RecordedRequest &r) {
        return isOverseas(r) ? sandbox::SandboxCloud::ok(kOverseas)
                             : Json{{"code", "A0500"}, {"msg", "服务繁忙"}, {"data", nullptr}};
    });
    // Called directly because no answer is expected here, and world() would wait out its 3
    // seconds.
    AreaApi::getWorldAreaInfo(ApiContext::none(), [this](BackCode c, const QString &m, const Json &t) { answers.push_back({c, m, t}); });
    ASSERT_TRUE(testkit::waitRequests(cloud, kAreaPath, 2, 3000, 20));
    // The arrival of two requests does not show that the replies were handled, so the checks for
    // absence wait for the answers too.
    ASSERT_TRUE(testkit::waitAnswered());
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(sandboxFiles.contains("area"));
    EXPECT_EQ(OtherStorage::getAreaApiDate(), "");
    EXPECT_EQ(OtherStorage::getOverseasAreaApiDate(), "2026-12-15"); // the overseas table of the day stays

    cloud.setHandler(kAreaPath, [](const sandbox::RecordedRequest &r) {
        return sandbox::SandboxCloud::ok(isOverseas(r) ? kOverseas : kChina);
    });
    ASSERT_TRUE(world());
    const auto sent = cloud.requestsTo(kAreaPath);
    // Two requests from the failed round plus one now; the overseas table is served from the copy
    // stored that day.
    ASSERT_EQ(sent.size(), 3u); // only the domestic table again
    EXPECT_EQ(sent[2].json(), Json::object());
    EXPECT_EQ(answers[0].code, BackCode::success);
    EXPECT_EQ(answers[0].table, kChina);
}

TEST_F(AreaApiTest, FailedOverseasDownloadStillGoesOnToTheDomesticTable)
{
    cloud.setHandler(kAreaPath, [](const sandbox::RecordedRequest &r) {
        return isOverseas(r) ? Json{{"code", "A0500"}, {"msg", "服务繁忙"}, {"data", nullptr}}
                             : sandbox::SandboxCloud::ok(kChina);
    });
    Outcome overseas;
    AreaApi::fetchOverseasAreaInfo(ApiContext::none(), overseas.onSuccess());
    wait(overseas);
    // The picker works without the overseas table: success with an empty map, nothing kept.
    ASSERT_EQ(overseas.successes.size(), 1u);
    EXPECT_EQ(overseas.successes[0], Json::object());
    EXPECT_TRUE(installed.empty());
    EXPECT_EQ(OtherStorage::getOverseasAreaApiDate(), "");

    ASSERT_TRUE(world());
    EXPECT_EQ(answers[0].table, kChina);
    // One request from the direct call, then two from world(): the failed overseas fetch stored no
    // date, so it is tried again before the domestic one.
    EXPECT_EQ(cloud.requestsTo(kAreaPath).size(), 3u);
}

TEST_F(AreaApiTest, DayNotKeptWhenTheFileCannotBeWritten)
{
    // Replaces the fixture's hook with one that reports failure. A date stored without its file
    // would stop the download for the rest of the day with nothing to read.
    ApiHooks::instance().writeSandboxFile = [](const QString &, const QString &) { return false; };
    ASSERT_TRUE(world());
    EXPECT_EQ(answers[0].table, kChina); // this answer is still good
    EXPECT_EQ(OtherStorage::getAreaApiDate(), "");
    EXPECT_EQ(OtherStorage::getOverseasAreaApiDate(), "");
    ASSERT_TRUE(world());
    // No date was stored, so the second opening sends both requests again: 2 + 2 = 4.
    EXPECT_EQ(cloud.requestsTo(kAreaPath).size(), 4u);
}

// A picker closed before the tables came still keeps the day's copies: the next opening that day
// asks nothing and gets both tables.
TEST_F(AreaApiTest, TablesKeptAfterThePickerHasGone)
{
    // Holds each answer back long enough for the picker to be destroyed while its request is still
    // open.
    cloud.setDelay(kAreaPath, 200);
    for (const bool overseas : {true, false}) {
        SCOPED_TRACE(overseas ? "overseas" : "domestic");
        auto picker = std::make_unique<QObject>();
        int called = 0;
        const auto count = [&called](BackCode, const QString &, const Json &) { ++called; };
        const size_t before = cloud.requestsTo(kAreaPath).size();
        if (overseas)
            AreaApi::fetchOverseasAreaInfo(ApiContext(picker.get()), count);
        else
            AreaApi::fetchAreaInfo(ApiContext(picker.get()), count);
        ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestsTo(kAreaPath).size() == before + 1; }));
        picker.reset();
        ASSERT_TRUE(testkit::waitAnswered(5000, kAreaPath));
        // The picker's callback must not run, so the stored date is the sign that the answer was
        // processed.
        ASSERT_TRUE(testkit::waitUntil([&] {
            return (overseas ? OtherStorage::getOverseasAreaApiDate() : OtherStorage::getAreaApiDate()) == "2026-12-15";
        }));
        EXPECT_EQ(parseJson(sandboxFiles.value(overseas ? "overseasArea" : "area")), overseas ? kOverseas : kChina);
        EXPECT_EQ(called, 0);
    }
    // One entry, from the overseas download itself: the hook runs although the picker is gone. The
    // domestic round adds none.
    EXPECT_EQ(installed, std::vector<Json>{kOverseas});
    ASSERT_TRUE(world());
    EXPECT_EQ(cloud.requestsTo(kAreaPath).size(), 2u);
    EXPECT_EQ(answers.back().table, kChina);
}
