/*
 * Checks the shift calls for path, body and outcome: querying the open shift, listing finished
 * ones, starting and finishing. The list call adds a page size of 10 by itself. Starting a shift
 * takes neither context nor callbacks, so its row leaves the Outcome unused and ends in false. The
 * second test reads an open shift as a record and then has the server refuse to finish one.
 */
#include "account_fixture.h"
#include "api_center/api/change_shifts_api.h"
#include "api_center/model/other/task_records.h"

using namespace apitest;

class ChangeShiftsApiTest : public AccountFixture {};

TEST_F(ChangeShiftsApiTest, PathsAndBodies)
{
    runRows({
        {"queryNoFinishShiftsRecord",
         [](Outcome &o) { ChangeShiftsApi::queryNoFinishShiftsRecord(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/system/operator/shift/query/nofinish", "{}"},
        {"queryFinishShiftsRecord",
         [](Outcome &o) {
             ChangeShiftsApi::queryFinishShiftsRecord(ApiContext::none(), "2026-12-01 00:00:00", "2026-12-15 23:59:59", 3, o.onError(),
                                                      o.onSuccess());
         },
         "/v1/system/operator/shift/record/query/list",
         R"({"start_time":"2026-12-01 00:00:00","end_time":"2026-12-15 23:59:59","page_num":3,"page_size":10})"},
        {"startChangeShifts", [](Outcome &) { ChangeShiftsApi::startChangeShifts(); },
         "/v1/system/operator/shift/start", R"({"remark":"","shop_id":1})", Token::merchant, false},
        {"finishChangeShifts", [](Outcome &o) { ChangeShiftsApi::finishChangeShifts(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/system/operator/shift/finish", "{}"},
    });
}

TEST_F(ChangeShiftsApiTest, OpenShiftReadsAsARecord)
{
    Outcome o;
    ChangeShiftsApi::queryNoFinishShiftsRecord(ApiContext::none(), o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    // The answer's data is the shift record itself, with no list around it.
    const ChangeShifts shift = ChangeShifts::fromJson(o.successes[0]);
    EXPECT_EQ(shift.id, 5008);
    EXPECT_DOUBLE_EQ(shift.sale_amt, 1580.5);
    EXPECT_EQ(shift.operator_name, QStringLiteral("小王"));

    cloud.setEnvelope("/v1/system/operator/shift/finish", Json{{"code", "A0400"}, {"msg", "当前没有班次"}});
    Outcome bad;
    ChangeShiftsApi::finishChangeShifts(ApiContext::none(), bad.onError(), bad.onSuccess());
    wait(bad);
    ASSERT_EQ(bad.errors.size(), 1u);
    // The envelope has no data field, and the error still arrives: A0400 is reported as the
    // general fail code, with the server's text unchanged.
    EXPECT_EQ(bad.errors[0], std::make_pair(BackCode::fail, QStringLiteral("当前没有班次")));
}
