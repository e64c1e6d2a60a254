/*
 * Checks the staff calls: their paths and bodies, which operator record is kept in storage, and
 * which calls are dropped for lack of a valid operator id. Fetching a detail has a side effect,
 * since the record of the signed-in user is stored while a colleague's is only handed to the
 * callback. The tests change the cloud's answer or clear the stored user between calls, so the
 * order of steps within a test matters.
 */
#include "account_fixture.h"
#include "api_center/api/m_operator_api.h"

using namespace apitest;

class MOperatorApiTest : public AccountFixture {
protected:
    // Builds a complete staff member in which only the id varies, so a guard test can pass 0 or -3
    // and know that nothing else causes the drop. The email is left unset.
    Operator clerk(int64_t id)
    {
        Operator op;
        op.operator_id = id;
        op.operator_name = QStringLiteral("小王");
        op.phone = QStringLiteral("13500000000");
        op.role_id = 2;
        op.ccode = QStringLiteral("86");
        op.shop_ids = {3001};
        op.house_ids = {4001};
        return op;
    }
};

TEST_F(MOperatorApiTest, PathsAndBodies)
{
    // Adding and both kinds of update send this same body. The unset email goes out as an empty
    // text, and the shop and house ids as arrays.
    const std::string staff =
        R"({"operator_id":10005,"operator_name":"小王","phone":"13500000000","role_id":2,"ccode":"86","house_ids":[4001],"shop_ids":[3001],"email":""})";
    // Without an id the detail call asks for the signed-in user, 10001 here. The list call fixes
    // page 1 with 200 rows, and the status is sent as the text "2", not as a number.
    runRows({
        {"fetchOperatorDetail", [](Outcome &o) { MOperatorApi::fetchOperatorDetail(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/corporation/operator/get", R"({"operator_id":10001})"},
        {"fetchOperatorDetail (other)",
         [](Outcome &o) { MOperatorApi::fetchOperatorDetail(ApiContext::none(), o.onError(), o.onSuccess(), 10005); },
         "/v1/corporation/operator/get", R"({"operator_id":10005})"},
        {"fetchOperatorList", [](Outcome &o) { MOperatorApi::fetchOperatorList(ApiContext::none(), 2001, o.onError(), o.onSuccess()); },
         "/v1/corporation/operator/list/setting", R"({"page_num":1,"page_size":200,"shop_id":2001})"},
        {"addOperator", [&](Outcome &o) { MOperatorApi::addOperator(ApiContext::none(), clerk(10005), o.onError(), o.onSuccess()); },
         "/v1/corporation/operator/add", staff},
        {"updateOperator", [&](Outcome &o) { MOperatorApi::updateOperator(ApiContext::none(), clerk(10005), o.onError(), o.onSuccess()); },
         "/v1/corporation/operator/update", staff},
        {"updateOperatorBaseInfo",
         [&](Outcome &o) { MOperatorApi::updateOperatorBaseInfo(ApiContext::none(), clerk(10005), o.onError(), o.onSuccess()); },
         "/v1/corporation/operator/baseinfo/update", staff},
        {"updateOperatorStatus",
         [](Outcome &o) { MOperatorApi::updateOperatorStatus(ApiContext::none(), 10005, "2", o.onError(), o.onSuccess()); },
         "/v1/corporation/operator/status/update", R"({"operator_id":10005,"user_status":"2"})"},
        {"sendSmsOperator", [](Outcome &o) { MOperatorApi::sendSmsOperator(ApiContext::none(), 10005, o.onError(), o.onSuccess()); },
         "/v1/corporation/operator/message/send", R"({"operator_id":10005,"send_type":"phone"})"},
    });
}

TEST_F(MOperatorApiTest, OnlyTheCurrentUsersRecordIsStored)
{
    const Json other = Json{{"operator_id", 10005}, {"operator_name", "小王"}};
    cloud.setData("/v1/corporation/operator/get", other);
    Outcome o;
    MOperatorApi::fetchOperatorDetail(ApiContext::none(), nullptr, o.onSuccess(), 10005);
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    // Nothing has been stored before this point, so an empty record shows that the answer for
    // 10005 was passed on without being saved.
    EXPECT_TRUE(UserStorage::getOperatorInfo().empty());

    const Json own = Json{{"operator_id", 10001}, {"operator_name", "店长"}, {"is_owner", 1}};
    cloud.setData("/v1/corporation/operator/get", own);
    Outcome me;
    MOperatorApi::fetchOperatorDetail(ApiContext::none(), nullptr, me.onSuccess());
    wait(me);
    // The id asked for is the current user's, so the whole answer is stored, is_owner included.
    EXPECT_EQ(UserStorage::getOperatorInfo(), own);

    // A later look at a colleague keeps the stored operator.
    cloud.setData("/v1/corporation/operator/get", other);
    Outcome again;
    MOperatorApi::fetchOperatorDetail(ApiContext::none(), nullptr, again.onSuccess(), 10005);
    wait(again);
    // Operator 10005 was fetched again after the save; had it been stored, the signed-in user
    // would now carry a colleague's name and lose the owner mark.
    EXPECT_EQ(UserStorage::getOperatorInfo(), own);
}

TEST_F(MOperatorApiTest, OperatorGuards)
{
    const QString text = QStringLiteral("用户不存在");
    // Both 0 and a negative id count as no operator, so the guard has to test for a positive id
    // and not just for zero.
    const std::vector<std::pair<const char *, std::function<void(Outcome &)>>> rows = {
        {"updateOperator", [&](Outcome &o) { MOperatorApi::updateOperator(ApiContext::none(), clerk(0), o.onError(), o.onSuccess()); }},
        {"updateOperatorBaseInfo",
         [&](Outcome &o) { MOperatorApi::updateOperatorBaseInfo(ApiContext::none(), clerk(-3), o.onError(), o.onSuccess()); }},
        {"updateOperatorStatus", [](Outcome &o) { MOperatorApi::updateOperatorStatus(ApiContext::none(), 0, "1", o.onError(), o.onSuccess()); }},
        {"sendSmsOperator", [](Outcome &o) { MOperatorApi::sendSmsOperator(ApiContext::none(), 0, o.onError(), o.onSuccess()); }},
    };
    for (const auto &[name, call] : rows) {
        SCOPED_TRACE(name);
        expectDropped(call, text);
    }
    // The detail of no one only shows the toast; no stored user counts as no one.
    expectDropped([](Outcome &o) { MOperatorApi::fetchOperatorDetail(ApiContext::none(), o.onError(), o.onSuccess(), 0); }, text);
    // Clearing comes after the rows above because it lasts for the rest of the test. The detail
    // call takes its default id from the stored user, and with none left it is dropped like id 0.
    UserStorage::clearUserInfo();
    expectDropped([](Outcome &o) { MOperatorApi::fetchOperatorDetail(ApiContext::none(), o.onError(), o.onSuccess()); }, text);
    // A new member has no id yet.
    Outcome o;
    // The same id 0 that stops an update is accepted here. The stored user is still cleared, so
    // adding does not depend on it either.
    MOperatorApi::addOperator(ApiContext::none(), clerk(0), o.onError(), o.onSuccess());
    wait(o);
    EXPECT_EQ(o.successes.size(), 1u);
}
