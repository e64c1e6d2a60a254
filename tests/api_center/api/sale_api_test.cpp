/*
 * Exercises SaleApi against the scripted cloud: the path and body of each call, the order of
 * effects after a change, and the two ways a detail query can end without calling back. Changes
 * run once answered and once refused, with the fixture's marks list recording whether the caller
 * or the report marking came first. The detail tests cover an id that is refused before sending
 * and a request cancelled while its answer is still on the way.
 */
#include "api_center/api/sale_api.h"
#include "endpoint_rows.h"

using namespace apitest;

namespace {

// The bill totals are set by hand at 10.5 and are not derived from the line, whose amount is 2 x
// 2.0 = 4.0. The tests compare against this object's own JSON, so the figures just have to arrive
// unchanged.
Sale sampleSale()
{
    Sale sale;
    sale.base.shop_id = 1;
    sale.base.acct_id = 11;
    sale.base.operator_id = 10001;
    sale.base.bill_date = QStringLiteral("2026-12-15");
    sale.base.bill_amt = 10.5;
    sale.base.total_amt = 10.5;
    sale.base.bill_pay_amt = 10.5;
    SaleItem line;
    line.product_id = 3001;
    line.product_name = QStringLiteral("农夫山泉 550ml");
    line.unit_name = QStringLiteral("瓶");
    line.oprc = 2.0;
    line.prc = 2.0;
    line.qty = 2.0;
    line.amt = 4.0;
    sale.items.append(line);
    return sale;
}

// What a successful change leaves in marks after the caller's own entry. Each of the four changes
// is held to the same list.
const QStringList kSaleMarks = {"sales"};

} // namespace

class SaleApiTest : public EndpointTest {};

TEST_F(SaleApiTest, PathsAndBodies)
{
    const Sale sale = sampleSale();
    // The expected body for create, return and settle alike. Unlike the purchase bills, nothing is
    // stripped from the JSON before it is compared.
    const std::string request = sale.toJson(WhatJson::request).dump();
    CommonTransRequest list;
    list.start_date = QStringLiteral("2026-12-01");
    list.end_date = QStringLiteral("2026-12-15");
    list.strcmp = QStringLiteral("XSD");
    // The bill type is a trailing argument that may be left out, which gives a create.
    // BillType::saleReturn switches to the return path, while a type from another area such as
    // purReturn falls back to create with the same body.
    expectRows({
        {"create", [&](Outcome &o) { SaleApi::createSaleBill(ApiContext::none(), o.onError(), sale, o.onSuccess()); },
         "/v1/bill/sale/create", request},
        {"create for a return",
         [&](Outcome &o) { SaleApi::createSaleBill(ApiContext::none(), o.onError(), sale, o.onSuccess(), BillType::saleReturn); },
         "/v1/bill/sale/return", request},
        {"any other bill type creates",
         [&](Outcome &o) { SaleApi::createSaleBill(ApiContext::none(), o.onError(), sale, o.onSuccess(), BillType::purReturn); },
         "/v1/bill/sale/create", request},
        {"detail", [](Outcome &o) { SaleApi::fetchSaleDetail(ApiContext::none(), 770001, o.onError(), o.onSuccess()); },
         "/v1/bill/sale/query/detail", R"({"id":770001,"need_all_attachment":1,"need_spec_list":1})"},
        {"settle", [&](Outcome &o) { SaleApi::updateSaleSettle(ApiContext::none(), sale, o.onError(), o.onSuccess()); },
         "/v1/bill/sale/update/settle", request},
        {"list", [&](Outcome &o) { SaleApi::querySaleList(ApiContext::none(), list, o.onError(), o.onSuccess()); },
         "/v1/bill/sale/query/list", list.toJson().dump()},
        {"void", [](Outcome &o) { SaleApi::saleInvalid(ApiContext::none(), 770001, o.onError(), o.onSuccess()); },
         "/v1/bill/sale/invalid", R"({"id":770001,"operate":2})"},
    });
}

TEST_F(SaleApiTest, ChangesMarkReportsAndMembersAfterTheCallerHeardOfSuccess)
{
    const Sale sale = sampleSale();
    struct Change {
        const char *name;
        std::string path;
        std::function<void(ApiErrorCallBack, ApiSuccessCallBack)> call;
    };
    const std::vector<Change> changes = {
        {"create", "/v1/bill/sale/create", [&](auto e, auto s) { SaleApi::createSaleBill(ApiContext::none(), e, sale, s); }},
        {"return", "/v1/bill/sale/return",
         [&](auto e, auto s) { SaleApi::createSaleBill(ApiContext::none(), e, sale, s, BillType::saleReturn); }},
        {"settle", "/v1/bill/sale/update/settle", [&](auto e, auto s) { SaleApi::updateSaleSettle(ApiContext::none(), sale, e, s); }},
        {"void", "/v1/bill/sale/invalid", [](auto e, auto s) { SaleApi::saleInvalid(ApiContext::none(), 770001, e, s); }},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        marks.clear();
        Outcome ok;
        // Records the moment the caller is told, then passes the answer on so that the wait below
        // can end. The check expects "callback" followed by "sales"; marking the reports first
        // would reverse them.
        c.call(ok.onError(), [&](BackCode code, const QString &m, const Json &r) {
            marks << QStringLiteral("callback");
            ok.onSuccess()(code, m, r);
        });
        wait(ok);
        ASSERT_EQ(ok.successes.size(), 1u);
        EXPECT_EQ(marks, QStringList{"callback"} + kSaleMarks);

        marks.clear();
        refuse(c.path);
        Outcome bad;
        c.call(bad.onError(), bad.onSuccess());
        wait(bad);
        ASSERT_EQ(bad.errors.size(), 1u);
        // A refusal set up without a text of its own arrives as BackCode::fail with this message.
        EXPECT_EQ(bad.errors[0], std::make_pair(BackCode::fail, QStringLiteral("单据已作废")));
        EXPECT_TRUE(marks.isEmpty());
        // The refusal must not outlive its round: the create path was refused in the first one and
        // is used again after the loop, where it has to succeed.
        cloud.clearBehaviours();
    }
    // The saved bill's id and pay code reach the cashier.
    Outcome created;
    SaleApi::createSaleBill(ApiContext::none(), created.onError(), sale, created.onSuccess());
    wait(created);
    ASSERT_EQ(created.successes.size(), 1u);
    EXPECT_EQ(created.successes[0]["id"], 770001);
    EXPECT_EQ(created.successes[0]["pay_code"], "P202612151021360001");
}

TEST_F(SaleApiTest, DetailOfNoBillShowsTheToastAndCallsNothing)
{
    I18nText::registerTable(QStringLiteral("zh_CN"), {{QStringLiteral("单据id不能为0"), QStringLiteral("[单据id不能为0]")}});
    // A negative id is refused just like 0, with the same toast. The explicit int64_t on both
    // values gives the list a single element type.
    for (int64_t id : {int64_t(0), int64_t(-3)}) {
        SCOPED_TRACE(id);
        toasts.clear();
        Outcome o;
        SaleApi::fetchSaleDetail(ApiContext::none(), id, o.onError(), o.onSuccess());
        testkit::spin(20);
        EXPECT_EQ(o.calls(), 0);
        EXPECT_EQ(toasts, QStringList{"[单据id不能为0]"});
    }
    EXPECT_EQ(cloud.requestCount(), 0u);
}

TEST_F(SaleApiTest, CancelledDetailCallsNothing)
{
    // The answer is held for 300, so the spin of 50 lets the request leave and the cancel lands
    // before the answer. The spin of 500 then runs well past the delay; a shorter one could pass
    // simply because the answer had not come yet.
    cloud.setDelay("/v1/bill/sale/query/detail", 300);
    // The test keeps its own share of the token, so it can cancel the call after handing the token
    // over.
    auto token = std::make_shared<CancelToken>();
    Outcome o;
    SaleApi::fetchSaleDetail(token, 770001, o.onError(), o.onSuccess());
    testkit::spin(50);
    token->cancel();
    testkit::spin(500);
    EXPECT_EQ(o.calls(), 0);
}
