/*
 * Sends purchase bills through PurApi to a scripted cloud and checks what goes out and what
 * follows the answer. One test compares the path and JSON body of each call. The next runs each
 * change twice, once answered and once refused, and reads the fixture's shared marks list to see
 * what happened and in which order. The last covers the guard on a bill id of 0, where nothing at
 * all may happen.
 */
#include "api_center/api/pur_api.h"
#include "endpoint_rows.h"

using namespace apitest;

namespace {

// Only the type varies between callers. The amounts agree with each other: the single line is 200
// x 1.2 = 240, which is also the bill, total and paid amount.
Pur samplePur(const QString &type)
{
    Pur pur;
    pur.base.type = type;
    pur.base.shop_id = 1;
    pur.base.company_id = 501;
    pur.base.acct_id = 11;
    pur.base.bill_date = QStringLiteral("2026-12-15");
    pur.base.bill_amt = 240.0;
    pur.base.total_amt = 240.0;
    pur.base.bill_pay_amt = 240.0;
    SaleItem line;
    line.product_id = 3001;
    line.product_name = QStringLiteral("农夫山泉 550ml");
    line.oprc = 1.2;
    line.prc = 1.2;
    line.qty = 200.0;
    line.amt = 240.0;
    pur.items.append(line);
    return pur;
}

} // namespace

class PurApiTest : public EndpointTest {};

TEST_F(PurApiTest, PathsAndBodies)
{
    const Pur pur = samplePur(QStringLiteral("PUR"));
    const Pur back = samplePur(QStringLiteral("RETURN"));
    // Null fields are dropped before the flag is added, so this is the body of a plain create. The
    // return row and the BillType::none row compare against the stripped bill without the flag,
    // although the latter goes to the same create path.
    Json create = ApiCall::withoutNulls(pur.toJson(WhatJson::request));
    create["need_pur_prc_change_info"] = true;
    CommonTransRequest list;
    list.item_type = QStringLiteral("ALL");
    list.start_date = QStringLiteral("2026-12-01");
    list.end_date = QStringLiteral("2026-12-15");
    expectRows({
        {"create", [&](Outcome &o) { PurApi::createPurBill(ApiContext::none(), BillType::pur, o.onError(), pur, o.onSuccess()); },
         "/v1/bill/pur/create", create.dump()},
        {"return, without the price-change flag",
         [&](Outcome &o) { PurApi::createPurBill(ApiContext::none(), BillType::purReturn, o.onError(), back, o.onSuccess()); },
         "/v1/bill/pur/return", ApiCall::withoutNulls(back.toJson(WhatJson::request)).dump()},
        {"another bill type creates without the flag",
         [&](Outcome &o) { PurApi::createPurBill(ApiContext::none(), BillType::none, o.onError(), pur, o.onSuccess()); },
         "/v1/bill/pur/create", ApiCall::withoutNulls(pur.toJson(WhatJson::request)).dump()},
        {"void", [](Outcome &o) { PurApi::invalidPurBill(ApiContext::none(), 660001, o.onError(), o.onSuccess()); },
         "/v1/bill/pur/invalid", R"({"id":660001,"operate":2})"},
        {"list", [&](Outcome &o) { PurApi::queryPurList(ApiContext::none(), list, o.onError(), o.onSuccess()); },
         "/v1/bill/pur/query/list", list.toJson().dump()},
        {"detail", [](Outcome &o) { PurApi::queryPurDetail(ApiContext::none(), 660001, o.onError(), o.onSuccess()); },
         "/v1/bill/pur/query/detail", R"({"id":660001,"need_all_attachment":1})"},
        {"update", [&](Outcome &o) { PurApi::updatePurBill(ApiContext::none(), pur, o.onError(), o.onSuccess()); },
         "/v1/bill/pur/update", ApiCall::withoutNulls(pur.toJson(WhatJson::request)).dump()},
    });
}

// Success must leave "callback" first and "purchases" second in marks, so the caller has been told
// before the reports are marked. A refusal must leave marks empty.
TEST_F(PurApiTest, ChangesMarkStockThenFundReportAfterTheCallbackAndNothingOnFailure)
{
    const Pur pur = samplePur(QStringLiteral("PUR"));
    struct Change {
        const char *name;
        std::string path;
        // The callbacks are parameters so that one entry can run with a recording success handler
        // first and with a plain Outcome afterwards.
        std::function<void(ApiErrorCallBack, ApiSuccessCallBack)> call;
    };
    // The return entry sends a bill whose type is still "PUR": the BillType argument picks the
    // path, not the type inside the bill.
    const std::vector<Change> changes = {
        {"create", "/v1/bill/pur/create", [&](auto e, auto s) { PurApi::createPurBill(ApiContext::none(), BillType::pur, e, pur, s); }},
        {"return", "/v1/bill/pur/return",
         [&](auto e, auto s) { PurApi::createPurBill(ApiContext::none(), BillType::purReturn, e, pur, s); }},
        {"void", "/v1/bill/pur/invalid", [](auto e, auto s) { PurApi::invalidPurBill(ApiContext::none(), 660001, e, s); }},
        {"update", "/v1/bill/pur/update", [&](auto e, auto s) { PurApi::updatePurBill(ApiContext::none(), pur, e, s); }},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        marks.clear();
        Outcome ok;
        // The mark is appended before the result is handed on to ok, so its position in the list
        // shows when the caller heard of the success.
        c.call(ok.onError(), [&](BackCode code, const QString &m, const Json &r) {
            marks << QStringLiteral("callback");
            ok.onSuccess()(code, m, r);
        });
        wait(ok);
        ASSERT_EQ(ok.successes.size(), 1u);
        EXPECT_EQ(marks, (QStringList{"callback", "purchases"}));

        // The marks of the successful half must go first, or the isEmpty check below would see
        // them.
        marks.clear();
        refuse(c.path);
        Outcome bad;
        c.call(bad.onError(), bad.onSuccess());
        wait(bad);
        ASSERT_EQ(bad.errors.size(), 1u);
        EXPECT_TRUE(marks.isEmpty());
        cloud.clearBehaviours();
    }
}

TEST_F(PurApiTest, DetailOfNoBillSendsAndCallsNothing)
{
    Outcome o;
    PurApi::queryPurDetail(ApiContext::none(), 0, o.onError(), o.onSuccess());
    // Runs the event loop for a moment so that a late callback or toast could show up. Without it
    // the checks below could pass merely because nothing had happened yet.
    testkit::spin(20);
    EXPECT_TRUE(o.errors.empty());
    EXPECT_TRUE(o.successes.empty());
    EXPECT_TRUE(toasts.isEmpty());
    testkit::spin(20);
    EXPECT_EQ(cloud.requestCount(), 0u);
}
